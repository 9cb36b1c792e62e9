/*
 * Runs the About box modally: the resource guard is constructed before the dialog and so outlasts
 * it, and data exchange carries the name to its static.
 */
#include "app/orvaboutdlg.h"

#include "classlib/services/sfcwin.h"

namespace {
constexpr UINT IDD_ABOUTBOX = 100;
constexpr int IDC_APP_NAME = 129;
}  // namespace

ClOrvAboutDlg::ClOrvAboutDlg(const std::string& appName) : CDialog(IDD_ABOUTBOX), m_strAppName(appName.c_str())
{
}

void ClOrvAboutDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_APP_NAME, m_strAppName);
}

INT_PTR OrvRunAboutBox(const std::string& appName)
{
    SFC_MANAGE_RESOURCE program(nullptr);
    ClOrvAboutDlg about(appName);
    return about.DoModal();
}
