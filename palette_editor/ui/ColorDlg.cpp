/*
 * Runs the dialog that edits one colour of a palette. The constructor copies the colour into plain
 * fields, data exchange moves those to and from the controls, and OnOK validates them, runs the
 * duplicate check and only then writes them back into m_color and closes. Five descriptive texts
 * skip the plain fields and are exchanged with m_color directly, so the result is complete only
 * once the dialog has ended with IDOK. While the dialog is open, the swatch paints from the text
 * in the three channel edits, not from the fields.
 */
#include "palette_editor/ui/ColorDlg.h"

#include "foundation/StringResources.h"
#include "palette_editor/ColorDlgRules.h"
#include "platform/FileNames.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace tintarium {

namespace {

// The last place an add dialog was confirmed, for the whole run.
wxPoint g_lastPosition(-1, -1);

// Labels and the strings they take at start.
constexpr std::pair<UINT, UINT> kLabels[] = {{1078, 265}, {1079, 266}, {1082, 267}, {1080, 271}, {1081, 272},
                                             {1083, 273}, {1084, 274}, {1085, 275}, {1086, 268}, {1087, 269},
                                             {1088, 270}, {1089, 286}, {1090, 287}};

// The check's messages, each with the other colour shown in the list while it is up.
class CShownDuplicateMessages : public CDuplicateMessages {
public:
    // Letting go of m_shown is what gives the list back its earlier selection and scroll position,
    // so it waits until the base class has finished with its message.
    void SameCode(int item) override {
        CDuplicateMessages::SameCode(item);
        m_shown.reset();
    }
    // The answer is kept in a local so that the list is restored after the message but before the
    // check goes on, when another item may fill m_shown again.
    bool SameColor(int item, const CString& otherCode) override {
        const bool goOn = CDuplicateMessages::SameColor(item, otherCode);
        m_shown.reset();
        return goOn;
    }
    std::shared_ptr<void> m_shown;
};

} // namespace

// The colour is copied whole, so attributes that neither a field nor OnOK sets pass through to the
// result unchanged. The list is held by reference and must outlive the dialog.
CColorDlg::CColorDlg(const CPaletteColor& color, int editedItem, UINT iconId, const CString& title, wxWindow* parent,
                     bool rememberPosition, bool contourFromColor, const CColorListModel& list,
                     const CString& paletteName)
    : CDialog(kTemplate, parent), m_rememberPosition(rememberPosition), m_title(title), m_editedItem(editedItem),
      m_color(color), m_contourFromColor(contourFromColor), m_iconId(iconId), m_list(list), m_paletteName(paletteName) {
    m_red = color.GetRedChannel();
    m_green = color.GetGreenChannel();
    m_blue = color.GetBlueChannel();
    m_mfg = color.m_mfgCode;
    m_index = static_cast<UINT>(color.m_index);
    m_description = color.m_nick;
    m_gloss = color.m_shine;
    m_article = color.m_article;
    m_beads = color.m_beadsTube;
    m_grams = color.m_gramsTube;
    // The colour holds its price in hundredths while the edit shows whole units with a fraction:
    // 1250 becomes 12.5. OnOK converts it back.
    m_price = color.m_tubePriceCent * 0.01;
}

void CColorDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* fields = new wxFlexGridSizer(2, layout.DluY(3), layout.DluX(4));
    fields->AddGrowableCol(1);
    // Adds one row, a label and its control, to the two-column grid. The gloss and article rows
    // are added by hand below because their second cell holds an edit and a combo.
    const auto add = [&](UINT label, wxWindow* control) {
        fields->Add(layout.Label(label), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(control, 1, wxEXPAND);
    };
    add(1078, layout.Edit(IDC_MFG, 120));
    add(1079, layout.Edit(IDC_INDEX, 50));
    add(1082, layout.Edit(IDC_DESCRIPTION, 160));
    add(1080, layout.Edit(IDC_COLOR_TYPE, 160));
    add(1081, layout.Edit(IDC_TYPE_COLOR, 160));
    add(1083, layout.Edit(IDC_DURABILITY, 160));
    add(1084, layout.Edit(IDC_SAFE_COLOR, 160));
    add(1085, layout.Edit(IDC_MISC, 160));
    fields->Add(layout.Label(1089), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(layout.Line({layout.Edit(IDC_GLOSS, 90), layout.Combo(IDC_GLOSS_CHOICE, 70)}), 1, wxEXPAND);
    fields->Add(layout.Label(1090), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(layout.Line({layout.Edit(IDC_ARTICLE, 90), layout.Combo(IDC_ARTICLE_CHOICE, 70)}), 1, wxEXPAND);
    content->Add(fields, 0, wxEXPAND);

    auto* package = layout.BeginGroup(1100);
    auto* packageGrid = new wxFlexGridSizer(3, layout.DluY(3), layout.DluX(4));
    packageGrid->Add(layout.Label(1086), 0, wxALIGN_CENTER_VERTICAL);
    packageGrid->Add(layout.Edit(IDC_BEADS, 50));
    // Fills the third column, which only the price row uses for a text. Without it the next label
    // would slide up into this row.
    packageGrid->AddSpacer(0);
    packageGrid->Add(layout.Label(1087), 0, wxALIGN_CENTER_VERTICAL);
    packageGrid->Add(layout.Edit(IDC_PRICE, 50));
    packageGrid->Add(layout.Label(1105), 0, wxALIGN_CENTER_VERTICAL);
    packageGrid->Add(layout.Label(1088), 0, wxALIGN_CENTER_VERTICAL);
    packageGrid->Add(layout.Edit(IDC_GRAMS, 50));
    packageGrid->AddSpacer(0);
    package->Add(packageGrid, 0, wxALL, layout.DluX(3));
    layout.EndGroup();
    content->Add(package, 0, wxEXPAND | wxTOP, layout.DluY(5));

    auto* colorGroup = layout.BeginGroup(1101, wxHORIZONTAL);
    auto* channels = new wxFlexGridSizer(2, layout.DluY(3), layout.DluX(4));
    for (auto [label, edit] : {std::pair<UINT, UINT>{1102, IDC_RED}, {1103, IDC_GREEN}, {1104, IDC_BLUE}}) {
        channels->Add(layout.Label(label), 0, wxALIGN_CENTER_VERTICAL);
        channels->Add(layout.Edit(edit, 30));
    }
    colorGroup->Add(channels, 0, wxALL, layout.DluX(3));
    // Inside the group box, as its other controls: the box's sizer places its children in the box's coordinates.
    m_swatch = new wxPanel(static_cast<wxWindow*>(colorGroup->GetStaticBox()), wxID_ANY, wxDefaultPosition,
                           wxSize(layout.DluX(60), layout.DluY(36)), wxBORDER_SUNKEN);
    AddDlgItem(IDC_SWATCH, m_swatch);
    m_swatch->Bind(wxEVT_PAINT, &CColorDlg::PaintSwatch, this);
    colorGroup->Add(m_swatch, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, layout.DluX(3));
    layout.EndGroup();
    content->Add(colorGroup, 0, wxEXPAND | wxTOP, layout.DluY(5));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
}

// Serves both directions, chosen by pDX. Each range check stands right after the exchange of its
// own field, the order MFC prescribes. The two choice combos are absent: they only feed the gloss
// and article edits.
void CColorDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_RED, m_red);
    DDV_MinMaxUInt(pDX, m_red, 0, 255);
    DDX_Text(pDX, IDC_GREEN, m_green);
    DDV_MinMaxUInt(pDX, m_green, 0, 255);
    DDX_Text(pDX, IDC_BLUE, m_blue);
    DDV_MinMaxUInt(pDX, m_blue, 0, 255);
    DDX_Text(pDX, IDC_MFG, m_mfg);
    DDX_Text(pDX, IDC_INDEX, m_index);
    DDX_Text(pDX, IDC_DESCRIPTION, m_description);
    DDX_Text(pDX, IDC_GLOSS, m_gloss);
    DDX_Text(pDX, IDC_ARTICLE, m_article);
    DDX_Text(pDX, IDC_COLOR_TYPE, m_color.m_colorType);
    DDX_Text(pDX, IDC_TYPE_COLOR, m_color.m_typeColor);
    DDX_Text(pDX, IDC_DURABILITY, m_color.m_durability);
    DDX_Text(pDX, IDC_SAFE_COLOR, m_color.m_safeColor);
    DDX_Text(pDX, IDC_MISC, m_color.m_miscInfo);
    DDX_Text(pDX, IDC_PRICE, m_price);
    DDX_Text(pDX, IDC_BEADS, m_beads);
    DDX_Text(pDX, IDC_GRAMS, m_grams);
}

BOOL CColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_redEdit.SubclassDlgItem(IDC_RED, *this);
    m_greenEdit.SubclassDlgItem(IDC_GREEN, *this);
    m_blueEdit.SubclassDlgItem(IDC_BLUE, *this);
    m_indexEdit.SubclassDlgItem(IDC_INDEX, *this);
    m_priceEdit.SubclassDlgItem(IDC_PRICE, *this);
    m_beadsEdit.SubclassDlgItem(IDC_BEADS, *this);
    m_gramsEdit.SubclassDlgItem(IDC_GRAMS, *this);
    // Three digits are enough for 255 but also let 256 to 999 be typed; those are left to the
    // range checks in DoDataExchange.
    for (UINT id : {IDC_RED, IDC_GREEN, IDC_BLUE})
        if (auto* edit = dynamic_cast<wxTextCtrl*>(GetDlgItem(id)))
            edit->SetMaxLength(3);
    SetTitle(platform::ToWx(m_title));
    if (m_iconId)
        SetIcon(m_iconId);
    m_ready = true;
    // The start value (-1, -1) means no place is known yet. A negative coordinate leaves the
    // dialog where it opened.
    if (m_rememberPosition && g_lastPosition.x >= 0 && g_lastPosition.y >= 0)
        Move(g_lastPosition);
    for (auto [label, text] : kLabels)
        SetDlgItemText(label, LoadResString(text));
    // Fills a combo with the list's texts and selects the one equal to the colour's current text.
    // When none is equal nothing is selected, and the edit alone shows the value.
    const auto fill = [this](UINT id, const std::vector<CString>& texts, const CString& current) {
        auto* combo = dynamic_cast<wxComboBox*>(GetDlgItem(id));
        if (!combo)
            return;
        combo->Clear();
        for (const CString& t : texts)
            combo->Append(platform::ToWx(t));
        const auto it = std::find(texts.begin(), texts.end(), current);
        combo->SetSelection(it == texts.end() ? wxNOT_FOUND : static_cast<int>(it - texts.begin()));
    };
    fill(IDC_GLOSS_CHOICE, CollectGlossTexts(m_list), m_gloss);
    fill(IDC_ARTICLE_CHOICE, CollectArticleTexts(m_list), m_article);
    // Typing in a channel edit only marks the swatch for repainting; PaintSwatch reads the new
    // text itself. The background is not erased because the rectangle covers the whole client
    // area.
    for (UINT id : {IDC_RED, IDC_GREEN, IDC_BLUE})
        if (wxWindow* edit = GetDlgItem(id))
            edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
                if (m_ready && m_swatch)
                    m_swatch->Refresh(false);
            });
    // A choice is copied into the edit beside the combo, since the edit is what data exchange
    // reads. The user can still change the copied text.
    for (auto [combo, edit] : {std::pair<UINT, UINT>{IDC_GLOSS_CHOICE, IDC_GLOSS}, {IDC_ARTICLE_CHOICE, IDC_ARTICLE}})
        if (auto* box = dynamic_cast<wxComboBox*>(GetDlgItem(combo)))
            box->Bind(wxEVT_COMBOBOX, [this, box, edit](wxCommandEvent&) {
                SetDlgItemText(edit, platform::FromWx(box->GetStringSelection()));
            });
    return TRUE;
}

BOOL CColorDlg::OnCommand(UINT id, UINT code) {
    return CDialog::OnCommand(id, code);
}

void CColorDlg::PaintSwatch(wxPaintEvent&) {
    wxPaintDC dc(m_swatch);
    // Reads what is typed at this moment, since the fields change only on UpdateData. An empty
    // edit gives 0. The value is cut to 1000 before it is narrowed to unsigned: 4294967296 would
    // otherwise become 0 where unsigned long is wider, and show as a dark channel instead of a too
    // large one.
    const auto channel = [this](UINT id) {
        const CString text = GetDlgItemText(id);
        return ClampSwatchChannel(
            static_cast<unsigned>(std::min<unsigned long>(std::strtoul(text.c_str(), nullptr, 10), 1000)));
    };
    dc.SetBrush(wxBrush(wxColour(channel(IDC_RED), channel(IDC_GREEN), channel(IDC_BLUE))));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxSize size = m_swatch->GetClientSize();
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
}

// Each early return leaves the dialog open with what was typed. The plain fields reach m_color
// only after both the exchange and the duplicate check have passed.
void CColorDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // An empty code is replaced before the duplicate check, so the generated code is checked like
    // a typed one.
    if (m_mfg.empty())
        m_mfg = MakeDefaultMfgCode(m_red, m_green, m_blue);
    CShownDuplicateMessages messages;
    // Called for an item the check found: shows it in the list, if the owner set m_showItem, and
    // puts the focus on the field to change, the code or the first channel. Capturing messages by
    // reference works because it lives until OnOK returns.
    messages.m_showItem = [this, &messages](int item, bool codeField) {
        messages.m_shown = m_showItem ? m_showItem(item) : nullptr;
        if (wxWindow* edit = GetDlgItem(codeField ? IDC_MFG : IDC_RED))
            edit->SetFocus();
    };
    // The casts lose nothing, as the exchange has already held the channels to 0 to 255.
    if (!CheckDuplicates(m_list, m_editedItem, m_mfg, static_cast<BYTE>(m_red), static_cast<BYTE>(m_green),
                         static_cast<BYTE>(m_blue), messages))
        return;
    m_color.m_paletteName = platform::GetFileTitle(m_paletteName);
    m_color.m_index = static_cast<int32_t>(m_index);
    m_color.m_color = CRgbColor(static_cast<BYTE>(m_red), static_cast<BYTE>(m_green), static_cast<BYTE>(m_blue));
    m_color.m_mfgCode = m_mfg;
    m_color.m_nick = m_description;
    m_color.m_shine = m_gloss;
    m_color.m_article = m_article;
    m_color.m_tubePriceCent = PriceToHundredths(m_price);
    m_color.m_beadsTube = m_beads;
    m_color.m_gramsTube = m_grams;
    // Stored only on this path, so cancelling or a refused check keeps the earlier place.
    if (m_rememberPosition)
        g_lastPosition = GetPosition();
    // Derived from the new colour, so it has to follow the assignment of m_color.m_color above.
    if (m_contourFromColor)
        m_color.m_contourColor = ComplementColor(m_color.m_color);
    EndDialog(IDOK);
}

} // namespace tintarium
