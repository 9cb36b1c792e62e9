/*
 * Serves files from cabinets by name and searches their directory. Init either stores the path of
 * one cabinet or loads a ready directory image; in the first case the directory is built when a
 * search first needs it. Searches share m_sorted, a sorted list of pointers into the directory's
 * hash table, and keep their own place in a heap-allocated handle. OpenStream goes through the
 * directory when there is one and otherwise opens the cabinet by its path. The nested interface
 * classes only check a few arguments and forward to the outer object.
 */
#include "storage/objects/tavcabstorage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/streamcab.h"
#include "common/model/mapfile.h"
#include "platform/framework/olelock.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"

IMPLEMENT_DYNCREATE(ClTavCabFileStorage, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavCabFileStorage, CCmdTarget)
    INTERFACE_PART(ClTavCabFileStorage, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClTavCabFileStorage, IID_TavFileStorage, FileStorage)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavCabFileStorage, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavCabFileStorage, FileStorage)

namespace {

// The value of key in ini's current section (empty when missing).
HRESULT ReadKey(ISrvIniData* ini, const char* key, CString* value)
{
    LPCSTR text = nullptr;
    const HRESULT hr = ini->GetKeyValue(key, &text, "");
    if (FAILED(hr))
        return hr;
    *value = text ? text : "";
    return S_OK;
}

// A last error of 0 would convert to S_OK and hide the failure, so it becomes E_FAIL.
HRESULT LastErrorResult()
{
    const DWORD err = GetLastError();
    return err ? HRESULT_FROM_WIN32(err) : E_FAIL;
}

bool StartsWith(const char* name, const CString& prefix)
{
    return std::strncmp(name, prefix, static_cast<size_t>(prefix.GetLength())) == 0;
}

}  // namespace

// Path must not be null. "C:\base/a.cab" becomes "@CAB:C:|base|a.cab@".
CString ClTavCabFileStorage::MakeStorageName(const char* path)
{
    std::string name = "@CAB:";
    for (const char* p = path; *p; ++p)
        name += (*p == '\\' || *p == '/') ? '|' : *p;
    name += '@';
    return CString(name.c_str());
}

HRESULT ClTavCabFileStorage::Init(ISrvIniData* ini)
{
    if (!ini)
        return E_INVALIDARG;
    // A storage configured again forgets what it read before.
    m_pDir.reset();
    // The sorted names point into the directory just freed, so list and flag must be dropped with
    // it; a search would otherwise compare freed memory.
    m_sorted.clear();
    m_sortedBuilt = false;
    HRESULT hr = ReadKey(ini, kTavCabFileKey, &m_strCabPath);
    if (FAILED(hr))
        return hr;
    // The cabinet itself is not touched here, so a wrong path shows up at the first open or
    // search, not at Init.
    if (!m_strCabPath.IsEmpty()) {
        m_strName = MakeStorageName(m_strCabPath);
        return S_OK;
    }
    CString imagePath;
    hr = ReadKey(ini, kTavCabDirKey, &imagePath);
    if (FAILED(hr))
        return hr;
    m_strName = MakeStorageName(imagePath);
    return LoadDirImage(imagePath, ini);
}

HRESULT ClTavCabFileStorage::LoadDirImage(const char* imagePath, ISrvIniData* ini)
{
    DWORD size = 0;
    LPVOID view = OvcMapFile(imagePath, GENERIC_READ, &size, nullptr);
    if (!view)
        return LastErrorResult();
    auto dir = std::make_unique<ClCabDir>();
    HRESULT hr = dir->LoadDir(view, size);
    // Unmapping before the result is tested releases the view on success and failure alike.
    OvcUnmapFile(view);
    if (FAILED(hr))
        return hr;
    CString folder;
    hr = ReadKey(ini, kTavCabFolderKey, &folder);
    if (FAILED(hr))
        return hr;
    dir->SetPath(folder);
    // The member is set last, so a failed load leaves the storage without a directory.
    m_pDir = std::move(dir);
    return S_OK;
}

// Splits the path at its last separator, because the directory is created from a folder and a file
// name: "D:/base/a.cab" gives "D:\base\" and "a.cab". A bare file name has no folder part and
// fails.
HRESULT ClTavCabFileStorage::BuildDir()
{
    // Without a cabinet path there is nothing to build from, as before Init or after a directory
    // image failed to load.
    if (m_strCabPath.IsEmpty())
        return E_UNEXPECTED;
    std::string path(m_strCabPath);
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    const size_t cut = path.rfind('\\');
    if (cut == std::string::npos)
        return E_FAIL;
    const std::string folder = path.substr(0, cut + 1);
    const std::string file = path.substr(cut + 1);
    auto dir = std::make_unique<ClCabDir>();
    const HRESULT hr = dir->CreateDir(folder.c_str(), file.c_str());
    if (FAILED(hr))
        return hr;
    dir->SetPath(folder.c_str());
    m_pDir = std::move(dir);
    return S_OK;
}

// Can be called again after a failure, since m_sortedBuilt is set only once the list is complete.
HRESULT ClTavCabFileStorage::BuildSortedList()
{
    if (!m_pDir) {
        const HRESULT hr = BuildDir();
        if (FAILED(hr))
            return hr;
    }
    ClHash<char[]>* table = m_pDir->GetHashTable();
    if (!table)
        return E_FAIL;
    const unsigned count = table->GetItemNum();
    m_sorted.clear();
    m_sorted.reserve(count);
    void* next = nullptr;
    // The walk stops at the table's own item count as well as at its end, so the list never
    // outgrows the space reserved.
    for (void* item = table->GetNext(nullptr, &next); item && m_sorted.size() < count;
         item = table->GetNext(item, &next)) {
        ClHash<char[]>::KeyPtr key = nullptr;
        table->GetKey(item, &key, nullptr);
        // The key is borrowed, not copied; it stays valid only while m_pDir keeps its table.
        m_sorted.push_back(key);
    }
    // strcmp orders by unsigned bytes.
    std::sort(m_sorted.begin(), m_sorted.end(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    m_sortedBuilt = true;
    return S_OK;
}

HRESULT ClTavCabFileStorage::TakeMatch(TAV_CAB_FIND* find) const
{
    // In sorted order the names with a common prefix stand together, so the first name that fails
    // the test ends the search. Only overlong names are stepped over, and m_index is left on the
    // name copied, which is where FindNext continues.
    for (; find->m_index >= 0 && static_cast<size_t>(find->m_index) < m_sorted.size(); ++find->m_index) {
        const char* name = m_sorted[static_cast<size_t>(find->m_index)];
        if (find->m_prefix ? !StartsWith(name, find->m_pattern) : std::strcmp(name, find->m_pattern) != 0)
            return S_FALSE;
        const size_t length = std::strlen(name);
        if (length < sizeof find->m_name) {
            std::memcpy(find->m_name, name, length + 1);
            return S_OK;
        }
        // Too long for the handle: the next name, when there may be one.
        if (!find->m_prefix)
            return S_FALSE;
    }
    return S_FALSE;
}

HRESULT ClTavCabFileStorage::FindFirst(const char* pattern, const char** name, void** handle)
{
    if (!pattern || !name || !handle)
        return E_INVALIDARG;
    *handle = nullptr;
    auto find = std::make_unique<TAV_CAB_FIND>();
    if (!m_sortedBuilt) {
        const HRESULT hr = BuildSortedList();
        if (FAILED(hr))
            return hr;
    }
    // The pattern gets the same character mapping as the directory's names, without which the byte
    // comparisons below would miss.
    std::string normal(pattern);
    for (char& c : normal)
        c = static_cast<char>(CabNameChar(static_cast<uint8_t>(c)));
    // A lone "*" leaves an empty prefix, which matches every name. A "*" elsewhere is compared as
    // an ordinary character.
    if (!normal.empty() && normal.back() == '*') {
        normal.pop_back();
        find->m_prefix = 1;
    }
    find->m_pattern = normal.c_str();
    // The first name not before the pattern.
    size_t low = 0, high = m_sorted.size();
    // With the names "A/1", "A/2", "B/1" and the prefix "A/", middle 1 and then 0 both sort after
    // it, so low ends at 0, the first match. If nothing matches, low is where the pattern would
    // stand, possibly one past the end, which TakeMatch checks.
    while (low != high) {
        const size_t middle = (low + high) / 2;
        const int order = std::strcmp(normal.c_str(), m_sorted[middle]);
        if (order == 0) {
            low = middle;
            break;
        }
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    find->m_index = static_cast<int>(low);
    const HRESULT hr = TakeMatch(find.get());
    // On this return the unique_ptr frees the handle; ownership passes to the caller only after a
    // match.
    if (hr != S_OK)
        return hr;
    *name = find->m_name;
    *handle = find.release();
    return S_OK;
}

HRESULT ClTavCabFileStorage::FindNext(void* handle, const char** name)
{
    if (!handle || !name)
        return E_INVALIDARG;
    auto* find = static_cast<TAV_CAB_FIND*>(handle);
    // An exact pattern is finished after the match FindFirst gave.
    if (!find->m_prefix)
        return S_FALSE;
    // Steps off the name returned last. The new name overwrites it in the handle, so a caller that
    // needs the old one must copy it first.
    ++find->m_index;
    const HRESULT hr = TakeMatch(find);
    if (hr == S_OK)
        *name = find->m_name;
    return hr;
}

HRESULT ClTavCabFileStorage::FindClose(void* handle)
{
    if (!handle)
        return E_INVALIDARG;
    // The name returned last lies inside the handle and goes with it.
    delete static_cast<TAV_CAB_FIND*>(handle);
    return S_OK;
}

HRESULT ClTavCabFileStorage::OpenStream(const char* name, IStream** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // Fails when neither a directory nor a cabinet path is configured.
    if (!name || !*name || (!m_pDir && m_strCabPath.IsEmpty()))
        return E_FAIL;
    ClStreamCab* stream = DllCanUnload(nullptr);
    if (!stream)
        return E_OUTOFMEMORY;
    int flag = 0;
    const HRESULT hr =
        m_pDir ? stream->OpenFromDir(m_pDir.get(), name, &flag) : stream->Open(m_strCabPath, name, &flag, 0);
    if (FAILED(hr)) {
        stream->Release();
        return hr;
    }
    // The caller gets a reference of its own from QueryInterface; the Release after it drops the
    // one held here, and destroys the stream if the query failed.
    const HRESULT got = stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(out));
    stream->Release();
    return got;
}

HRESULT ClTavCabFileStorage::XInitInstance::Init(LPBYTE data, int length)
{
    // The module state is switched first, so that framework calls made from here use this module's
    // data rather than the caller's. The entry points below do the same.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavCabFileStorage, InitInstance)
    if (length != 0)
        return E_INVALIDARG;
    return pThis->Init(reinterpret_cast<ISrvIniData*>(data));
}

// The mode argument is ignored.
HRESULT ClTavCabFileStorage::XFileStorage::OpenStream(const char* name, unsigned long, IStream** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavCabFileStorage, FileStorage)
    return pThis->OpenStream(name, out);
}

// The text handed out belongs to the storage; it must not be freed, and it changes when Init runs
// again.
HRESULT ClTavCabFileStorage::XFileStorage::GetStorageName(const char** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavCabFileStorage, FileStorage)
    if (!out)
        return E_INVALIDARG;
    *out = pThis->GetStorageName();
    return S_OK;
}

HRESULT ClTavCabFileStorage::XFileStorage::FindFirst(const char* pattern, const char** name, void** handle)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavCabFileStorage, FileStorage)
    return pThis->FindFirst(pattern, name, handle);
}

HRESULT ClTavCabFileStorage::XFileStorage::FindNext(void* handle, const char** name)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavCabFileStorage, FileStorage)
    return pThis->FindNext(handle, name);
}

HRESULT ClTavCabFileStorage::XFileStorage::FindClose(void* handle)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavCabFileStorage, FileStorage)
    return pThis->FindClose(handle);
}
