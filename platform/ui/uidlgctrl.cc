/*
 * Turns the entries of a parsed dialog template into toolkit windows inside a parent, then reads
 * and sets their texts and checks by control id. UiMakeDialogControls walks the template and calls
 * MakeControl for each entry, which picks the toolkit class and its styles. The made windows carry
 * their control id, and the text, check and default-button functions look them up through
 * UiFindControl among the parent's direct children. The parent window owns the controls.
 */
#include "platform/ui/uidlgctrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "platform/framework/resmodule.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uiwnd.h"

namespace {

// A toolkit control that keeps its control id.
template <class Control>
class ClUiDlgControl : public Control, public ClUiControlId {
public:
    explicit ClUiDlgControl(UINT id) { m_controlId = id; }
};

// Multi-line edits that take Enter themselves are told apart by this.
class ClUiReturnEdit : public ClUiDlgControl<wxTextCtrl> {
public:
    using ClUiDlgControl::ClUiDlgControl;
};

// The control is constructed without a window; the caller's Create makes that, so the control id
// is in place first. The parent deletes the control later.
template <class Control>
ClUiDlgControl<Control>* Make(UINT id)
{
    return new ClUiDlgControl<Control>(id);
}

wxWindow* MakeControl(wxWindow* parent, const UiDlgControl& c, const wxPoint& at, const wxSize& size)
{
    // A negative id becomes control id 0 and lets the toolkit pick its own id.
    const UINT id = static_cast<UINT>(c.m_id < 0 ? 0 : c.m_id);
    const int toolkitId = c.m_id < 0 ? wxID_ANY : UiToolkitId(id);
    const wxString text = UiText(c.m_text.c_str());
    switch (c.m_kind) {
    case UiDlgKind::Icon: {
        // The icon named by the text, from the current resource module;
        // none shows nothing.
        wxImage picture;
        ClUiResourceModule module;
        if (module.Attach(AfxGetResourceHandle()) && module.LoadPicture("icon", c.m_text, &picture)) {
            auto* icon = Make<wxStaticBitmap>(id);
            // No size is passed, so the picture keeps its own size rather than the template's.
            icon->Create(parent, toolkitId, wxBitmap(picture), at);
            return icon;
        }
        // The empty label still holds the id and the place, so calls by id find a control here.
        auto* empty = Make<wxStaticText>(id);
        empty->Create(parent, toolkitId, wxEmptyString, at, size, wxST_NO_AUTORESIZE);
        return empty;
    }
    case UiDlgKind::Static:
    case UiDlgKind::Placeholder: {
        // Without this style the label would shrink to its text, and the alignment within the
        // template's width would be lost. Centre wins when centre and right are both set.
        long style = wxST_NO_AUTORESIZE;
        if (c.m_style & kDlgCentre)
            style |= wxALIGN_CENTRE_HORIZONTAL;
        else if (c.m_style & kDlgRight)
            style |= wxALIGN_RIGHT;
        auto* label = Make<wxStaticText>(id);
        label->Create(parent, toolkitId, text, at, size, style);
        if (c.m_kind == UiDlgKind::Placeholder)
            label->Hide();
        return label;
    }
    case UiDlgKind::Edit:
    case UiDlgKind::MultiEdit: {
        long style = 0;
        if (c.m_kind == UiDlgKind::MultiEdit)
            style |= wxTE_MULTILINE;
        if (c.m_style & kDlgReadOnly)
            style |= wxTE_READONLY;
        if (c.m_style & kDlgPassword)
            style |= wxTE_PASSWORD;
        if (c.m_style & kDlgRight)
            style |= wxTE_RIGHT;
        wxTextCtrl* edit = nullptr;
        // The type itself is the mark that UiControlWantsReturn tests. On a single-line edit the
        // style has no effect, so Enter there goes to the default button.
        if (c.m_kind == UiDlgKind::MultiEdit && (c.m_style & kDlgWantReturn))
            edit = new ClUiReturnEdit(id);
        else
            edit = Make<wxTextCtrl>(id);
        edit->Create(parent, toolkitId, text, at, size, style);
        return edit;
    }
    case UiDlgKind::Button:
    case UiDlgKind::DefButton: {
        auto* button = Make<wxButton>(id);
        button->Create(parent, toolkitId, text, at, size);
        return button;
    }
    case UiDlgKind::Check: {
        auto* check = Make<wxCheckBox>(id);
        check->Create(parent, toolkitId, text, at, size);
        return check;
    }
    case UiDlgKind::Radio: {
        auto* radio = Make<wxRadioButton>(id);
        // Radio buttons in a row form one group unless one starts another.
        radio->Create(parent, toolkitId, text, at, size, (c.m_style & kDlgGroup) ? wxRB_GROUP : 0);
        return radio;
    }
    case UiDlgKind::Combo: {
        // The read-only style replaces the drop-down one, giving a list without free typing;
        // sorting is then added to either.
        long style = wxCB_DROPDOWN;
        if (c.m_style & kDlgDropDownList)
            style = wxCB_READONLY;
        if (c.m_style & kDlgSort)
            style |= wxCB_SORT;
        auto* combo = Make<wxComboBox>(id);
        // A combo box's height in a resource is that of its open list.
        combo->Create(parent, toolkitId, text, at, wxSize(size.x, -1), 0, nullptr, style);
        return combo;
    }
    case UiDlgKind::List: {
        long style = (c.m_style & kDlgReport) ? wxLC_REPORT : wxLC_LIST;
        if (c.m_style & kDlgSingleSel)
            style |= wxLC_SINGLE_SEL;
        if (c.m_style & kDlgNoHeader)
            style |= wxLC_NO_HEADER;
        auto* list = Make<wxListCtrl>(id);
        list->Create(parent, toolkitId, at, size, style | wxBORDER_SUNKEN);
        return list;
    }
    case UiDlgKind::Tree: {
        // The root is hidden, so its children appear as the top level. Buttons are part of the
        // toolkit's default style and are taken out unless asked for, while for lines the toolkit
        // has a style that turns them off.
        long style = wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT;
        if (!(c.m_style & kDlgHasButtons))
            style &= ~wxTR_HAS_BUTTONS;
        if (!(c.m_style & kDlgHasLines))
            style |= wxTR_NO_LINES;
        auto* tree = Make<wxTreeCtrl>(id);
        tree->Create(parent, toolkitId, at, size, style | wxBORDER_SUNKEN);
        return tree;
    }
    // A group box is a sibling of the controls it surrounds, so lookups among the parent's
    // children still find those.
    case UiDlgKind::Group: {
        auto* group = Make<wxStaticBox>(id);
        group->Create(parent, toolkitId, text, at, size);
        return group;
    }
    }
    return nullptr;
}

}  // namespace

// Template order matters: it sets the tab order and which radio buttons form a group.
int UiMakeDialogControls(wxWindow* parent, const UiDlgTemplate& dialog, SIZE base)
{
    int defaultId = 0;
    for (const UiDlgControl& c : dialog.m_controls) {
        // Corners are scaled, not sizes, so that neighbours share an edge. With a base width of 7,
        // a control at 10 with width 5 runs from 18 to 26, and one at 15 starts at 26; scaling the
        // width alone would give 9 and an overlap of one pixel.
        const RECT units{c.m_x, c.m_y, c.m_x + c.m_cx, c.m_y + c.m_cy};
        const RECT pixels = UiDialogToPixels(units, base);
        wxWindow* control = MakeControl(parent, c, wxPoint(pixels.left, pixels.top),
                                        wxSize(pixels.right - pixels.left, pixels.bottom - pixels.top));
        if (control == nullptr)
            continue;
        if (c.m_style & kDlgHidden)
            control->Hide();
        if (c.m_style & kDlgDisabled)
            control->Disable();
        // The first default button wins; later ones stay plain buttons.
        if (c.m_kind == UiDlgKind::DefButton && defaultId == 0)
            defaultId = c.m_id;
    }
    if (defaultId != 0)
        UiSetDefaultButton(parent, defaultId);
    return defaultId;
}

// With duplicate ids the first child in the parent's list is found.
wxWindow* UiFindControl(wxWindow* parent, int id)
{
    if (parent == nullptr)
        return nullptr;
    for (wxWindow* child : parent->GetChildren()) {
        if (UiGetControlId(child) == id)
            return child;
    }
    return nullptr;
}

void UiSetDefaultButton(wxWindow* parent, int id)
{
    if (auto* button = dynamic_cast<wxButton*>(UiFindControl(parent, id)))
        button->SetDefault();
}

BOOL UiSetControlText(wxWindow* parent, int id, const char* text)
{
    wxWindow* control = UiFindControl(parent, id);
    if (control == nullptr)
        return FALSE;
    const wxString value = UiText(text != nullptr ? text : "");
    // ChangeValue sends no text event, unlike SetValue, so filling an edit from the program is not
    // reported as a change by the user.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        edit->ChangeValue(value);
    else if (auto* combo = dynamic_cast<wxComboBox*>(control))
        combo->SetValue(value);
    else
        control->SetLabel(value);
    return TRUE;
}

BOOL UiGetControlText(wxWindow* parent, int id, std::string* text)
{
    wxWindow* control = UiFindControl(parent, id);
    if (control == nullptr)
        return FALSE;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        *text = UiAnsiText(edit->GetValue());
    else if (auto* combo = dynamic_cast<wxComboBox*>(control))
        *text = UiAnsiText(combo->GetValue());
    else
        *text = UiAnsiText(control->GetLabel());
    return TRUE;
}

// A check of 2 also shows as checked, since any value but 0 counts.
BOOL UiSetControlCheck(wxWindow* parent, int id, int check)
{
    wxWindow* control = UiFindControl(parent, id);
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(check != 0);
        return TRUE;
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        radio->SetValue(check != 0);
        return TRUE;
    }
    return FALSE;
}

int UiGetControlCheck(wxWindow* parent, int id)
{
    wxWindow* control = UiFindControl(parent, id);
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        return box->GetValue() ? 1 : 0;
    if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        return radio->GetValue() ? 1 : 0;
    return -1;
}

// A null control, as when nothing has the focus, gives false.
bool UiControlWantsReturn(wxWindow* control)
{
    return dynamic_cast<ClUiReturnEdit*>(control) != nullptr;
}
