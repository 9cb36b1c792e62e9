// Making the master's entries live: storage objects created and opened on
// first use, GUI-object enumerators, objects of an entry's section, outside
// viewers, bookmark dialogs, and the I/O-error callback.
#include "common/model/storageopen.h"

#include <strings.h>

#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdisplaypath.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcdrives.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvenum.h"
#include "common/model/nfiomedium.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvguibookmark.h"
#include "classlib/services/sfctext.h"
#include "platform/com/serverfile.h"
#include "platform/win/codepage.h"
#include "platform/win/errortext.h"
#include "platform/win/hresult.h"
#include "platform/win/spawn.h"
#include "platform/win/winpath.h"
#include "contracts/tavinterfaces.h"

namespace {

// Opens a storage entry's engine object on first use and keeps it on the entry, so bases that
// share the entry share one open storage. OpenDb goes through GetStorageInterface to
// CreateStorage, which makes the object from the entry's ini section, installs NfIoErrorCallback,
// opens the storage, then moves the entry and its bases to the storage's own ini. The getters add
// a reference for the caller, and ReleaseDb drops the one the entry holds on the full storage. The
// viewer lookup reads the same ini, and NfStartExtViewer checks the viewer's path once more before
// it starts anything.
constexpr UINT kQuitMessage = 0x0012;  // WM_QUIT
constexpr UINT kIoErrorBoxStyle = MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION;  // 0x32

NF_POSTMESSAGE_HOOK g_postMessage = nullptr;
// Set by an Abort answer and tested first in NfIoErrorCallback; only NfResetIoErrorAbort clears
// it.
bool g_ioErrorAborted = false;

// True when list, items separated by ";", holds extension as a whole item
// (ignoring case and a leading dot on either side).
bool ExtensionListHolds(LPCSTR list, LPCSTR extension)
{
    std::string wanted(extension ? extension : "");
    if (!wanted.empty() && wanted[0] == '.')
        wanted.erase(0, 1);
    // An empty extension matches nothing, so an empty item, as in "doc;;pdf", can never count as a
    // hit below.
    if (wanted.empty() || !list)
        return false;
    const std::string items(list);
    size_t start = 0;
    // With the list "doc; .pdf" and the extension ".PDF", the second item " .pdf" is trimmed to
    // ".pdf", loses its dot and equals "PDF" without regard to case. After the last item end is
    // items.size(), so start passes it and the loop ends.
    while (start <= items.size()) {
        size_t end = items.find(';', start);
        if (end == std::string::npos)
            end = items.size();
        std::string item = items.substr(start, end - start);
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty() && item[0] == '.')
            item.erase(0, 1);
        if (strcasecmp(item.c_str(), wanted.c_str()) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

NF_POSTMESSAGE_HOOK NfSetPostMessageHook(NF_POSTMESSAGE_HOOK hook)
{
    NF_POSTMESSAGE_HOOK previous = g_postMessage;
    g_postMessage = hook;
    return previous;
}

BOOL NfPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_postMessage ? g_postMessage(window, message, wParam, lParam) : FALSE;
}

int NfIoErrorCallback(const char* fileName, int param)
{
    if (g_ioErrorAborted)
        return 0;
    // Taken before the disc lookup, whose own system calls may change the thread's last error; the
    // box must show the error of the failed read.
    const DWORD error = GetLastError();
    // A disc put back since the read failed makes the read worth repeating
    // without a box.
    CString label;
    CString title;
    if (NfFindIoMedium(param, &label, &title) && SfcTestPath(label, fileName, title, 0, 0))
        return 1;
    const CString text = SfcDisplayPath(fileName) + "\n\n" + WinSystemErrorText(error).c_str();
    const int answer = SfcMessageBox(nullptr, text, "Orv I/O Error", kIoErrorBoxStyle);
    if (answer == IDRETRY)
        return 1;
    // Abort and Ignore both answer 0, but Ignore leaves the flag alone, so the next failed read
    // asks again.
    if (answer == IDABORT) {
        g_ioErrorAborted = true;
        SfcPostThreadMessage(kQuitMessage, 0, 0);
    }
    return 0;
}

void NfResetIoErrorAbort()
{
    g_ioErrorAborted = false;
}

std::vector<std::string> NfSplitArguments(LPCSTR text)
{
    CStringArray parts;
    SfcParseString(text ? text : "", &parts, " ", " ", TRUE);
    std::vector<std::string> args;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        args.emplace_back(parts[i].GetString());
    return args;
}

DWORD NfStartExtViewer(LPCSTR viewerPath, LPCSTR viewerParams, LPCSTR fileName, int* pid, LPCSTR arguments)
{
    const std::string program = CoServerFilePath(viewerPath ? viewerPath : "");
    if (program.empty())
        return ERROR_ACCESS_DENIED;
    std::vector<std::string> args = NfSplitArguments(viewerParams);
    // Without a file name the viewer still starts, with its parameters and the extra arguments
    // alone.
    if (fileName && fileName[0]) {
        std::string hostFile;
        const DWORD err = WinResolvePath(fileName, &hostFile);
        if (err != 0)
            return err;
        // The starter takes the system's text and hands the child UTF-8.
        bool lossless = true;
        args.push_back(Utf8ToAnsi(hostFile, &lossless));
        // A name with a character outside the system code page would reach the viewer as a
        // different name, so the start fails instead.
        if (!lossless)
            return ERROR_INVALID_NAME;
    }
    for (std::string& arg : NfSplitArguments(arguments))
        args.push_back(std::move(arg));
    return WinSpawnProcess(program, args, pid);
}

// --- ClNfStorageInfo

HRESULT ClNfStorageInfo::CreateStorage(TavStorage** out, unsigned long flags)
{
    *out = nullptr;
    // The storage is opened on the section of the entry's first base, so an entry without bases
    // cannot be opened.
    ClNfDataBase* first = m_arrDataBases.GetAt(0);
    if (!m_pIni || !first)
        return E_FAIL;
    TavStorage* storage = nullptr;
    {
        // The guard's block ends before SetIni below can replace m_pIni.
        IniSectionGuard keep(m_pIni);
        if (FAILED(SelectOwnSection()) ||
            FAILED(m_pIni->CreateInstance("CLSID", nullptr, 0, IID_TavStorage, reinterpret_cast<void**>(&storage),
                                          nullptr, nullptr, 0)) ||
            !storage)
            return E_FAIL;
    }
    // Installed before Open, so that read errors during the opening can already reach the user.
    storage->SetIoErrorCallback(&NfIoErrorCallback);
    // The entry keeps its own configuration until the storage's is known
    // to work: a storage that offers none, or fails to open, leaves the
    // entry as it was.
    ISrvIniData* storageIni = nullptr;
    if (FAILED(storage->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&storageIni))) || !storageIni) {
        storage->Release();
        return E_FAIL;
    }
    // Starts as a failure, so that a section that cannot be selected takes the same cleanup path
    // as a failed Open.
    HRESULT hr = E_FAIL;
    {
        IniSectionGuard keep(storageIni);
        if (SUCCEEDED(storageIni->SetSection(&first->m_section)))
            hr = storage->Open(storageIni, flags);
    }
    if (FAILED(hr)) {
        storageIni->Release();
        storage->Release();
        return E_FAIL;
    }
    SetIni(storageIni);
    // Each base gets the new ini before its search attributes are created, so these are built with
    // the storage's configuration in place.
    for (int i = 0; i < m_arrDataBases.GetCount(); ++i) {
        m_arrDataBases.GetAt(i)->SetIni(storageIni);
        m_arrDataBases.GetAt(i)->CreateSearchAttribs();
    }
    storageIni->Release();
    *out = storage;
    return S_OK;
}

HRESULT ClNfStorageInfo::GetStorageInterface(void** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // The reference from CreateStorage stays with the entry and the caller gets one of its own
    // below. After a failure m_pStorage is still null, so the next call tries again.
    if (!m_pStorage) {
        // The index-only storage goes first: a base in edit mode opens its
        // stores for one storage at a time, so the full one could not open
        // while it lives.
        if (m_pStorageIndexOnly)
            m_pStorageIndexOnly->Release();
        // Cleared before CreateStorage can fail, otherwise a failure would leave a pointer to a
        // released object.
        m_pStorageIndexOnly = nullptr;
        TavStorage* made = nullptr;
        if (FAILED(CreateStorage(&made, 0)))
            return E_FAIL;
        m_pStorage = made;
    }
    m_pStorage->AddRef();
    *out = m_pStorage;
    return S_OK;
}

HRESULT ClNfStorageInfo::GetStorageInterfaceMIndexOnly(void** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // A full storage that is already open serves here too; an index-only one is made, with flag 1,
    // when neither exists. It stays on the entry until GetStorageInterface replaces it.
    TavStorage* storage = m_pStorage ? m_pStorage : m_pStorageIndexOnly;
    if (!storage) {
        if (FAILED(CreateStorage(&m_pStorageIndexOnly, 1)))
            return E_FAIL;
        storage = m_pStorageIndexOnly;
    }
    storage->AddRef();
    *out = storage;
    return S_OK;
}

HRESULT ClNfStorageInfo::GetGuiObjEnum(ClOrvParam* param, ISrvEnum** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // The enumerator is kept, so param counts only for the call that creates it; later calls get
    // the same object until ReleaseDb drops it.
    if (!m_pGuiObjEnum) {
        if (!m_pStorage) {
            void* storage = nullptr;
            HRESULT hr = GetStorageInterface(&storage);
            if (FAILED(hr))
                return hr;
            // Gives back the caller's reference at once; the entry's own keeps m_pStorage valid
            // for the call below.
            static_cast<TavStorage*>(storage)->Release();
        }
        ISrvEnum* made = nullptr;
        if (SUCCEEDED(m_pStorage->EnumGuiObjects("GuiNavigatObjects", param, &made)))
            m_pGuiObjEnum = made;
        else if (made)
            made->Release();
    }
    if (!m_pGuiObjEnum)
        return E_FAIL;
    m_pGuiObjEnum->AddRef();
    *out = m_pGuiObjEnum;
    return S_OK;
}

HRESULT ClNfStorageInfo::GetGuiDocEnum(ClOrvParam* param, ISrvEnum** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!m_pStorage) {
        void* storage = nullptr;
        HRESULT hr = GetStorageInterface(&storage);
        if (FAILED(hr))
            return hr;
        static_cast<TavStorage*>(storage)->Release();
    }
    // Unlike GetGuiObjEnum this keeps nothing: each call asks the storage anew with its own param.
    return m_pStorage->EnumGuiObjects("GuiDocObjects", param, out);
}

// --- ClNfDataBase

int ClNfDataBase::GetExtViewerParam(LPCSTR extension, CString* viewerPath, CString* viewerParams)
{
    if (!m_pIni)
        return 0;
    IniSectionGuard keep(m_pIni);
    if (FAILED(SelectOwnSection()))
        return 0;
    // The names are copied first, so the loop does not depend on the ini's array while it changes
    // sections and reads values.
    std::vector<std::string> keys;
    {
        LPCSTR* names = nullptr;
        int count = 0;
        if (FAILED(m_pIni->GetSectionKeys(&names, &count, "_ExtViewers")) || !names)
            return 0;
        for (int i = 0; i < count; ++i)
            keys.emplace_back(names[i] ? names[i] : "");
    }
    for (const std::string& key : keys) {
        // The previous round left the ini in its viewer's section, so the base's own section is
        // selected again before the next key.
        if (FAILED(SelectOwnSection()) || FAILED(m_pIni->SetSection(key.c_str())))
            return 0;
        LPCSTR value = nullptr;
        if (FAILED(m_pIni->GetKeyValue("FileExtensions", &value, "")) || !ExtensionListHolds(value, extension))
            continue;
        if (FAILED(m_pIni->GetKeyValue("ViewerPath", &value, "")) || !value)
            continue;
        // A base's configuration may come from a disc or a network folder:
        // its viewer runs only from the folders that server files load from.
        std::string allowed;
        // An empty ViewerPath is still a match and leaves *viewerPath as it was, while a path that
        // CoServerFilePath refuses passes the search on to the next viewer.
        if (value[0] && (allowed = CoServerFilePath(value)).empty())
            continue;
        if (!allowed.empty() && viewerPath)
            *viewerPath = allowed.c_str();
        // Parameters are appended to what the caller's string holds, whereas the path above
        // replaces it. The first viewer that gets this far wins.
        if (SUCCEEDED(m_pIni->GetKeyValue("ViewerParam", &value, "")) && value && value[0] && viewerParams)
            *viewerParams += value;
        return 1;
    }
    return 0;
}

ClOrvGuiBookMark* ClNfDataBase::GetDlgBookMark(ClSrvIniSection* section, LPCSTR name)
{
    // Once a dialog exists, section and name no longer matter. A failed try stores nothing, so a
    // later call can succeed with other arguments.
    if (m_pDlgBookMark)
        return m_pDlgBookMark;
    if (!m_pIni)
        return nullptr;
    ClOrvGuiBookMark* dialog = OrvNewGuiBookMark(nullptr);
    ClSrvIniSection own;
    GetIniSection(&own);
    // The base's own "_BookMarkCreate" comes first; the caller's section is the fallback and needs
    // both section and name.
    if (dialog->Init(m_pIni, &own, "_BookMarkCreate") || (section && name && dialog->Init(m_pIni, section, name))) {
        m_pDlgBookMark = dialog;
        return dialog;
    }
    delete dialog;
    return nullptr;
}

int ClNfDataBase::OpenDb()
{
    if (!m_pStorage)
        return 0;
    void* storage = nullptr;
    if (FAILED(m_pStorage->GetStorageInterface(&storage))) {
        HWND top = SfcGetTopWindow(nullptr);
        if (top)
            NfPostMessage(top, WM_ORV_SHOWERROR, 0, 0);
        return 0;
    }
    // The base opens the storage without holding it: the entry's reference keeps it open after
    // this release.
    static_cast<TavStorage*>(storage)->Release();
    return 1;
}

int ClNfDataBase::IsOpenDb() const
{
    // An entry with just the index-only storage counts as not open.
    return m_pStorage && m_pStorage->m_pStorage ? 1 : 0;
}

void ClNfDataBase::ReleaseDb()
{
    if (!m_pStorage)
        return;
    // The enumerator goes before the storage that made it. Both belong to the entry, so this
    // closes the storage for its other bases as well; the index-only storage is left alone.
    if (m_pStorage->m_pGuiObjEnum)
        m_pStorage->m_pGuiObjEnum->Release();
    m_pStorage->m_pGuiObjEnum = nullptr;
    if (m_pStorage->m_pStorage)
        m_pStorage->m_pStorage->Release();
    m_pStorage->m_pStorage = nullptr;
}
