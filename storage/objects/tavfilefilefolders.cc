// The folder tree of a folder file storage (TavFolderView) and its current
// folder (TavCurObj).
#include <algorithm>
#include <string>

#include "base/texthelp.h"
#include "classlib/services/sfcwin.h"
#include "common/model/coord.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/framework/olelock.h"
#include "platform/win/osenv.h"
#include "storage/objects/tavfilefilestorage.h"
#include "storage/objects/tavfilelist.h"

IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileFileStorage, FolderView)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileFileStorage, CurObj)

ULONG ClTavFileFileStorage::FolderIdOfPath(const char* relative, bool create)
{
    // A null path counts as "", the root, which Init registers as id 1. Other paths get an id when
    // first asked for with create set, and keep it until Init clears the maps.
    const std::string path(relative ? relative : "");
    if (const auto found = m_ids.find(path); found != m_ids.end())
        return found->second;
    // 0 stands for a path without an id: Init starts the numbering at 2.
    if (!create)
        return 0;
    const ULONG id = m_nNextFolder++;
    // Both maps must be filled together: this one finds the id again, m_paths lets PathOfFolder
    // turn it back into a path.
    m_ids[path] = id;
    m_paths[id] = path.c_str();
    return id;
}

bool ClTavFileFileStorage::PathOfFolder(ULONG folder, CString* relative) const
{
    const auto found = m_paths.find(folder);
    // For an unknown id the caller's string is left untouched.
    if (found == m_paths.end())
        return false;
    *relative = found->second;
    return true;
}

HRESULT ClTavFileFileStorage::GetSubFolders(ULONG folder, DBA_ARRAY* out, int sorted)
{
    if (!out)
        return E_POINTER;
    out->RemoveAll();
    CString parent;
    // An id resolves only once FolderIdOfPath has issued it or Init has registered it, so a caller
    // reaches deeper folders by listing their parents first.
    if (!PathOfFolder(folder, &parent))
        return E_FAIL;
    std::string host;
    std::vector<ClOsDirEntry> entries;
    if (!HostFolder(parent, &host) || !ListShown(host, &entries))
        return E_FAIL;
    std::vector<std::pair<CString, ULONG>> children;
    for (const ClOsDirEntry& entry : entries) {
        // Folders only, never through a link.
        if (!entry.m_isDir || entry.m_isLink)
            continue;
        const CString name(entry.m_name.c_str());
        // Under "a" the entry "b" becomes "a\b"; under the root it stays "b". No path starts or
        // ends with a backslash, which the prefix test in IsSubFolder relies on.
        const CString child = parent.IsEmpty() ? name : parent + "\\" + name;
        // Listing registers each child, so the ids given out here work in later calls, and listing
        // the folder again yields the same ids.
        children.emplace_back(child, FolderIdOfPath(child, true));
    }
    if (sorted) {
        // The paths share the parent's prefix, so comparing them whole orders them by name. Names
        // that differ only in case keep the order of the listing.
        std::stable_sort(children.begin(), children.end(),
                         [](const auto& a, const auto& b) { return StrCmpIC(a.first, b.first) < 0; });
    }
    for (const auto& child : children)
        out->Add(child.second);
    return S_OK;
}

int ClTavFileFileStorage::IsSubFolder(ULONG parent, ULONG folder, int recursive)
{
    CString parentPath, folderPath;
    if (!PathOfFolder(parent, &parentPath) || !PathOfFolder(folder, &folderPath))
        return 0;
    // A folder counts as its own sub-folder, but only after both ids have resolved: an unknown id
    // compared with itself answers 0.
    if (parent == folder)
        return 1;
    // Whole components: "ab" is no sub-folder of "a".
    std::string inside(folderPath);
    if (!parentPath.IsEmpty()) {
        // For parent "a" and folder "a\b\c" the head is "a\" and "b\c" remains. The backslash left
        // in it means a deeper level, so the answer is 1 only when recursive is set; "a\b" leaves
        // "b" and answers 1 either way.
        const std::string head = std::string(parentPath) + "\\";
        if (inside.size() <= head.size() || inside.compare(0, head.size(), head) != 0)
            return 0;
        inside = inside.substr(head.size());
    }
    if (inside.empty())
        return 0;
    return recursive || inside.find('\\') == std::string::npos ? 1 : 0;
}

int ClTavFileFileStorage::HasSubFolders(ULONG folder)
{
    CString path;
    std::string host;
    std::vector<ClOsDirEntry> entries;
    // A folder that cannot be resolved or listed answers like one without children. The filter
    // below must stay the same as in GetSubFolders, or the answer would disagree with the list.
    if (!PathOfFolder(folder, &path) || !HostFolder(path, &host) || !ListShown(host, &entries))
        return 0;
    return std::any_of(entries.begin(), entries.end(), [](const ClOsDirEntry& e) { return e.m_isDir && !e.m_isLink; })
               ? 1
               : 0;
}

int ClTavFileFileStorage::IsFolderEmpty(ULONG folder)
{
    // A test for a missing folder: an existing one answers 0 even when it
    // holds nothing.
    CString path;
    std::string host;
    // HostFolder looks at the disc, so an id issued earlier answers 1 once its folder has been
    // removed.
    return PathOfFolder(folder, &path) && HostFolder(path, &host) ? 0 : 1;
}

int ClTavFileFileStorage::GetImageIndex(int selected, int expanded) const
{
    if (!m_hImageList)
        return -1;
    // Expanded wins over selected: an open folder gives 2 whether selected or not.
    if (expanded)
        return 2;
    return selected ? 1 : 0;
}

HRESULT ClTavFileFileStorage::SetCurrentFolder(ULONG folder)
{
    // Stored before the lookup, so passing 0 clears the current folder even though it resolves to
    // no path and E_FAIL comes back; XCurObj::IsFolder then answers 0.
    m_nCurrentFolder = folder;
    CString path;
    if (!PathOfFolder(folder, &path))
        return E_FAIL;
    // The root's path is "", and the file attributes show no text for an empty name, so the root
    // gets a fixed name instead.
    m_rootAndFolder[1] = folder == 1 ? CString(kTavAllFilesName) : path;
    return S_OK;
}

int ClTavFileFileStorage::XFolderView::GetAccess()
{
    return 1;
}

HRESULT ClTavFileFileStorage::XFolderView::Flush()
{
    // AFX_MANAGE_STATE makes this module's state current until the method returns, and
    // METHOD_PROLOGUE works out pThis, the outer object, from the address of the nested part.
    // Methods that touch the outer object need the prologue first.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->m_pBase ? pThis->m_pBase->DbFlush() : S_OK;
}

HRESULT ClTavFileFileStorage::XFolderView::Undo()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->m_pBase ? pThis->m_pBase->DbUndo() : S_OK;
}

ULONG ClTavFileFileStorage::XFolderView::GetRootFolder()
{
    // Must match the id that Init registers for the empty path.
    return 1;
}

ULONG ClTavFileFileStorage::XFolderView::FindFolderById(ULONG lowId)
{
    // Ids double as folder handles, so this and GetFolderId return their argument unchanged,
    // without checking that the folder exists.
    return lowId;
}

ULONG ClTavFileFileStorage::XFolderView::GetFolderId(ULONG folder)
{
    return folder;
}

HRESULT ClTavFileFileStorage::XFolderView::GetSubFolders(ULONG folder, DBA_ARRAY* out, int sorted)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->GetSubFolders(folder, out, sorted);
}

HRESULT ClTavFileFileStorage::XFolderView::GetSubDocIds(ULONG, ClDocIdArr*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XFolderView::Reserved11(void*, void*)
{
    return E_NOTIMPL;
}

// The tree cannot be changed through this view: making and deleting folders and adding objects are
// all refused, and the output is not written.
HRESULT ClTavFileFileStorage::XFolderView::NewFolder(ULONG, ULONG*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XFolderView::DeleteFolder(ULONG, ULONG)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XFolderView::AddObject(ULONG, TavCurObj*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XFolderView::Reserved15(void*, void*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XFolderView::Reserved16(void*, void*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XFolderView::Reserved17(void*, void*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XFolderView::GetDocList(ULONG folder, TavDList** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CString relative;
    // Folder 0 is taken as the root here, unlike in GetSubFolders, where it is an unknown id.
    if (!pThis->PathOfFolder(folder ? folder : 1, &relative))
        return E_FAIL;
    // CreateObject returns the list with one reference, which belongs to this method.
    auto* list = static_cast<ClTavFileList*>(RUNTIME_CLASS(ClTavFileList)->CreateObject());
    HRESULT hr = list->Init(pThis->m_strRoot, relative, pThis, pThis->m_pBase);
    if (SUCCEEDED(hr) && list->ExternalQueryInterface(&IID_TavDList, reinterpret_cast<void**>(out)) != S_OK)
        hr = E_NOINTERFACE;
    // Gives up the creating reference on both paths: after success the reference from the query
    // keeps the list alive for the caller, after a failure nothing here holds it any longer.
    list->ExternalRelease();
    return hr;
}

HRESULT ClTavFileFileStorage::XFolderView::SetUserData(ULONG, void*, unsigned)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XFolderView::GetUserData(ULONG, void**, unsigned*)
{
    return E_NOTIMPL;
}

int ClTavFileFileStorage::XFolderView::IsSubFolder(ULONG parent, ULONG folder, int recursive)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->IsSubFolder(parent, folder, recursive);
}

int ClTavFileFileStorage::XFolderView::HasSubFolders(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->HasSubFolders(folder);
}

int ClTavFileFileStorage::XFolderView::IsFolderEmpty(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->IsFolderEmpty(folder);
}

HRESULT ClTavFileFileStorage::XFolderView::GetImageList(_IMAGELIST** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // What is handed out below is the result of SrvImageList_Combination, not m_hImageList itself,
    // which the storage releases on its own.
    if (!pThis->m_hImageList)
        return E_FAIL;
    *out = SrvImageList_Combination(nullptr, pThis->m_hImageList, 0, -1, nullptr, 0, 0);
    return *out ? S_OK : E_FAIL;
}

// The folder object's order of arguments is (handle, expanded, selected);
// here they come as (id, selected, expanded): by position both give the
// same answer.
int ClTavFileFileStorage::XFolderView::GetFolderImageIndex(ULONG, int selected, int expanded)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->GetImageIndex(selected, expanded);
}

HRESULT ClTavFileFileStorage::XFolderView::SetCurrentFolder(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->SetCurrentFolder(folder);
}

ULONG ClTavFileFileStorage::XFolderView::GetCurrentFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, FolderView)
    return pThis->GetCurrentFolder();
}

int ClTavFileFileStorage::XFolderView::GetOverlayIndex(ULONG)
{
    return 0;
}

HRESULT ClTavFileFileStorage::XFolderView::FindFoldersBySubstr(const char*, ULONG, DBA_ARRAY*)
{
    return E_NOTIMPL;
}

BOOL ClTavFileFileStorage::XCurObj::IsFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileFileStorage, CurObj)
    return pThis->m_nCurrentFolder != 0 ? 1 : 0;
}

ACCESS_DOC_BASE* ClTavFileFileStorage::XCurObj::GetAttrSource()
{
    return nullptr;
}

const ClDocId* ClTavFileFileStorage::XCurObj::GetDocId()
{
    // The current folder's id, as a number in the pointer.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Folder 5 comes back as the address 5, so the result must not be dereferenced.
    METHOD_PROLOGUE(ClTavFileFileStorage, CurObj)
    return reinterpret_cast<const ClDocId*>(static_cast<uintptr_t>(pThis->m_nCurrentFolder));
}

HRESULT ClTavFileFileStorage::XCurObj::Clone(void**)
{
    return E_FAIL;
}

HRESULT ClTavFileFileStorage::XCurObj::CopyDocId(ClDocId* out)
{
    if (!out)
        return E_POINTER;
    // The id is made undefined before the refusal, so a caller that ignores the result does not go
    // on with an old id.
    out->SetUndef();
    return E_NOTIMPL;
}

const CString* ClTavFileFileStorage::XCurObj::GetFileName()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The member array itself is handed out: the root as configured, then the folder's path or the
    // root's display name. The second string changes with the next successful SetCurrentFolder.
    METHOD_PROLOGUE(ClTavFileFileStorage, CurObj)
    return pThis->m_rootAndFolder;
}

BOOL ClTavFileFileStorage::XCurObj::IsBaseDocument()
{
    return 0;
}

HRESULT ClTavFileFileStorage::XCurObj::AddToBase(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileFileStorage::XCurObj::DeleteFromBase(IUnknown*)
{
    return E_NOTIMPL;
}
