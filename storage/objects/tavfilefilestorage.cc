/*
 * Serves a folder on disc as a file storage. Init reads the root and the image list from the ini
 * data and must succeed first, since an empty root makes opening fail and searches find nothing.
 * Names from callers pass TavGuardPath, directly or through HostFolder, before a file is opened or
 * a folder listed. A search is a heap object whose address is the handle, made by FindFirst, moved
 * on by FindNext and freed by FindClose. The nested interface parts at the end forward to the
 * outer object's methods.
 */
#include "storage/objects/tavfilefilestorage.h"

#include <memory>
#include <string>

#include "base/streamfile.h"
#include "base/texthelp.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvname.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/framework/olelock.h"
#include "platform/win/codepage.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"
#include "storage/objects/tavpathguard.h"

IMPLEMENT_DYNCREATE(ClTavFileFileStorage, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavFileFileStorage, CCmdTarget)
    INTERFACE_PART(ClTavFileFileStorage, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClTavFileFileStorage, IID_TavFileStorage, FileStorage)
    INTERFACE_PART(ClTavFileFileStorage, IID_TavFileRoot, FileRoot)
    INTERFACE_PART(ClTavFileFileStorage, IID_TavFolderView, FolderView)
    INTERFACE_PART(ClTavFileFileStorage, IID_TavFolderViewBase, FolderView)
    INTERFACE_PART(ClTavFileFileStorage, IID_TavCurObj, CurObj)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileFileStorage, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileFileStorage, FileStorage)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileFileStorage, FileRoot)

// One folder being searched: its entries as listed, where the search
// stands in them, and the folder's path relative to the root ("" or
// ending in "\").
struct TAV_FILE_FOLDER {
    std::vector<ClOsDirEntry> m_entries;
    // Already points past the entry being handled, so the listing resumes correctly after a
    // sub-folder.
    size_t m_next = 0;
    std::string m_prefix;
    std::string m_namePrefix;  // the first folder of a prefix search only
};

// A search: the folders from the outermost to the one being listed, and
// the name found last. An exhausted search has no folders.
struct TAV_FILE_FIND {
    std::vector<TAV_FILE_FOLDER> m_folders;
    // Owns the characters FindFirst and FindNext give out: a returned name lasts until the next
    // FindNext or FindClose on the same handle.
    CString m_name;
};

namespace {

// Whether name begins with prefix, letters compared without case.
bool BeginsWithNoCase(const std::string& name, const std::string& prefix)
{
    // The length test comes first, so a name shorter than the prefix cannot match. An empty prefix
    // matches every name, which is how sub-folders are searched.
    return name.size() >= prefix.size() && StrCmpIC(name.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0;
}

}  // namespace

bool ClTavFileFileStorage::ListShown(const std::string& host, std::vector<ClOsDirEntry>* out)
{
    std::vector<ClOsDirEntry> entries;
    if (ClOsEnv::Current().ListDir(host, &entries) != 0)
        return false;
    // Cleared only after the listing succeeded; on failure the caller's vector is unchanged.
    out->clear();
    for (ClOsDirEntry& entry : entries) {
        bool lossless = false;
        std::string name = Utf8ToAnsi(entry.m_name, &lossless);
        // A name that does not survive the conversion to the ANSI code page is dropped, since the
        // converted text would no longer name the file. The test for a leading dot drops "." and
        // ".." along with dot files.
        if (!lossless || name.empty() || name[0] == '.')
            continue;
        entry.m_name = std::move(name);
        out->push_back(std::move(entry));
    }
    return true;
}

ClTavFileFileStorage::ClTavFileFileStorage()
{
    // Each living object holds a lock on the module, which the destructor gives back as its last
    // step.
    AfxOleLockApp();
}

ClTavFileFileStorage::~ClTavFileFileStorage()
{
    if (m_pBase)
        m_pBase->Release();
    SrvImageList_Release(&m_hImageList);
    AfxOleUnlockApp();
}

CString ClTavFileFileStorage::MakeStorageName(const char* rawRoot)
{
    // "C:\Data/x" gives "@FILE:C:|Data|x@": both kinds of slash become "|". A null root is not
    // accepted.
    std::string name = "@FILE:";
    for (const char* p = rawRoot; *p; ++p)
        name += (*p == '\\' || *p == '/') ? '|' : *p;
    name += '@';
    return CString(name.c_str());
}

CString ClTavFileFileStorage::MakeRootPath(const char* rawRoot)
{
    std::string root(rawRoot);
    for (char& c : root) {
        if (c == '/')
            c = '\\';
    }
    // "C:/Data" becomes "C:\Data\", and a closing backslash already there is not doubled.
    if (root.empty() || root.back() != '\\')
        root += '\\';
    return CString(root.c_str());
}

HRESULT ClTavFileFileStorage::Init(ISrvIniData* ini)
{
    if (!ini)
        return E_FAIL;
    TavStorage* storage = nullptr;
    // The base is optional: when any step here fails, Init goes on without a new one, and with
    // none at all Flush and Undo simply answer S_OK.
    if (SUCCEEDED(ini->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) && storage) {
        CAccMultyDB* base = nullptr;
        if (SUCCEEDED(storage->GetAccMultyDB(&base)) && base) {
            if (m_pBase)
                m_pBase->Release();
            m_pBase = base;
        }
        storage->Release();
    }
    const CString raw = SfcReadIniText(ini, kTavFileRootKey, "");
    if (raw.IsEmpty())
        return E_FAIL;
    // Set before the check below because HostFolder reads the root from m_strRoot.
    m_strRoot = MakeRootPath(raw);
    std::string host;
    if (!HostFolder("", &host))
        return E_FAIL;
    m_strName = MakeStorageName(raw);
    m_rootAndFolder[0] = raw;
    // Ids given out before this point lose their meaning: the numbering starts again, so 2 may now
    // name another folder.
    m_paths.clear();
    m_ids.clear();
    m_paths[1] = "";
    m_ids[""] = 1;
    m_nNextFolder = 2;
    const CString images = SfcReadIniText(ini, kTavFileImageListKey, "");
    // Released before a new list is made, so that a second Init does not leak the first one; an
    // empty setting leaves the storage without images.
    SrvImageList_Release(&m_hImageList);
    if (!images.IsEmpty())
        m_hImageList = SrvImageList_Create(images);
    return S_OK;
}

bool ClTavFileFileStorage::HostFolder(const char* relative, std::string* host) const
{
    if (m_strRoot.IsEmpty())
        return false;
    ClOsFileInfo info;
    // The root itself is resolved directly; the guard is for paths below it. In both branches host
    // is written only once Stat has shown an existing folder.
    if (!relative || !*relative) {
        std::string resolved;
        if (WinResolvePath(m_strRoot, &resolved) != 0)
            return false;
        if (ClOsEnv::Current().Stat(resolved, &info) != 0 || !info.m_isDir)
            return false;
        *host = resolved;
        return true;
    }
    TAV_GUARDED_PATH guarded;
    if (!TavGuardPath(m_strRoot, relative, &guarded))
        return false;
    if (ClOsEnv::Current().Stat(guarded.m_hostPath, &info) != 0 || !info.m_isDir)
        return false;
    *host = guarded.m_hostPath;
    return true;
}

HRESULT ClTavFileFileStorage::OpenStream(const char* name, unsigned long mode, IStream** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!name || m_strRoot.IsEmpty())
        return E_FAIL;
    CString winPath;
    TAV_GUARDED_PATH guarded;
    // A name the guard accepts is opened with the caller's mode; one it refuses goes on only when
    // STGM_CREATE is set.
    if (TavGuardPath(m_strRoot, name, &guarded)) {
        winPath = guarded.m_winPath;
    } else {
        // A file to be made: its folder must be inside the root and its
        // name a plain one.
        if (!(mode & STGM_CREATE))
            return E_FAIL;
        std::string relative(name);
        // "sub\new.txt" splits into the folder "sub" and the leaf "new.txt". Without a separator
        // the folder is "", which HostFolder takes as the root.
        const size_t cut = relative.find_last_of("\\/");
        const std::string leaf = cut == std::string::npos ? relative : relative.substr(cut + 1);
        const std::string folder = cut == std::string::npos ? std::string() : relative.substr(0, cut);
        // "." and ".." would name a folder instead of a new file in it.
        if (leaf.empty() || leaf == "." || leaf == "..")
            return E_FAIL;
        std::string host;
        if (!HostFolder(folder.c_str(), &host))
            return E_FAIL;
        std::string folderWin;
        // The path is rebuilt from the folder HostFolder has checked, not from the caller's text,
        // so only the leaf is taken over as given.
        if (!WinPathFromHost(host, &folderWin))
            return E_FAIL;
        winPath = (folderWin + "\\" + leaf).c_str();
    }
    // The new stream's first reference passes to the caller on success and is released here when
    // opening fails.
    auto* stream = new ClStreamFile();
    if (FAILED(stream->Open(winPath, mode))) {
        stream->Release();
        return E_FAIL;
    }
    *out = stream;
    return S_OK;
}

HRESULT ClTavFileFileStorage::FindFirst(const char* pattern, const char** name, void** handle)
{
    if (!name || !handle)
        return E_POINTER;
    *name = nullptr;
    *handle = nullptr;
    // Nothing found is S_FALSE with both outputs null, so there is no handle to close.
    if (!pattern || !*pattern || m_strRoot.IsEmpty())
        return S_FALSE;
    const std::string text(pattern);
    auto find = std::make_unique<TAV_FILE_FIND>();
    // Without a closing "*" the pattern names one file. The search then has no folders, so the
    // first FindNext answers S_FALSE at once.
    if (text.back() != '*') {
        TAV_GUARDED_PATH guarded;
        ClOsFileInfo info;
        if (!TavGuardPath(m_strRoot, pattern, &guarded) || ClOsEnv::Current().Stat(guarded.m_hostPath, &info) != 0 ||
            info.m_isDir)
            return S_FALSE;
        find->m_name = guarded.m_relative;
    } else {
        std::string rest = text.substr(0, text.size() - 1);
        for (char& c : rest) {
            if (c == '/')
                c = '\\';
        }
        // "docs\re*" searches "docs" for names beginning with "re"; "*" alone searches the root
        // with an empty prefix.
        const size_t cut = rest.rfind('\\');
        TAV_FILE_FOLDER folder;
        folder.m_namePrefix = cut == std::string::npos ? rest : rest.substr(cut + 1);
        std::string host;
        if (cut != std::string::npos) {
            // The folder as the guard collapses it, so that every name
            // found opens again; one that leaves the root (an absolute
            // path among them) has nothing to find.
            TAV_GUARDED_PATH guarded;
            if (!TavGuardPath(m_strRoot, rest.substr(0, cut).c_str(), &guarded))
                return S_FALSE;
            // A folder part that collapses to the root leaves the prefix empty, so the names found
            // carry no leading backslash.
            if (!guarded.m_relative.IsEmpty())
                folder.m_prefix = std::string(guarded.m_relative) + "\\";
        }
        // HostFolder gets the path without its closing backslash; the temporary string lives until
        // the whole condition has been evaluated.
        if (!HostFolder(folder.m_prefix.empty() ? "" : folder.m_prefix.substr(0, folder.m_prefix.size() - 1).c_str(),
                        &host) ||
            !ListShown(host, &folder.m_entries))
            return S_FALSE;
        find->m_folders.push_back(std::move(folder));
        // When nothing matches, the unique_ptr frees the search on return; ownership passes to the
        // caller only with release() below.
        const HRESULT hr = Advance(find.get());
        if (hr != S_OK)
            return hr;
    }
    *name = find->m_name;
    *handle = find.release();
    return S_OK;
}

HRESULT ClTavFileFileStorage::Advance(TAV_FILE_FIND* find) const
{
    // Walks depth first: a sub-folder is searched to its end before its parent goes on. The name
    // prefix applies to the first folder only, so "re*" returns every listed file under a folder
    // "reports", whatever its name.
    while (!find->m_folders.empty()) {
        TAV_FILE_FOLDER& folder = find->m_folders.back();
        if (folder.m_next >= folder.m_entries.size()) {
            find->m_folders.pop_back();
            continue;
        }
        // m_next moves on before a sub-folder is pushed: push_back may reallocate m_folders, after
        // which the reference folder must not be used.
        const ClOsDirEntry entry = folder.m_entries[folder.m_next++];
        if (!BeginsWithNoCase(entry.m_name, folder.m_namePrefix))
            continue;
        const std::string relative = folder.m_prefix + entry.m_name;
        if (entry.m_isLink)
            continue;  // never followed, to a file or a folder
        if (!entry.m_isDir) {
            find->m_name = relative.c_str();
            return S_OK;
        }
        TAV_FILE_FOLDER inner;
        inner.m_prefix = relative + "\\";
        std::string host;
        // A sub-folder that cannot be listed is passed over and does not end the search.
        if (!HostFolder(relative.c_str(), &host) || !ListShown(host, &inner.m_entries))
            continue;
        find->m_folders.push_back(std::move(inner));
    }
    return S_FALSE;
}

HRESULT ClTavFileFileStorage::FindNext(void* handle, const char** name)
{
    if (!handle || !name)
        return E_POINTER;
    auto* find = static_cast<TAV_FILE_FIND*>(handle);
    *name = nullptr;
    // At the end name stays null and the handle stays allocated: the caller still has to call
    // FindClose, and further calls keep answering S_FALSE.
    const HRESULT hr = Advance(find);
    if (hr == S_OK)
        *name = find->m_name;
    return hr;
}

HRESULT ClTavFileFileStorage::FindClose(void* handle)
{
    // A null handle is harmless to delete. Any other must come from FindFirst and be closed once.
    delete static_cast<TAV_FILE_FIND*>(handle);
    return S_OK;
}

HRESULT ClTavFileFileStorage::XInitInstance::Init(LPBYTE data, int length)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A length of 0 marks data as an ISrvIniData pointer in disguise and not a block of bytes,
    // hence the refusal of any other length before the cast.
    METHOD_PROLOGUE(ClTavFileFileStorage, InitInstance)
    if (length != 0)
        return E_INVALIDARG;
    return pThis->Init(reinterpret_cast<ISrvIniData*>(data));
}

HRESULT ClTavFileFileStorage::XFileStorage::OpenStream(const char* name, unsigned long mode, IStream** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FileStorage)
    return pThis->OpenStream(name, mode, out);
}

HRESULT ClTavFileFileStorage::XFileStorage::GetStorageName(const char** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FileStorage)
    if (!out)
        return E_POINTER;
    *out = pThis->GetStorageName();
    return S_OK;
}

HRESULT ClTavFileFileStorage::XFileStorage::FindFirst(const char* pattern, const char** name, void** handle)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FileStorage)
    return pThis->FindFirst(pattern, name, handle);
}

HRESULT ClTavFileFileStorage::XFileStorage::FindNext(void* handle, const char** name)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FileStorage)
    return pThis->FindNext(handle, name);
}

HRESULT ClTavFileFileStorage::XFileStorage::FindClose(void* handle)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FileStorage)
    return pThis->FindClose(handle);
}

HRESULT ClTavFileFileStorage::XFileRoot::GetRootPath(const char** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A null out is the one failure: an object not yet initialised still answers S_OK.
    METHOD_PROLOGUE(ClTavFileFileStorage, FileRoot)
    if (!out)
        return E_POINTER;
    *out = pThis->GetRootPath();
    return S_OK;
}
