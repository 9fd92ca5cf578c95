/*
 * Fills one page of the PDF export settings from the design's CPdfData record, keeps its controls
 * consistent while the user works, and writes them back. CreateControls builds the windows,
 * OnInitDialog loads them and applies the limits of the design's kind, and OnCommand acts on
 * events only after that. StoreControls carries the controls back into the record, both for
 * SaveToData and for the live sample. ValidateForExport checks picture sizes before an export. The
 * page works on the design itself, not on a copy, so a star's visible side, which filling the
 * colour list may change for a moment, has to be put back.
 */
#include "output/ui/PdfDataPage.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ColorStatic.h"
#include "controls/ui/MyColorDialog.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "design/PictureResolution.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "output/ImageSizeCheck.h"
#include "output/PdfDataPageRules.h"
#include "output/PdfText.h"
#include "output/StarPdfParamRules.h"
#include "output/ui/3dBallSepTrigParamDlg.h"
#include "output/ui/MainWindow.h"
#include "output/ui/PdfSheet.h"
#include "output/ui/StarPdfParamDlg.h"
#include "output/ui/StaticWordChartPreview.h"
#include "palette/ColorSet.h"
#include "panels/PaletteSymbolsModel.h"
#include "panels/ui/ColorListCtrl.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Messages.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignViewWindow.h"
#include "view/PanelsServices.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr UINT kPropertiesLabel = 1440;
constexpr UINT kResolutionLabel = 1437;
constexpr UINT kCodingLabel = 1996;
constexpr UINT kTargetLabel = 1453;
// The colours a list this short still shows all of.
constexpr int kFewColors = 4;
constexpr UINT kIndentLabel = 1923, kSeparatorLabel = 1925, kStyleLabel = 1987;
constexpr UINT kCornerLabel = 1445, kCodeLabel = 1447;
constexpr UINT kOrderLabel = 1982, kFlatStyleLabel = 1983, kFlatSeparatorLabel = 1984;
constexpr UINT kSample = 2001;
// A COLORREF keeps red in the lowest byte, so this is red 0x60, green 0x40, blue 0, a dark brown.
constexpr COLORREF kNoteColor = 0x004060;
constexpr char kListValueName[] = "ColorListPdfExport_18_May_2021";

// The controls the word-chart switch enables, those a template lacks skipped.
constexpr UINT kWordChartControls[] = {1989, 1994, 1990, 1992, 1988, 1217, 1218, 1219,
                                       1220, 1924, 1926, 1446, 1449, 1448, 1993, 2033};

// Selects the first item with the data, else the first item.
void SelectByData(CPropertyPage& page, UINT id, ULONG_PTR data) {
    // The search goes by data because an item's position need not equal its value: the flat style
    // list holds 2, 1, 0 for some kinds and 2, 0 for others.
    const int count = page.GetListCount(id);
    for (int i = 0; i < count; ++i)
        if (page.GetListItemData(id, i) == data) {
            page.SetListCurSel(id, i);
            return;
        }
    if (count > 0)
        page.SetListCurSel(id, 0);
}

// The selected item's data; no selection counts as item 0, an empty list as -1.
int SelectedData(const CPropertyPage& page, UINT id) {
    if (page.GetListCount(id) == 0)
        return -1;
    // A current selection of -1 is raised to 0 before the lookup. Callers that store the result in
    // an unsigned field must still catch the -1 of an empty list.
    return static_cast<int>(page.GetListItemData(id, std::max(0, page.GetListCurSel(id))));
}

void AddItem(CPropertyPage& page, UINT id, const CString& text, int data) {
    // The data is attached at the index the list reports for the new item, so the text and its
    // value stay together wherever the item lands.
    const int item = page.AddListItem(id, text);
    page.SetListItemData(id, item, static_cast<ULONG_PTR>(data));
}

void FillBrackets(CPropertyPage& page, UINT id, int value) {
    // The values 1 to 4 are what the record stores. A stored value outside them selects "( )", the
    // first item. The items are appended, so a list that is filled again must be emptied before.
    AddItem(page, id, "( )", 1);
    AddItem(page, id, "[ ]", 2);
    AddItem(page, id, "{ }", 3);
    AddItem(page, id, LoadResString(IDS_NO_HIGHLIGHT), 4);
    SelectByData(page, id, static_cast<ULONG_PTR>(value));
}

long long TypedNumber(const CString& text) {
    // Parsing stops at the first character that is not part of the number, so "300 dpi" gives 300.
    // Empty text, plain letters and numbers too big for long long throw and give 0. A minus sign
    // is accepted, so callers may receive a negative value.
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        return used > 0 ? value : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

// The template chosen here also decides how the page behaves: the constructor takes m_round from
// the template id, not from the design.
UINT CPdfDataPage::TemplateFor(const CPattern& design, bool compact) {
    if (design.IsRound())
        return compact ? IDD_ROUND_COMPACT : IDD_ROUND;
    return compact ? IDD_FLAT_COMPACT : IDD_FLAT;
}

// The visible star side is noted at construction, before anything on the page can switch it, so
// that RestoreStarSide can return to it. The page keeps a pointer into the design's record, so the
// design must outlive the page.
CPdfDataPage::CPdfDataPage(CPattern& design, const CColorSet& palette, UINT templateId)
    : CPropertyPage(templateId), m_design(design), m_palette(palette), m_data(&design.m_pdfData),
      m_round(templateId == IDD_ROUND || templateId == IDD_ROUND_COMPACT), m_savedStarSide(design.m_visibleSide) {
    m_design.GetExportDpi();
    // The tool windows over the design make way while the settings are chosen.
    if (IDesignViewWindow* view = GetDesignViewWindow())
        view->HideToolDialogs();
}

CPdfDataPage::~CPdfDataPage() {
    // The view is looked up again rather than remembered from the constructor, and a missing one
    // is tolerated.
    if (IDesignViewWindow* view = GetDesignViewWindow())
        view->RestoreToolDialogs();
}

// The sizer order is the order on screen. Controls created by hand have to be registered with
// AddDlgItem, or the calls that address them by id would not find them.
void CPdfDataPage::CreateControls() {
    platform::CDialogLayout layout(*this);
    wxWindow* parent = GetHostWindow();
    auto* content = new wxBoxSizer(wxVERTICAL);
    // Tight gaps and a short list: the whole page has to fit a small screen.
    const int gap = layout.DluY(2);

    content->Add(
        layout.Line({layout.Check(IDC_PROPERTIES), layout.Label(kPropertiesLabel), layout.Button(IDC_EDIT_PROPERTIES)}),
        0, wxBOTTOM, gap);
    content->Add(layout.Line({layout.Check(IDC_IMAGE), layout.DropList(IDC_SIDES, 90), layout.Label(kResolutionLabel),
                              layout.Edit(IDC_RESOLUTION, 36)}),
                 0, wxBOTTOM, gap);
    auto* pixels = new wxBoxSizer(wxHORIZONTAL);
    pixels->Add(layout.Label(IDC_PIXELS), 0, wxLEFT, layout.DluX(12));
    content->Add(pixels, 0, wxBOTTOM, gap);

    content->Add(layout.Line({layout.Check(IDC_COLOR_LIST), layout.Button(IDC_COLUMNS)}), 0, wxBOTTOM, gap);
    // The round page gives the list 26 dialog units instead of 44, as its word-chart part takes
    // more lines. InitColorList later adjusts the height to whole rows.
    m_list = new CColorListCtrl(parent, IDC_LIST, wxDefaultPosition,
                                wxSize(layout.DluX(300), layout.DluY(m_round ? 26 : 44)), kListValueName, false, 0);
    AddDlgItem(IDC_LIST, m_list);
    // The list is the one item with a stretch factor, so spare height on the page goes to it.
    content->Add(m_list, 1, wxEXPAND | wxBOTTOM, gap);
    content->Add(
        layout.Line({layout.Label(kCodingLabel), layout.DropList(IDC_CODING, 120), layout.Button(IDC_SYMBOLS, 110)}), 0,
        wxBOTTOM, gap);

    content->Add(layout.Line({layout.Check(IDC_WORD_CHART), layout.Button(IDC_STAR_PARAMS, 70)}), 0, wxBOTTOM, gap);
    CreateWordChartControls(content);

    // The check box is created before its colour button because wxWidgets moves the keyboard focus
    // in creation order.
    wxCheckBox* const colorMap = layout.Check(IDC_COLOR_MAP);
    auto* background = new CColorSoftButton(parent, static_cast<int>(IDC_MAP_BACKGROUND),
                                            GetDialogText(IDC_MAP_BACKGROUND).value_or(""));
    background->SetMinSize(wxSize(layout.DluX(60), layout.DluY(14)));
    AddDlgItem(IDC_MAP_BACKGROUND, background);
    content->Add(layout.Line({colorMap, background}), 0, wxBOTTOM, gap);

    content->Add(layout.Line({layout.Label(kTargetLabel), layout.Edit(IDC_TARGET, 220), layout.Button(IDC_BROWSE)}), 0,
                 wxEXPAND | wxBOTTOM, gap);
    content->Add(layout.Label(IDC_FONT_LINK));
    layout.Finish(content);
}

// The round and flat pages offer different controls here: the radio button 1220, the brackets and
// the sample exist on the round page alone, the order and style lists on the flat one alone. Code
// addressing them tests m_round or checks that the control is there.
void CPdfDataPage::CreateWordChartControls(wxSizer* content) {
    platform::CDialogLayout layout(*this);
    auto* chart = new wxBoxSizer(wxVERTICAL);
    const int gap = layout.DluY(2);
    if (m_round) {
        chart->Add(layout.RadioGroup({1217, 1218, 1219, 1220}, wxHORIZONTAL), 0, wxBOTTOM, gap);
        chart->Add(layout.Line({layout.Label(kIndentLabel), layout.Edit(IDC_INDENT, 24), layout.Label(kSeparatorLabel),
                                layout.Edit(IDC_SEPARATOR, 24), layout.DropList(IDC_DIRECTION, 100)}),
                   0, wxBOTTOM, gap);
        chart->Add(layout.Line({layout.Check(IDC_SKIP_SINGLE), layout.Check(IDC_EXTRA_SPACING)}), 0, wxBOTTOM, gap);
        // Two lines: on one the style and both bracket choices are wider than the screen.
        chart->Add(layout.Line({layout.Label(kStyleLabel), layout.DropList(IDC_SYMBOL_STYLE, 100),
                                layout.Label(kCornerLabel), layout.DropList(IDC_CORNER_BRACKETS, 60)}),
                   0, wxBOTTOM, gap);
        chart->Add(layout.Line({layout.Label(kCodeLabel), layout.DropList(IDC_CODE_BRACKETS, 60)}), 0, wxBOTTOM, gap);
        // The sample draws from the record itself, so a change on the page shows only after
        // StoreControls has written it there.
        m_sample = new CStaticWordChartPreview(GetHostWindow(), *m_data, wxSize(layout.DluX(300), layout.DluY(12)));
        AddDlgItem(kSample, m_sample);
        chart->Add(m_sample, 0, wxEXPAND | wxBOTTOM, gap);
    } else {
        chart->Add(layout.RadioGroup({1217, 1218, 1219}, wxHORIZONTAL), 0, wxBOTTOM, gap);
        chart->Add(layout.Line({layout.Label(kOrderLabel), layout.DropList(IDC_ORDER, 130),
                                layout.Label(kFlatStyleLabel), layout.DropList(IDC_STYLE, 80)}),
                   0, wxBOTTOM, gap);
        chart->Add(layout.Line({layout.Label(kFlatSeparatorLabel), layout.Edit(IDC_FLAT_SEPARATOR, 20),
                                layout.Check(IDC_COLORED_TEXT)}),
                   0, wxBOTTOM, gap);
    }
    content->Add(chart, 0, wxLEFT, layout.DluX(12));
}

// The order matters. The lists are filled before anything is selected or measured, the general
// enabling comes before the locks of the design's kind, and m_initialised is set last.
BOOL CPdfDataPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CPdfData& data = *m_data;
    const bool star = m_design.IsAnyStar();
    InitPropertiesAndText(star);
    InitColorList(star);
    InitTargetAndLinks();
    InitWordChart();
    EnableWordChartControls();

    CheckDlgButton(IDC_IMAGE, data.exportDesignImage != 0 ? 1 : 0);
    // This narrows the enabling done in InitPropertiesAndText: the sides need a star and also the
    // image switch.
    EnableDlgItem(IDC_SIDES, data.exportDesignImage != 0 && star);
    EnableDlgItem(IDC_RESOLUTION, data.exportDesignImage != 0);
    // The locks follow EnableWordChartControls, which enables its whole set of controls and would
    // undo them.
    LockForKind();
    if (m_sample != nullptr)
        m_sample->Update(data);
    // The drop lists are fitted once they hold their items, and the window grows after that, since
    // wider lists may need more room.
    platform::FitDropListsToItems(GetHostWindow());
    platform::GrowToControls(GetHostWindow());
    // From here on OnCommand handles events itself; until now it passed them to the base class.
    m_initialised = true;
    return TRUE;
}

void CPdfDataPage::InitPropertiesAndText(bool star) {
    CPdfData& data = *m_data;
    CheckDlgButton(IDC_PROPERTIES, data.exportProperties != 0 ? 1 : 0);
    EnableDlgItem(IDC_EDIT_PROPERTIES, data.exportProperties != 0);
    // The button serves stars and 3D balls, the two cases OnStarParams has a dialog for; for other
    // designs it is hidden.
    if (wxWindow* button = GetDlgItem(IDC_STAR_PARAMS))
        button->Show(star || m_design.Is3dBall());

    if (m_round) {
        CheckDlgButton(IDC_EXTRA_SPACING, data.extraLineSpacing != 0 ? 1 : 0);
        SetDlgItemText(IDC_INDENT, std::to_string(data.colorIndent));
        SetDlgItemText(IDC_SEPARATOR, data.colorSeparator);
        // The code brackets are filled once, here. The corner brackets belong to
        // SetLayoutControls, which can run twice and therefore empties its lists first.
        FillBrackets(*this, IDC_CODE_BRACKETS, data.codeBrackets);
    }
    SetLayoutControls();

    SetDlgItemText(IDC_RESOLUTION, std::to_string(m_design.m_imageExportParam.GetResolution()));
    if (star) {
        constexpr UINT kSides[] = {IDS_STAR_SIDE_FRONT, IDS_STAR_SIDE_BACK, IDS_STAR_SIDE_BOTH};
        for (int i = 0; i < 3; ++i)
            AddItem(*this, IDC_SIDES, LoadResString(kSides[i]), i);
        // For the sides, item positions and stored values agree (0, 1, 2), so the value serves
        // directly as the index; anything else falls back to 0.
        SetListCurSel(IDC_SIDES, data.previewSides >= 0 && data.previewSides <= 2 ? data.previewSides : 0);
    }
    EnableDlgItem(IDC_SIDES, star);
}

void CPdfDataPage::InitColorList(bool star) {
    CPdfData& data = *m_data;
    CheckDlgButton(IDC_COLOR_LIST, data.exportColorList != 0 ? 1 : 0);
    EnableDlgItem(IDC_LIST, data.exportColorList != 0);
    EnableDlgItem(IDC_COLUMNS, data.exportColorList != 0);

    // Stars list the colours of both sides, without the hole's cells.
    const int side = m_design.m_visibleSide;
    // The design is switched just for the time the list is filled. A return added between here and
    // the switch back would leave the user's view on another side.
    if (star && side != 2)
        m_design.SetVisibleStarSide(2);
    m_list->ApplyViewParameters();
    if (star) {
        std::vector<CPaletteColor> used;
        m_design.CollectUsedColors(used);
        m_list->SetRows(used, &m_design);
    } else {
        // The colours the design uses, with their counts.
        m_list->SetListMode(LIST_MODE_USED);
        m_list->FillList(m_palette, &m_design);
    }
    if (star && side != 2)
        m_design.SetVisibleStarSide(side);
    // Whole rows, at least two, whatever the rows' font makes of the list's height: the page has to fit a small
    // screen. A star's few colours are all shown.
    const int rows = (m_list->GetClientSize().y - m_list->GetHeaderHeight()) / std::max(1, m_list->GetRowHeight());
    const int few = std::min(m_list->GetItemCount(), kFewColors);
    // With a client height of 100, a header of 20 and rows of 18, four rows fit and four are kept.
    // If only one fits, a design with three colours gets three rows, and one with a single colour
    // still gets two.
    m_list->SetMinSize(wxSize(m_list->GetMinSize().x, m_list->HeightForRows(std::max({2, rows, few}))));
}

void CPdfDataPage::InitTargetAndLinks() {
    CPdfData& data = *m_data;
    CheckDlgButton(IDC_COLOR_MAP, data.exportColorMap != 0 ? 1 : 0);
    // A name is proposed only when the record has none, so a target chosen earlier is kept. The
    // proposal goes into the record at once.
    if (data.targetFile.empty())
        data.targetFile = CPdfDataPageRules::ProposeTargetFile(m_design);
    SetDlgItemText(IDC_TARGET, data.targetFile);

    m_fontLink = std::make_unique<CInnerLink>(kMsgLinkFontSize.Id());
    m_fontLink->SubclassDlgItem(IDC_FONT_LINK, *this);
    m_fontLink->EnableNotify();
    // Both links end on the layout page: the handlers pass the same message on and return 1 as
    // handled. They capture this page, so they must not be called after it is gone.
    kMsgLinkFontSize.SetHandler(GetHostWindow(), [this](WPARAM, LPARAM) {
        ForwardToLayoutPage(kMsgLinkFontSize.Id());
        return LRESULT(1);
    });
    kMsgLinkGridFont.SetHandler(GetHostWindow(), [this](WPARAM, LPARAM) {
        ForwardToLayoutPage(kMsgLinkGridFont.Id());
        return LRESULT(1);
    });
    for (UINT id : {kResolutionLabel, kTargetLabel})
        if (wxWindow* label = GetDlgItem(id))
            label->SetForegroundColour(wxColour(GetRValue(kNoteColor), GetGValue(kNoteColor), GetBValue(kNoteColor)));
    // The label's original text is the template for the pixel size. It has to be read before
    // UpdatePixelText overwrites the label for the first time.
    m_pixelTemplate = GetDlgItemText(IDC_PIXELS);
    UpdatePixelText();

    // The map's background button edits the colour field of the map's font record, the same field
    // the colour dialog writes in OnCommand.
    if (auto* background = dynamic_cast<CColorSoftButton*>(GetDlgItem(IDC_MAP_BACKGROUND)))
        background->SetColor(data.colorMapFont.m_color);
    EnableDlgItem(IDC_MAP_BACKGROUND, data.exportColorMap != 0);
}

void CPdfDataPage::InitWordChart() {
    CPdfData& data = *m_data;
    CheckDlgButton(IDC_WORD_CHART, data.exportWordChart != 0 ? 1 : 0);
    // The first part's symbol font stands for the whole design in the item's text; a design
    // without parts shows an empty name in the brackets.
    const CString face = m_design.GetPartCount() > 0 ? m_design.GetPart(0).m_symbolSet.m_faceName : CString();
    AddItem(*this, IDC_CODING, LoadResString(IDS_FONT_SYMBOL) + " <" + face + ">", 0);
    AddItem(*this, IDC_CODING, LoadResString(IDS_MFG_CODE), 1);
    AddItem(*this, IDC_CODING, LoadResString(IDS_PALETTE_NUMBER), 2);
    // The items were added in the order of their values 0, 1, 2, so the value is also the
    // position. Any other stored value selects the font symbol.
    SetListCurSel(IDC_CODING, data.colorCoding == 1 || data.colorCoding == 2 ? data.colorCoding : 0);
    const IPanelsServices* panels = GetPanelsServices();
    EnableDlgItem(IDC_SYMBOLS, panels != nullptr && panels->CanEditSymbols());

    if (m_round) {
        CheckDlgButton(IDC_SKIP_SINGLE, data.skipSingleCount != 0 ? 1 : 0);
        constexpr UINT kStyles[] = {IDS_SYMBOL_STYLE_BLACK, IDS_SYMBOL_STYLE_RED, IDS_SYMBOL_STYLE_COLORED};
        for (int i = 0; i < 3; ++i)
            AddItem(*this, IDC_SYMBOL_STYLE, LoadResString(kStyles[i]), i);
        SetListCurSel(IDC_SYMBOL_STYLE, data.GetSymbolStyle());
        return;
    }
    for (const auto& [text, order] : CPdfDataPageRules::FlatOrderItems(m_design.IsLoom()))
        AddItem(*this, IDC_ORDER, LoadResString(text), order);
    // The order passes through a local that is written back after the rule has seen it, so a value
    // the rule corrects also ends up in the record.
    int order = data.wordChartOrder;
    SetListCurSel(IDC_ORDER, CPdfDataPageRules::FlatOrderItem(order));
    data.wordChartOrder = order;
    const bool peyote = IsPeyoteOrSacredKind(m_design.m_kind);
    AddItem(*this, IDC_STYLE, LoadResString(IDS_WORDCHART_STYLE_ILLUSTRATIVE), 2);
    if (peyote)
        AddItem(*this, IDC_STYLE, LoadResString(IDS_WORDCHART_STYLE_COMBINED), 1);
    AddItem(*this, IDC_STYLE, LoadResString(IDS_WORDCHART_STYLE_ORIGINAL), 0);
    // The combined style, value 1, is offered to the peyote and sacred kinds alone. On another
    // kind a stored 1 becomes 0 before the selection; otherwise SelectByData would find no match
    // and pick the first item, the illustrative style 2.
    if (data.wordChartStyle == 1 && !peyote)
        data.wordChartStyle = 0;
    SelectByData(*this, IDC_STYLE, data.wordChartStyle);
    SetDlgItemText(IDC_FLAT_SEPARATOR, CString(1, data.separatorChar));
    // The field accepts two characters, but StoreControls keeps the first of them.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(GetDlgItem(IDC_FLAT_SEPARATOR)))
        edit->SetMaxLength(2);
    CheckDlgButton(IDC_COLORED_TEXT, data.symbolStyle != 0 ? 1 : 0);
}

void CPdfDataPage::LockForKind() {
    CPdfData& data = *m_data;
    const int kind = m_design.m_kind;
    if (!m_round && CPdfDataPageRules::WordChartLockedOnFlatPage(m_design, data)) {
        // Clearing the box also affects what is saved, because StoreControls reads the switch from
        // the control. The dependent controls are refreshed after it, as setting a check in code
        // is not relied on to send a command.
        CheckDlgButton(IDC_WORD_CHART, 0);
        EnableWordChartControls();
        EnableDlgItem(IDC_WORD_CHART, FALSE);
    }
    UpdateStarButtonText();
    if (kind == 62) {
        // Layout 3 is not offered for this kind. The record is moved to 1 and the radio buttons
        // are set again before 1220 is disabled, so the selection does not rest on a disabled
        // button.
        if (data.wordChartLayout == 3) {
            data.wordChartLayout = 1;
            SetLayoutControls();
        }
        EnableDlgItem(1220, FALSE);
    }
    if (!m_round && kind == 1) {
        // The fixed choice is made in the control, and StoreControls later reads it from there
        // like a choice of the user.
        SetListCurSel(IDC_ORDER, 0);
        EnableDlgItem(IDC_ORDER, FALSE);
    }
    if (m_round && m_design.IsDoubleStar()) {
        // Item 1 is counterclockwise; a double star therefore stores counterClockwise as 1
        // whatever the record held before.
        SetListCurSel(IDC_DIRECTION, 1);
        EnableDlgItem(IDC_DIRECTION, FALSE);
    }
}

// Shows the record's layout in the radio buttons and, on the round page, refills the direction and
// corner bracket lists. It may run again while the page is set up, so it must leave the same state
// each time.
void CPdfDataPage::SetLayoutControls() {
    CPdfData& data = *m_data;
    if (!m_round) {
        int layout = data.wordChartLayout;
        CheckRadioButton(1217, 1219, static_cast<UINT>(CPdfDataPageRules::FlatLayoutRadio(layout)));
        data.wordChartLayout = layout;
        return;
    }
    int layout = data.wordChartLayout;
    // As on the flat page, the layout goes through a local and back into the record, so that radio
    // button and record agree if the rule replaces a value.
    const int radio = CPdfDataPageRules::RoundLayoutRadio(layout, m_design.m_kind);
    data.wordChartLayout = layout;
    CheckRadioButton(1217, 1220, static_cast<UINT>(radio));
    if (m_design.m_kind == 61)
        EnableDlgItem(1220, FALSE);
    // Emptying the lists first keeps a second run, as LockForKind may cause, from doubling the
    // items.
    ResetListContent(IDC_DIRECTION);
    AddItem(*this, IDC_DIRECTION, LoadResString(IDS_CLOCKWISE), 0);
    AddItem(*this, IDC_DIRECTION, LoadResString(IDS_COUNTERCLOCKWISE), 1);
    SetListCurSel(IDC_DIRECTION, data.counterClockwise != 0 ? 1 : 0);
    ResetListContent(IDC_CORNER_BRACKETS);
    FillBrackets(*this, IDC_CORNER_BRACKETS, data.cornerBrackets);
}

void CPdfDataPage::EnableWordChartControls() {
    const bool on = IsDlgButtonChecked(IDC_WORD_CHART) != 0;
    // Works from the broad to the narrow: the whole set follows the word-chart switch, then the
    // blocks below take back what the chosen layout or style does not use. Swapping the two would
    // enable those controls again. Ids the template lacks are skipped, such as 1220 on the flat
    // page.
    for (UINT id : kWordChartControls)
        if (GetDlgItem(id) != nullptr)
            EnableDlgItem(id, on && !(id == 1220 && m_design.m_kind == 61));
    if (on && m_round) {
        // The indent, the corner brackets and the extra spacing have no use in the layout of radio
        // button 1220, so choosing it disables them; another choice enables them again.
        const bool table = GetCheckedRadioButton(1217, 1220) == 1220;
        for (UINT id : {IDC_INDENT, IDC_CORNER_BRACKETS, IDC_EXTRA_SPACING})
            EnableDlgItem(id, !table);
    }
    if (!m_round && on) {
        // The separator belongs to the illustrative style only.
        EnableDlgItem(IDC_FLAT_SEPARATOR, SelectedData(*this, IDC_STYLE) == 2);
        // The loop above may have enabled the order list again, so the lock for this kind is
        // repeated here.
        if (m_design.m_kind == 1) {
            SetListCurSel(IDC_ORDER, 0);
            EnableDlgItem(IDC_ORDER, FALSE);
        }
    }
}

void CPdfDataPage::UpdatePixelText() {
    // Unreadable text counts as 0 here, so the label can be refreshed at each keystroke, even
    // while the field is empty.
    const int resolution = static_cast<int>(TypedNumber(GetDlgItemText(IDC_RESOLUTION)));
    SetDlgItemText(IDC_PIXELS, CPdfDataPageRules::PixelText(m_pixelTemplate, m_design, resolution));
}

void CPdfDataPage::UpdateStarButtonText() {
    if (!m_design.IsAnyStar())
        return;
    // The text is built from the resource string each time, not from the button's present text, so
    // repeated calls do not pile up.
    SetDlgItemText(IDC_STAR_PARAMS,
                   PdfFormat(LoadResString(IDS_SQUARES_COUNT).c_str(), m_design.CountSelectedStarRays()));
}

bool CPdfDataPage::SaveToData() {
    // A page that was never shown has no controls to read; the record already holds its settings,
    // so this counts as success.
    if (!IsCreated())
        return true;
    // The controls are stored before the refusal is tested, because the rule reads the word-chart
    // switch from the record. After a refusal the record therefore already holds the new values.
    StoreControls();
    if (const UINT refusal = CPdfDataPageRules::WordChartRefusal(m_design.m_kind, m_data->exportWordChart != 0)) {
        MessageBoxById(refusal, MB_ICONSTOP);
        return false;
    }
    return true;
}

// Copies the controls into the record without judging them, which lets UpdateSample call it while
// the user is typing. It needs the controls to exist and be filled, and it also changes the
// design's own image export resolution.
void CPdfDataPage::StoreControls() {
    CPdfData& data = *m_data;
    if (m_round)
        data.wordChartOrder = std::max(0, SelectedData(*this, IDC_DIRECTION));
    data.exportProperties = IsDlgButtonChecked(IDC_PROPERTIES) != 0 ? 1 : 0;
    data.exportDesignImage = IsDlgButtonChecked(IDC_IMAGE) != 0 ? 1 : 0;
    data.spare1 = 0;
    // Only a star's page offers the sides; another design keeps what it holds.
    if (GetListCount(IDC_SIDES) > 0)
        data.previewSides = SelectedData(*this, IDC_SIDES);
    data.exportColorList = IsDlgButtonChecked(IDC_COLOR_LIST) != 0 ? 1 : 0;
    data.colorListColumns = m_list->GetViewParams();
    data.exportColorMap = IsDlgButtonChecked(IDC_COLOR_MAP) != 0 ? 1 : 0;
    m_design.m_imageExportParam.SetResolution(
        CPdfDataPageRules::ResolutionOfTyped(TypedNumber(GetDlgItemText(IDC_RESOLUTION))));
    data.exportWordChart = IsDlgButtonChecked(IDC_WORD_CHART) != 0 ? 1 : 0;
    if (m_round) {
        // The round page's layout comes from the checked radio button through the rule class, the
        // reverse of RoundLayoutRadio in SetLayoutControls; the two mappings must be changed
        // together.
        data.wordChartLayout =
            CPdfDataPageRules::RoundLayoutOfRadio(static_cast<int>(GetCheckedRadioButton(1217, 1220)));
        data.cornerBrackets = SelectedData(*this, IDC_CORNER_BRACKETS);
        data.codeBrackets = SelectedData(*this, IDC_CODE_BRACKETS);
        // The floor of 0 matters for byte fields: the -1 of an empty list would be stored as 255.
        data.counterClockwise = static_cast<BYTE>(std::max(0, SelectedData(*this, IDC_DIRECTION)));
        data.colorSeparator = CPdfDataPageRules::SeparatorOfTyped(GetDlgItemText(IDC_SEPARATOR));
        data.colorIndent = static_cast<BYTE>(CPdfDataPageRules::IndentOfTyped(TypedNumber(GetDlgItemText(IDC_INDENT))));
        data.extraLineSpacing = IsDlgButtonChecked(IDC_EXTRA_SPACING) != 0 ? 1 : 0;
        data.skipSingleCount = IsDlgButtonChecked(IDC_SKIP_SINGLE) != 0 ? 1 : 0;
        data.symbolStyle = static_cast<BYTE>(std::max(0, SelectedData(*this, IDC_SYMBOL_STYLE)));
    } else {
        data.wordChartOrder = std::max(0, SelectedData(*this, IDC_ORDER));
        data.wordChartStyle = static_cast<BYTE>(std::max(0, SelectedData(*this, IDC_STYLE)));
        const CString separator = GetDlgItemText(IDC_FLAT_SEPARATOR);
        // An empty field keeps the previous separator, since there is no first character to take.
        // Of two typed characters, ", " for example, only the comma is stored.
        if (!separator.empty())
            data.separatorChar = separator[0];
        data.symbolStyle = IsDlgButtonChecked(IDC_COLORED_TEXT) != 0 ? 1 : 0;
        // One radio choice decides two fields here, the number of columns and the layout, so they
        // are always written as a pair.
        const auto [columns, layout] =
            CPdfDataPageRules::FlatLayoutOfRadio(static_cast<int>(GetCheckedRadioButton(1217, 1219)));
        data.wordChartColumns = static_cast<int16_t>(columns);
        data.wordChartLayout = layout;
    }
    data.colorCoding = std::max(0, SelectedData(*this, IDC_CODING));
    data.targetFile = GetDlgItemText(IDC_TARGET);
}

void CPdfDataPage::UpdateSample() {
    // The refusal waits for OK: a box on every keystroke of the separator would only get in the way.
    StoreControls();
    // The flat page has no sample; there the test skips the redraw.
    if (m_sample != nullptr)
        m_sample->Update(*m_data);
}

// Returns false when the export must not go on. The word chart's square pictures of a star are
// checked first, then the design image, each only if its switch is on. A page never created has
// nothing to check and passes.
bool CPdfDataPage::ValidateForExport() {
    if (!IsCreated())
        return true;
    CStarRecord& record = m_design.m_starRecord;
    if (m_design.IsAnyStar() && IsDlgButtonChecked(IDC_WORD_CHART) != 0 && record.m_pictureSizeCode != 0) {
        // The piece is built only to learn its physical size; it is a local design and goes away
        // with this block.
        CPattern piece;
        int rings = 0;
        const bool built = m_design.IsDoubleStar() ? m_design.MakeDoubleStarPiece(piece, record.m_orientation)
                                                   : m_design.MakeStarSquare(piece, rings, 1.0, 1.0);
        // If no piece can be built its size is unknown, so the export stops here without a message
        // from this method.
        if (!built)
            return false;
        // A resolution no one fitted or chose is fitted here, as the squares' options would fit it: a star made
        // in the wizard goes out with one OK, as a sample star does.
        record.m_resolution = CStarPdfParamRules::SquareDpi(record.m_resolution, GetMaxImageSize(),
                                                            piece.m_physicalWidth, piece.m_physicalHeight);
        if (m_starParamsShown) {
            // Once the options were seen, a square picture still too large is the size warning's to allow.
            const CSize size(RoundToInt(record.m_resolution * piece.m_physicalWidth),
                             RoundToInt(record.m_resolution * piece.m_physicalHeight));
            // The size is the resolution times the physical size: a width of 8.5 at 300 gives 2550
            // pixels. A result other than 0 from the check stops the export.
            CImageSizeCheck check;
            check.SetSize(&size);
            if (check.CheckSize(GetHostWindow()) != 0)
                return false;
        } else if (const CSize size(RoundToInt(record.m_resolution * piece.m_physicalWidth),
                                    RoundToInt(record.m_resolution * piece.m_physicalHeight));
                   std::max(size.cx, size.cy) > GetMaxImageSize()) {
            // The options dialog opens once the sheet has shown its refusal, and says why it opened.
            QueueStarParams(record.m_resolution, size);
            return false;
        }
    }
    if (IsDlgButtonChecked(IDC_IMAGE) != 0) {
        // The resolution is taken from the field as typed, not from the design, so the check
        // covers a value that has not been stored yet.
        const long long resolution = TypedNumber(GetDlgItemText(IDC_RESOLUTION));
        const CSize size(RoundToInt(m_design.m_physicalWidth * static_cast<double>(resolution)),
                         RoundToInt(m_design.m_physicalHeight * static_cast<double>(resolution)));
        CImageSizeCheck check;
        check.SetSize(&size);
        return check.CheckSize(GetHostWindow()) == 0;
    }
    return true;
}

// The rows come from the list's model, so the export follows the list's present order. Items
// without an entry are skipped, and the colours are appended to whatever the vector already holds.
void CPdfDataPage::FillExportColorList(std::vector<CPaletteColor>& colors) const {
    const CColorListModel& model = m_list->GetModel();
    for (int item = 0; item < model.GetItemCount(); ++item)
        if (const CPaletteColor* entry = model.GetItemEntry(item))
            colors.push_back(*entry);
}

void CPdfDataPage::StoreListColumns() {
    // Guards against a page that was never shown, whose list does not exist. The widths are stored
    // before the view parameters are read back into the record.
    if (m_list != nullptr && IsCreated()) {
        m_list->StoreColumnWidths();
        m_data->colorListColumns = m_list->GetViewParams();
    }
}

void CPdfDataPage::RestoreStarSide() {
    // The side is set only if it differs from the one noted by the constructor, which spares the
    // design a needless switch.
    if (m_design.IsAnyStar() && m_design.m_visibleSide != m_savedStarSide)
        m_design.SetVisibleStarSide(m_savedStarSide);
}

void CPdfDataPage::OnOK() {
    StoreListColumns();
    RestoreStarSide();
}

// Cancelling takes the same steps as OK: the column layout is kept as a habit of the user, and the
// star's side goes back.
void CPdfDataPage::OnCancel() {
    StoreListColumns();
    RestoreStarSide();
}

void CPdfDataPage::ForwardToLayoutPage(UINT message) {
    CPropertySheet* sheet = GetSheet();
    if (sheet == nullptr || sheet->GetPageCount() < 2)
        return;
    // The page is activated before its window is asked for, because a page not yet visited may
    // have none. The message is posted rather than sent, so it is handled after the present click
    // has finished.
    sheet->SetActivePage(1);
    if (CPropertyPage* layout = sheet->GetPage(1); layout != nullptr && layout->IsCreated())
        PostMessage(layout->GetHostWindow(), message);
}

void CPdfDataPage::QueueStarParams(int oversizeDpi, const CSize& oversize) {
    wxWindow* host = GetHostWindow();
    // A request still waiting absorbs further ones, so two quick clicks open one dialog.
    if (host == nullptr || m_starParamsQueued)
        return;
    m_starParamsQueued = true;
    // The size is captured by value, since the caller's object is gone by the time the call runs.
    host->CallAfter([this, oversizeDpi, oversize] {
        // The mark is cleared before the dialog opens, not after it closes, because it stands for
        // a waiting request and not for an open dialog.
        m_starParamsQueued = false;
        OnStarParams(oversizeDpi, oversize);
    });
}

void CPdfDataPage::OnStarParams(int oversizeDpi, const CSize& oversize) {
    // From now on ValidateForExport puts an oversized square picture to the size warning instead
    // of opening this dialog again.
    m_starParamsShown = true;
    if (m_design.IsAnyStar()) {
        CStarPdfParamDlg dialog(m_design, GetHostWindow());
        // A resolution of 0 means the user pressed the button, so there is nothing to explain; a
        // positive one comes from a refused export.
        if (oversizeDpi > 0)
            dialog.ExplainOversize(oversizeDpi, oversize, GetMaxImageSize());
        dialog.DoModal();
    } else if (m_design.Is3dBall()) {
        Run3dBallSepTrigParamDlg(m_design, GetHostWindow());
    }
    // The dialog may have changed which rays are selected, and the button shows their number.
    UpdateStarButtonText();
}

void CPdfDataPage::OnSymbols() {
    auto* sheet = dynamic_cast<CPdfSheet*>(GetSheet());
    wxWindow* cancel = sheet != nullptr ? sheet->GetDlgItem(IDCANCEL) : nullptr;
    // Without a sheet and its cancel button nothing is started, and the return to the export is
    // not requested either.
    if (cancel == nullptr)
        return;
    // The sheet closes as cancelled; the symbols sheet, once closed, starts the export again.
    SetSymbolsSheetPdfReturn(true, m_design.m_symbolMode);
    // Both the click and the command below are posted, so this handler returns before the sheet
    // begins to close under it. The cancel is queued ahead of the symbols command.
    wxCommandEvent click(wxEVT_BUTTON, cancel->GetId());
    click.SetEventObject(cancel);
    wxPostEvent(cancel, click);
    PostMessage(MainWindow(), WM_COMMAND, ID_SYMBOLS_SETUP);
}

void CPdfDataPage::OnBrowse() {
    CFileDialog dialog(FALSE, "pdf", m_data->targetFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadResString(IDS_PDF_FILE_FILTER), GetHostWindow());
    dialog.SetTitle(LoadResString(IDS_CHOOSE_PDF_FILE));
    // A cancelled dialog leaves both the record and the field as they are; an accepted one updates
    // both, so they agree before the next StoreControls.
    if (dialog.DoModal() != IDOK)
        return;
    m_data->targetFile = dialog.GetPathName();
    SetDlgItemText(IDC_TARGET, m_data->targetFile);
}

BOOL CPdfDataPage::OnCommand(UINT id, UINT code) {
    // Filling the controls can itself raise commands. Handled too early, a change of the separator
    // would run StoreControls on half-filled controls and overwrite the record with their empty
    // values.
    if (!m_initialised)
        return CPropertyPage::OnCommand(id, code);
    switch (id) {
    case IDC_PROPERTIES:
        EnableDlgItem(IDC_EDIT_PROPERTIES, IsDlgButtonChecked(IDC_PROPERTIES) != 0);
        return TRUE;
    case IDC_EDIT_PROPERTIES:
        if (code == BN_CLICKED)
            SendMessage(MainWindow(), WM_COMMAND, ID_DESIGN_PROPERTIES);
        return TRUE;
    case IDC_IMAGE: {
        // The switch is written at once.
        m_data->exportDesignImage = IsDlgButtonChecked(IDC_IMAGE) != 0 ? 1 : 0;
        EnableDlgItem(IDC_SIDES, m_data->exportDesignImage != 0 && m_design.IsAnyStar());
        EnableDlgItem(IDC_RESOLUTION, m_data->exportDesignImage != 0);
        return TRUE;
    }
    case IDC_RESOLUTION:
        // The field is only read for the label here; the resolution reaches the design through
        // StoreControls.
        UpdatePixelText();
        return TRUE;
    case IDC_COLOR_LIST:
        EnableDlgItem(IDC_LIST, IsDlgButtonChecked(IDC_COLOR_LIST) != 0);
        EnableDlgItem(IDC_COLUMNS, IsDlgButtonChecked(IDC_COLOR_LIST) != 0);
        return TRUE;
    case IDC_COLUMNS:
        if (code == BN_CLICKED)
            m_list->ChooseColumns();
        return TRUE;
    case IDC_SYMBOLS:
        if (code == BN_CLICKED)
            OnSymbols();
        return TRUE;
    case IDC_CORNER_BRACKETS:
    case IDC_CODE_BRACKETS:
    case IDC_SYMBOL_STYLE:
        // A drop list reports more than selection changes, and only a new selection needs the
        // sample redrawn.
        if (m_round && code == CBN_SELCHANGE)
            UpdateSample();
        return TRUE;
    case IDC_SKIP_SINGLE:
    case IDC_SEPARATOR:
        // Each change on these two controls stores the whole page and redraws the sample, so the
        // preview follows the typing.
        if (m_round)
            UpdateSample();
        return TRUE;
    case IDC_COLOR_MAP:
        EnableDlgItem(IDC_MAP_BACKGROUND, IsDlgButtonChecked(IDC_COLOR_MAP) != 0);
        return TRUE;
    case IDC_WORD_CHART:
    case 1217:
    case 1218:
    case 1219:
    case 1220:
    case IDC_STYLE:
        // The layout buttons and the style share this path with the switch because each of them
        // decides which of the other controls make sense.
        EnableWordChartControls();
        return TRUE;
    case IDC_STAR_PARAMS:
        // A modal loop run inside the button's own GTK event would leave that event half delivered while the
        // dialog runs.
        QueueStarParams(0, CSize(0, 0));
        return TRUE;
    case IDC_MAP_BACKGROUND:
        if (code == BN_CLICKED) {
            CMyColorDialog dialog(m_data->colorMapFont.m_color, GetHostWindow(), "");
            // An accepted colour goes straight into the record, and the button is repainted to
            // match; StoreControls does not handle this colour.
            if (dialog.DoModal() == IDOK) {
                m_data->colorMapFont.m_color = dialog.GetColor();
                if (auto* button = dynamic_cast<CColorSoftButton*>(GetDlgItem(IDC_MAP_BACKGROUND)))
                    button->SetColor(m_data->colorMapFont.m_color);
            }
        }
        return TRUE;
    case IDC_BROWSE:
        if (code == BN_CLICKED)
            OnBrowse();
        return TRUE;
    default:
        // Controls without a case of their own, such as the indent field, go to the base class and
        // are read when the page is next stored.
        return CPropertyPage::OnCommand(id, code);
    }
}
