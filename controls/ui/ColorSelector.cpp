/*
 * Makes a colour picker of four windows: a field for hue and saturation, a lightness slider, a
 * sample and a palette of stored colours. The windows turn mouse input into picks and report them
 * to CColorSelector, which holds the current colour in m_core and passes changes on to the parts
 * and the owner. Create builds all the parts for a rectangle and may run again for another one, so
 * methods that reach a part first check that it exists. Inside the palette, CColorPaletteModel
 * keeps the page, selection and colours, and CBtnContainer keeps its buttons and selection frame
 * in line with it.
 */
#include "controls/ui/ColorSelector.h"

#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/dc/System.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxFont.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/button.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFaceMargin = 2;

wxPoint Pos(const CRect& r) {
    return wxPoint(r.left, r.top);
}
wxSize Size(const CRect& r) {
    return wxSize(r.Width(), r.Height());
}

// Lets a face ask for repaints without knowing its window; a null rectangle means the whole client
// area. The sink holds the bare window pointer, which works because the face is a member of that
// same window.
CRepaintSink SinkOf(wxWindow* window) {
    CRepaintSink sink;
    sink.invalidate = [window](const CRect* rect) {
        platform::WindowBacking& backing = platform::WindowBacking::Of(window);
        if (rect == nullptr) {
            const wxSize size = window->GetClientSize();
            backing.Invalidate(CRect(0, 0, size.x, size.y));
        } else {
            backing.Invalidate(*rect);
        }
    };
    sink.update = [window] { window->Update(); };
    return sink;
}

// The point kept inside the client rectangle, as a confined cursor would be.
CPoint Clamped(const CRect& client, const wxPoint& p) {
    // With a client from 0 to 100, an x of 150 becomes 99 and -5 becomes 0. The inner max keeps
    // the upper bound from falling below the lower one in an empty rectangle, which std::clamp
    // does not allow.
    return CPoint(std::clamp(p.x, client.left, std::max(client.left, client.right - 1)),
                  std::clamp(p.y, client.top, std::max(client.top, client.bottom - 1)));
}

wxFont PaletteFont() {
    LOGFONT lf{};
    lf.lfHeight = 14;
    lf.lfCharSet = 204;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
    return platform::LogFontToWxFont(lf);
}

} // namespace

CMirrorSelector::CMirrorSelector(CColorSelector* owner, COLORREF color, wxWindow* parent, const CRect& rect)
    : CPaintedWindow(parent, kControlId, Pos(rect), Size(rect)), m_owner(owner), m_face(color) {
    m_face.m_sink = SinkOf(this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        e.Skip();
        // Capturing the mouse brings the release here even when it happens outside the window. wx
        // wants captures paired, hence the HasCapture checks.
        if (m_face.OnButtonDown(GetClientCRect()) && !HasCapture())
            CaptureMouse();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        if (HasCapture())
            ReleaseMouse();
        const CRect client = GetClientCRect();
        // The hue and saturation are reported once, at the release. A release without a pick from
        // the face is ignored.
        if (const auto pick = m_face.OnButtonUp(client, Clamped(client, e.GetPosition())); pick && m_owner != nullptr)
            m_owner->OnHueSaturationPicked(pick->first, pick->second);
    });
    // wx requires a window that captures the mouse to handle losing it; the drag is dropped
    // without a pick.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_face.CancelDrag(); });
}

bool CMirrorSelector::Enable(bool enable) {
    const bool changed = CPaintedWindow::Enable(enable);
    // If disabling breaks off a drag, the capture has to go too, or the mouse would stay tied to a
    // disabled window.
    if (m_face.SetEnabled(enable) && HasCapture())
        ReleaseMouse();
    return changed;
}

void CMirrorSelector::PaintClient(CDC* dc, const CRect& client) {
    m_face.Paint(dc, client);
}

CLumSelector::CLumSelector(CColorSelector* owner, COLORREF color, wxWindow* parent, const CRect& rect)
    : CPaintedWindow(parent, kControlId, Pos(rect), Size(rect)), m_owner(owner), m_face(color) {
    m_face.m_sink = SinkOf(this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        e.Skip();
        if (m_face.OnButtonDown(GetClientCRect(), CPoint(e.GetX(), e.GetY())) && !HasCapture())
            CaptureMouse();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        e.Skip();
        const CRect client = GetClientCRect();
        // Our drag holds the mouse only while the left button is down.
        const bool leftHeld = e.LeftIsDown() || HasCapture();
        // Unlike the field, the slider reports while it is being dragged. The clamped point keeps
        // the pick at an end of the slider when the pointer goes beyond it.
        if (const auto l = m_face.OnMouseMove(client, Clamped(client, e.GetPosition()), leftHeld);
            l && m_owner != nullptr)
            m_owner->OnLightnessPicked(*l);
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        if (m_face.OnButtonUp() && HasCapture())
            ReleaseMouse();
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_face.CancelDrag(); });
}

bool CLumSelector::Enable(bool enable) {
    const bool changed = CPaintedWindow::Enable(enable);
    if (m_face.SetEnabled(enable) && HasCapture())
        ReleaseMouse();
    return changed;
}

void CLumSelector::PaintClient(CDC* dc, const CRect& client) {
    m_face.Paint(dc, client);
}

CSampleColor::CSampleColor(COLORREF color, wxWindow* parent, const CRect& rect)
    : CPaintedWindow(parent, kControlId, Pos(rect), Size(rect)), m_face(color) {
    // Serves colours posted by PostSampleColor, which are applied when the message is handled. The
    // repaint is left to the normal paint cycle, whereas SetColor paints at once.
    kMsgColorChanged.SetHandler(this, [this](WPARAM wParam, LPARAM) -> LRESULT {
        m_face.SetColor(static_cast<COLORREF>(wParam));
        Invalidate();
        return 1;
    });
}

void CSampleColor::SetSwatchWidth(int width) {
    m_face.SetSwatchWidth(width);
    Invalidate();
}

void CSampleColor::SetColor(COLORREF color) {
    m_face.SetColor(color);
    Invalidate();
    Update();
}

void CSampleColor::PaintClient(CDC* dc, const CRect& client) {
    m_face.Paint(dc, client);
}

CAsButton::CAsButton(wxWindow* parent, const CRect& rect, int id, COLORREF color)
    : CPaintedWindow(parent, id, Pos(rect), Size(rect)), m_color(color) {
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        e.Skip();
        // The click counts at the press, not the release, and the parent is told by the button's
        // control id. m_enabled is the palette's own switch, apart from the window's enabled
        // state.
        if (m_enabled)
            kMsgAsButtonClicked.Send(GetParent(), static_cast<WPARAM>(GetControlId()), 0);
    });
}

void CAsButton::SetColor(COLORREF color) {
    m_color = color;
    Invalidate();
}

void CAsButton::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Invalidate();
}

void CAsButton::PaintClient(CDC* dc, const CRect& client) {
    PaintColorButton(dc, client, m_color, m_enabled);
}

CBtnContainer::CBtnContainer(CColorSelector* owner, wxWindow* parent, const CRect& rect, const Options& options)
    : CPaintedWindow(parent, 0xFFFF, Pos(rect), Size(rect)), m_owner(owner), m_options(options),
      m_store(std::make_unique<CSerializeColor>()), m_model(std::make_unique<CColorPaletteModel>(*m_store)) {
    // The font comes first because the sizes measured below depend on it, and the layout depends
    // on those sizes.
    const wxFont font = PaletteFont();
    // wxRB_GROUP starts a group here and the next radio joins it, so choosing one clears the
    // other.
    m_standard = new wxRadioButton(this, kStandardRadioId, platform::ToWx(LoadResString(IDS_STANDARD_COLOURS)),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_own = new wxRadioButton(this, kOwnRadioId, platform::ToWx(LoadResString(IDS_OWN_COLOURS)));
    m_add = new wxButton(this, kAddId, platform::ToWx(LoadResString(IDS_COLOR_SELECTOR_ADD)));
    // Modes 1 and 2 differ in the button's text; with another mode m_extra stays null and later
    // code checks for that.
    if (options.extraMode == 1 || options.extraMode == 2) {
        const UINT text = options.extraMode == 1 ? IDS_CONTOUR_AS_BEAD : IDS_AS_BEAD;
        m_extra = new wxButton(this, wxID_ANY, platform::ToWx(LoadResString(text)));
        m_extra->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExtra(); });
    }
    // Placed once the font is set: GTK draws the radios no smaller than their texts need; the buttons keep
    // their low frames, as wide as their texts.
    CColorPaletteSizes sizes;
    const auto best = [&font](wxWindow* control) {
        control->SetFont(font);
        // Drops the size cached for the former font.
        control->InvalidateBestSize();
        const wxSize size = control->GetBestSize();
        // A button is as wide as its best size, but its height is the character height plus 4: 14
        // gives 18.
        if (dynamic_cast<wxButton*>(control) != nullptr)
            return CSize(size.x, control->GetCharHeight() + 4);
        return CSize(size.x, size.y);
    };
    sizes.standardRadio = best(m_standard);
    sizes.ownRadio = best(m_own);
    sizes.add = best(m_add);
    if (m_extra != nullptr)
        sizes.extra = best(m_extra);
    m_layout = LayoutColorPalette(rect.Size(), options.origin, options.extraMode, sizes);
    const auto place = [](wxWindow* control, const CRect& r) {
        control->SetSize(r.left, r.top, r.Width(), r.Height());
    };
    place(m_standard, m_layout.standardRadio);
    place(m_own, m_layout.ownRadio);
    place(m_add, m_layout.add);
    if (m_extra != nullptr)
        place(m_extra, m_layout.extra);
    const CColorPaletteLayout& layout = m_layout;
    (m_model->GetPage() == 0 ? m_standard : m_own)->SetValue(true);
    m_standard->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnPageRadio(0); });
    m_own->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnPageRadio(1); });
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    // Buttons are made for the colours of all pages at once, and ShowPage then only shows or hides
    // them. The position in m_buttons, the colour index and the control id less kFirstButtonId
    // must stay equal.
    for (int i = 0; i < CSerializeColor::kColorCount; ++i)
        m_buttons.push_back(new CAsButton(this, layout.CellRect(i), kFirstButtonId + i, m_model->GetButtonColor(i)));
    kMsgAsButtonClicked.SetHandler(this, [this](WPARAM id, LPARAM) { return OnAsButtonClicked(id); });
    ShowPage();
}

CBtnContainer::~CBtnContainer() {
    // The buttons' colours go back into the store, which saves them as it goes.
    m_model->CopyBack();
    // The model was built on *m_store, so it goes before the store, and only after CopyBack has
    // used both.
    m_model.reset();
    m_store.reset();
}

void CBtnContainer::ShowPage() {
    for (int i = 0; i < CSerializeColor::kColorCount; ++i)
        m_buttons[static_cast<size_t>(i)]->Show(m_model->IsButtonShown(i));
    InvalidateSelectionFrame();
    // An empty result leaves the Add button as it is.
    if (const auto addEnabled = m_model->AddEnabledAfterShow())
        m_add->Enable(*addEnabled);
}

void CBtnContainer::InvalidateSelectionFrame() {
    const int selection = m_model->GetSelection();
    if (selection < 0)
        return;
    CRect frame = m_layout.CellRect(selection);
    // One pixel wider than the frame PaintClient draws, so an old frame is wiped whole: a cell
    // from 10 to 26 is repainted from 6 to 30, while its frame runs from 7 to 29.
    frame.InflateRect(4, 4);
    platform::WindowBacking::Of(this).Invalidate(frame);
}

void CBtnContainer::OnPageRadio(int page) {
    // The old frame is marked before the model changes its selection, as its place cannot be found
    // afterwards; ShowPage marks the new one.
    InvalidateSelectionFrame();
    if (m_model->SelectPage(page))
        ShowPage();
}

LRESULT CBtnContainer::OnAsButtonClicked(WPARAM id) {
    const int index = static_cast<int>(id) - kFirstButtonId;
    // The id comes from a message, so it is checked before it is used as an index.
    if (!m_model->IsEnabled() || index < 0 || index >= CSerializeColor::kColorCount)
        return 1;
    InvalidateSelectionFrame();
    const auto color = m_model->OnButtonClicked(index);
    InvalidateSelectionFrame();
    // Without a colour from the model, the selector keeps its present one.
    if (color && m_owner != nullptr)
        m_owner->SetColor(*color);
    return 1;
}

void CBtnContainer::OnAdd() {
    if (m_owner == nullptr)
        return;
    InvalidateSelectionFrame();
    m_model->OnAdd(m_owner->GetColor());
    InvalidateSelectionFrame();
    const int selection = m_model->GetSelection();
    // The selection read after OnAdd names the button to refresh, as the button keeps its own copy
    // of the colour.
    m_buttons[static_cast<size_t>(selection)]->SetColor(m_model->GetButtonColor(selection));
}

void CBtnContainer::OnExtra() {
    // Posted and not sent, so the target acts after this click has been handled. Without a message
    // or a target the button does nothing.
    if (m_options.extraMessage != 0 && m_options.extraTarget != nullptr)
        PostMessage(m_options.extraTarget, m_options.extraMessage, 0, 0);
}

void CBtnContainer::EnablePalette(bool enable) {
    m_model->SetEnabled(enable);
    m_standard->Enable(enable);
    m_own->Enable(enable);
    // Add works only on page 1, the page of own colours.
    m_add->Enable(enable && m_model->GetPage() == 1);
    for (CAsButton* button : m_buttons)
        button->SetEnabled(enable);
    Invalidate();
}

void CBtnContainer::EnableExtraButton(bool enable) {
    if (m_extra != nullptr)
        m_extra->Enable(enable);
}

void CBtnContainer::PaintClient(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    const int selection = m_model->GetSelection();
    // A negative selection means none, and a disabled palette shows no frame even if it has a
    // selection.
    if (m_model->IsEnabled() && selection >= 0) {
        const wxRect r = m_buttons[static_cast<size_t>(selection)]->GetRect();
        CRect frame(r.x, r.y, r.x + r.width, r.y + r.height);
        frame.InflateRect(3, 3);
        dc->DrawFocusRect(&frame);
    }
}

CColorSelector::CColorSelector(COLORREF color, UINT changeMessage) : m_core(color, changeMessage) {}

CColorSelector::~CColorSelector() {
    DestroyParts();
}

// Only stores the values; Create reads them, so they must be set before it to have an effect.
void CColorSelector::SetButtonNotify(int mode, UINT message, wxWindow* target) {
    m_extraMode = mode;
    m_extraMessage = message;
    m_extraTarget = target;
}

void CColorSelector::DestroyParts() {
    for (wxWindow* part :
         std::initializer_list<wxWindow*>{m_field.get(), m_slider.get(), m_sample.get(), m_palette.get()}) {
        // A part that its parent is already deleting is left alone, so it is not destroyed twice.
        if (part != nullptr && !part->IsBeingDeleted())
            part->Destroy();
    }
    m_field = nullptr;
    m_slider = nullptr;
    m_sample = nullptr;
    m_palette = nullptr;
}

bool CColorSelector::Create(wxWindow* parent, const CRect& rect, int sampleWidth) {
    // Made again in another rectangle, the parts keep what the owner set in them.
    const bool remade = m_sample && m_palette;
    // These three values are read from the old parts, so this has to happen before DestroyParts.
    const COLORREF shown = remade ? m_sample->GetColor() : m_core.GetColor();
    const bool paletteEnabled = remade && m_palette->Model().IsEnabled();
    const bool extraEnabled = remade && m_palette->ExtraButton() != nullptr && m_palette->ExtraButton()->IsEnabled();
    DestroyParts();
    m_owner = parent;
    m_core.SetParts(this, parent != nullptr);
    if (parent == nullptr)
        return false;
    m_layout = LayoutColorSelector(rect);
    const COLORREF color = m_core.GetColor();
    m_field = new CMirrorSelector(this, color, parent, m_layout.field);
    m_slider = new CLumSelector(this, color, parent, m_layout.slider);
    m_sample = new CSampleColor(color, parent, m_layout.sample);
    if (sampleWidth != 0)
        m_sample->SetSwatchWidth(sampleWidth);
    CBtnContainer::Options options;
    // An origin counts only when both coordinates are positive; (5, 0) leaves the palette its
    // default.
    if (m_origin.x > 0 && m_origin.y > 0)
        options.origin = m_origin;
    if (m_extraMode != 0) {
        options.extraMode = m_extraMode;
        options.extraMessage = m_extraMessage;
        options.extraTarget = m_extraTarget;
    }
    m_palette = new CBtnContainer(this, parent, m_layout.palette, options);
    if (!m_core.IsEnabled())
        EnableParts(false);
    // The saved state goes in last, over what the constructors and EnableParts have set. The
    // palette and its extra button may have been switched apart from the rest, so each gets its
    // own state back.
    if (remade) {
        m_sample->SetColor(shown);
        m_palette->EnablePalette(paletteEnabled);
        m_palette->EnableExtraButton(extraEnabled);
    }
    return true;
}

void CColorSelector::CreateIn(wxWindow* area, int sampleWidth) {
    if (area == nullptr)
        return;
    // The face colour behind the parts, as in the picker's own dialog: on a white page the frames' light edges
    // vanish. The parts' frames are lit at their right and bottom, so a strip of the face colour stays beyond them.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    area->SetBackgroundColour(wxColour(GetRValue(face), GetGValue(face), GetBValue(face)));
    const auto fill = [this, area, sampleWidth] {
        const wxSize size = area->GetClientSize();
        // Skips an area too small to hold anything and a size already built for, since rebuilding
        // destroys and recreates the parts. An area of 200 by 150 gives them 198 by 148.
        if (size.x <= kFaceMargin || size.y <= kFaceMargin || (m_field && size == m_made))
            return;
        m_made = size;
        Create(area, CRect(0, 0, size.x - kFaceMargin, size.y - kFaceMargin), sampleWidth);
    };
    fill();
    // The parts fill the area: laid out anew when the host's layout gives the area another size.
    std::weak_ptr<bool> alive = m_alive;
    // The handler belongs to the area and can outlive this selector. fill holds this, so it may
    // run only while the m_alive token exists.
    area->Bind(wxEVT_SIZE, [alive, fill](wxSizeEvent& event) {
        event.Skip();
        if (!alive.expired())
            fill();
    });
}

void CColorSelector::Enable(bool enable) {
    m_core.Enable(enable);
}

void CColorSelector::EnableExtraButton(bool enable) {
    if (m_palette)
        m_palette->EnableExtraButton(enable);
}

void CColorSelector::SetSampleColor(COLORREF color) {
    if (m_sample)
        m_sample->SetColor(color);
}

void CColorSelector::MoveFieldMarker(int hue, int value) {
    if (m_field)
        m_field->SetMarker(hue, value);
}

void CColorSelector::SetSliderLightness(int lightness) {
    if (m_slider)
        m_slider->SetLightness(lightness);
}

void CColorSelector::SetSliderBaseColor(COLORREF color) {
    if (m_slider)
        m_slider->SetBaseColor(color);
}

void CColorSelector::PostSampleColor(COLORREF color) {
    // Delivered later through the sample's message handler, unlike SetSampleColor, which paints at
    // once.
    if (m_sample)
        kMsgColorChanged.Post(m_sample.get(), static_cast<WPARAM>(color), 0);
}

void CColorSelector::NotifyOwner(UINT message, COLORREF color) {
    if (m_owner)
        PostMessage(m_owner.get(), message, static_cast<WPARAM>(color), 0);
}

void CColorSelector::EnableParts(bool enable) {
    if (m_field)
        m_field->Enable(enable);
    if (m_slider)
        m_slider->Enable(enable);
    // The palette has its own switch because its Add button also depends on the page.
    if (m_palette)
        m_palette->EnablePalette(enable);
}
