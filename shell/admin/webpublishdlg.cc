/*
 * Runs two dialogs over a database object: one collects the footer and two paths and hands them to
 * OrvWebPublish, the other shows the name, id and path. Both read configuration through BaseKey
 * and accept a null database.
 */
#include "shell/admin/webpublishdlg.h"

#include "base/comhelp.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "platform/ui/uifolderdlg.h"
#include "shell/admin/webpublish.h"

BEGIN_MESSAGE_MAP(ClOrvWebPublishDlg, CDialog)
ON_COMMAND(ClOrvWebPublishDlg::IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

namespace {

constexpr char kCaption[] = "Публикация в интернете";
constexpr char kServerFolderTitle[] = "Выберите папку";

// No database, a failed read and a null value all give an empty string. OrvWebPublish takes that
// as no folder name or as no source folder.
CString BaseKey(ClNfDataBase* base, LPCSTR key)
{
    LPCSTR value = nullptr;
    if (base == nullptr || FAILED(base->GetKeyValue(key, &value, "")) || value == nullptr)
        return CString();
    return value;
}

}  // namespace

// The pointer is only stored here and used in OnOK, so the database must still exist then.
ClOrvWebPublishDlg::ClOrvWebPublishDlg(ClNfDataBase* base, CWnd* parent) : CDialog(IDD, parent), m_pBase(base)
{
}

void ClOrvWebPublishDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_FOOTER, m_strFooter);
    DDX_Text(dx, IDC_SERVER, m_strServer);
    DDX_Text(dx, IDC_LOCAL, m_strLocal);
}

void ClOrvWebPublishDlg::OnBrowse()
{
    // Typed texts are fetched first because UpdateData(FALSE) below rewrites all three fields and
    // would otherwise undo unsaved typing.
    UpdateData(TRUE);
    CString chosen;
    if (!UiBrowseForFolder(m_hWnd, kServerFolderTitle, m_strServer, &chosen))
        return;
    m_strServer = chosen;
    UpdateData(FALSE);
}

// The dialog closes only after a successful publication; any other outcome leaves it open with the
// entries intact, so they can be corrected and tried again.
void ClOrvWebPublishDlg::OnOK()
{
    UpdateData(TRUE);
    SOrvWebPublish publish;
    publish.m_strFooter = m_strFooter;
    publish.m_strServer = m_strServer;
    publish.m_strLocal = m_strLocal;
    publish.m_strDbName = m_pBase != nullptr && m_pBase->GetName() != nullptr ? m_pBase->GetName() : "";
    publish.m_strDbRootPath = BaseKey(m_pBase, "DbRootPath");
    publish.m_strSrcRootDir = BaseKey(m_pBase, "SrcRootDir");
    CString message;
    switch (OrvWebPublish(publish, &message)) {
    case EOrvWebPublish::kPublished:
        EndDialog(IDOK);
        return;
    // There is no message to show in this case.
    case EOrvWebPublish::kNoFolderName:
        return;
    case EOrvWebPublish::kFailed:
        SfcMessageBox(m_hWnd, message, kCaption, MB_ICONERROR);
        return;
    // Covers the missing server folder and local path, which get a milder icon than a failed step.
    default:
        SfcMessageBox(m_hWnd, message, kCaption, MB_ICONEXCLAMATION);
        return;
    }
}

ClOrvDbPropertiesDlg::ClOrvDbPropertiesDlg(ClNfDataBase* base, CWnd* parent) : CDialog(IDD, parent)
{
    // Without a database the three fields stay empty.
    if (base == nullptr)
        return;
    m_strName = base->GetName() != nullptr ? base->GetName() : "";
    // Room for a GUID in braces, 38 characters, and the ending zero.
    char id[39];
    SrvCLSIDtoChar(base->m_guidDb, id, sizeof id);
    m_strId = id;
    m_strPath = BaseKey(base, "DbRootPath");
}

// The texts go into the controls when the dialog opens; nothing here passes them back to the
// database.
void ClOrvDbPropertiesDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_NAME, m_strName);
    DDX_Text(dx, IDC_ID, m_strId);
    DDX_Text(dx, IDC_PATH, m_strPath);
}
