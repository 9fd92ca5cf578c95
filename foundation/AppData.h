#pragma once
// CAppData: the user's application-wide settings, one record read at start-up and written when the main frame
// closes, as one sealed value. It lives here, below the subsystems that read and change its fields; the
// application object owns the one instance (GetAppData).

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CMemoryStream;

class CBeadSize {
public:
    CBeadSize() = default;
    CBeadSize(const CString& name, float width, float height, int user)
        : m_name(name), m_width(width), m_height(height), m_user(user) {}

    bool Write(CMemoryStream& stream) const;
    bool Read(CMemoryStream& stream);
    uint32_t GetStreamSize() const;
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);
    bool operator==(const CBeadSize&) const = default;

    CString m_name;
    float m_width = 0;  // inches
    float m_height = 0; // inches
    int m_user = 0;
};

// The part of a combo box CAppData fills and reads: its items and its selection (-1 none).
class IBeadSizeCombo {
public:
    virtual void ResetContent() = 0;
    virtual int AddString(const CString& text) = 0;
    virtual void SetCurSel(int index) = 0;
    virtual int GetCurSel() const = 0;

protected:
    ~IBeadSizeCombo() = default;
};

class CAppData {
public:
    CAppData();

    // Every field to its default and the 21 default bead sizes; makes sure the user's design folder exists
    // and answers whether it does.
    bool SetDefaults();

    uint32_t GetStreamSize() const;
    bool Write(CMemoryStream& stream) const;
    // Reads the fields in order; false as soon as one runs short. Out-of-range paint modes become 0 and the
    // original picture is never shown on the pane after a read.
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // The sealed value; Load applies the defaults whenever the record is not read completely.
    bool Save() const;
    bool Load();

    // Index of the nearest bead size: by heights alone when width and height differ; 1 when none is nearer
    // than 77777.
    int FindNearestBeadSize(float width, float height) const;
    void FillBeadSizeCombo(IBeadSizeCombo& combo) const;
    // The selected entry's size, the index clamped into the table; an empty table leaves the outputs as they are.
    void GetBeadSizeOfCombo(const IBeadSizeCombo& combo, float& width, float& height) const;

    static constexpr char kValueName[] = "AppData_09_April_2025";
    static constexpr uint32_t kReservedTail = 251;

    CString strLastDesign;
    bool bShowToolbar;
    bool bShowRulers;
    bool bShowStatusBar;
    bool bShowNavigation;
    bool bReopenLastDesign;
    bool bAskToSave;
    bool bConfirmOverwrite;
    bool bHideMissingRecent;
    bool bReserved10;
    int32_t nRecentCount;
    int32_t nColorSearchHistory;
    int32_t nBackupCopies;
    uint32_t nSimilarColors;
    int32_t nBeadShapeListStyle;
    bool bBeadShapeListOption;
    int32_t nPanelSize;
    int32_t nTitleMode;
    int32_t nPaintMode;
    CString strReserved20;
    int32_t nReserved21;
    bool bReserved22;
    bool bReserved23;
    int32_t nReserved24;
    int32_t nReserved25;
    bool bReserved26;
    int32_t nReserved27;
    int32_t nMaxBeads;
    bool bSymPaintAfterCreate;
    int32_t nSymbolEnlarge;
    int32_t nReserved31;
    bool bShowOriginalOnPane;
    bool bShowBeadShapePane;
    bool bHideClickHelp;
    int32_t nSymbolsSheetPage;
    int32_t nPropertiesPage;
    int32_t nRightClickMode;
    bool bRightClickSelect;
    bool bReserved39;
    bool bReserved40;
    bool bReserved41;
    int32_t nReserved42;
    std::vector<int32_t> reservedList43;
    bool bReserved44;
    bool bReserved45;
    bool bStatusBeadInfo;
    bool bStatusDesignInfo;
    bool bStatusPaletteInfo;
    bool bDeselectOnListClick;
    bool bColorCursor;
    bool bMirrorBigImage;
    int32_t nPageUnit;
    double dPageWidth;
    double dPageHeight;
    int32_t nPrintChoice;
    CString strPageWidth;
    CString strPageHeight;
    int32_t nPageFormat;
    double dPageZoom;
    int32_t nReserved60;
    std::vector<CBeadSize> beadSizes;
    bool bSmallDialogs;
    bool bMaximized;
    CRect rcWindow;
    bool bOneSymbolForManyColors;
    int32_t nImportSides;
};

// The application's record; the application installs it at start-up. Null before that (and in tests that
// install none).
CAppData* GetAppData();
void SetAppData(CAppData* data);
