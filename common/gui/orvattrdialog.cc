/*
 * Runs a modal dialog around an editor that the configuration creates for one attribute. Start
 * makes the editor from "_EditAttrib", asks it for its form interface and enters DoModal;
 * OnInitDialog then fits the dialog to the form's template and puts the editor's window in place
 * of a placeholder control. While that window exists, messages and commands are offered to the
 * editor before the dialog, and OK and Cancel are put to the form, which can keep the dialog open.
 * On closing, the form is released before the editor's window is destroyed, while the editor
 * itself is held until ReleaseEditor runs.
 */
#include "common/gui/orvattrdialog.h"

#include <strings.h>

#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "common/gui/orvattrdialogrules.h"
#include "common/gui/orvcomguiresources.h"
#include "platform/com/combase.h"
#include "platform/ui/uiapp.h"

IMPLEMENT_DYNAMIC(ClOrvAttrDialog, ClSfcDialog)

namespace {

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(const wxWindow* child)
{
    // The right and bottom edges are exclusive: x 10 and width 50 give right 60, so PlaceChild
    // gets the width back as right minus left.
    const wxRect rect = child->GetRect();
    return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

void PlaceChild(wxWindow* child, const RECT& rect)
{
    child->SetSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Whether the current section has key: a missing key reads as empty, and
// an attribute without a name is not edited while an empty name is.
bool HasKey(ISrvIniData* ini, LPCSTR key)
{
    LPCSTR* names = nullptr;
    int count = 0;
    if (FAILED(ini->GetSectionKeys(&names, &count, key)))
        return false;
    // Names are compared in full, ignoring case, so a longer name that merely begins with key does
    // not count.
    for (int i = 0; i < count; ++i)
        if (names[i] && strcasecmp(names[i], key) == 0)
            return true;
    return false;
}

}  // namespace

ClOrvAttrDialog::ClOrvAttrDialog(UINT templateId, CWnd* parent) : ClSfcDialog(templateId, parent)
{
}

ClOrvAttrDialog::~ClOrvAttrDialog()
{
    ReleaseEditor();
}

void ClOrvAttrDialog::ReleaseEditor()
{
    if (m_pForm) {
        m_pForm->Release();
        m_pForm = nullptr;
    }
    if (m_pEditor) {
        m_pEditor->Release();
        m_pEditor = nullptr;
    }
}

int ClOrvAttrDialog::Start(ISrvIniData* ini, TavAttr* attr)
{
    if (!ini || !attr)
        return -1;
    ReleaseEditor();
    // The editor gets a raw pointer to this local pair. It stays valid through DoModal, but not
    // after Start returns.
    SOrvFormViewInit pair{ini, attr};
    if (FAILED(ini->CreateInstance(nullptr, nullptr, CLSCTX_INPROC_SERVER, IID_ISrvGuiObj,
                                   reinterpret_cast<void**>(&m_pEditor), "_EditAttrib",
                                   reinterpret_cast<LPBYTE>(&pair), 0)) ||
        !m_pEditor)
        return -1;
    LPCSTR name = nullptr;
    if (FAILED(m_pEditor->QueryInterface(IID_OrvIFormView, reinterpret_cast<void**>(&m_pForm))) || !m_pForm ||
        !HasKey(ini, "Name") || FAILED(ini->GetKeyValue("Name", &name, nullptr)) || !name) {
        ReleaseEditor();
        return -1;
    }
    m_strName = name;
    // Must be in force before DoModal, which loads the dialog template from the resources, and
    // stays so until Start returns.
    SFC_MANAGE_RESOURCE resources(OrvComGuiResourceModule());
    return static_cast<int>(DoModal());
}

BOOL ClOrvAttrDialog::OnInitDialog()
{
    CWnd* placeholder = GetDlgItem(kEditorId);
    if (const UiDlgTemplate* form = m_pForm ? m_pForm->GetTemplate() : nullptr) {
        // The template's size is in dialog units, which MapDialogRect turns into pixels.
        RECT rect{0, 0, form->m_cx, form->m_cy};
        MapDialogRect(&rect);
        RecalculateLayout(placeholder, &rect);
    }
    RECT place{};
    if (wxWindow* holder = placeholder ? placeholder->GetWxWindow() : nullptr) {
        place = ChildRect(holder);
        // A control of the template, with no object of its own: the
        // editor's window takes its id at once.
        holder->Destroy();
    }
    CREATESTRUCT cs{};
    cs.hMenu = kEditorId;
    cs.hwndParent = m_hWnd;
    cs.x = place.left;
    cs.y = place.top;
    cs.cx = place.right - place.left;
    cs.cy = place.bottom - place.top;
    cs.style = static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_hEditor = m_pEditor ? m_pEditor->CreateGui(&cs) : nullptr;

    ClSfcDialog::OnInitDialog();
    if (!m_pEditor || m_pEditor->InitialUpdate(nullptr, 0) != 0) {
        if (m_pForm) {
            m_pForm->Release();
            m_pForm = nullptr;
        }
        if (m_pEditor)
            m_pEditor->DestroyGui(CWnd::FromHandle(m_hEditor));
        m_hEditor = nullptr;
        // Makes DoModal return 0, which Start passes on, distinct from Start's own -1 for an
        // editor that could not be made.
        EndDialog(0);
        return FALSE;
    }
    SetWindowText(OrvAttrDialogCaption(m_strName));
    SendMessage(DM_SETDEFID, kEditorId, 0);
    if (CWnd* editor = CWnd::FromHandle(m_hEditor))
        editor->SetFocus();
    return FALSE;
}

BOOL ClOrvAttrDialog::RecalculateLayout(CWnd* placeholder, const RECT* rect)
{
    wxWindow* dialog = GetWxWindow();
    wxWindow* holder = placeholder ? placeholder->GetWxWindow() : nullptr;
    if (!rect || !dialog || !holder)
        return FALSE;
    // The placeholder's rectangle is copied here, before the loop moves anything, so that each
    // child is placed against the old geometry.
    const SOrvAttrLayout layout{ChildRect(holder), rect->right - rect->left, rect->bottom - rect->top};
    dialog->SetClientSize(dialog->GetClientSize() + wxSize(layout.Dx(), layout.Dy()));
    CenterWindow();
    for (wxWindow* child : dialog->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        PlaceChild(child, child == holder ? layout.Placeholder() : layout.Child(ChildRect(child)));
    }
    return TRUE;
}

void ClOrvAttrDialog::OnOK()
{
    UpdateData(TRUE);
    if (m_pForm && m_pForm->OnOK() == 1)
        EndDialog(IDOK);
}

void ClOrvAttrDialog::OnCancel()
{
    // Without a form the answer is 0, so an answer of IDCANCEL proves that m_pForm is set for the
    // call that follows.
    const int answer = m_pForm ? m_pForm->OnCancel() : 0;
    // The editor is asked for its changes only when it lets the dialog go.
    const int modified = answer == IDCANCEL ? m_pForm->GetModify() : 0;
    switch (OrvAttrCancelDecision(m_hWnd, answer, modified)) {
    case EOrvAttrCancel::Stay:
        return;
    // OnOK still leaves the dialog open unless the form answers 1.
    case EOrvAttrCancel::RunOk:
        OnOK();
        return;
    case EOrvAttrCancel::Close:
        EndDialog(IDCANCEL);
        return;
    }
}

BOOL ClOrvAttrDialog::PreTranslateMessage(MSG* msg)
{
    if (m_pEditor && m_hEditor && m_pEditor->PreTranslateMessage(msg, m_hEditor))
        return TRUE;
    return ClSfcDialog::PreTranslateMessage(msg);
}

BOOL ClOrvAttrDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (m_pEditor && m_hEditor && m_pEditor->OnCmdMsg(id, code, extra, info, m_hEditor))
        return TRUE;
    return ClSfcDialog::OnCmdMsg(id, code, extra, info);
}

BOOL ClOrvAttrDialog::DestroyWindow()
{
    if (m_pForm) {
        m_pForm->Release();
        m_pForm = nullptr;
    }
    if (m_pEditor && m_hEditor)
        m_pEditor->DestroyGui(CWnd::FromHandle(m_hEditor));
    // Cleared so that PreTranslateMessage and OnCmdMsg no longer reach the editor, whose reference
    // is still held.
    m_hEditor = nullptr;
    return ClSfcDialog::DestroyWindow();
}
