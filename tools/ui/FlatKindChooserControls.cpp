/*
 * Fills the flat-kind list and the sampling-mode combo from the design model's tables, with
 * pictures cut from one shared bitmap. Both fillers cut the bitmap anew with their own mask
 * colour, add one entry per table item and then select the entry for the given value. Missing
 * pictures do not stop them: the entries then appear with their text alone.
 */
#include "tools/ui/FlatKindChooserControls.h"

#include "design/FlatKindChoosers.h"
#include "design/PatternKind.h"
#include "platform/Resources.h"
#include "platform/ui/WxString.h"

#include <wx/bmpcbox.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <vector>

namespace {

// The bitmap cut into 16-pixel images, the mask colour made transparent.
std::vector<wxBitmap> CutChooserBitmap(COLORREF mask) {
    // An empty result stands for a missing library, a missing bitmap or one narrower than a single
    // image; the callers carry on without pictures.
    std::vector<wxBitmap> images;
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (library == nullptr)
        return images;
    const auto bitmap = library->Bitmap(kChooserBitmapId);
    if (!bitmap || bitmap->width < kChooserImageWidth)
        return images;
    wxImage whole(bitmap->width, bitmap->height);
    whole.InitAlpha();
    for (int y = 0; y < bitmap->height; ++y)
        for (int x = 0; x < bitmap->width; ++x) {
            // Pixels take four bytes and rows follow each other without padding: in a bitmap 64
            // wide, pixel (2, 1) starts at byte (1 * 64 + 2) * 4 = 264.
            const BYTE* p = &bitmap->rgba[(static_cast<size_t>(y) * bitmap->width + x) * 4];
            whole.SetRGB(x, y, p[0], p[1], p[2]);
            // The match is exact, so a shade next to the mask colour stays visible with its own
            // alpha.
            const bool masked = RGB(p[0], p[1], p[2]) == mask;
            whole.SetAlpha(x, y, masked ? 0 : p[3]);
        }
    // A remainder narrower than one image is left out: with 16-pixel images, a width of 40 gives
    // two, at 0 and 16.
    for (int x = 0; x + kChooserImageWidth <= bitmap->width; x += kChooserImageWidth)
        images.emplace_back(whole.GetSubImage(wxRect(x, 0, kChooserImageWidth, bitmap->height)));
    return images;
}

} // namespace

bool FillFlatKindList(wxListCtrl& list, int kind) {
    const std::vector<wxBitmap> images = CutChooserBitmap(kFlatKindMaskColor);
    // Without images a height of 16 is used. The last argument is just the room reserved at first.
    auto* imageList = new wxImageList(kChooserImageWidth, images.empty() ? 16 : images[0].GetHeight(), true,
                                      static_cast<int>(images.size()) + 3);
    for (const wxBitmap& image : images)
        imageList->Add(image);
    // The list control takes ownership of the image list, so it must not be deleted here.
    list.AssignImageList(imageList, wxIMAGE_LIST_SMALL);
    list.DeleteAllItems();
    // A report view shows no items without a column. One that is already there is kept, so the
    // list can be filled again.
    if (list.GetColumnCount() == 0 && list.InReportView())
        list.InsertColumn(0, wxString());
    const auto items = GetFlatKindItems();
    for (size_t i = 0; i < items.size(); ++i) {
        // An image number beyond those cut becomes -1, which means no picture.
        const long at = list.InsertItem(static_cast<long>(i), platform::ToWx(GetKindName(items[i].m_value)),
                                        items[i].m_image < static_cast<int>(images.size()) ? items[i].m_image : -1);
        if (at < 0)
            return false;
        list.SetItemData(at, items[i].m_value);
    }
    list.SetItemState(FindFlatKindItem(kind), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    return true;
}

int FlatKindColumnWidth(const wxListCtrl& list) {
    int widest = 0;
    for (const auto& item : GetFlatKindItems())
        widest = std::max(widest, list.GetTextExtent(platform::ToWx(GetKindName(item.m_value))).x);
    // The image and the gaps GTK puts around it and the text.
    return widest + kChooserImageWidth + 24;
}

bool FillSamplingModeCombo(wxBitmapComboBox& combo, int mode) {
    const std::vector<wxBitmap> images = CutChooserBitmap(kSamplingModeMaskColor);
    combo.Clear();
    const auto items = GetSamplingModeItems();
    for (size_t i = 0; i < items.size(); ++i) {
        // Here a missing picture is a null bitmap, and the entry keeps its text.
        const wxBitmap image =
            items[i].m_image < static_cast<int>(images.size()) ? images[items[i].m_image] : wxNullBitmap;
        if (combo.Append(platform::ToWx(GetSamplingModeItemText(static_cast<int>(i))), image) < 0)
            return false;
    }
    combo.SetSelection(FindSamplingModeItem(mode));
    return true;
}

int GetSelectedItemData(wxListCtrl& list) {
    std::vector<int> data;
    for (long i = 0; i < list.GetItemCount(); ++i)
        data.push_back(static_cast<int>(list.GetItemData(i)));
    // Searching from -1 starts at the first item and gives -1 when none is selected; the overload
    // that gets the data deals with that case.
    const long selected = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return GetSelectedItemData(data, static_cast<int>(selected));
}
