// ClOrvAboutDlg: the About box, dialog 100 of the program's resources: the
// application's icon (128), its name in static 129 through data exchange,
// the version "Версия 5.10" and OK. Made on the stack by the command and
// gone after it closes.
#pragma once

#include <string>

#include "platform/ui/uidialog.h"

class ClOrvAboutDlg : public CDialog {
public:
    explicit ClOrvAboutDlg(const std::string& appName);

    void DoDataExchange(CDataExchange* dx) override;

private:
    CString m_strAppName;
};

// Runs the About box under the program's resources; IDOK, or -1 when its
// resource cannot be read.
INT_PTR OrvRunAboutBox(const std::string& appName);
