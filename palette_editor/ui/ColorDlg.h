#pragma once
// CColorDlg: edits every attribute of one colour, or enters a new one, checking its code and numbers against the
// other colours of the list before OK. The numbers go into the control library's number edits, which let only
// digits (and a point where a fraction belongs) through; a live swatch shows the three colour numbers.

#include "controls/ui/NumEdits.h"
#include "palette_editor/ColorListModel.h"
#include "platform/ui/Dialog.h"

#include <memory>

namespace tintarium {

class CColorDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 139;
    enum : UINT {
        IDC_RED = 1002,
        IDC_GREEN = 1003,
        IDC_BLUE = 1004,
        IDC_MFG = 1005,
        IDC_INDEX = 1006,
        IDC_SWATCH = 1007,
        IDC_BEADS = 1020,
        IDC_PRICE = 1021,
        IDC_GRAMS = 1025,
        IDC_DESCRIPTION = 1026,
        IDC_GLOSS = 1027,
        IDC_ARTICLE = 1028,
        IDC_COLOR_TYPE = 1035,
        IDC_TYPE_COLOR = 1037,
        IDC_DURABILITY = 1040,
        IDC_SAFE_COLOR = 1042,
        IDC_MISC = 1043,
        IDC_GLOSS_CHOICE = 1093,
        IDC_ARTICLE_CHOICE = 1094,
    };

    // The list is the editor's (for the duplicate check and the combo texts); `paletteName` is the palette's
    // name text, whose file title new and edited colours take.
    CColorDlg(const CPaletteColor& color, int editedItem, UINT iconId, const CString& title, wxWindow* parent,
              bool rememberPosition, bool contourFromColor, const CColorListModel& list, const CString& paletteName);

    const CPaletteColor& GetResultColor() const { return m_color; }
    // Tells the list to show an item the check found (selected, in view) while its message is up; what it answers
    // lives as long as the message and then brings the list's selection and scroll position back.
    std::function<std::shared_ptr<void>(int item)> m_showItem;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void PaintSwatch(wxPaintEvent& event);

    UINT m_red = 0, m_green = 0, m_blue = 0;
    CString m_mfg, m_description, m_gloss, m_article;
    UINT m_index = 0;
    double m_price = 0;
    UINT m_beads = 0;
    float m_grams = 0;
    bool m_rememberPosition;
    CString m_title;
    int m_editedItem;
    CPaletteColor m_color;
    bool m_contourFromColor;
    bool m_ready = false;
    UINT m_iconId;
    const CColorListModel& m_list;
    CString m_paletteName;
    wxWindow* m_swatch = nullptr;
    CNumEdit m_redEdit{false, false}, m_greenEdit{false, false}, m_blueEdit{false, false};
    CNumEdit m_indexEdit{false, false};
    CFloatEdit m_priceEdit{2, 1000};
    CNumEdit m_beadsEdit{false, false};
    CNumEdit m_gramsEdit{true, false};
};

} // namespace tintarium
