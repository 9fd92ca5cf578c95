#pragma once
// CPaletteExportData: the layout of a palette's PDF (fonts, sizes and colours of the five page elements, margin,
// orientation, document properties), stored sealed under the editor's key. The target path is never stored.

#include "foundation/MemoryStream.h"
#include "platform/WinTypes.h"

#include <array>
#include <vector>

namespace tintarium {

struct CPdfTextStyle {
    CString m_face = "Arial";
    int32_t m_size = 9;
    int32_t m_orientation = 0; // element 4 only: 0 portrait, 1 landscape
    COLORREF m_color = 0;
};

class CPaletteExportData {
public:
    static constexpr char kValueName[] = "PaletteExportData_10_Oct_2012";
    enum { HeaderText, FooterText, PageTitle, VersionLine, ColorTable, ElementCount };

    CPaletteExportData() { SetDefaults(); }
    void SetDefaults();
    bool Load();
    bool Save() const;

    uint32_t GetStreamSize() const;
    bool Write(CMemoryStream& stream) const;
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    std::array<CPdfTextStyle, ElementCount> m_elements;
    int32_t m_margin = 30;
    BYTE m_showTitle = 1;
    CString m_creator;
    CString m_author;
    CString m_title;
    CString m_headerText;
    CString m_footerText;
    CString m_targetPath;
};

// The 22 font names the layout dialog offers, in its order.
const std::vector<CString>& GetPdfFontNames();

} // namespace tintarium
