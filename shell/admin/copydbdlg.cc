/*
 * Lets the user set the destination, title and version for copying a base, and runs the copy
 * inside the OK handler. The stored settings go into the member strings and from there to the
 * controls; OK takes the reverse path into a fresh settings structure.
 */
#include "shell/admin/copydbdlg.h"

#include <cstdlib>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/sfcdlgbar.h"
#include "common/model/nfdatabase.h"
#include "platform/ui/uifolderdlg.h"
#include "platform/ui/uiwait.h"
#include "shell/admin/dbcopy.h"

BEGIN_MESSAGE_MAP(ClOrvCopyDbDlg, CDialog)
ON_COMMAND(ClOrvCopyDbDlg::IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

namespace {

constexpr char kExportCaption[] = "Экспорт БД";
constexpr char kBrowseTitle[] = "Выберите папку";
constexpr char kNoDestination[] = "Необходимо указать директорию назначения";

}  // namespace

ClOrvCopyDbDlg::ClOrvCopyDbDlg(ClNfDataBase* base, BOOL exportMode, CWnd* parent)
    : CDialog(IDD, parent), m_pBase(base), m_bExport(exportMode)
{
}

void ClOrvCopyDbDlg::DoDataExchange(CDataExchange* dx)
{
    // One list serves both directions: UpdateData(TRUE) reads the controls into the members,
    // UpdateData(FALSE) writes them back.
    DDX_Text(dx, IDC_NAME, m_strName);
    DDX_Text(dx, IDC_PATH, m_strPath);
    DDX_Text(dx, IDC_TITLE, m_strTitle);
    DDX_Text(dx, IDC_VERSION, m_strVersion);
}

BOOL ClOrvCopyDbDlg::OnInitDialog()
{
    SOrvDbCopySettings settings;
    ClOrvDbCopy copy(m_pBase, m_bExport, m_hWnd);
    if (!copy.ReadSettings(&settings)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    m_strName = m_pBase->GetName() != nullptr ? m_pBase->GetName() : "";
    m_strPath = settings.m_strDest;
    m_strTitle = settings.m_strTitle;
    m_strVersion.Format("%u", settings.m_dwVersion);
    SfcBarInPlaceOf(this, IDC_BAR, m_bar);
    if (m_bExport) {
        SetWindowText(kExportCaption);
        // The disabled fields still hold the stored title and version, which OK reads and passes
        // on in export mode too.
        GetDlgItem(IDC_TITLE)->EnableWindow(FALSE);
        GetDlgItem(IDC_VERSION)->EnableWindow(FALSE);
    }
    // The base call comes last because it writes the members to the controls; before the
    // assignments above it would show empty fields.
    return CDialog::OnInitDialog();
}

void ClOrvCopyDbDlg::OnBrowse()
{
    // Reading first starts the chooser at the path typed and keeps unsaved edits in the other
    // fields, which the write back below would otherwise overwrite.
    UpdateData(TRUE);
    CString chosen;
    if (!UiBrowseForFolder(m_hWnd, kBrowseTitle, m_strPath, &chosen))
        return;
    m_strPath = chosen;
    UpdateData(FALSE);
}

void ClOrvCopyDbDlg::OnOK()
{
    UpdateData(TRUE);
    if (m_strPath.IsEmpty()) {
        SfcMessageBox(m_hWnd, kNoDestination, nullptr, MB_ICONERROR);
        return;
    }
    SOrvDbCopySettings settings;
    settings.m_strDest = m_strPath;
    settings.m_strTitle = m_strTitle;
    // Parsing stops at the first character that is no digit: "12a" gives 12, and an empty text
    // gives 0.
    settings.m_dwVersion = static_cast<DWORD>(std::strtoul(m_strVersion, nullptr, 10));
    ClOrvDbCopy copy(m_pBase, m_bExport, m_hWnd);
    copy.SetProgress([this](DWORD total) { m_bar.SetRange32(0, static_cast<int>(total)); },
                     [this](DWORD total) { m_bar.SetPos(static_cast<int>(total)); });
    {
        ClUiWaitCursor wait(this);
        copy.Copy(settings);
    }
    EndDialog(IDOK);
}
