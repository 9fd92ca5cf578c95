#pragma once
// The new-design wizard as a person walks it: the sheet the view shows, its pages' buttons, radios, lists and
// fields, and the palettes a journey writes for it.

#include "journeys/JourneySupport.h"

#include "palette/PaletteFiles.h"
#include "palette_editor/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "tools/WizardParameterRules.h"
#include "tools/WizardSheetRules.h"
#include "tools/WizardSourceRules.h"
#include "tools/ui/WizardColorList.h"
#include "tools/ui/WizardSheet.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>

#include <fstream>
#include <functional>

namespace journey {

constexpr UINT IDC_OPEN_PALETTE = CWiz_2B_SelectPalette::IDC_OPEN;

// The five colours of the journeys' palette: maker's code and colour.
struct PaletteEntry {
    const char* code;
    BYTE r, g, b;
};
inline constexpr PaletteEntry kJourneyColors[] = {
    {"R1", 200, 30, 30}, {"G2", 30, 160, 40}, {"B3", 40, 60, 210}, {"Y4", 230, 200, 20}, {"W5", 250, 250, 250}};

// The palette as a text palette at `textPath` and as the editor's ".bpl" "Kelvra" in the user's palette folder.
inline bool WriteJourneyPalettes(const fs::path& textPath) {
    std::ofstream text(textPath, std::ios::binary);
    text << "Journey\n";
    int index = 1;
    for (const PaletteEntry& e : kJourneyColors)
        text << index++ << ' ' << int(e.r) << ' ' << int(e.g) << ' ' << int(e.b) << " {" << e.code << "} (1)\n";
    text.close();
    CString folder;
    if (!text || !GetPaletteKindFolder(folder, 0))
        return false;
    tintarium::CColorSet palette;
    index = 1;
    for (const PaletteEntry& e : kJourneyColors)
        palette.AddColor(tintarium::MakeNewColor(CRgbColor(e.r, e.g, e.b), e.code, index++));
    return palette.SaveFile(folder + "/Kelvra.bpl");
}

inline CWizardSheet* OpenedWizard(CTabView* view) {
    return dynamic_cast<CWizardSheet*>(view->m_pWizardSheet);
}

// Clicks a button of the sheet (Back, Next) or of its active page.
inline void PressButton(platform::CDlgHost& host, UINT id) {
    wxWindow* button = host.GetDlgItem(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    ASSERT_TRUE(button->IsShown() && button->IsEnabled()) << "button " << id << " cannot be pressed";
    platform::uitest::ClickButton(button);
    platform::uitest::PumpEvents();
}
inline void PressNext(CWizardSheet* sheet) {
    PressButton(*sheet, ID_WIZNEXT);
}
inline void PressOnPage(CWizardSheet* sheet, UINT id) {
    PressButton(*sheet->GetActivePage(), id);
}

inline void ChooseRadio(CPropertyPage* page, UINT id) {
    auto* radio = dynamic_cast<wxRadioButton*>(page->GetDlgItem(id));
    ASSERT_NE(radio, nullptr) << id;
    // A click on the button's circle, through the X server.
    platform::uitest::XClickAt(platform::uitest::ScreenPoint(radio, CPoint(8, radio->GetClientSize().y / 2)));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return radio->GetValue(); })) << id;
    platform::uitest::PumpEvents();
}

// The project type on the first page, then Next to the palettes.
inline void ChooseProjectType(CWizardSheet* sheet, UINT radio) {
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PROJECT_TYPE);
    ChooseRadio(sheet->GetActivePage(), radio);
    PressNext(sheet);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
}

inline std::vector<std::string> ListedPalettes(CWizardSheet* sheet) {
    std::vector<std::string> names;
    auto* list = dynamic_cast<wxListCtrl*>(sheet->GetActivePage()->GetDlgItem(CWiz_2B_SelectPalette::IDC_PALETTES));
    if (list != nullptr)
        for (long i = 0; i < list->GetItemCount(); ++i)
            names.push_back(list->GetItemText(i).utf8_string());
    return names;
}

inline int ShownPaletteColors(CWizardSheet* sheet) {
    auto* colors =
        dynamic_cast<CWizardColorList*>(sheet->GetActivePage()->GetDlgItem(CWiz_2B_SelectPalette::IDC_COLORS));
    return colors != nullptr ? colors->GetItemCount() : -1;
}

// The fill colour by its palette entry.
inline void PickFillColor(CPropertyPage* page, int color) {
    auto* colors = dynamic_cast<CWizardColorList*>(page->GetDlgItem(IDC_WIZ_COLORS));
    ASSERT_NE(colors, nullptr);
    // As the bead finder picks a row: selected, in sight and focused.
    int item = -1;
    for (int i = 0; i < colors->GetModel().GetItemCount() && item < 0; ++i)
        item = colors->GetModel().GetItemData(i) == color ? i : -1;
    ASSERT_GE(item, 0) << color;
    colors->SelectShowFocus(item);
}

// The classic page: name, size in beads, kind (item data of the kinds list), fill colour; then Apply.
inline void FillClassicPage(CWizardSheet* sheet, const char* name, int kind, int width, int height, int color) {
    CPropertyPage* page = sheet->GetActivePage();
    auto* kinds = dynamic_cast<wxListCtrl*>(page->GetDlgItem(IDC_WIZ_KINDS));
    ASSERT_NE(kinds, nullptr);
    for (long i = 0; i < kinds->GetItemCount(); ++i)
        if (static_cast<int>(kinds->GetItemData(i)) == kind)
            kinds->SetItemState(i, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    platform::uitest::PumpEvents();
    page->SetDlgItemText(IDC_WIZ_NAME, name);
    ChooseRadio(page, IDC_WIZ_SIZE_IN_BEADS);
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, std::to_string(width));
    page->SetDlgItemText(IDC_WIZ_HEIGHT_BEADS, std::to_string(height));
    PickFillColor(page, color);
    PressOnPage(sheet, IDC_WIZ_APPLY);
}

// The geometric page: the tree item of the kind, rows, hole (empty keeps the field), name, fill colour; Apply.
inline void FillGeometricPage(CWizardSheet* sheet, int kind, const char* rows, const char* hole, const char* name,
                              int color) {
    CPropertyPage* page = sheet->GetActivePage();
    auto* tree = dynamic_cast<wxTreeCtrl*>(page->GetDlgItem(IDC_WIZ_TREE));
    ASSERT_NE(tree, nullptr);
    const int index = FindTopologyTreeItem(kind);
    // The tree holds the items in the order of the table: walk it depth first to the item's place.
    std::vector<wxTreeItemId> order;
    std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextChild(parent, cookie)) {
            order.push_back(child);
            walk(child);
        }
    };
    walk(tree->GetRootItem());
    if (kind == KIND_BELL) {
        for (size_t i = 0; i < GetTopologyTreeItems().size(); ++i)
            if (GetTopologyTreeItems()[i].m_kind == KIND_BELL)
                tree->SelectItem(order[i]);
    } else {
        ASSERT_GE(index, 0) << kind;
        ASSERT_LT(static_cast<size_t>(index), order.size());
        tree->SelectItem(order[static_cast<size_t>(index)]);
    }
    platform::uitest::PumpEvents();
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, rows);
    if (hole[0] != '\0')
        page->SetDlgItemText(IDC_WIZ_HOLE, hole);
    page->SetDlgItemText(IDC_WIZ_NAME, name);
    PickFillColor(page, color);
    PressOnPage(sheet, IDC_WIZ_APPLY);
}

} // namespace journey
