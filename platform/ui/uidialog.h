// CDialog: a dialog built from a dialog resource of the current resource
// module (SFC_MANAGE_RESOURCE, "classlib/services/sfcwin.h"), run modally
// (DoModal) or modeless (Create).
//
// Start: the window and its controls are made hidden, WM_INITDIALOG runs
// OnInitDialog (the base fills the controls from the data with
// UpdateData(FALSE) and answers TRUE), then the dialog is centred on its
// owner (on the screen without one), kept on the screen's work area, and
// shown. A dialog ended inside
// OnInitDialog is never shown.
//
// Keys: Enter presses the default button (DM_GETDEFID; the first default
// button of the resource, else IDOK), unless the focus is in a multi-line
// edit that takes Enter; Escape and the title bar's close are IDCANCEL.
// The buttons arrive as WM_COMMAND; IDOK runs OnOK (UpdateData(TRUE), then
// EndDialog(IDOK) when it succeeded), IDCANCEL runs OnCancel
// (EndDialog(IDCANCEL)).
//
// Modal runs: the owner's top window is disabled while the dialog runs
// and enabled again afterwards. While the dialog is idle it is sent
// WM_KICKIDLE with the idle count (0 first, one more for every TRUE
// answer, 0 again after FALSE). A modal dialog whose owner window goes
// while it runs ends with IDCANCEL without touching the owner. DoModal
// answers the EndDialog result (IDCANCEL when it ended otherwise); -1
// when the resource is missing or unreadable. The run goes through one
// seam: UiSetModalRunner lets a test drive the dialog from a callback
// (which shows it, presses, checks and ends it) instead of a nested loop.
//
// A child dialog (CreateChild) is modeless inside another window, as a
// property page inside its frame: no caption, not centred, and Enter and
// Escape are left to the window that holds it.
//
// Destruction: a modal dialog's window goes when DoModal returns; a
// modeless dialog's with DestroyWindow or the object. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/framework/cstring.h"
#include "platform/ui/uidlgres.h"
#include "platform/ui/uiwnd.h"

class CDialog;

// Data exchange between a dialog's controls and its members.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CDialog* m_pDlgWnd;
};
// A control's text and a member string.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box's or radio button's state (0 or 1) and a member.
void DDX_Check(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog(UINT templateId, CWnd* parent = nullptr);
    CDialog(LPCSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Modeless: made and shown; FALSE when the resource cannot be read or
    // the dialog ended in its initialisation.
    virtual BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);
    // Modeless as a child of parent, at its top left; FALSE as Create, or
    // without a live parent window.
    BOOL CreateChild(CWnd* parent);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx) {}
    // Runs DoDataExchange; TRUE (the base has nothing to validate).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // GetDlgItem is the window's (CWnd).
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, CString& text) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    // Dialog units to pixels with the dialog's font.
    void MapDialogRect(RECT* rect) const;
    // Centres on the owner, or on the screen without one.
    void CenterWindow(CWnd* alternateOwner = nullptr);

    BOOL IsModal() const { return m_bModal; }
    // The window that owns the dialog (its parent's, or the main window).
    HWND GetOwnerWindow() const { return m_hOwner; }
    // Whether EndDialog was called, and with what.
    BOOL IsEnded() const { return m_bEnded; }
    int GetEndResult() const { return m_nResult; }
    // The resource read for this dialog.
    const UiDlgTemplate& GetTemplate() const { return m_template; }

protected:
    afx_msg void OnClose();
    // The dialog's own messages after its message map: WM_INITDIALOG,
    // DM_GETDEFID, DM_SETDEFID and WM_KICKIDLE (FALSE).
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    DECLARE_MESSAGE_MAP()

private:
    // Reads the resource, makes the hidden window with its controls and
    // runs WM_INITDIALOG; FALSE when any of it failed or the dialog ended.
    BOOL MakeWindow(CWnd* parent);
    void OnDialogKey(UINT virtualKey);
    void OnDialogIdle(bool* more);
    void RunModalLoop();

    std::string m_templateName;
    CWnd* m_pParent = nullptr;
    HWND m_hOwner = nullptr;
    UiDlgTemplate m_template;
    int m_nDefId = 0;
    BOOL m_bModal = FALSE;
    BOOL m_bChild = FALSE;
    BOOL m_bEnded = FALSE;
    int m_nResult = 0;
    long m_nIdleCount = 0;
    class wxGUIEventLoop* m_pLoop = nullptr;
};

// The seam of modal runs: while set, DoModal shows the dialog and calls
// runner instead of running its own loop; the dialog ends with what the
// runner made it end with (IDCANCEL when it did not end it). Null puts
// the nested loop back.
typedef std::function<void(CDialog& dialog)> UI_MODAL_RUNNER;
void UiSetModalRunner(UI_MODAL_RUNNER runner);
