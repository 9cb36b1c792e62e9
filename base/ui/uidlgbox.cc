#include "base/ui/uidlgbox.h"

#include <wx/window.h>

#include "platform/framework/resmodule.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidialog.h"

namespace {

// A dialog run for a procedure: the procedure hears every message first;
// what it leaves goes to the dialog's own handling, where OK and Cancel
// end nothing (only the procedure ends the dialog).
class ClUiProcDialog : public CDialog {
public:
    ClUiProcDialog(const char* templateName, CWnd* owner, DLGPROC procedure)
        : CDialog(templateName, owner), m_procedure(procedure)
    {
    }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const INT_PTR handled = m_procedure(m_hWnd, message, wParam, lParam);
        if (message == WM_INITDIALOG) {
            *result = handled;
            return TRUE;
        }
        if (handled != 0) {
            *result = handled;
            return TRUE;
        }
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    void OnOK() override {}
    void OnCancel() override {}

private:
    DLGPROC m_procedure;
};

}  // namespace

INT_PTR UiDlgBox(HMODULE module, HWND owner, DLGPROC procedure, const char* templateName)
{
    const HWND focus = UiHandle(wxWindow::FindFocus());
    INT_PTR result = -1;
    // The dialog reads its template from module's resources while it lives.
    const HINSTANCE previousModule = AfxGetResourceHandle();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(module));
    {
        ClUiProcDialog dialog(templateName, CWnd::FromHandle(owner), procedure);
        result = dialog.DoModal();
    }
    AfxSetResourceHandle(previousModule);
    if (wxWindow* previous = UiFindWindow(focus))
        previous->SetFocus();
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    auto* wnd = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
    if (wnd == nullptr)
        return FALSE;
    wnd->EndDialog(static_cast<int>(result));
    return TRUE;
}
