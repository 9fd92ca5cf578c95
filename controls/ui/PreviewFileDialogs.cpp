/*
 * Adds a preview panel to the file chooser for pictures, palettes and designs. The base makes the
 * panel, attaches it as the host of the dialog's controls, lets the derived dialog create them and
 * then runs OnInitDialog. From there a change of file name drives the work: the chosen file is
 * read, and a painted child window switches between its content and a frame or message. The panel
 * and the dialog object may go in either order, so what is needed after closing is copied out of
 * the controls while the panel still lives. OnFileNameOK has the last word, FALSE letting the
 * chooser close and TRUE keeping it open.
 */
#include "controls/ui/PreviewFileDialogs.h"

#include "controls/ui/DesignInfoList.h"
#include "controls/ui/ListControls.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxCast.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cstdlib>

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace {

// Dialog templates and their controls.
constexpr UINT kDesignTemplate = 137;
constexpr UINT kImageOpenTemplate = 193;
constexpr UINT kImageSaveTemplate = 199;
constexpr UINT kPaletteTemplate = 205;
constexpr UINT kWidthField = 907;
constexpr UINT kHeightField = 908;
constexpr UINT kPreview = 909;
constexpr UINT kInfoList = 1320;
constexpr UINT kOriginalSize = 1424;
constexpr UINT kPaletteInfo = 1426;
constexpr UINT kWidthLabel = 1421;
constexpr UINT kHeightLabel = 1422;

// Texts.

constexpr UINT kOpenDesignIcon = 568;
constexpr UINT kSaveDesignIcon = 570;

constexpr UINT kSizeTimer = 777;
constexpr UINT kSizeTimerPeriod = 500;

constexpr int kPreviewSide = 200;
constexpr int kInfoListWidth = 400;

// Both "%d" of the format replaced in order (formats come from the resource library).
CString FillTwoNumbers(CString format, int first, int second) {
    for (const int value : {first, second}) {
        // Each pass takes the first mark still left: "%d x %d" with 640 and 480 becomes "640 x
        // %d", then "640 x 480". A format with fewer marks ends the loop early.
        const size_t at = format.find("%d");
        if (at == CString::npos)
            break;
        format.replace(at, 2, std::to_string(value));
    }
    return format;
}

// Reads the text as an integer: digits after an optional sign, the rest ignored, saturated.
int ReadInteger(const CString& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    // Capping after each digit keeps value within INT_MAX, so the next multiplication by ten fits
    // a long long and the negated result fits an int. "99999999999" gives 2147483647, "12px" gives
    // 12, and a text without digits gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

// Only the letters A to Z are lowered, without regard to the locale, so ".CLC" and ".Clc" match as
// well.
bool IsCollagePath(const CString& path) {
    CString extension = GetPathDotExtension(path);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == ".clc";
}

} // namespace

// The preview area.

CPreviewArea::CPreviewArea(wxWindow* parent, int controlId, const wxSize& size)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, size) {
    SetMinSize(size);
}

void CPreviewArea::ShowFrame(const CString* text) {
    m_frame = true;
    // Keeps a null text apart from an empty one, because PaintClient passes that difference on to
    // DrawPreviewFrame.
    m_hasText = text != nullptr;
    m_text = text ? *text : CString();
    // Dropping the painter also releases the picture it may have captured.
    m_painter = nullptr;
    Invalidate();
    Refresh(false);
}

// The painter is stored and called again at later paints, so it must own whatever it draws. An
// empty function makes PaintClient fall back to the frame with the last text.
void CPreviewArea::ShowPainted(std::function<void(CDC*, const CRect&)> painter) {
    m_frame = false;
    m_painter = std::move(painter);
    Invalidate();
    Refresh(false);
}

void CPreviewArea::PaintClient(CDC* dc, const CRect& client) {
    if (!m_frame && m_painter) {
        m_painter(dc, client);
        return;
    }
    DrawPreviewFrame(dc, client, m_hasText ? &m_text : nullptr);
}

// The base.

CPreViewFileDlg::CPreViewFileDlg(UINT templateId, BOOL bOpenFileDialog, const CString& defaultExtension,
                                 const CString& fileName, DWORD flags, const CString& filter, wxWindow* parent)
    : CFileDialog(bOpenFileDialog, defaultExtension, fileName, flags, filter, parent), m_panelTemplate(templateId) {}

CPreViewFileDlg::~CPreViewFileDlg() {
    // Reset before anything else, so that the panel's destroy handler finds its weak pointer
    // expired and does not call into an object that is being taken down.
    m_alive.reset();
    DetachHost();
}

wxWindow* CPreViewFileDlg::CreateExtraPanel(wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY);
    SetTemplateId(m_panelTemplate);
    // The host must be attached before CreateControls, which registers the controls with it, and
    // OnInitDialog comes last because it fills those controls.
    AttachHost(panel);
    // The panel may go after the dialog object (its window is deleted later): then it tells nobody.
    std::weak_ptr<bool> alive = m_alive;
    panel->Bind(wxEVT_DESTROY, [this, panel, alive](wxWindowDestroyEvent& event) {
        // Destroy events of child windows travel up to the panel too, so the handler acts only on
        // the panel's own event, and only while that panel is still the attached host.
        // OnPanelDestroy runs before DetachHost because it still looks up controls by id.
        if (!alive.expired() && event.GetEventObject() == panel && GetHostWindow() == panel) {
            OnPanelDestroy();
            DetachHost();
        }
        event.Skip();
    });
    CreateControls(*this, panel);
    OnInitDialog();
    return panel;
}

BOOL CPreViewFileDlg::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// Does nothing for a null control or one of another class, so callers may pass the result of a
// lookup unchecked.
void CPreViewFileDlg::DrawPreviewArea(wxWindow* control, const CString* text) {
    if (auto* area = dynamic_cast<CPreviewArea*>(control))
        area->ShowFrame(text);
}

// A missing library or picture gives wxNullIcon, which GiveIconToDialog ignores, so the chooser
// then keeps the icon it has.
wxIcon CPreViewFileDlg::LoadIcon(UINT iconId) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (library == nullptr)
        return wxNullIcon;
    const auto image = library->Icon(iconId, 16);
    if (!image)
        return wxNullIcon;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(platform::ToWxImage(*image)));
    return icon;
}

// The icon belongs to the top-level window, reached here through the panel, so this works only
// once the panel has been created inside the chooser.
void CPreViewFileDlg::GiveIconToDialog(const wxIcon& icon) {
    wxWindow* panel = GetPanel();
    if (!icon.IsOk() || panel == nullptr)
        return;
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(panel)))
        top->SetIcon(icon);
}

// Pictures.

CPreViewImageFileDlg::CPreViewImageFileDlg(BOOL bOpenFileDialog, const CString& defaultExtension,
                                           const CString& fileName, DWORD flags, const CString& filter,
                                           wxWindow* parent, const wxIcon& icon)
    : CPreViewFileDlg(bOpenFileDialog ? kImageOpenTemplate : kImageSaveTemplate, bOpenFileDialog, defaultExtension,
                      fileName, flags, filter, parent),
      m_open(bOpenFileDialog != FALSE), m_icon(icon) {}

CPreViewImageFileDlg::~CPreViewImageFileDlg() = default;

void CPreViewImageFileDlg::CreateControls(platform::CDlgHost& host, wxWindow* panel) {
    platform::CDialogLayout layout(host);
    // The sides are 200 and 200 * 3 / 4 = 150, a landscape area.
    auto* preview = new CPreviewArea(panel, kPreview, wxSize(kPreviewSide, kPreviewSide * 3 / 4));
    host.AddDlgItem(kPreview, preview);
    // When opening, the fields only report the size of the chosen picture; when saving, they are
    // where the user types the size to write.
    wxTextCtrl* width = layout.Edit(kWidthField, 40, m_open ? wxTE_READONLY : 0);
    wxTextCtrl* height = layout.Edit(kHeightField, 40, m_open ? wxTE_READONLY : 0);
    m_widthEdit.SubclassWindow(width, kWidthField);
    m_heightEdit.SubclassWindow(height, kHeightField);
    auto* fields = new wxBoxSizer(wxVERTICAL);
    fields->Add(layout.Row(kWidthLabel, width), 0, wxBOTTOM, layout.DluY(4));
    fields->Add(layout.Row(kHeightLabel, height), 0, wxBOTTOM, layout.DluY(4));
    if (!m_open)
        fields->Add(layout.Label(kOriginalSize));
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(preview, 0, wxRIGHT, layout.DluX(7));
    content->Add(fields, 1);
    layout.Finish(content);
}

BOOL CPreViewImageFileDlg::OnInitDialog() {
    CPreViewFileDlg::OnInitDialog();
    // The save panel starts from the size held in m_size, shown both in the editable fields and in
    // the line that names the original size. When opening, the fields stay as created until
    // PreviewFile reads a picture.
    if (!m_open) {
        ShowField(kWidthField, m_size.GetWidth());
        ShowField(kHeightField, m_size.GetHeight());
        SetDlgItemText(kOriginalSize,
                       FillTwoNumbers(LoadResString(IDS_ORIGINAL_SIZE), m_size.GetWidth(), m_size.GetHeight()));
    }
    if (m_icon.IsOk() && GetPanel())
        SetFileDialogIcon(GetPanel(), m_icon);
    // Only saving needs the timer: it follows what is typed in one field and brings the other into
    // line. OnTimer also takes a nonzero m_timer as the sign that the fields may be read.
    if (!m_open)
        m_timer = SetTimer(kSizeTimer, kSizeTimerPeriod);
    DrawPreviewArea(GetPreviewControl(), nullptr);
    return TRUE;
}

CPreviewArea* CPreViewImageFileDlg::GetPreviewControl() const {
    return dynamic_cast<CPreviewArea*>(GetDlgItem(kPreview));
}

int CPreViewImageFileDlg::ReadField(UINT id) const {
    return ReadInteger(GetDlgItemText(id));
}

void CPreViewImageFileDlg::ShowField(UINT id, int value) {
    SetDlgItemText(id, std::to_string(value));
}

void CPreViewImageFileDlg::OnTimer(UINT id) {
    // A tick that arrives after OnPanelDestroy has set m_timer to 0 is dropped, since the fields
    // may be gone by then.
    if (id != kSizeTimer || m_timer == 0)
        return;
    // The coupling gets both fields as they now read and answers with at most one to rewrite.
    // Writing back only that one leaves the text the user is typing in the other alone.
    const CPixelSizeCoupling::Shown shown = m_size.OnTimer(ReadField(kWidthField), ReadField(kHeightField));
    if (shown.height)
        ShowField(kHeightField, shown.value);
    else if (shown.width)
        ShowField(kWidthField, shown.value);
}

// Takes the last reading of the size fields for OnFileNameOK. It is called by the panel's destroy
// handler and by OnFileNameOK itself; a second call merely reads the fields again.
void CPreViewImageFileDlg::OnPanelDestroy() {
    if (m_open)
        return;
    // The timer stops before the fields are read for the last time, so no later tick can change
    // them or look for them.
    KillTimer(kSizeTimer);
    m_timer = 0;
    m_typedWidth = ReadField(kWidthField);
    m_typedHeight = ReadField(kHeightField);
}

BOOL CPreViewImageFileDlg::OnFileNameOK() {
    // The chooser and its panel may be gone by now: the fields as they were when it closed.
    if (!m_open) {
        // While the panel still exists the fields may be newer than the stored numbers, so they
        // are read again. Otherwise the numbers saved at the panel's destruction are used.
        if (GetPanel())
            OnPanelDestroy();
        m_size.TakeTyped(m_typedWidth, m_typedHeight);
    }
    return FALSE;
}

void CPreViewImageFileDlg::OnFileNameChange() {
    CPreviewArea* preview = GetPreviewControl();
    if (preview == nullptr)
        return;
    const CString path = GetPathName();
    // When saving, the typed name often belongs to no file yet; that is no failure, and the plain
    // frame is shown.
    if (path.empty() || !FileExists(path)) {
        DrawPreviewArea(preview, nullptr);
        return;
    }
    if (PreviewFile(path))
        return;
    // Reached only when PreviewFile has refused the file. The reason depends on the path, and an
    // id of 0 means there is nothing to say, which leaves the frame without text.
    const UINT textId = GetPicturePreviewFailureText(path);
    if (textId == 0) {
        DrawPreviewArea(preview, nullptr);
        return;
    }
    const CString text = LoadResString(textId);
    DrawPreviewArea(preview, &text);
}

// Tries the file as a COlePicture first and as a CImage second. After success exactly one of
// m_picture and m_image is set, after failure neither, because both are reset at the start. The
// result tells whether the file could be read, not whether it was shown: without a preview area it
// is still true.
bool CPreViewImageFileDlg::PreviewFile(const CString& path) {
    m_image.reset();
    m_picture.reset();
    CPreviewArea* preview = GetPreviewControl();
    // Collages are not previewed.
    if (IsCollagePath(path))
        return false;
    int width = 0, height = 0;
    auto picture = std::make_shared<COlePicture>();
    if (picture->LoadFromFile(path)) {
        m_picture = picture;
        const CSize size = m_picture->GetSizeInPixels(nullptr);
        width = size.cx;
        height = size.cy;
    } else {
        bool loaded = false;
        auto image = std::make_shared<CImage>(path, &loaded, -1, nullptr);
        if (!loaded || !image->IsValid())
            return false;
        width = image->GetWidth();
        height = image->GetHeight();
        m_image = std::move(image);
    }
    // When saving, the fields hold the size of the picture to be written, so looking at an
    // existing file must not overwrite them.
    if (m_open) {
        ShowField(kWidthField, width);
        ShowField(kHeightField, height);
    }
    if (preview == nullptr)
        return true;
    // The area keeps what it shows, also past this dialog object.
    preview->ShowPainted([image = m_image, picture = m_picture, width, height](CDC* dc, const CRect& client) {
        // The fitted picture may leave margins at the sides or above and below, so the whole area
        // is filled first.
        dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        if (image) {
            image->DrawFittedCentered(dc, client, nullptr);
        } else if (picture) {
            picture->Render(dc, FitRectKeepingAspect(client, width, height), nullptr);
        }
    });
    return true;
}

// Palettes.

CPreViewPaletteFileDlg::CPreViewPaletteFileDlg(BOOL bOpenFileDialog, const CString& defaultExtension,
                                               const CString& fileName, DWORD flags, const CString& filter,
                                               wxWindow* parent, const wxIcon& icon)
    : CPreViewFileDlg(kPaletteTemplate, bOpenFileDialog, defaultExtension, fileName, flags, filter, parent),
      m_icon(icon) {}

void CPreViewPaletteFileDlg::CreateControls(platform::CDlgHost& host, wxWindow* panel) {
    platform::CDialogLayout layout(host);
    wxStaticBoxSizer* frame = layout.BeginGroup(kPreview, wxHORIZONTAL);
    // The frame holds the swatches, or in their place the preview area with its cross.
    const wxSize side(kPreviewSide, kPreviewSide * 3 / 4);
    // Siblings of the box: GTK does not show painted children of a frame.
    auto* preview = new CPreviewArea(panel, kPreview, side);
    // The list and the area have the same minimum size and the same share of the frame, so
    // switching between them does not change the frame's minimum size.
    auto* list = new CListPal(panel, kInfoList, wxDefaultPosition, side);
    list->SetMinSize(side);
    frame->Add(preview, 1, wxEXPAND);
    frame->Add(list, 1, wxEXPAND);
    layout.EndGroup();
    // The id kPreview also names the group in the template, but lookups by it must find the area:
    // ShowList, FillPreview and DrawPreviewArea depend on that.
    host.AddDlgItem(kPreview, preview);
    host.AddDlgItem(kInfoList, list);
    wxStaticText* info = layout.Label(kPaletteInfo);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(frame, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(info, 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CPreViewPaletteFileDlg::OnInitDialog() {
    CPreViewFileDlg::OnInitDialog();
    if (auto* list = dynamic_cast<CListPal*>(GetDlgItem(kInfoList)))
        list->InsertSwatchColumn(LoadResString(IDS_COLUMN_COLOR), 12);
    // No palette has been read yet, so the panel starts with the framed area in place of the list.
    ShowList(false);
    DrawPreviewArea(GetDlgItem(kPreview), nullptr);
    GiveIconToDialog(m_icon);
    return TRUE;
}

void CPreViewPaletteFileDlg::OnFileNameChange() {
    const CString path = GetPathName();
    CString error;
    // A palette that cannot be read leaves the last one as it was.
    CColorSet read;
    // Reading goes into a local set, and m_palette is replaced only after the whole read succeeds.
    // On failure the swatches are hidden and the frame takes their place.
    if (!path.empty() && FileExists(path) && read.ReadPaletteFile(path, error)) {
        m_palette = read;
        // A copy leaves the file's own head to the file's reader.
        m_palette.m_headText = read.m_headText;
        m_palette.m_formatCode = read.m_formatCode;
        // The list is shown before it is filled: ShowList lays out the panel, and FillPreview
        // wraps the info line to the width the line has at that moment.
        ShowList(true);
        FillPreview();
        return;
    }
    ShowList(false);
    DrawPreviewArea(GetDlgItem(kPreview), nullptr);
}

// Changes nothing unless both windows exist, so one of the two is always on view and never both.
void CPreViewPaletteFileDlg::ShowList(bool show) {
    wxWindow* list = GetDlgItem(kInfoList);
    wxWindow* preview = GetDlgItem(kPreview);
    if (list == nullptr || preview == nullptr)
        return;
    list->Show(show);
    preview->Show(!show);
    // A sizer passes over hidden windows, so the layout must run again after the switch for the
    // one now shown to take the room of the other.
    list->GetParent()->Layout();
    if (GetPanel())
        GetPanel()->Layout();
}

void CPreViewPaletteFileDlg::FillPreview() {
    if (auto* preview = dynamic_cast<CPreviewArea*>(GetDlgItem(kPreview)))
        preview->ShowPainted(
            [](CDC* dc, const CRect& client) { dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE)); });
    if (auto* list = dynamic_cast<CListPal*>(GetDlgItem(kInfoList))) {
        // Rows of the last palette go first, or the new colours would be inserted in front of
        // them.
        list->DeleteAllItems();
        for (int i = 0; i < m_palette.GetColorCount(); ++i) {
            const int row = list->InsertItem(i, CString());
            // The row has no text; its colour travels as the item data.
            list->SetItemData(row, m_palette.GetColor(i)->GetColorRef());
        }
    }
    // The palette's head line may be longer than the panel is wide: it wraps, the panel growing down.
    if (auto* info = dynamic_cast<wxStaticText*>(GetDlgItem(kPaletteInfo))) {
        // Read before SetLabel, which may resize the control to the new unwrapped text and so lose
        // the width to wrap to.
        const int width = info->GetSize().x;
        info->SetLabel(platform::ToWx(FormatPaletteInfo(m_palette)));
        info->Wrap(width);
        // The wrapped text is taller than before. The sizer learns this from the minimum size, so
        // it has to be set before the panel is asked to grow.
        info->SetMinSize(info->GetBestSize());
        platform::GrowToControls(info);
    } else {
        SetDlgItemText(kPaletteInfo, FormatPaletteInfo(m_palette));
    }
}

// Designs.

CPreViewDesign::CPreViewDesign(wxWindow* parent, int controlId, const wxSize& size)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, size), m_design(CreateDesignPreview()) {
    SetMinSize(size);
}

CPreViewDesign::~CPreViewDesign() = default;

bool CPreViewDesign::Load(const CString& path, CString& error) {
    // The cached bitmap shows the former design, so it goes whatever the outcome of the load.
    m_cache.reset();
    if (!m_design) {
        error.clear();
        return false;
    }
    const bool loaded = m_design->Load(path, error);
    // A load takes away any message, even when it fails. A caller that wants to report the failure
    // must therefore call ShowMessage after Load, as Preview does.
    m_message.reset();
    // Hidden and shown again: repainted.
    Hide();
    Show();
    Invalidate();
    Refresh(false);
    return loaded;
}

// The message covers the design in PaintClient until the next Load. An empty text is replaced by
// the general load error, so the frame is never left without words.
void CPreViewDesign::ShowMessage(const CString& text) {
    m_message = text.empty() ? LoadResString(IDS_DESIGN_LOAD_ERROR) : text;
    Invalidate();
    Refresh(false);
}

void CPreViewDesign::PaintClient(CDC* dc, const CRect& client) {
    if (m_message) {
        DrawPreviewFrame(dc, client, &*m_message);
        return;
    }
    if (!m_design || !m_design->HasLoadedParts()) {
        dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        return;
    }
    // The beads are drawn once per load and size; repaints copy them.
    if (!m_cache || m_cacheSize != client.Size()) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        auto bitmap = std::make_unique<CBitmap>();
        // With an empty rectangle or no bitmap to be had, the design is painted straight to the
        // target and nothing is cached, so the next paint tries again.
        if (client.IsRectEmpty() || !bitmap->CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
            m_design->Paint(dc, client);
            return;
        }
        CBitmap* old = memory.SelectObject(bitmap.get());
        // The bitmap has its own origin at 0,0; the client's left and top come in only when it is
        // copied to the target below.
        m_design->Paint(&memory, CRect(0, 0, client.Width(), client.Height()));
        // A bitmap can be selected into only one DC at a time, so it is taken out here before the
        // copying DC below selects it.
        memory.SelectObject(old);
        m_cache = std::move(bitmap);
        m_cacheSize = client.Size();
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(m_cache.get());
    dc->BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

CDesignInfoList::CDesignInfoList(wxWindow* parent, UINT controlId, const wxSize& size)
    : COwnerDrawList(parent, controlId, wxDefaultPosition, size, true) {
    SetMinSize(size);
}

// Refits the rows already in the list: it sets both column widths from the texts, then empties the
// list and inserts the texts again, wrapped or shortened. Row numbers change, and item data and
// images are not carried over. Call it once after all rows are in, since a second call would treat
// each wrapped line as a row of its own.
void CDesignInfoList::FitRows(const std::function<bool(const CString&)>& isPath) {
    m_full.clear();
    UnsetToolTip();
    // A design that could not be read shows no rows: the columns keep their widths.
    if (GetColumnCount() < 2 || GetItemCount() == 0)
        return;
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    // Measuring needs the rows' own font, or the computed breaks would not match what the list
    // draws.
    measure.SelectObject(GetRowFont());
    // As the list draws a cell: the text between indents on both sides.
    constexpr int kIndent = 2;
    const auto need = [&measure](const CString& text) {
        return static_cast<int>(measure.GetTextExtent(text).cx) + 2 * kIndent;
    };
    // The room of the rows, a scroll bar kept aside: the wrapped rows may need one.
    const int width = std::max(GetSize().x - 2 - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), 40);
    // A word is never cut: the captions' column holds their widest word.
    int widestWord = GetHeadingWidth(GetColumnHeading(0));
    for (int item = 0; item < GetItemCount(); ++item)
        for (const CString& word : WrapWords(GetItemText(item, 0), 0, need))
            widestWord = std::max(widestWord, need(word));
    // The captions get what they need up to two fifths of the width, but at least their widest
    // word. For a width of 380 the limit is 152: captions needing 200 get 152 and leave 228 for
    // the values, captions needing 120 get 120 and leave 260. A widest word of 170 raises the
    // column to 170.
    const int names = std::max(std::min(ColumnWidthToFit(0), width * 2 / 5), widestWord);
    // The value column never gets narrower than its heading, even if the two columns together then
    // exceed the width.
    const int values = std::max(width - names, GetHeadingWidth(GetColumnHeading(1)));
    SetColumnWidth(0, names);
    SetColumnWidth(1, values);

    std::vector<std::pair<CString, CString>> rows;
    // The texts are copied out first, because the list is emptied before the new rows are built
    // from them.
    for (int item = 0; item < GetItemCount(); ++item)
        rows.emplace_back(GetItemText(item, 0), GetItemText(item, 1));
    DeleteAllItems();
    for (const auto& [caption, value] : rows) {
        const std::vector<CString> captionLines = WrapWords(caption, names, need);
        std::vector<CString> valueLines;
        if (isPath(value) && need(value) > values) {
            // A path keeps its head and tail around "\x85", as much of both as the room holds.
            size_t keep = value.size();
            CString shortened;
            do {
                // One character fewer is kept on each pass, the head getting the odd one. Of 10
                // characters, 9 are kept as 5 and 4, then 8 as 4 and 4, then 7 as 4 and 3, until
                // the text fits or only the mark remains.
                --keep;
                const size_t head = (keep + 1) / 2;
                shortened = value.substr(0, head) + "\x85" + value.substr(value.size() - (keep - head));
            } while (keep > 0 && need(shortened) > values);
            valueLines.push_back(shortened);
            // Rows are appended, so the present count is the number of the row inserted next, the
            // one that will hold the shortened path. The full text is kept under that number for
            // the tooltip.
            m_full[GetItemCount()] = value;
        } else {
            valueLines = WrapWords(value, values, need);
        }
        // A pair takes as many rows as its longer side has lines, the shorter side being filled
        // with empty cells: one caption line beside three value lines makes three rows, with the
        // caption on the first.
        for (size_t line = 0; line < std::max(captionLines.size(), valueLines.size()); ++line) {
            const int row = InsertItem(GetItemCount(), line < captionLines.size() ? captionLines[line] : CString());
            SetItemText(row, 1, line < valueLines.size() ? valueLines[line] : CString());
        }
    }
}

// Empty for a row that shows its text whole, and also for the -1 that HitTest gives outside the
// rows, which is never a key.
CString CDesignInfoList::GetShortenedFullText(int item) const {
    const auto full = m_full.find(item);
    return full == m_full.end() ? CString() : full->second;
}

void CDesignInfoList::OnPointerMove(const CPoint& point) {
    const CString full = GetShortenedFullText(HitTest(point));
    // The tooltip is set only when its text differs, so moving the pointer along the same row does
    // not set it again and again.
    if (full.empty())
        UnsetToolTip();
    else if (GetToolTipText() != platform::ToWx(full))
        SetToolTip(platform::ToWx(full));
}

CPreViewDesignFileDlg::CPreViewDesignFileDlg(BOOL bOpenFileDialog, const CString& defaultExtension,
                                             const CString& fileName, DWORD flags, const CString& filter,
                                             wxWindow* parent)
    : CPreViewFileDlg(kDesignTemplate, bOpenFileDialog, defaultExtension, fileName, flags, filter, parent),
      m_open(bOpenFileDialog != FALSE) {
    SetTitle(LoadResString(m_open ? IDS_OPEN_DESIGN_TITLE : IDS_SAVE_DESIGN_AS_TITLE));
}

void CPreViewDesignFileDlg::CreateControls(platform::CDlgHost& host, wxWindow* panel) {
    platform::CDialogLayout layout(host);
    auto* preview = new CPreViewDesign(panel, kPreview, wxSize(kPreviewSide, kPreviewSide));
    auto* list = new CDesignInfoList(panel, kInfoList, wxSize(kInfoListWidth, kPreviewSide));
    // Whole rows only: the last one shown is never cut by the list's bottom edge.
    int rows = 1;
    // Takes the first row count whose height reaches the preview's. If header and border took 20
    // and a row 16, 11 rows would make 196 and 12 would make 212, so the list would get 12 and
    // stand slightly taller than the preview.
    while (list->HeightForRows(rows) < kPreviewSide)
        ++rows;
    list->SetMinSize(wxSize(kInfoListWidth, list->HeightForRows(rows)));
    host.AddDlgItem(kPreview, preview);
    host.AddDlgItem(kInfoList, list);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(preview, 0, wxRIGHT, layout.DluX(7));
    content->Add(list, 1, wxEXPAND);
    layout.Finish(content);
}

BOOL CPreViewDesignFileDlg::OnInitDialog() {
    CPreViewFileDlg::OnInitDialog();
    if (COwnerDrawList* list = GetInfoList()) {
        const int width = list->GetClientSize().x;
        // Starting widths, about 30 and 70 percent, which last until FitRows measures real texts.
        // A client width of 400 gives 120 and 278, 2 short of the whole, so the columns fit
        // without scrolling sideways.
        list->InsertColumn(0, LoadResString(IDS_COLUMN_ATTRIBUTE), LVCFMT_LEFT, width * 6 / 20);
        list->InsertColumn(1, LoadResString(IDS_COLUMN_VALUE), LVCFMT_LEFT, width * 14 / 20 - 2);
    }
    const UINT icon = m_open ? kOpenDesignIcon : kSaveDesignIcon;
    GiveIconToDialog(LoadIcon(icon));
    return TRUE;
}

CPreViewDesign* CPreViewDesignFileDlg::GetPreviewControl() const {
    return dynamic_cast<CPreViewDesign*>(GetDlgItem(kPreview));
}

CDesignInfoList* CPreViewDesignFileDlg::GetInfoList() const {
    return dynamic_cast<CDesignInfoList*>(GetDlgItem(kInfoList));
}

void CPreViewDesignFileDlg::DrawPreviewMessage(const CString& text) {
    if (CPreViewDesign* preview = GetPreviewControl())
        preview->ShowMessage(text);
}

// Loads the design and fills the list with its facts. The result is that of the load alone: a
// design that was read counts as loaded even when there is no list to fill.
bool CPreViewDesignFileDlg::LoadPreview(const CString& path, CString& error) {
    CPreViewDesign* preview = GetPreviewControl();
    error.clear();
    if (preview == nullptr)
        return false;
    const bool loaded = preview->Load(path, error);
    CDesignInfoList* list = GetInfoList();
    if (list) {
        list->DeleteAllItems();
        // With no rows left, FitRows only forgets the full paths and the tooltip of the former
        // design, which would otherwise outlive its rows if this load fails.
        list->FitRows([](const CString&) { return false; });
    }
    IDesignPreview* design = preview->GetDesign();
    if (!loaded || design == nullptr || list == nullptr)
        return loaded;
    const CString author = FormatDesignAuthor(design->GetAuthor(), design->GetEmail(), design->HasEditPassword(),
                                              design->HasExportPassword());
    // The author's row comes first and is left out when there is nothing to put in it.
    if (!author.empty()) {
        const int row = list->InsertItem(list->GetItemCount(), LoadResString(IDS_DESIGN_AUTHOR));
        list->SetItemText(row, 1, author);
    }
    for (const auto& [caption, value] : design->GetInfoRows(GetFileName())) {
        const int row = list->InsertItem(list->GetItemCount(), caption);
        list->SetItemText(row, 1, value);
    }
    // The file's name and folder are the rows that may be shortened.
    const size_t nameStart = platform::FileNameStart(path);
    const CString name = path.substr(nameStart), folder = path.substr(0, nameStart);
    // A value counts as a path only when it equals the name or the folder cut from this path
    // exactly; other long values are wrapped. An empty folder, as for a bare file name, is ruled
    // out so that it does not match empty values.
    list->FitRows([&](const CString& value) { return !value.empty() && (value == name || value == folder); });
    return true;
}

void CPreViewDesignFileDlg::Preview(const CString& path) {
    m_loaded = false;
    // Remembered even when the load fails, so that OnFileNameOK does not read the same file a
    // second time just to fail again.
    m_previewed = path;
    m_loadDetail.clear();
    CString message = LoadResString(IDS_DESIGN_LOAD_ERROR);
    if (path.empty() || !FileExists(path) || !IsDesignPreviewExtension(GetPathDotExtension(path)))
        return;
    CString detail;
    if (LoadPreview(path, detail)) {
        m_loaded = true;
        return;
    }
    // Kept beyond this call because OnFileNameOK repeats the detail in its message box when the
    // user tries to open the file anyway.
    m_loadDetail = detail;
    if (!detail.empty())
        message = detail;
    DrawPreviewMessage(message);
}

void CPreViewDesignFileDlg::OnFileNameChange() {
    Preview(GetPathName());
}

BOOL CPreViewDesignFileDlg::OnFileNameOK() {
    // A save needs no readable design under the chosen name, so any name passes.
    if (!m_open)
        return FALSE;
    // An archive offered by the filter has no preview; the open routine checks what it holds.
    if (IsDesignArchiveExtension(GetPathDotExtension(GetPathName())))
        return FALSE;
    // A name typed or chosen without a selection change is previewed now.
    if (GetPathName() != m_previewed && GetPanel())
        Preview(GetPathName());
    // m_loaded speaks for the path in m_previewed, so this test has to follow the preview of a
    // changed name above.
    if (m_loaded)
        return FALSE;
    // Said as the open itself says it: the chooser comes back for another choice.
    CString text = LoadResString(IDS_DESIGN_LOAD_ERROR) + "\n" + GetPathName();
    if (!m_loadDetail.empty())
        text += "\n" + m_loadDetail;
    MessageBoxText(text, MB_ICONHAND);
    return TRUE;
}

// The original picture.

CPreviewOriginal::CPreviewOriginal(wxWindow* parent, int controlId, const wxPoint& pos, const wxSize& size,
                                   bool borrowed)
    : CPaintedWindow(parent, controlId, pos, size), m_borrowed(borrowed) {}

CPreviewOriginal::~CPreviewOriginal() {
    DropImage();
}

// Deletes the image only when the window owns it and always forgets it, so a repeated call is
// harmless.
void CPreviewOriginal::DropImage() {
    if (!m_borrowed)
        delete m_image;
    m_image = nullptr;
}

bool CPreviewOriginal::SetImage(const CString& path) {
    // Must come before m_borrowed is cleared: with the flag already false, an image lent by the
    // caller would be deleted here.
    DropImage();
    bool loaded = false;
    auto image = std::make_unique<CImage>(path, &loaded, -1, nullptr);
    loaded = loaded && image->IsValid();
    // An image that failed to load is kept and owned as well; painting and GetImageSize test
    // IsValid, so it shows as an empty area of size 0 by 0.
    m_image = image.release();
    m_borrowed = false;
    Invalidate();
    Refresh(false);
    return loaded;
}

void CPreviewOriginal::ClearImage() {
    DropImage();
    Invalidate();
    Refresh(false);
}

// Both values are written in every case, 0 and 0 standing for no usable image.
void CPreviewOriginal::GetImageSize(int& width, int& height) const {
    width = m_image && m_image->IsValid() ? m_image->GetWidth() : 0;
    height = m_image && m_image->IsValid() ? m_image->GetHeight() : 0;
}

void CPreviewOriginal::PaintClient(CDC* dc, const CRect& client) {
    // The background is filled even without an image, so after ClearImage nothing of the old
    // picture stays behind.
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    if (m_image && m_image->IsValid())
        m_image->DrawFittedCentered(dc, client, nullptr);
}
