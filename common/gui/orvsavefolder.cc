// ClOrvSaveFolderToFile: configuration, the output file, the Save dialog
// with its options, and the interface parts.
#include "common/gui/orvsavefolder.h"

#include "base/filenames.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvinidata.h"
#include "common/gui/orvcomguiresources.h"
#include "platform/framework/olelock.h"
#include "platform/win/fileapi.h"
#include "contracts/tavinterfaces.h"

// Prepares a text export of a folder: it reads captions and attribute lists from ini data, shows
// the Save dialog with its check boxes, and opens or adopts the output file. Init comes first,
// since it supplies the captions, the attributes and the dialog's start folder. OpenFile then
// clears the sub-folder and folders-only options before the dialog can set them, so a caller's
// SetSubFolders counts only when made after it. The output is m_file in both cases, and m_bOwnFile
// tells CloseOutput whether to close the handle. The nested interface parts forward to the class
// methods and so share this state.
ORV_DEFINE_GUID(IID_OrvISaveFolderWriter, 0x523E6450, 0x5028, 0x11D5, 0xB4, 0xA2, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC3);
ORV_DEFINE_GUID(IID_OrvISaveFolderOptions, 0x5EF20F10, 0x50F1, 0x11D5, 0xB4, 0xA3, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC3);

IMPLEMENT_DYNCREATE(ClOrvSaveFolderToFile, CFileDialog)

BEGIN_INTERFACE_MAP(ClOrvSaveFolderToFile, CFileDialog)
    INTERFACE_PART(ClOrvSaveFolderToFile, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvSaveFolderToFile, IID_OrvISaveFolderWriter, Writer)
    INTERFACE_PART(ClOrvSaveFolderToFile, IID_OrvISaveFolderOptions, Options)
END_INTERFACE_MAP()

namespace {

constexpr char kFilter[] = "Файлы протокола (*.txt)|*.txt|Все файлы (*.*)|*.*||";
// Lives in the ini data's root section: Init reads it and SaveStartDir writes it, both after
// ResetSection.
constexpr char kStartDirKey[] = "OrvSaveAsStartDir";

}  // namespace

// FALSE makes this a Save dialog, and "txt" is added to a name typed without an extension. The
// application lock taken here is given back in the destructor.
ClOrvSaveFolderToFile::ClOrvSaveFolderToFile()
    : CFileDialog(FALSE, "txt", nullptr, OFN_EXPLORER | OFN_HIDEREADONLY, kFilter)
{
    m_nTemplateId = kPanelId;
    AfxOleLockApp();
}

ClOrvSaveFolderToFile::~ClOrvSaveFolderToFile()
{
    CloseOutput();
    m_folderAttributes.Reset();
    m_objAttributes.Reset();
    if (m_pFolderView)
        m_pFolderView->Release();
    if (m_pIni)
        m_pIni->Release();
    AfxOleUnlockApp();
}

// Reads the whole configuration. An empty caption or a failing attribute list ends it with E_FAIL,
// and the ini data then stays held until the next Init or the destructor.
HRESULT ClOrvSaveFolderToFile::Init(LPBYTE data, int)
{
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    // The new reference is taken before the old one is released, so passing the object already
    // held cannot destroy it in between.
    ini->AddRef();
    if (m_pIni)
        m_pIni->Release();
    m_pIni = ini;

    IniSectionGuard guard(ini);
    if (FAILED(ini->SetSection("_SaveAs")))
        return E_FAIL;
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue("FolderItemName", &value, "Папка:")) || !value || !*value)
        return E_FAIL;
    // The line end is part of the stored caption because WriteAttributes uses it to finish the
    // head line: number "1.2" gives "1.2 Папка:" and CR LF.
    m_strFolderCaption = CString(value) + "\r\n";
    if (FAILED(ini->GetKeyValue("ObjItemName", &value, "Документ:")) || !value || !*value)
        return E_FAIL;
    m_strObjCaption = CString(value) + "\r\n";
    // Each collection is made from its two lists; a list that cannot be
    // made empties the collection.
    m_folderAttributes.Reset();
    m_objAttributes.Reset();
    if (FAILED(m_folderAttributes.Create(ini, "_FolderAttributes")) ||
        FAILED(m_folderAttributes.Create(ini, "_SysFolderAttributes")) ||
        FAILED(m_objAttributes.Create(ini, "_ObjAttributes")) ||
        FAILED(m_objAttributes.Create(ini, "_SysObjAttributes")))
        return E_FAIL;
    if (FAILED(ini->ResetSection()) || FAILED(ini->GetKeyValue(kStartDirKey, &value, "")))
        return E_FAIL;
    if (value && *value)
        m_strInitialDir = value;
    return S_OK;
}

int ClOrvSaveFolderToFile::SetSubFolders(int value)
{
    const int previous = m_bSubFolders;
    m_bSubFolders = value;
    return previous;
}

// QueryInterface hands over a reference, which is kept as the member's own. A view without the
// interface leaves the earlier one in place, and the answer is then still S_OK.
HRESULT ClOrvSaveFolderToFile::SetParam(IUnknown* view)
{
    if (view) {
        TavFolderView* folderView = nullptr;
        if (SUCCEEDED(view->QueryInterface(IID_TavFolderView, reinterpret_cast<void**>(&folderView)))) {
            if (m_pFolderView)
                m_pFolderView->Release();
            m_pFolderView = folderView;
        }
    }
    return m_pFolderView ? S_OK : E_FAIL;
}

// When writing the title fails, the output stays open until Close, the next OpenFile or the
// destructor.
HRESULT ClOrvSaveFolderToFile::OpenFile(DWORD flags, LPCSTR title, HANDLE file)
{
    m_bSubFolders = 0;
    m_bFoldersOnly = 0;
    CloseOutput();
    // A handed-in handle skips the dialog, so sub-folders and folders-only stay at the zeros set
    // above unless SetSubFolders is called later.
    if (file != INVALID_HANDLE_VALUE) {
        m_file.m_hFile = file;
        m_bOwnFile = false;
    } else if (!OpenFileDialog(flags)) {
        return E_FAIL;
    }
    if (title) {
        if (!WriteString("******\r\n", 0) || !WriteString(title, 0) || !WriteString("\r\n", 0) ||
            !WriteString("******\r\n", 0))
            return E_FAIL;
    }
    return S_OK;
}

HRESULT ClOrvSaveFolderToFile::Close()
{
    CloseOutput();
    return 0;
}

// Safe to repeat: OpenFile, Close and the destructor all come through here. Dropping a foreign
// handle first leaves m_file.Close nothing of the owner's to close.
void ClOrvSaveFolderToFile::CloseOutput()
{
    // A handed-in file stays open: it is its owner's.
    if (!m_bOwnFile)
        m_file.m_hFile = INVALID_HANDLE_VALUE;
    m_file.Close();
    m_bOwnFile = false;
}

bool ClOrvSaveFolderToFile::OpenFileDialog(DWORD flags)
{
    m_dwDialogFlags = flags;
    INT_PTR answer;
    {
        // The resource module is switched for the showing alone; the message boxes below run after
        // the block has ended.
        SFC_MANAGE_RESOURCE resources(OrvComGuiResourceModule());
        answer = DoModal();
    }
    // The start folder serves this showing only.
    m_strInitialDir.Empty();
    const CString path = GetPathName();
    if (answer != IDOK || path.IsEmpty())
        return false;
    // Done before the question about replacing, so the folder is remembered even when the user
    // cancels there or the file fails to open.
    SaveStartDir();

    UINT mode = CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite;
    bool append = false;
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        CString question;
        question.Format("Файл: '%s' уже существует. Заменить ?\n(ДА - заменить, НЕТ - дописать)", path.GetString());
        const int reply = SfcMessageBox(nullptr, question, nullptr, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        // 0 is what a message box answers when it could not be shown; it counts as a cancel, so no
        // file is overwritten without consent.
        if (reply == IDCANCEL || reply == 0)
            return false;
        append = reply == IDNO;
    }
    // modeCreate alone empties an existing file; modeNoTruncate keeps its content for appending.
    if (append)
        mode |= CFile::modeNoTruncate;
    if (!m_file.Open(path, mode)) {
        CString message;
        message.Format("Ошибка при открытии в файла:  '%s'", path.GetString());
        SfcMessageBox(nullptr, message, nullptr, MB_ICONEXCLAMATION);
        return false;
    }
    // Set as soon as the file is open, so that CloseOutput closes it even if the blank line below
    // cannot be written.
    m_bOwnFile = true;
    m_file.SeekToEnd();
    return !append || WriteString("\r\n", 0);
}

void ClOrvSaveFolderToFile::SaveStartDir()
{
    if (!m_pIni)
        return;
    // The chosen file's folder, up to and with its last separator.
    const CString path = GetPathName();
    CString folder;
    // The folder is a leading piece of the path, so the path's length plus the terminating null is
    // room enough: "C:\out\a.txt" gives "C:\out\".
    GetFilePath(path, folder.GetBuffer(path.GetLength() + 1));
    folder.ReleaseBuffer();
    IniSectionGuard guard(m_pIni);
    if (SUCCEEDED(m_pIni->ResetSection()))
        m_pIni->SetKeyValue(kStartDirKey, folder, TRUE, TRUE);
}

// Sub-folders and folders-only are offered only with a folder view, because WriteObjBelow needs
// one to get a sub-folder's list.
BOOL ClOrvSaveFolderToFile::OnInitDialog()
{
    EnableDlgItem(kOnlySelected, !(m_dwDialogFlags & kNoSelection));
    CheckDlgButton(kSaveAll, 1);
    CheckDlgButton(kSubFolders, m_bSubFolders ? 1 : 0);
    CheckDlgButton(kFoldersOnly, m_bFoldersOnly ? 1 : 0);
    ShowDlgItem(kSubFolders, m_pFolderView != nullptr);
    ShowDlgItem(kFoldersOnly, m_pFolderView != nullptr);
    return TRUE;
}

// Runs while the check boxes still exist, which is why the choices are copied here and not after
// DoModal. FALSE accepts the name and lets the dialog close.
BOOL ClOrvSaveFolderToFile::OnFileNameOK()
{
    m_bOnlySelected = static_cast<int>(IsDlgButtonChecked(kOnlySelected));
    m_bSubFolders = static_cast<int>(IsDlgButtonChecked(kSubFolders));
    m_bFoldersOnly = static_cast<int>(IsDlgButtonChecked(kFoldersOnly));
    return FALSE;
}

// The interface parts: each switches to the library's module state first.

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvSaveFolderToFile, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvSaveFolderToFile, Writer)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvSaveFolderToFile, Options)

HRESULT ClOrvSaveFolderToFile::XInitInstance::Init(LPBYTE data, int length)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The prologue derives pThis, the enclosing object, from the address of this nested part.
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, InitInstance)
    return pThis->Init(data, length);
}

HRESULT ClOrvSaveFolderToFile::XWriter::OpenFile(DWORD flags, const char* title, HANDLE file)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, Writer)
    return pThis->OpenFile(flags, title, file);
}

HRESULT ClOrvSaveFolderToFile::XWriter::Close()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, Writer)
    return pThis->Close();
}

HRESULT ClOrvSaveFolderToFile::XWriter::WriteItem(TavDList* list, TavAttr* object, TavCurObj* current,
                                                  const char* number, const char* text)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, Writer)
    return pThis->WriteItem(list, object, current, number, text);
}

int ClOrvSaveFolderToFile::XOptions::IsOnlySelected()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, Options)
    return pThis->IsOnlySelected();
}

int ClOrvSaveFolderToFile::XOptions::IsSubFolders()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, Options)
    return pThis->IsSubFolders();
}

int ClOrvSaveFolderToFile::XOptions::SetSubFolders(int value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, Options)
    return pThis->SetSubFolders(value);
}

HANDLE ClOrvSaveFolderToFile::XOptions::GetFileHandle()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, Options)
    return pThis->GetFileHandle();
}

HRESULT ClOrvSaveFolderToFile::XOptions::SetFolderView(IUnknown* view)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvSaveFolderToFile, Options)
    return pThis->SetParam(view);
}
