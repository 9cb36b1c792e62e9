// ClSfcDialog: the dialog base of the system's dialogs. Its data exchange
// does nothing (derived dialogs move their data themselves), and it runs
// PostInitialUpdate once after the dialog is shown: OnInitDialog posts
// WM_SFC_POSTINITIALUPDATE (0x9001) to the dialog after the framework's
// initialisation, whose answer it returns. A dialog ended before the
// message arrives, or whose window has gone, gets no PostInitialUpdate
// (a posted message to a window gone is dropped).
#pragma once

#include "platform/ui/uidialog.h"

class ClSfcDialog : public CDialog {
    DECLARE_DYNAMIC(ClSfcDialog)

public:
    ClSfcDialog(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override {}
    // Work that needs the dialog on screen; the base answers 0.
    virtual long PostInitialUpdate() { return 0; }

protected:
    afx_msg LRESULT OnPostInitialUpdate(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
