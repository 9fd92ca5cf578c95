// The colour picker's windows under the X server: the parts in their rectangles, picks reaching the owner,
// the palette's buttons and store, and the colour dialog run by a script.

#include "controls/ResourceIcons.h"
#include "controls/ui/ColorSelector.h"
#include "controls/ui/MyColorDialog.h"
#include "controls/ui/StyleButtonWindows.h"
#include "controls/ui/testing/ColorButtons.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/HslColor.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>

using namespace platform::uitest;

namespace {

constexpr UINT kChangeMessage = 0xC7A0;

class ColorPickerWindows : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_library = platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so");
    }
    void SetUp() override {
        ASSERT_NE(s_library, nullptr);
        m_library.emplace(platform::InstallResourceLibrary(s_library));
        m_store.emplace(platform::testing::OwnSettingsStore());
        top = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("picker"), wxDefaultPosition, wxSize(560, 360));
        panel = new wxPanel(top);
        top->Show();
        platform::SetMessageHandler(panel, kChangeMessage, [this](WPARAM w, LPARAM) -> LRESULT {
            changes.push_back(static_cast<COLORREF>(w));
            return 0;
        });
        PumpEvents();
    }
    void TearDown() override {
        top->Destroy();
        PumpEvents();
    }
    // The picker's parts, found under the page as they are shown.
    CMirrorSelector* Field() const { return ChildOf<CMirrorSelector>(panel); }
    CLumSelector* Slider() const { return ChildOf<CLumSelector>(panel); }
    CSampleColor* Sample() const { return ChildOf<CSampleColor>(panel); }

    static inline std::shared_ptr<const platform::CResourceLibrary> s_library;
    std::optional<platform::ScopedResourceLibrary> m_library;
    std::optional<platform::HookSet> m_store;
    wxFrame* top = nullptr;
    wxPanel* panel = nullptr;
    std::vector<COLORREF> changes;
};

// The window's pixel once it has repainted itself whole (the display's paint may take a few rounds).
COLORREF Painted(wxWindow* window, int x, int y) {
    InvalidateWindow(window);
    platform::WindowBacking& backing = platform::WindowBacking::Of(window);
    for (int round = 0; round < 200 && !backing.InvalidRegion().IsEmpty(); ++round) {
        window->Update();
        PumpEvents();
    }
    EXPECT_TRUE(backing.InvalidRegion().IsEmpty()) << "the window never painted";
    return WindowPixel(window, x, y);
}

// The slider shows the lightness track of the base colour, its handle at the lightness, pixel for pixel.
bool ShowsTrackOf(CLumSelector* slider, COLORREF base, int lightness) {
    const wxSize size = slider->GetClientSize();
    CLumSelectorFace face(base);
    face.SetLightness(lightness);
    controls_uitest::CMemoryPicture drawn(size.x, size.y);
    face.Paint(&drawn.dc, CRect(0, 0, size.x, size.y));
    Painted(slider, 0, 0);
    return controls_uitest::SamePixels(WindowPixels(slider), drawn);
}

int ScaledLightness(COLORREF color) {
    CHslColor hsl(color);
    hsl.UpdateHsl();
    return hsl.GetScaledLightness();
}

using controls_uitest::PaletteButton;
using controls_uitest::ShownButtonColor;

void ClickAt(wxWindow* window, CPoint point) {
    SendMouse(window, wxEVT_LEFT_DOWN, point);
    SendMouse(window, wxEVT_LEFT_UP, point);
    PumpEvents();
}

} // namespace

TEST_F(ColorPickerWindows, PartsSitInTheirRectanglesAndPicksReachTheOwner) {
    CColorSelector selector(RGB(200, 40, 40), kChangeMessage);
    ASSERT_TRUE(selector.Create(panel, CRect(0, 0, 300, 200), 136));
    const wxRect field = Field()->GetRect();
    EXPECT_EQ(field, wxRect(82, 0, 184, 184));
    EXPECT_EQ(Slider()->GetRect(), wxRect(271, 0, 29, 184));
    EXPECT_EQ(Sample()->GetRect(), wxRect(82, 184, 218, 16));
    EXPECT_EQ(selector.GetPalette()->GetRect(), wxRect(0, 0, 81, 200));

    // A click at the field's top-left corner: hue 0, full saturation.
    ClickAt(Field(), CPoint(0, 0));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], selector.GetColor());
    EXPECT_EQ(Sample()->GetColor(), selector.GetColor());
    // The pick keeps the lightness the picker started with.
    const int lightness = ScaledLightness(RGB(200, 40, 40));
    EXPECT_TRUE(ShowsTrackOf(Slider(), selector.GetColor(), lightness));

    // The slider's handle dragged to a lower row darkens the colour; the track keeps the picked colour's hue.
    const COLORREF base = selector.GetColor();
    const CRect handle = CLumSelectorFace::HandleRect(CRect(0, 0, 29, 184), lightness);
    const CPoint onHandle(handle.left + 4, handle.top + 6);
    SendMouse(Slider(), wxEVT_LEFT_DOWN, onHandle);
    SendMouse(Slider(), wxEVT_MOTION, CPoint(onHandle.x, 150));
    SendMouse(Slider(), wxEVT_LEFT_UP, CPoint(onHandle.x, 150));
    PumpEvents();
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_NE(selector.GetColor(), base);
    // Row 150 of 184 stands 34 rows above the bottom: lightness 240 x 34 / 184.
    EXPECT_TRUE(ShowsTrackOf(Slider(), base, 240 * 34 / 184));
    EXPECT_FALSE(Slider()->HasCapture());

    // The sample paints its swatch 136 wide.
    EXPECT_EQ(Painted(Sample(), 100, 8), selector.GetColor());
}

// Laid into an area of a white page, as the hosts' pages are: the lit right and bottom edges of the slider's and
// the sample's frames show on the screen against what lies beyond them.
TEST_F(ColorPickerWindows, PartsLaidIntoAnAreaShowTheirLitEdgesOnAWhitePage) {
    panel->SetBackgroundColour(*wxWHITE);
    auto* area = new wxPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(420, 200));
    CColorSelector selector(RGB(200, 40, 40), kChangeMessage);
    selector.CreateIn(area);
    const wxRect slider = Slider()->GetRect();
    const wxRect sample = Sample()->GetRect();
    const auto screen = [area](int x, int y) { return ScreenPixel(ScreenPoint(area, CPoint(x, y))); };
    // The slider's dark top-left corner on the screen: the parts have painted.
    ASSERT_TRUE(PumpUntil([&] { return screen(slider.x, slider.y) == RGB(0x30, 0x30, 0x30); }));
    const struct {
        const char* edge;
        CPoint on, beyond;
    } edges[] = {
        {"the slider's right edge", {slider.GetRight(), slider.y + 3}, {slider.GetRight() + 1, slider.y + 3}},
        {"the sample's right edge", {sample.GetRight(), sample.y + 3}, {sample.GetRight() + 1, sample.y + 3}},
        {"the sample's bottom edge", {sample.x + 3, sample.GetBottom()}, {sample.x + 3, sample.GetBottom() + 1}},
    };
    for (const auto& e : edges)
        EXPECT_NE(screen(e.on.x, e.on.y), screen(e.beyond.x, e.beyond.y)) << e.edge;
}

TEST_F(ColorPickerWindows, ChangeMessageZeroPostsNothingAndDisablingEndsADrag) {
    CColorSelector selector(RGB(10, 200, 10), 0);
    ASSERT_TRUE(selector.Create(panel, CRect(0, 0, 300, 200), 0));
    ClickAt(Field(), CPoint(50, 50));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Sample()->GetColor(), selector.GetColor());

    // The press starts a drag: the field takes the mouse until the release.
    SendMouse(Field(), wxEVT_LEFT_DOWN, CPoint(20, 20));
    EXPECT_TRUE(Field()->HasCapture());
    const COLORREF before = selector.GetColor();
    selector.Enable(false);
    EXPECT_FALSE(Field()->HasCapture());
    EXPECT_FALSE(selector.GetPalette()->FindWindow(CBtnContainer::kAddId)->IsEnabled());
    EXPECT_EQ(selector.GetColor(), before);
    PumpEvents();
    // Disabled looks: the field in the face colour of the slider's track, the slider without its gradient.
    const COLORREF face = Painted(Slider(), 20, 20);
    EXPECT_EQ(Painted(Field(), 90, 90), face);
    EXPECT_EQ(Painted(Slider(), 5, 90), face);

    selector.Enable(true);
    EXPECT_TRUE(selector.GetPalette()->FindWindow(CBtnContainer::kStandardRadioId)->IsEnabled());
}

TEST_F(ColorPickerWindows, PaletteButtonsSetTheColourAndAddStoresIt) {
    CColorSelector selector(RGB(1, 2, 3), kChangeMessage);
    selector.SetButtonNotify(2, kChangeMessage + 1, panel);
    int extraPushes = 0;
    platform::SetMessageHandler(panel, kChangeMessage + 1, [&](WPARAM, LPARAM) -> LRESULT {
        ++extraPushes;
        return 0;
    });
    ASSERT_TRUE(selector.Create(panel, CRect(0, 0, 500, 300), 0));
    CBtnContainer* palette = selector.GetPalette();
    EXPECT_TRUE(PaletteButton(palette, 0)->IsShown());
    EXPECT_FALSE(PaletteButton(palette, 64)->IsShown());
    EXPECT_FALSE(palette->FindWindow(CBtnContainer::kAddId)->IsEnabled());
    ASSERT_NE(palette->ExtraButton(), nullptr);
    // The buttons stand clear of the radios, the extra one under Add.
    const wxRect add = palette->FindWindow(CBtnContainer::kAddId)->GetRect();
    const wxRect extra = palette->ExtraButton()->GetRect();
    for (const wxRect& button : {add, extra}) {
        EXPECT_FALSE(button.Intersects(palette->FindWindow(CBtnContainer::kStandardRadioId)->GetRect()));
        EXPECT_FALSE(button.Intersects(palette->FindWindow(CBtnContainer::kOwnRadioId)->GetRect()));
    }
    EXPECT_EQ(extra.x, add.x);
    EXPECT_GT(extra.y, add.GetBottom());

    const COLORREF first = ShownButtonColor(PaletteButton(palette, 0));
    ClickAt(PaletteButton(palette, 0), CPoint(3, 3));
    EXPECT_EQ(selector.GetColor(), first);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), first);

    palette->OnPageRadio(1);
    EXPECT_TRUE(PaletteButton(palette, 64)->IsShown());
    EXPECT_TRUE(palette->FindWindow(CBtnContainer::kAddId)->IsEnabled());
    EXPECT_EQ(ShownButtonColor(PaletteButton(palette, 64)), 0xFFFFFFu) << "an empty slot shows white";
    palette->OnAdd();
    EXPECT_EQ(ShownButtonColor(PaletteButton(palette, 64)), first);

    palette->OnExtra();
    PumpEvents();
    EXPECT_EQ(extraPushes, 1);
}

TEST_F(ColorPickerWindows, DialogAnswersTheClickedColourAfterOk) {
    CString caption;
    COLORREF clicked = 0;
    {
        CMyColorDialog dialog(RGB(9, 9, 9), top, "");
        CDialogScript script;
        script.When(CMyColorDialog::kTemplateId)
            .Then([&](platform::uitest::IModalWindow& w) {
                CAsButton* button = PaletteButton(w.GetModalWindow(), 5);
                ASSERT_NE(button, nullptr);
                clicked = ShownButtonColor(button);
                ClickAt(button, CPoint(2, 2));
                caption = dialog.GetWindowText();
            })
            .Press(IDOK);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetColor(), clicked);
    }
    EXPECT_EQ(caption, platform::Utf8ToCp1251("Выбор цвета"));
}

TEST_F(ColorPickerWindows, CancelAnswersTheInitialColourAndStillSavesTheStore) {
    {
        CMyColorDialog dialog(RGB(9, 9, 9), top, "Mine");
        CDialogScript script;
        script.When(CMyColorDialog::kTemplateId)
            .Then([&](platform::uitest::IModalWindow& w) {
                EXPECT_EQ(dialog.GetWindowText(), "Mine");
                auto* palette = ChildOf<CBtnContainer>(w.GetModalWindow());
                ASSERT_NE(palette, nullptr);
                ClickAt(PaletteButton(palette, 7), CPoint(2, 2));
                palette->OnPageRadio(1);
                palette->OnAdd();
            })
            .Press(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.GetColor(), RGB(9, 9, 9));
    }
    PumpEvents();
    CSerializeColor stored;
    EXPECT_EQ(stored.m_page, 1);
    EXPECT_EQ(stored.m_colors[64], stored.m_colors[7]);
}

TEST_F(ColorPickerWindows, ApplyButtonShowsTheApplyIconOfTheLibrary) {
    auto* apply = new CApplyBtn(panel, 1200, "Apply", -4, wxPoint(10, 10), wxSize(90, 24));
    HICON icon = LoadIconResource(CApplyBtn::kApplyIconId, 16);
    ASSERT_NE(icon, nullptr);
    Painted(apply, 0, 0);
    EXPECT_TRUE(controls_uitest::ShowsIcon(WindowPixels(apply), icon));
    DestroyIcon(icon);
    EXPECT_EQ(apply->CIButtonFace::m_spacing, -4);
    EXPECT_TRUE(apply->CIButtonFace::m_autoLayout);
}
