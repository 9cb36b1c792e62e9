/*
 * Fake panes write each recorded call into m_calls as text and answer from public fields that a
 * test sets, so a test can check both the order of the calls and the pilot's reaction to the
 * answers. The marks pass events on to connected sinks through a separate events object. The
 * storage aggregates a clone of the ini data, so that asking either for an interface leads to one
 * shared identity. ClPilotConfig builds ini data, storage, base and parameter in that order and
 * takes them down in reverse.
 */
#include "guiobjects/tests/gcom/pilotkit.h"

#include <algorithm>

#include "classlib/services/sfcevents.h"
#include "common/gui/folderlistiface.h"
#include "common/model/orvlistparam.h"
#include "common/model/orvtreeparam.h"
#include "platform/com/combase.h"

// --- ClPilotFakePane ----------------------------------------------------------------

ClPilotFakePane::~ClPilotFakePane()
{
    Forget();
}

// Clearing the pointers makes a second call harmless, as happens when the destructor runs after a
// test has already let the pane go.
void ClPilotFakePane::Forget()
{
    if (m_pFolder)
        m_pFolder->Release();
    if (m_pListData)
        m_pListData->Release();
    m_pFolder = nullptr;
    m_pListData = nullptr;
}

BOOL ClPilotFakePane::DestroyGui(CWnd*)
{
    m_calls.push_back("DestroyGui");
    return TRUE;
}

BOOL ClPilotFakePane::OnIdle(LONG)
{
    m_calls.push_back("OnIdle");
    return m_bIdle;
}

// The data is an ISrvGetInterface in disguise. The pane asks it for the folder object and the
// folder list; one it does not get leaves the old pointer in place and is no failure, so S_OK says
// only that there was a host.
LONG ClPilotFakePane::InitialUpdate(BYTE* data, LONG)
{
    m_calls.push_back("InitialUpdate");
    auto* host = reinterpret_cast<ISrvGetInterface*>(data);
    if (!host)
        return E_FAIL;
    for (auto [iid, held] : {std::pair{&IID_TavFolderView, &m_pFolder}, std::pair{&IID_OrvIListData, &m_pListData}}) {
        IUnknown* got = nullptr;
        if (SUCCEEDED(host->GetInterface(*iid, reinterpret_cast<void**>(&got), nullptr, 0, nullptr)) && got) {
            // A repeated update swaps the reference: the old one is released and the one from
            // GetInterface is taken over without another AddRef.
            if (*held)
                (*held)->Release();
            *held = got;
        }
    }
    return S_OK;
}

LONG ClPilotFakePane::OnUpdate(SFC_GUIUPDATE* update, UINT size)
{
    // The hint is read only when the record is there and large enough to hold it. A hint of -1
    // gives "OnUpdate -1"; a null or short record gives the bare "OnUpdate".
    if (update && size >= sizeof(SFC_GUIUPDATE))
        m_calls.push_back("OnUpdate " + std::to_string(update->lHint));
    else
        m_calls.push_back("OnUpdate");
    return 0;
}

BOOL ClPilotFakePane::PreTranslateMessage(MSG*, HWND)
{
    m_calls.push_back("PreTranslateMessage");
    return FALSE;
}

HRESULT ClPilotFakePane::Search(const char* text, DWORD)
{
    // A std::string cannot be built from null, so a null text is logged like an empty one.
    m_calls.push_back(std::string("Search ") + (text ? text : ""));
    return 0;
}

namespace {

// Common part of both panes' QueryInterface. The panes inherit IUnknown along several paths, so
// the cast has to name one; taking ISrvGuiObj each time keeps the IUnknown pointer the same for an
// object, as COM identity demands.
template <class T, class... I>
HRESULT AnswerFor(T* self, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvGuiObj))
        *out = static_cast<ISrvGuiObj*>(self);
    else if (IsEqualIID(iid, IID_ISfcLocalSearch))
        *out = static_cast<ISfcLocalSearch*>(self);
    else
        return E_NOINTERFACE;
    self->AddRef();
    return S_OK;
}

}  // namespace

// --- ClPilotFakeTree -------------------------------------------------------------------

HRESULT ClPilotFakeTree::QueryInterface(REFIID iid, void** out)
{
    // Only the tree's own interface is handled here. A null out falls through to AnswerFor, which
    // answers E_POINTER.
    if (out && IsEqualIID(iid, IID_OrvIComTree)) {
        *out = static_cast<OrvIComTree*>(this);
        AddRef();
        return S_OK;
    }
    return AnswerFor(this, iid, out);
}

// Answers the same folder for whichever node is asked about.
DWORD ClPilotFakeTree::GetFolder(HTREEITEM)
{
    return m_dwSelected;
}

// Only logs; m_dwSelected stays as it was. Folder 11 from TVI_ROOT gives "PostSetFolder 11 root",
// and any other start is logged as "caret".
HRESULT ClPilotFakeTree::PostSetFolder(DWORD folder, HTREEITEM start)
{
    m_calls.push_back("PostSetFolder " + std::to_string(folder) + (start == TVI_ROOT ? " root" : " caret"));
    return S_OK;
}

// The text belongs to m_names and holds only while that entry is unchanged. An unknown folder
// gives null.
const char* ClPilotFakeTree::GetFolderName(DWORD folder)
{
    auto found = m_names.find(folder);
    return found == m_names.end() ? nullptr : found->second.c_str();
}

HRESULT ClPilotFakeTree::SetFolderPath(ClOrvTreeParam* param)
{
    m_calls.push_back("SetFolderPath");
    // Cleared before the flag is looked at, so a null parameter or one without a bound path leaves
    // the tree with no path.
    m_path.clear();
    if (param && (param->m_dwFlags & ClOrvTreeParam::kPathBound)) {
        for (int i = 0; i < param->m_arrPath.GetSize(); ++i)
            m_path.emplace_back(param->m_arrPath.GetAt(i).GetString());
    }
    return S_OK;
}

// The counterpart of SetFolderPath: replaces the parameter's array and all its flags. An empty
// path comes back with flags 0, as not bound, not as a bound path of no elements.
HRESULT ClPilotFakeTree::GetFolderPath(ClOrvTreeParam* param)
{
    if (!param)
        return E_FAIL;
    param->m_arrPath.RemoveAll();
    for (const std::string& element : m_path)
        param->m_arrPath.Add(element.c_str());
    param->m_dwFlags = m_path.empty() ? 0 : ClOrvTreeParam::kPathBound;
    return S_OK;
}

HTREEITEM ClPilotFakeTree::GetParentItem(HTREEITEM node)
{
    auto found = m_parents.find(node);
    return found == m_parents.end() ? nullptr : found->second;
}

BOOL ClPilotFakeTree::SelectNode(HTREEITEM node)
{
    // The handle is logged as a decimal number: node 0x10 gives "SelectNode 16". GetCurItem
    // answers this node from now on.
    m_calls.push_back("SelectNode " + std::to_string(reinterpret_cast<uintptr_t>(node)));
    m_hCurrent = node;
    return TRUE;
}

namespace {

// Makes a new document on each call; the reference from new passes to the caller, who has to
// release it.
HRESULT SelectionData(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<TavCurObj*>(new ClGuiKitDoc(GuiKitItem::Document(99, "Выбор")));
    return S_OK;
}

}  // namespace

HRESULT ClPilotFakeTree::GetDataObject(IUnknown** out)
{
    return SelectionData(out);
}

// The mask names the bits to keep, not those to change. From 0x6, mask 0x4 and bits 0x1 give 0x5,
// and the old 0x6 is returned.
DWORD ClPilotFakeTree::SetMode(DWORD mask, DWORD bits)
{
    const DWORD old = m_dwMode;
    m_dwMode = bits | (mask & old);
    return old;
}

// --- ClPilotFakeList -------------------------------------------------------------------

HRESULT ClPilotFakeList::QueryInterface(REFIID iid, void** out)
{
    if (out && IsEqualIID(iid, IID_OrvIComList)) {
        *out = static_cast<OrvIComList*>(this);
        AddRef();
        return S_OK;
    }
    return AnswerFor(this, iid, out);
}

// Takes over only the fields whose flag is set; an unbound item or direction keeps its present
// value.
HRESULT ClPilotFakeList::Navigate(ClOrvListParam* param)
{
    m_calls.push_back("Navigate");
    if (!param)
        return E_FAIL;
    if (param->m_dwFlags & ClOrvListParam::kItemBound)
        m_nItem = static_cast<int>(param->m_dwItem);
    if (param->m_dwFlags & ClOrvListParam::kSortDirBound)
        m_dwSortDir = param->m_dwSortDir;
    return S_OK;
}

// Reports both fields as bound even with no focused item. The -1 then travels as 0xFFFFFFFF and
// turns back into -1 when Navigate casts it to int.
HRESULT ClPilotFakeList::GetCurParam(ClOrvListParam* param)
{
    if (!param)
        return E_FAIL;
    param->m_dwItem = static_cast<DWORD>(m_nItem);
    param->m_dwSortDir = m_dwSortDir;
    param->m_dwFlags = ClOrvListParam::kItemBound | ClOrvListParam::kSortDirBound;
    return S_OK;
}

HRESULT ClPilotFakeList::EditLabel(int item)
{
    m_calls.push_back("EditLabel " + std::to_string(item));
    return S_OK;
}

HRESULT ClPilotFakeList::SetSortIndex(LONG_PTR handle, BOOL ascending)
{
    m_calls.push_back("SetSortIndex " + std::to_string(handle) + " " + std::to_string(ascending));
    return S_OK;
}

HRESULT ClPilotFakeList::GetDataObject(IUnknown** out)
{
    return SelectionData(out);
}

// The fake holds m_pCopyPaste uncounted, so the reference added here is the caller's to release.
// Without one set, the caller gets null and E_FAIL.
HRESULT ClPilotFakeList::GetCopyPaste(OrvCopyPaste** out)
{
    if (!out)
        return E_POINTER;
    *out = m_pCopyPaste;
    if (!m_pCopyPaste)
        return E_FAIL;
    m_pCopyPaste->AddRef();
    return S_OK;
}

DWORD ClPilotFakeList::SetMode(DWORD mask, DWORD bits)
{
    const DWORD old = m_dwMode;
    m_dwMode = bits | (mask & old);
    return old;
}

// The array comes from CoTaskMemAlloc and is the caller's to free with CoTaskMemFree. With nothing
// selected the result is 0 and a null array, which leaves nothing to free.
int ClPilotFakeList::GetSelectedItems(int** out)
{
    if (out)
        *out = nullptr;
    if (!out || m_selected.empty())
        return 0;
    *out = static_cast<int*>(CoTaskMemAlloc(m_selected.size() * sizeof(int)));
    std::copy(m_selected.begin(), m_selected.end(), *out);
    return static_cast<int>(m_selected.size());
}

// --- ClPilotMarks ----------------------------------------------------------------------

ClPilotMarks::ClPilotMarks() : m_events(new ClGuiKitEvents(DIID_TavMarkEvents))
{
}

ClPilotMarks::~ClPilotMarks()
{
    m_events->InternalRelease();
}

// The connection points live in m_events, so a request for their container goes there; the rest is
// answered by the base class.
HRESULT ClPilotMarks::QueryInterface(REFIID iid, void** out)
{
    if (out && IsEqualIID(iid, IID_IConnectionPointContainer))
        return m_events->ExternalQueryInterface(&iid, out);
    return ClGuiKitMarks::QueryInterface(iid, out);
}

void ClPilotMarks::FireDocMark(int number)
{
    IConnectionPointContainer* container = nullptr;
    m_events->ExternalQueryInterface(&IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    SfcFireEvent(container, DIID_TavMarkEvents, 1, VTS_I4, number);
    container->Release();
}

// The argument types must match the VTS_ description. VTS_I8 stands for a 64-bit value, hence the
// cast: ULONG_PTR has only 32 bits in a 32-bit build.
void ClPilotMarks::FireFolderMark(ULONG_PTR store, int folder)
{
    IConnectionPointContainer* container = nullptr;
    m_events->ExternalQueryInterface(&IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    SfcFireEvent(container, DIID_TavMarkEvents, 2, VTS_I8 VTS_I4, static_cast<long long>(store), folder);
    container->Release();
}

int ClPilotMarks::SinkCount() const
{
    return static_cast<int>(m_events->Sinks().size());
}

// --- ClPilotStorage --------------------------------------------------------------------

ClPilotStorage::ClPilotStorage(ISrvIniData* ini)
{
    // If the clone fails, m_pIni stays null and GetIni returns null.
    if (FAILED(ini->Clone(static_cast<TavStorage*>(this), &m_pInner)) || !m_pInner)
        return;
    // The interface's reference is the aggregate's: the storage counts none.
    if (SUCCEEDED(m_pInner->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&m_pIni))))
        Release();
}

// Only the inner object is released, since the count taken with m_pIni was given back in the
// constructor. Release merely counts and does not delete; the lifetime is set by the owner, in
// ClPilotConfig a unique_ptr.
ClPilotStorage::~ClPilotStorage()
{
    if (m_pInner)
        m_pInner->Release();
}

// The storage is the outer object, so it answers IUnknown itself and passes unknown interfaces to
// the inner one. TavFileRoot is offered only while a file root is set.
HRESULT ClPilotStorage::QueryInterface(REFIID iid, void** out)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavStorage)) {
        *out = static_cast<TavStorage*>(this);
        AddRef();
        return S_OK;
    }
    if (IsEqualIID(iid, IID_TavFileRoot) && !m_fileRoot.empty()) {
        *out = static_cast<TavFileRoot*>(this);
        AddRef();
        return S_OK;
    }
    return m_pInner ? m_pInner->QueryInterface(iid, out) : E_NOINTERFACE;
}

HRESULT ClPilotStorage::GetFileStorage(unsigned short id, TavFileStorage** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (id != 1 || m_fileRoot.empty())
        return E_FAIL;
    *out = static_cast<TavFileStorage*>(this);
    AddRef();
    return S_OK;
}

// The pointer is into m_fileRoot, so it lasts only until that string changes or the storage goes.
HRESULT ClPilotStorage::GetRootPath(const char** out)
{
    if (!out)
        return E_POINTER;
    *out = m_fileRoot.c_str();
    return S_OK;
}

HRESULT ClPilotStorage::GetMarks(TavMarks** out)
{
    if (!out)
        return E_POINTER;
    *out = m_pMarks;
    if (!m_pMarks)
        return E_FAIL;
    m_pMarks->AddRef();
    return S_OK;
}

// The id is written in either case; a GUID_NULL arrives together with E_FAIL.
HRESULT ClPilotStorage::GetDbId(GUID* out)
{
    if (!out)
        return E_POINTER;
    *out = m_dbid;
    return IsEqualGUID(m_dbid, GUID_NULL) ? E_FAIL : S_OK;
}

// --- ClPilotConfig ---------------------------------------------------------------------

bool ClPilotConfig::Make(const std::string& text, ClPilotMarks* marks, std::unique_ptr<ClOrvParam> param)
{
    Reset();
    m_ini = std::make_unique<OrvParamTestIni>(m_sectionName, text);
    m_storage = std::make_unique<ClPilotStorage>(m_ini->Get());
    // Marks and file root are set before the base is read, as the base gets the ini data through
    // which this storage can be reached.
    m_storage->m_pMarks = marks;
    m_storage->m_fileRoot = m_fileRoot;
    ClSrvIniSection section;
    {
        // The block ends the guard's life once the handle of [Base] is fetched, on the early
        // return too.
        IniSectionGuard keep(Ini());
        if (FAILED(Ini()->SetSection("Base")) || FAILED(Ini()->GetCurrentSection(&section)))
            return false;
    }
    m_base = std::make_unique<ClNfDataBase>();
    // The result is only kept here, so that the section is closed and the parameter bound even
    // when the base was not read; the return value tells the caller.
    const int read = m_base->Init(&section, Ini());
    Ini()->CloseSection(&section);
    m_param = std::move(param);
    m_param->m_pDb = m_base.get();
    m_param->m_dwParamFlags = ClOrvParam::kBaseBound;
    m_param->m_strObjPrefix = "{base}";
    m_param->m_strObjPath = "{base}";
    return read == 1;
}

// Users go before what they use: the parameter points to the base, the base was read from the
// storage's ini data, and the storage was built from m_ini. Calling it with nothing made is fine.
void ClPilotConfig::Reset()
{
    m_param.reset();
    m_base.reset();
    m_storage.reset();
    m_ini.reset();
}
