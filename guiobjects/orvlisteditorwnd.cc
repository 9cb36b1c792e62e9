/*
 * Runs the popup as a thin shell: window events go into m_editor, and the handlers then ask
 * through CloseIfAsked whether the popup should go. The editor calls back through IsAlive and
 * Send, so this class is both its host and its line to the owner window. The edit control is owned
 * by the popup, and closing the popup therefore ends the edit's life too, which is what fixes the
 * order of steps in several handlers.
 */
#include "guiobjects/orvlisteditorwnd.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimessage.h"

// The edit hands what the user does in it to its popup.
class ClOrvListEditorWnd::ClEdit : public CEdit {
public:
    explicit ClEdit(ClOrvListEditorWnd* popup) : m_pPopup(popup) {}

protected:
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags)
    {
        // Enter and Escape stop here and never reach the control's own handling, because OnKey may
        // close the popup that owns this edit.
        if (key == VK_RETURN || key == VK_ESCAPE)
            m_pPopup->OnKey(key);
        else
            Default();
    }
    afx_msg void OnLButtonDown(UINT, POINT)
    {
        m_pPopup->OnLeftClick();
        Default();
    }
    afx_msg void OnRButtonDown(UINT, POINT) { m_pPopup->OnEndEditing(); }
    afx_msg void OnKillFocus(CWnd*)
    {
        // The default handling comes first, since OnEndEditing can close the popup and take this
        // object with it.
        Default();
        m_pPopup->OnEndEditing();
    }
    DECLARE_MESSAGE_MAP()

private:
    ClOrvListEditorWnd* m_pPopup;  // the parent, alive while the edit is
};

BEGIN_MESSAGE_MAP(ClOrvListEditorWnd::ClEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(ClOrvListEditorWnd, CWnd)
ON_CONTROL(EN_CHANGE, ClOrvListEditor::kEditId, OnEditChange)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ClOrvListEditorWnd::ClOrvListEditorWnd(LPCSTR text, HWND owner)
    : m_hOwner(owner), m_editor(text, this), m_pEdit(std::make_unique<ClEdit>(this))
{
}

// Defined here because the header only declares ClEdit, and unique_ptr needs the complete type to
// delete it.
ClOrvListEditorWnd::~ClOrvListEditorWnd() = default;

ClOrvListEditorWnd* ClOrvListEditorWnd::Open(LPCSTR text, const RECT& rect, HWND owner)
{
    auto* popup = new ClOrvListEditorWnd(text, owner);
    if (!popup->Create(rect)) {
        // A popup that already has a window is deleted by PostNcDestroy once that window is
        // destroyed. Without a window that call would never come, so the object is deleted
        // directly.
        if (popup->GetSafeHwnd())
            popup->DestroyWindow();
        else
            delete popup;
        return nullptr;
    }
    // An owner that went already: the popup closes at once.
    if (popup->m_editor.WantsClose()) {
        // The popup deletes itself on this path, so its pointer must not reach the caller.
        popup->CloseIfAsked(false);
        return nullptr;
    }
    return popup;
}

bool ClOrvListEditorWnd::Create(const RECT& rect)
{
    wxWindow* owner = UiFindWindow(m_hOwner);
    wxWindow* top = owner ? wxGetTopLevelParent(owner) : nullptr;
    // An inverted rectangle gives 0 rather than a negative size: left 10 and right 110 make 100
    // wide, left 10 and right 5 make 0.
    const wxSize size(std::max(0, static_cast<int>(rect.right - rect.left)),
                      std::max(0, static_cast<int>(rect.bottom - rect.top)));
    auto* frame = new wxFrame();
    const long style =
        wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | (top ? wxFRAME_FLOAT_ON_PARENT : 0);
    if (!frame->Create(top, wxID_ANY, UiText(kWindowName), wxPoint(rect.left, rect.top), size, style)) {
        delete frame;
        return false;
    }
    frame->SetBackgroundColour(UiColour(GetSysColor(COLOR_WINDOW)));
    frame->SetCursor(wxCursor(wxCURSOR_ARROW));
    // From here on the popup has a window, so a later failure in this method sends Open down its
    // DestroyWindow branch.
    AttachOwned(UiHandle(frame), WS_VISIBLE | WS_BORDER);
    frame->Show();
    // A frame without children may shrink when shown: the size again.
    frame->SetClientSize(size);

    // Read after the final resize, because the edit is created over exactly this rectangle.
    RECT client{};
    GetClientRect(&client);
    if (!m_pEdit->Create(m_editor.GetEditStyle(), client, this, ClOrvListEditor::kEditId))
        return false;
    if (wxTextCtrl* edit = m_pEdit->GetTextWindow()) {
        // A limit of 0 leaves the control's length as it is.
        if (m_editor.GetTextLimit())
            edit->SetMaxLength(static_cast<unsigned long>(m_editor.GetTextLimit()));
        edit->SetMargins(ClOrvListEditor::kMargin);
    }
    // Setting the text raises no change; the owner hears of it here.
    m_pEdit->SetWindowText(m_editor.GetStartText());
    if (!m_editor.Change(m_editor.GetStartText()))
        m_pEdit->SetWindowText(m_editor.GetText());
    m_pEdit->SetSel(0, -1);
    m_pEdit->SetFocus();
    return true;
}

CEdit* ClOrvListEditorWnd::GetEdit()
{
    return m_pEdit.get();
}

bool ClOrvListEditorWnd::IsAlive()
{
    // The handle is looked up at each call instead of keeping a window pointer, so an owner
    // destroyed in the meantime is noticed.
    return UiFindWindow(m_hOwner) != nullptr;
}

LRESULT ClOrvListEditorWnd::Send(UINT message, LPCSTR text)
{
    return UiSendMessage(m_hOwner, message, reinterpret_cast<WPARAM>(text), 0);
}

void ClOrvListEditorWnd::OnEditChange()
{
    if (!m_editor.Change(m_pEdit->GetWindowText())) {
        // Putting the editor's text back raises no new change, so this does not re-enter the
        // handler.
        m_pEdit->SetWindowText(m_editor.GetText());
        const int end = m_editor.GetText().GetLength();
        m_pEdit->SetSel(end, end);
    }
    CloseIfAsked(false);
}

void ClOrvListEditorWnd::OnKey(UINT key)
{
    // GetKeyState returns a negative value while the key is held down.
    if (key == VK_RETURN)
        m_editor.Enter(GetKeyState(VK_CONTROL) < 0);
    else
        m_editor.Escape();
    CloseIfAsked(true);
}

void ClOrvListEditorWnd::OnLeftClick()
{
    m_editor.LeftClick();
    CloseIfAsked(false);
}

void ClOrvListEditorWnd::OnEndEditing()
{
    m_editor.End();
    CloseIfAsked(false);
}

void ClOrvListEditorWnd::CloseIfAsked(bool toOwner)
{
    if (!m_editor.WantsClose() || m_bClosing)
        return;
    // Set before the focus moves: SetFocus on the owner takes the focus from the edit, whose
    // OnKillFocus comes back here through OnEndEditing. The flag makes that nested call return
    // instead of destroying the window twice.
    m_bClosing = true;
    if (toOwner) {
        if (CWnd* owner = CWnd::FromHandle(m_hOwner))
            owner->SetFocus();
    }
    m_editor.End();
    // Has to stay the last step, because the popup deletes itself once its window is gone and no
    // member may be touched afterwards.
    DestroyWindow();
}

void ClOrvListEditorWnd::OnDestroy()
{
    // However the popup goes, the owner hears the end.
    m_editor.End();
    CWnd::OnDestroy();
}
