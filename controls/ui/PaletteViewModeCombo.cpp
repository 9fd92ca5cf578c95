#include "controls/ui/PaletteViewModeCombo.h"

#include "controls/ui/ResourceBitmaps.h"
#include "foundation/StringResources.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/bmpcbox.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr UINT kModeTexts[] = {IDS_PALETTE_VIEW_ALL, IDS_PALETTE_VIEW_USED, IDS_PALETTE_VIEW_SELECTED,
                               IDS_PALETTE_VIEW_CHOOSE};
constexpr UINT kModePictures[] = {650, 851, 847, 810};
constexpr int kPictureSize = 16;

} // namespace

wxBitmapComboBox* CreatePaletteViewModeCombo(wxWindow* parent, int width) {
    auto* combo = new wxBitmapComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1), 0, nullptr,
                                       wxCB_READONLY);
    combo->SetMinSize(wxSize(width, -1));
    // GTK lays its menu pop-up over the combo with the chosen item on it; at the screen's bottom that leaves the
    // other items scrolled out above a blank. A one-column grid opens whole below or above the combo.
    gtk_combo_box_set_wrap_width(GTK_COMBO_BOX(combo->GetHandle()), 1);
    return combo;
}

void FillPaletteViewModeCombo(wxBitmapComboBox* combo, int count, int mode) {
    if (combo == nullptr)
        return;
    combo->Clear();
    count = std::clamp(count, 1, static_cast<int>(std::size(kModeTexts)));
    for (int i = 0; i < count; ++i)
        combo->Append(platform::ToWx(LoadResString(kModeTexts[i])),
                      LoadResourceIconBitmap(kModePictures[i], kPictureSize),
                      reinterpret_cast<void*>(static_cast<uintptr_t>(i)));
    combo->SetSelection(std::clamp(mode, 0, count - 1));
    // As wide as its longest mode beside its picture and GTK's arrow, and no narrower than it was made.
    constexpr int kArrowRoom = 36;
    int widest = 0;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        widest = std::max(widest, combo->GetTextExtent(combo->GetString(i)).x);
    combo->InvalidateBestSize();
    combo->SetMinSize(wxSize(
        std::max({combo->GetMinSize().x, combo->GetBestSize().x, widest + combo->GetBitmapSize().x + 4 + kArrowRoom}),
        -1));
}
