/*
 * Keeps a folder tree in a map from handle to item, mark and child handles, and answers the folder
 * view and copy-paste calls from it. Changing the tree does not notify the sinks, so a test fires
 * the list events itself. SetCurrentFolder chooses the item that KitItem exposes and the folder
 * that AddToCopy logs. Copy and paste move nothing: the calls are written to m_copyCalls and
 * answered from the settings. The host hands the view to whoever asks for TavFolderView.
 */
#include "common/gui/tests/helpers/treekit.h"

#include <algorithm>

#include "platform/ui/uidataobj.h"

// --- ClTreeKitView ------------------------------------------------------------

ClTreeKitView::ClTreeKitView() : m_events(new ClGuiKitEvents(IID_TavListEvents))
{
}

ClTreeKitView::~ClTreeKitView()
{
    m_events->InternalRelease();
}

void ClTreeKitView::AddFolder(ULONG parent, ULONG folder, const std::string& name, int mark)
{
    // Adding a known handle again replaces its item and mark but keeps its children.
    Folder& added = m_folders[folder];
    added.m_item = GuiKitItem::Folder(folder, name);
    added.m_mark = mark;
    if (parent)
        m_folders[parent].m_children.push_back(folder);
}

void ClTreeKitView::RemoveChild(ULONG parent, ULONG folder)
{
    // Only the link goes: the folder's record and its own children stay, so its handle and id
    // still resolve.
    auto& children = m_folders[parent].m_children;
    children.erase(std::remove(children.begin(), children.end(), folder), children.end());
}

void ClTreeKitView::Rename(ULONG folder, const std::string& name)
{
    m_folders[folder].m_item.m_values[1] = {name};
}

std::string ClTreeKitView::NameOf(ULONG folder)
{
    auto found = m_folders.find(folder);
    return found == m_folders.end() ? std::string() : found->second.m_item.m_values[1].front();
}

void ClTreeKitView::FireListChanged()
{
    // The cast relies on the connection point having been made for IID_TavListEvents.
    for (IUnknown* sink : m_events->Sinks())
        static_cast<TavListEvents*>(sink)->ListChanged();
}

void ClTreeKitView::FireDataObjectReleased()
{
    for (IUnknown* sink : m_events->Sinks())
        static_cast<TavListEvents*>(sink)->DataObjectReleased(nullptr);
}

HRESULT ClTreeKitView::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Connection points belong to m_events, a separate object with its own count.
    if (IsEqualIID(iid, IID_IConnectionPointContainer))
        return m_events->ExternalQueryInterface(&iid, out);
    if (IsEqualIID(iid, IID_OrvCopyPaste)) {
        if (!m_bCopyPaste)
            return E_NOINTERFACE;
        *out = static_cast<OrvCopyPaste*>(this);
        AddRef();
        return S_OK;
    }
    return ClGuiKitFolderView::QueryInterface(iid, out);
}

HRESULT ClTreeKitView::Flush()
{
    ++m_nFlushes;
    return S_OK;
}

ULONG ClTreeKitView::FindFolderById(ULONG id)
{
    // The test against 100 comes first because the unsigned subtraction would wrap for smaller
    // ids. 105 gives 5 if that folder exists; 100 and 3 give 0.
    return id > 100 && m_folders.count(id - 100) ? id - 100 : 0;
}

ULONG ClTreeKitView::GetFolderId(ULONG folder)
{
    // A folder in m_noId gives 0 here, though FindFolderById still resolves handle + 100.
    return m_folders.count(folder) && !m_noId.count(folder) ? folder + 100 : 0;
}

HRESULT ClTreeKitView::GetSubFolders(ULONG folder, DBA_ARRAY* out, int sorted)
{
    if (!out)
        return E_INVALIDARG;
    // Counted before the lookup, so requests for unknown folders count too.
    ++m_subFolderCalls[folder];
    out->RemoveAll();
    auto found = m_folders.find(folder);
    if (found == m_folders.end())
        return E_FAIL;
    // Sorting works on a copy, so the stored order survives. Children 2 "Вторая", 3 "Альфа" and 4
    // "Бета" come out as 3, 4, 2.
    std::vector<ULONG> children = found->second.m_children;
    if (sorted)
        std::stable_sort(children.begin(), children.end(),
                         [this](ULONG a, ULONG b) { return NameOf(a) < NameOf(b); });
    for (ULONG child : children)
        out->Add(child);
    return S_OK;
}

HRESULT ClTreeKitView::DeleteFolder(ULONG parent, ULONG folder)
{
    auto found = m_folders.find(parent);
    if (found == m_folders.end() ||
        std::find(found->second.m_children.begin(), found->second.m_children.end(), folder) ==
            found->second.m_children.end())
        return E_FAIL;
    RemoveChild(parent, folder);
    // Only successful deletions are recorded; a folder that is not a direct child of parent has
    // already failed above.
    m_deleted.push_back({parent, folder});
    return S_OK;
}

int ClTreeKitView::IsSubFolder(ULONG parent, ULONG folder, int)
{
    auto found = m_folders.find(parent);
    if (found == m_folders.end())
        return 0;
    const auto& children = found->second.m_children;
    // Looks at direct children only, whatever the last argument: with 2 under 1 and 5 under 2,
    // asking for 5 in 1 gives 0.
    return std::find(children.begin(), children.end(), folder) != children.end() ? 1 : 0;
}

int ClTreeKitView::HasSubFolders(ULONG folder)
{
    auto found = m_folders.find(folder);
    return found != m_folders.end() && !found->second.m_children.empty() ? 1 : 0;
}

int ClTreeKitView::IsFolderEmpty(ULONG folder)
{
    return m_withContent.count(folder) || HasSubFolders(folder) ? 0 : 1;
}

HRESULT ClTreeKitView::GetImageList(_IMAGELIST** out)
{
    if (!out)
        return E_POINTER;
    *out = m_images ? m_images() : nullptr;
    return S_OK;
}

HRESULT ClTreeKitView::SetCurrentFolder(ULONG folder)
{
    // Zero is accepted and leaves no current item; a refused handle leaves the previous folder
    // current.
    if (folder && !m_folders.count(folder))
        return E_FAIL;
    m_nCurrentFolder = folder;
    return S_OK;
}

int ClTreeKitView::GetOverlayIndex(ULONG folder)
{
    auto found = m_folders.find(folder);
    return found == m_folders.end() ? 0 : found->second.m_mark;
}

// Depth-first search in which path serves as the stack: it ends as the chain from the start to the
// first match, or as it was before the call on a miss. With 6 "Дно" under 5, 5 under 2 and 2 under
// 1, searching for "Дно" from 1 gives 1, 2, 5, 6.
bool ClTreeKitView::Find(ULONG folder, const std::string& text, std::vector<ULONG>* path)
{
    path->push_back(folder);
    if (NameOf(folder).find(text) != std::string::npos)
        return true;
    for (ULONG child : m_folders[folder].m_children) {
        // Skipping children already on the path keeps a folder linked beneath itself from
        // recursing without end.
        if (std::find(path->begin(), path->end(), child) == path->end() && Find(child, text, path))
            return true;
    }
    path->pop_back();
    return false;
}

HRESULT ClTreeKitView::FindFoldersBySubstr(const char* text, ULONG, DBA_ARRAY* path)
{
    std::vector<ULONG> found;
    // A miss returns before the caller's array is cleared, so its old contents stay.
    if (!text || !path || !Find(1, text, &found))
        return S_FALSE;
    path->RemoveAll();
    for (ULONG folder : found)
        path->Add(folder);
    return S_OK;
}

GuiKitItem* ClTreeKitView::KitItem()
{
    auto found = m_folders.find(m_nCurrentFolder);
    return found == m_folders.end() ? nullptr : &found->second.m_item;
}

HRESULT ClTreeKitView::AddToCopy(ULONG parent)
{
    m_copyCalls.push_back("add " + std::to_string(m_nCurrentFolder) + " from " + std::to_string(parent));
    return S_OK;
}

HRESULT ClTreeKitView::ClearCopy()
{
    m_copyCalls.push_back("clear");
    return S_OK;
}

HRESULT ClTreeKitView::GetDataSource(int cut, int foldersOnly, COleDataSource** out)
{
    // Logged before the checks, so failed requests show up as well.
    m_copyCalls.push_back("source cut " + std::to_string(cut) + " folders " + std::to_string(foldersOnly));
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (m_bFailSource)
        return E_FAIL;
    *out = new COleDataSource;
    // Registered once, on the first source made. The 7 bytes cached below are the text without its
    // closing zero.
    static const CLIPFORMAT format = RegisterClipboardFormat("OrvCFSTR_ObjList");
    (*out)->CacheData(format, "folders", 7);
    return S_OK;
}

BOOL ClTreeKitView::CanPaste(IDataObject* data, int)
{
    return data != nullptr;
}

DWORD ClTreeKitView::GetPreferredEffect(IDataObject*, int)
{
    return m_dwPreferred;
}

HRESULT ClTreeKitView::Paste(int foldersOnly, IDataObject*, int effect, int target)
{
    m_copyCalls.push_back("paste folders " + std::to_string(foldersOnly) + " effect " + std::to_string(effect) +
                          " into " + std::to_string(target));
    return m_hrPaste;
}

// --- ClTreeKitHost ------------------------------------------------------------

HRESULT ClTreeKitHost::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ISrvGetInterface))
        return E_NOINTERFACE;
    *out = static_cast<ISrvGetInterface*>(this);
    AddRef();
    return S_OK;
}

HRESULT ClTreeKitHost::GetInterface(REFIID iid, void** out, LPBYTE data, int length, const CRuntimeClass*)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The handle travels in the pointer value itself, so data is not dereferenced. It is noted
    // even when the request is then refused.
    if (length == static_cast<int>(sizeof(HWND)))
        m_hAsker = reinterpret_cast<HWND>(data);
    if (!m_pView || !IsEqualIID(iid, IID_TavFolderView))
        return E_NOINTERFACE;
    // This reference is the caller's; the host holds none of its own, so the view must outlive its
    // use here.
    m_pView->AddRef();
    *out = m_pView;
    return S_OK;
}
