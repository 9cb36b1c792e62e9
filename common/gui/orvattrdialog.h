// ClOrvAttrDialog: the modal dialog that edits one attribute of a document
// through the attribute's editor, a GUI object configured under the
// attribute section's key "_EditAttrib" that answers OrvIFormView. The
// editor's window takes the place of the placeholder 8966 of dialog 140;
// the dialog grows or shrinks to the editor's form, keeping its buttons
// around it, and relays OK, Cancel, commands and keys to the editor.
//
// Lifetime: one Start. The editor is created there and released by the
// destructor; its window goes with the dialog's (DestroyWindow, which
// calls the editor's DestroyGui first). GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfcdialog.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/orvformview.h"
#include "contracts/tavinterfaces.h"

class ClOrvAttrDialog : public ClSfcDialog {
    DECLARE_DYNAMIC(ClOrvAttrDialog)

public:
    enum { IDD = 140 };
    // The placeholder of the editor's window, and the editor's window id.
    static constexpr int kEditorId = 8966;

    explicit ClOrvAttrDialog(UINT templateId = IDD, CWnd* parent = nullptr);
    ~ClOrvAttrDialog() override;

    // ini stands on the attribute's section. The modal result; -1 for a
    // null argument, an editor that cannot be made or has no form, or a
    // section without "Name".
    int Start(ISrvIniData* ini, TavAttr* attr);

    BOOL OnInitDialog() override;
    // Ends with IDOK when the editor's OnOK accepts.
    void OnOK() override;
    // Asks whether to keep the changes when the editor has some.
    void OnCancel() override;
    // The editor first, then the dialog.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    BOOL DestroyWindow() override;

    // Fits the dialog to a placeholder of rect's size (its position is not
    // used): the dialog and the placeholder grow by the difference, the
    // other children keep their size and move with it. 0 for a null
    // argument, else 1.
    BOOL RecalculateLayout(CWnd* placeholder, const RECT* rect);

    const CString& GetAttrName() const { return m_strName; }
    HWND GetEditorWindow() const { return m_hEditor; }

private:
    void ReleaseEditor();

    CString m_strName;
    ISrvGuiObj* m_pEditor = nullptr;
    OrvIFormView* m_pForm = nullptr;
    HWND m_hEditor = nullptr;
};
