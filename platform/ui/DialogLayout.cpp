#include "platform/ui/DialogLayout.h"

#include "platform/MessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WxString.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textwrapper.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace platform {
namespace {
constexpr int kMarginDlu = 7; // around the content
constexpr int kGapXDlu = 4;   // between controls side by side
constexpr int kGapYDlu = 3;   // between rows
// Between a group's frames and its controls. GTK's box keeps them below its caption but lets the last row reach its
// bottom line, which then runs through a field's or a button's edge; the bottom room is kept small, since a group
// grown in height would push the tallest windows past a small screen.
constexpr int kGroupMarginXDlu = 3;
constexpr int kGroupMarginYDlu = 0;
// GTK draws the frame's bottom line at the box's foot: the last row of controls keeps clear of it.
constexpr int kGroupMarginBottomDlu = 2;
constexpr int kButtonHeightDlu = 14;
constexpr int kTextWidthDlu = 200; // a longer label, check box or radio text breaks into lines

// The text broken into lines no wider than `width` pixels in the window's font, at word boundaries.
class CLineBreaker : public wxTextWrapper {
public:
    wxString Break(wxWindow* window, const wxString& text, int width) {
        Wrap(window, text, width);
        return m_broken;
    }

protected:
    void OnOutputLine(const wxString& line) override { m_broken += line; }
    void OnNewLine() override { m_broken += '\n'; }

private:
    wxString m_broken;
};

// A group box whose controls keep a margin from its frame: GTK's own box puts them against it.
class CGroupSizer : public wxStaticBoxSizer {
public:
    CGroupSizer(wxStaticBox* box, int orient, int marginX, int marginY, int marginBottom)
        : wxStaticBoxSizer(box, orient), m_marginX(marginX), m_marginY(marginY), m_marginBottom(marginBottom) {}

    wxSize CalcMin() override {
        const wxSize inner = wxStaticBoxSizer::CalcMin();
        return wxSize(inner.x + 2 * m_marginX, inner.y + 2 * m_marginY + m_marginBottom);
    }

    // The box takes the whole rectangle; its controls the rectangle less its borders and the margin. Controls made
    // inside the box are placed relative to its own client area, others relative to the box's parent.
    void RepositionChildren(const wxSize& minSize) override {
        int top = 0, other = 0;
        m_staticBox->GetBordersForSizer(&top, &other);
        m_staticBox->SetSize(m_position.x, m_position.y, m_size.x, m_size.y);
        // A window laid out before it has a size leaves its controls where they are: squeezed to nothing, GTK's
        // lists complain of their scroll bars.
        if (m_size.x <= 0 || m_size.y <= 0)
            return;
        const wxPoint position = m_position;
        const wxSize size = m_size;
        // The margin comes out of spare room only: a box laid out smaller than its minimum (before its window is
        // fitted) gives its controls what a plain box would.
        const int marginX = std::clamp((size.x - minSize.x) / 2 + m_marginX, 0, m_marginX);
        const int marginY = std::clamp((size.y - minSize.y) / 2 + m_marginY, 0, m_marginY);
        const int marginBottom = std::clamp(size.y - minSize.y + m_marginBottom, 0, m_marginBottom);
        const bool inside = m_staticBox->GetChildren().GetCount() > 0;
        m_position = inside ? wxPoint(marginX, marginY)
                            : wxPoint(position.x + other + marginX, position.y + top + marginY);
        m_size = wxSize(size.x - 2 * other - 2 * marginX, size.y - top - other - 2 * marginY - marginBottom);
        // The controls' own minimum: the box's less its borders and the margin.
        wxBoxSizer::RepositionChildren(wxSize(minSize.x - 2 * other - 2 * m_marginX,
                                              minSize.y - top - other - 2 * m_marginY - m_marginBottom));
        m_position = position;
        m_size = size;
    }

private:
    int m_marginX;
    int m_marginY;
    int m_marginBottom;
};

// GTK draws its texts wider than the templates' font: a long text breaks into lines instead of widening the
// whole window.
// Grows every drop list under `parent` to its widest item; true when one grew.
bool GrowDropLists(wxWindow* parent) {
    bool grew = false;
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (auto* list = dynamic_cast<wxChoice*>(child); list != nullptr && list->GetCount() > 0) {
            int widest = 0;
            for (unsigned i = 0; i < list->GetCount(); ++i)
                widest = std::max(widest, list->GetTextExtent(list->GetString(i)).x);
            // GTK's own measure of the arrow and the padding, never less than a plain allowance for them.
            constexpr int kArrowRoomPx = 40;
            const int need = std::max(list->GetSizeFromTextSize(widest).x, widest + kArrowRoomPx);
            const wxSize now = list->GetMinSize();
            if (need > std::max(now.x, list->GetSize().x)) {
                list->SetMinSize(wxSize(need, now.y));
                list->InvalidateBestSize();
                grew = true;
            }
        }
        grew = GrowDropLists(child) || grew;
    }
    return grew;
}

template <class T> T* BreakLongText(T* control, int width) {
    const wxString text = control->GetLabel();
    if (control->GetTextExtent(wxControl::RemoveMnemonics(text)).x > width) {
        control->SetLabel(CLineBreaker().Break(control, text, width));
        // Its size too: a group box measures the controls inside it by their sizes.
        control->SetInitialSize();
    }
    return control;
}
} // namespace

CDialogLayout::CDialogLayout(CDlgHost& host) : m_host(host) {
    m_parents.push_back(host.GetHostWindow());
}

int CDialogLayout::DluX(int x) const {
    return m_parents.front()->ConvertDialogToPixels(wxSize(x, 0)).x;
}

int CDialogLayout::DluY(int y) const {
    return m_parents.front()->ConvertDialogToPixels(wxSize(0, y)).y;
}

wxString CDialogLayout::Text(UINT id) const {
    return ToWx(m_host.GetDialogText(id).value_or(CString()));
}

template <class T> T* CDialogLayout::Register(UINT id, T* control) {
    m_host.AddDlgItem(id, control);
    return control;
}

wxStaticText* CDialogLayout::Label(UINT id) {
    auto* label = new wxStaticText(Parent(), wxID_ANY, Text(id));
    if (label->GetTextExtent(label->GetLabel()).x > DluX(kTextWidthDlu))
        label->Wrap(DluX(kTextWidthDlu));
    return Register(id, label);
}

wxTextCtrl* CDialogLayout::Edit(UINT id, int widthDlu, long style) {
    auto* edit = new wxTextCtrl(Parent(), wxID_ANY, wxString(), wxDefaultPosition,
                                wxSize(widthDlu > 0 ? DluX(widthDlu) : -1, -1), style);
    return Register(id, edit);
}

wxCheckBox* CDialogLayout::Check(UINT id, bool threeState) {
    auto* check = new wxCheckBox(Parent(), wxID_ANY, Text(id), wxDefaultPosition, wxDefaultSize,
                                 threeState ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : wxCHK_2STATE);
    return Register(id, BreakLongText(check, DluX(kTextWidthDlu)));
}

wxRadioButton* CDialogLayout::Radio(UINT id, bool startsGroup) {
    auto* radio = new wxRadioButton(Parent(), wxID_ANY, Text(id), wxDefaultPosition, wxDefaultSize,
                                    startsGroup ? wxRB_GROUP : 0);
    return Register(id, BreakLongText(radio, DluX(kTextWidthDlu)));
}

wxButton* CDialogLayout::Button(UINT id, int widthDlu) {
    auto* button = new wxButton(Parent(), wxID_ANY, Text(id), wxDefaultPosition,
                                wxSize(widthDlu > 0 ? DluX(widthDlu) : -1, DluY(kButtonHeightDlu)));
    // At least as large as GTK draws its text.
    const wxSize natural = button->GetBestSize();
    const wxSize given = button->GetSize();
    button->SetMinSize(wxSize(std::max(natural.x, given.x), std::max(natural.y, given.y)));
    return Register(id, button);
}

wxChoice* CDialogLayout::DropList(UINT id, int widthDlu) {
    return Register(
        id, new wxChoice(Parent(), wxID_ANY, wxDefaultPosition, wxSize(widthDlu > 0 ? DluX(widthDlu) : -1, -1)));
}

wxComboBox* CDialogLayout::Combo(UINT id, int widthDlu) {
    return Register(id, new wxComboBox(Parent(), wxID_ANY, wxString(), wxDefaultPosition,
                                       wxSize(widthDlu > 0 ? DluX(widthDlu) : -1, -1)));
}

wxListBox* CDialogLayout::List(UINT id, int widthDlu, int heightDlu) {
    return Register(id,
                    new wxListBox(Parent(), wxID_ANY, wxDefaultPosition,
                                  wxSize(widthDlu > 0 ? DluX(widthDlu) : -1, heightDlu > 0 ? DluY(heightDlu) : -1)));
}

wxSizer* CDialogLayout::Row(UINT labelId, wxWindow* control) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Label(labelId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, DluX(kGapXDlu));
    row->Add(control, 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxSizer* CDialogLayout::Line(std::initializer_list<wxObject*> items, int orient) {
    auto* line = new wxBoxSizer(orient);
    const int gap = orient == wxHORIZONTAL ? DluX(kGapXDlu) : DluY(kGapYDlu);
    bool first = true;
    for (wxObject* item : items) {
        const int side = first ? 0 : (orient == wxHORIZONTAL ? wxLEFT : wxTOP);
        const int flags = side | (orient == wxHORIZONTAL ? int(wxALIGN_CENTER_VERTICAL) : int(wxEXPAND));
        if (auto* window = dynamic_cast<wxWindow*>(item))
            line->Add(window, 0, flags, gap);
        else if (auto* sizer = dynamic_cast<wxSizer*>(item))
            line->Add(sizer, 0, flags, gap);
        first = false;
    }
    return line;
}

wxStaticBoxSizer* CDialogLayout::BeginGroup(UINT groupId, int orient) {
    auto* group =
        new CGroupSizer(new wxStaticBox(Parent(), wxID_ANY, Text(groupId)), orient, DluX(kGroupMarginXDlu),
                        DluY(kGroupMarginYDlu), DluY(kGroupMarginBottomDlu));
    Register(groupId, group->GetStaticBox());
    m_parents.push_back(group->GetStaticBox());
    return group;
}

void CDialogLayout::EndGroup() {
    if (m_parents.size() > 1)
        m_parents.pop_back();
}

wxSizer* CDialogLayout::RadioGroup(std::initializer_list<UINT> ids, int orient) {
    auto* group = new wxBoxSizer(orient);
    const int gap = orient == wxHORIZONTAL ? DluX(kGapXDlu) : DluY(kGapYDlu);
    bool first = true;
    for (const UINT id : ids) {
        group->Add(Radio(id, first), 0, first ? 0 : (orient == wxHORIZONTAL ? wxLEFT : wxTOP), gap);
        first = false;
    }
    return group;
}

wxSizer* CDialogLayout::ButtonRow(std::initializer_list<UINT> ids) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    for (const UINT id : ids) {
        wxButton* const button = Button(id);
        row->Add(button, 0, wxLEFT, DluX(kGapXDlu));
        if (id == IDOK) {
            button->SetDefault();
            if (auto* dialog = dynamic_cast<CDialog*>(&m_host))
                dialog->SetDefID(IDOK);
        }
    }
    return row;
}

void CDialogLayout::Finish(wxSizer* content) {
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(content, 1, wxEXPAND | wxALL, DluX(kMarginDlu));
    m_parents.front()->SetSizerAndFit(outer);
}

void FitDropListsToItems(wxWindow* window) {
    if (window != nullptr && GrowDropLists(window))
        GrowToControls(window);
}

int TabsWidth(wxWindow* book) {
    GtkWidget* widget = book != nullptr ? book->GetHandle() : nullptr;
    if (widget == nullptr || !GTK_IS_NOTEBOOK(widget))
        return 0;
    GtkNotebook* notebook = GTK_NOTEBOOK(widget);
    const bool scrollable = gtk_notebook_get_scrollable(notebook);
    gtk_notebook_set_scrollable(notebook, FALSE);
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    gtk_notebook_set_scrollable(notebook, scrollable);
    return minimum;
}

void GrowToControls(wxWindow* window) {
    if (window == nullptr)
        return;
    // The window's own minimum was fixed when it was fitted; the grown controls raise it.
    for (wxWindow* w = window; w != nullptr; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        if (wxSizer* sizer = w->GetSizer()) {
            const wxSize need = sizer->GetMinSize();
            const wxSize min = w->GetMinSize();
            if (min != wxDefaultSize)
                w->SetMinSize(wxSize(std::max(min.x, need.x), std::max(min.y, need.y)));
        }
        w->InvalidateBestSize();
    }
    wxWindow* const top = wxGetTopLevelParent(window);
    if (top != nullptr && top->GetSizer() != nullptr) {
        const wxSize need = top->GetSizer()->GetMinSize();
        const wxSize now = top->GetClientSize();
        if (need.x > now.x || need.y > now.y)
            top->SetClientSize(wxSize(std::max(need.x, now.x), std::max(need.y, now.y)));
        top->Layout();
    } else if (top != nullptr && top != window) {
        // A window that places its child itself (GTK's file chooser and its extra panel) gives the child the room
        // of the child's own size: the child takes its new minimum. Laying that window out would squeeze the child
        // into what wx takes for the window's client area.
        wxWindow* child = window;
        while (child->GetParent() != nullptr && child->GetParent() != top)
            child = child->GetParent();
        const wxSize min = child->GetMinSize();
        const wxSize now = child->GetSize();
        child->SetSize(wxSize(std::max(min.x, now.x), std::max(min.y, now.y)));
    }
    window->Layout();
}

} // namespace platform
