// ClOrvUnoShiftTree: start-up, binding, navigation along the path,
// reloading, rows, drawing, opening and the view state. The commands and
// keys are in orvunoshifttreecmds.cc, the interface parts and the CD
// variant in orvunoshifttreeiface.cc.
#include "guiobjects/orvunoshifttree.h"

#include <memory>
#include <new>

#include <wx/dc.h>
#include <wx/imaglist.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvname.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/srvsink.h"
#include "classlib/services/strlists.h"
#include "common/gui/folderlist.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/orvdocparam.h"
#include "guiobjects/guiobjresources.h"
#include "guiobjects/orvlistsupport.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uibell.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uiwait.h"

// Shows one shift tree in which the path of open folders comes first and the current folder's
// items follow. The folder view supplies a document list, the list configuration binds it to the
// list data, and m_path translates between tree rows, path folders and item numbers. Calls are
// expected in the order InitInstance, InitialUpdate, CreateGui; the last one calls Bind, which
// ends in a full load. Navigate, ApplyState and the container all go through Reload, which throws
// the rows away, builds them again and then chooses the selection.
IMPLEMENT_DYNCREATE(ClOrvUnoShiftTree, ClOrvShiftTree)

BEGIN_EVENTSINK_MAP(ClOrvUnoShiftTree, ClOrvShiftTree)
    ON_EVENT(ClOrvUnoShiftTree, 1, 1, OnMarkEvent1)
    ON_EVENT(ClOrvUnoShiftTree, 1, 2, OnMarkEvent2)
END_EVENTSINK_MAP()

static_assert(sizeof(OrvUnoShiftTarget) != sizeof(SFC_GUIUPDATE), "a target must not pass for an update record");

namespace {

// Hands back a reference the caller must release. A null object and an interface that is not
// supported both give null, so callers test one value.
template <typename I>
I* Ask(IUnknown* object, REFIID iid)
{
    I* out = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out))))
        return nullptr;
    return out;
}

// The control id the marks' events arrive with.
constexpr UINT kMarksSinkId = 1;
constexpr const char* kNoName = "<Без названия>";
// Marks a path row whose folder could not be made current or returned no text, which keeps it
// apart from a folder that was read and has an empty name.
constexpr const char* kUnreadableFolder = "######";
// The marks strip's image of a path row (its cut mark goes below it).
constexpr int kPathMark = 4;

}  // namespace

ClOrvUnoShiftTree::ClOrvUnoShiftTree() = default;

ClOrvUnoShiftTree::~ClOrvUnoShiftTree()
{
    // Disconnecting comes first so that no mark event arrives while the object is being torn down.
    // The sink is then given up through its COM reference, not with delete.
    if (m_pMarkSink) {
        m_pMarkSink->DisconnectSink();
        m_pMarkSink->GetIDispatch()->Release();
    }
    ReleaseNavigator();
    ComRelease(m_pObjID);
}

void ClOrvUnoShiftTree::ReleaseNavigator()
{
    ComRelease(m_pDocList);
    ComRelease(m_pFolderObject);
    ComRelease(m_pSaverOptions);
    ComRelease(m_pSaver);
    SrvImageList_Release(&m_hFolderImages);
    // Closing goes through m_pIni, so this must run while that pointer is still held, as it is in
    // this class's destructor, which runs before the base's.
    if (m_pIni && m_section.m_pOwner)
        m_pIni->CloseSection(&m_section);
}

BOOL ClOrvUnoShiftTree::OnCreateAggregates()
{
    // COM allows only IUnknown to be requested when an aggregated object is created. InitInstance
    // therefore queries m_pObjID for the naming interfaces later.
    return SUCCEEDED(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), GetControllingUnknown(), IID_IUnknown,
                                    reinterpret_cast<void**>(&m_pObjID), SfcNoInitData(), 0)) &&
           m_pObjID;
}

// --- Start-up ------------------------------------------------------------------

HRESULT ClOrvUnoShiftTree::InitInstance(LPBYTE data, int)
{
    // The byte pointer is really a ClOrvParam object, and the length is not looked at.
    auto* param = reinterpret_cast<ClOrvParam*>(data);
    if (!param || !m_pObjID)
        return E_FAIL;
    // The whole pilot part is copied when there is one. From here on m_param is the navigator's
    // own copy, so the prefix added below does not show in the caller's object.
    if (param->IsKindOf(RUNTIME_CLASS(ClOrvPilotParam)))
        m_param = *static_cast<ClOrvPilotParam*>(param);
    else
        m_param = *param;
    ISrvIniData* ini = m_param.GetIni();
    if (!ini || FAILED(Init(ini, 0)))
        return E_FAIL;
    // The section current at start-up is remembered here because CreateGui and MakeDocParam have
    // to switch back to it later, when another may be current.
    bool ready = m_pMarks && m_pAttr && SUCCEEDED(ini->GetCurrentSection(&m_section));
    if (ready) {
        ISrvInitInstance* names = Ask<ISrvInitInstance>(m_pObjID, IID_ISrvInitInstance);
        ready = names && SUCCEEDED(names->Init(reinterpret_cast<LPBYTE>(ini), 0));
        if (names)
            names->Release();
    }
    if (ready) {
        // The object id is optional: without one the prefix stays as it was and start-up goes on.
        // CurrentViewAddress cuts this last part off again.
        if (ISrvObjID* objId = Ask<ISrvObjID>(m_pObjID, IID_ISrvObjID)) {
            LPCSTR id = objId->GetObjID();
            if (id && *id)
                m_param.m_strObjPrefix += CString("/") + id;
            objId->Release();
        }
        // Runs after the prefix has its final form, so that the parameter is not updated from the
        // shorter one.
        ready = m_param.UpdateParam(nullptr, ClOrvParam::kAllParts) != 0;
    }
    if (!ready) {
        ComRelease(m_pMarks);
        ComRelease(m_pAttr);
        return E_FAIL;
    }
    OrvMakeListSaver(ini, &m_pSaver, &m_pSaverOptions);
    m_dwNavMode = SfcReadNumber(SfcReadIniText(ini, "Mode", ""));
    return 0;
}

HRESULT ClOrvUnoShiftTree::InitialUpdate(BYTE* data, int)
{
    auto* view = reinterpret_cast<TavFolderView*>(data);
    if (!view)
        return E_FAIL;
    // The new view is referenced before the old one is released. If the same view is passed twice,
    // releasing first could destroy it.
    view->AddRef();
    ComRelease(m_pFolderView);
    m_pFolderView = view;
    ComRelease(m_pFolderObject);
    // May be null without failing this call; Bind is where a missing current object is refused.
    m_pFolderObject = Ask<TavCurObj>(view, IID_TavCurObj);
    return 0;
}

HWND ClOrvUnoShiftTree::CreateGui(CREATESTRUCT* cs)
{
    if (!cs || !m_pIni)
        return nullptr;
    // Constructed before SetSection, so it meets the section that was current on entry, and its
    // destructor runs on every return below.
    IniSectionGuard back(m_pIni);
    if (FAILED(m_pIni->SetSection(&m_section)))
        return nullptr;
    // CREATESTRUCT holds a size while RECT holds edges: x 10 with cx 200 gives a right edge of
    // 210.
    const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    if (!Create(static_cast<DWORD>(cs->style) | WS_VISIBLE, rect, CWnd::FromHandle(cs->hwndParent),
                static_cast<UINT>(cs->hMenu)))
        return nullptr;
    ComRelease(m_pListData);
    // A failure is not final, since Bind can still receive list data from its source. The pointer
    // is set to null so that Bind's test for it is reliable.
    if (FAILED(m_pIni->NewInstance(RUNTIME_CLASS(ClOrvFolderList), nullptr, IID_OrvIListData,
                                   reinterpret_cast<void**>(&m_pListData), nullptr, nullptr, 0)))
        m_pListData = nullptr;
    // The object serves as its own interface source here. Bind's result does not affect the return
    // value: the window exists by now and its handle is returned either way.
    Bind(&m_xGetIface, 0);
    return m_hWnd;
}

// May be called again with another source. Everything derived from the former list data is dropped
// and asked for anew, and a failure undoes the binding as a whole.
HRESULT ClOrvUnoShiftTree::Bind(ISrvGetInterface* source, int)
{
    if (!source)
        return E_FAIL;
    LPCSTR picture = nullptr;
    if (m_pIni && SUCCEEDED(m_pIni->GetKeyValue("BackPic", &picture, "")) && picture && *picture) {
        // The inner scope limits the switch of resource module to the loading of the picture.
        SFC_MANAGE_RESOURCE own(GuiObjResourceModule());
        LoadBackground(picture);
    }
    OrvIListData* listData = nullptr;
    source->GetInterface(IID_OrvIListData, reinterpret_cast<void**>(&listData), reinterpret_cast<LPBYTE>(m_hWnd), 0,
                         nullptr);
    // The reference received is kept without another AddRef. A source that gives nothing leaves
    // the current list data in place.
    if (listData) {
        ComRelease(m_pListData);
        m_pListData = listData;
    }
    // These three were queried from the former list data, so they must go before the new one is
    // asked.
    ComRelease(m_pColumns);
    ComRelease(m_pConfig);
    ComRelease(m_pSorts);
    SrvImageList_Release(&m_hFolderImages);
    bool bound = m_pListData && m_pFolderView && m_pFolderObject;
    if (bound) {
        AttachImages();
        _IMAGELIST* images = nullptr;
        // The handle is held as owned: it is released on the next Bind and in ReleaseNavigator.
        // Failing to get it does not stop the binding.
        if (SUCCEEDED(m_pFolderView->GetImageList(&images)))
            m_hFolderImages = images;
        m_pColumns = Ask<OrvIListColumns>(m_pListData, IID_OrvIListColumns);
        m_pConfig = Ask<OrvIListConfig>(m_pListData, IID_OrvIListConfig);
        m_pSorts = Ask<OrvIListSorts>(m_pListData, IID_OrvIListSorts);
        bound = m_pColumns && m_pConfig && m_pSorts;
    }
    if (bound && m_pMarks) {
        m_pConfig->SetMarks(m_pMarks, nullptr, 1);
        ConnectMarkEvents();
    }
    // Ties the attribute reader to the folder view's current object. CreateRow relies on this when
    // it moves the view to a folder and then reads the name through m_pAttr.
    if (bound && m_pAttr)
        bound = SUCCEEDED(m_pAttr->SetCurObj(m_pFolderObject));
    // With m_pFolderObject released, a further Bind fails too until InitialUpdate sets it again.
    if (!bound) {
        ReleaseData();
        ComRelease(m_pFolderObject);
        SetImageLists(nullptr, nullptr);
        return E_FAIL;
    }
    // Kept as a number for comparison with the store that arrives in OnMarkChanged.
    m_currentObjectId = reinterpret_cast<ULONG_PTR>(m_pFolderObject->GetAttrSource());
    m_nSortIndex = m_pSorts->GetCurrentIndex();
    // The path needs its root before the first Navigate. The top folder is loaded first, and
    // ApplyState then reads the saved path and sort and loads again; it also needs the sort index
    // taken just above.
    m_path.Start(m_pFolderView->GetRootFolder());
    Navigate(-1);
    ApplyState();
    return 0;
}

void ClOrvUnoShiftTree::ConnectMarkEvents()
{
    IConnectionPointContainer* container = nullptr;
    // Marks without connection points are accepted; they simply send no repaint events.
    if (FAILED(m_pMarks->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        !container)
        return;
    // A second Bind reuses the sink. Without disconnecting it first, the old connection would stay
    // alive beside the new one.
    if (m_pMarkSink)
        m_pMarkSink->DisconnectSink();
    else
        m_pMarkSink = new ClSfcEventSink;
    // The last argument must equal the control id in the event sink map, or the two handlers are
    // not found.
    m_pMarkSink->CreateEventConnections(this, container, DIID_TavMarkEvents, 0, kMarksSinkId);
    container->Release();
}

BOOL ClOrvUnoShiftTree::OnMarkEvent1(AFX_EVENT*)
{
    OnMarksChanged();
    return TRUE;
}

BOOL ClOrvUnoShiftTree::OnMarkEvent2(AFX_EVENT* event)
{
    const DISPPARAMS* params = event ? event->m_pDispParams : nullptr;
    // An event with an unexpected argument count is reported as handled and otherwise ignored.
    if (!params || params->cArgs != 2)
        return TRUE;
    // Arguments arrive last first; the store is pointer-sized.
    const VARIANT& store = params->rgvarg[1];
    // A VT_I8 store is read at full width. Any other type is read as unsigned 32 bits, so
    // 0x80000000 widens without its top bit being spread into the upper half.
    OnMarkChanged(store.vt == VT_I8 ? static_cast<ULONG_PTR>(store.llVal) : static_cast<ULONG_PTR>(store.ulVal),
                  params->rgvarg[0].lVal);
    return TRUE;
}

void ClOrvUnoShiftTree::OnMarksChanged()
{
    if (!m_hWnd)
        return;
    // The background is not erased, and UpdateWindow paints before returning instead of waiting
    // for the message queue.
    Invalidate(FALSE);
    UpdateWindow();
}

void ClOrvUnoShiftTree::OnMarkChanged(ULONG_PTR store, int)
{
    // A mark in another store cannot concern these rows, so it costs no repaint.
    if (store == m_currentObjectId)
        OnMarksChanged();
}

// --- Navigation ----------------------------------------------------------------

bool ClOrvUnoShiftTree::Navigate(int row)
{
    // Translates the row, lets m_path decide between opening a document, refusing and reloading,
    // and leaves all row work to Reload.
    if (!m_pFolderView)
        return false;
    ULONG folder = 0;
    // Taken before OpenRow, because a change of the path shifts the items: with two path rows, row
    // 3 is item 1, but with three it is item 0.
    const int item = m_path.ItemOfRow(row);
    if (row >= 0 && item >= 0 && m_pListData) {
        // A row past the end of the list is refused before the list data is asked about it.
        if (item >= m_pListData->GetItemCount())
            return false;
        // For a document item folder stays 0, so OpenRow receives no folder handle.
        if (m_pListData->ItemIsFolder(item))
            folder = static_cast<ULONG>(m_pListData->GetItemObject(item));
    }
    OrvUnoShiftTarget target;
    switch (m_path.OpenRow(row, folder, m_pFolderView->GetRootFolder(), &target)) {
    case OrvUnoShiftOpen::document: {
        std::unique_ptr<ClOrvDocParam> param(MakeDocParam(item, nullptr));
        // A nonzero answer passes ownership to the container. On zero, which is also the answer
        // when there is no parent, unique_ptr deletes the parameter.
        if (param && SendToContainer(kNotifyOpen, reinterpret_cast<LPARAM>(param.get())))
            param.release();  // the container took it
        return true;
    }
    case OrvUnoShiftOpen::refused:
        MessageBeep(MB_OK);
        return false;
    case OrvUnoShiftOpen::reload:
        break;
    }
    // The record travels under the type Reload expects and is recognised there by its size alone,
    // which is why the two sizes must differ.
    Reload(reinterpret_cast<SFC_GUIUPDATE*>(&target), sizeof target);
    return true;
}

ClOrvDocParam* ClOrvUnoShiftTree::MakeDocParam(int item, ClOrvDocParam* param)
{
    if (!m_pListData || item < 0 || !m_pIni)
        return nullptr;
    // The section is switched for this call only, as in CreateGui, because the document parameter
    // is built from the navigator's own section.
    IniSectionGuard back(m_pIni);
    if (FAILED(m_pIni->SetSection(&m_section)))
        return nullptr;
    SOrvListDocSource source;
    source.m_pOwner = &m_param;
    source.m_pIni = m_pIni;
    source.m_pSection = &m_section;
    source.m_pListData = m_pListData;
    source.m_pDocList = m_pDocList;
    source.m_rule = EOrvDocIdRule::tree;
    return OrvMakeListDocParam(source, item, param);
}

HRESULT ClOrvUnoShiftTree::TakeDocList()
{
    // The old list is released first because GetDocList writes straight into the member.
    ComRelease(m_pDocList);
    const ULONG folder = m_path.Current();
    if (!m_pFolderView || !m_pConfig || FAILED(m_pFolderView->GetDocList(folder, &m_pDocList)) || !m_pDocList) {
        m_pDocList = nullptr;
        return E_FAIL;
    }
    ClUiUpdateLock lock(this);
    // If this fails, the new document list stays in m_pDocList and the caller decides what becomes
    // of the rows.
    return m_pConfig->SetData(m_pDocList, m_pFolderView, folder);
}

long ClOrvUnoShiftTree::Reload(SFC_GUIUPDATE* record, UINT length)
{
    ClUiWaitCursor wait(this);
    // Must be read before the rows are deleted; with no current row it falls back to 0.
    const int previousRow = GetCurrentRow() ? GetCurrentIndex() : 0;
    // Verify may shorten the path, so it comes before the comparison with m_shownFolder, and that
    // comparison comes before m_shownFolder is overwritten.
    const bool shrunk = m_path.Verify(m_pFolderView);
    const bool sameFolder = m_shownFolder == m_path.Current();
    // Navigation's own record names a row or a folder; the container's
    // update records (of their own size) name nothing.
    const OrvUnoShiftTarget* target =
        record && length == sizeof(OrvUnoShiftTarget) ? reinterpret_cast<const OrvUnoShiftTarget*>(record) : nullptr;

    // While sorting, the document list already held is kept and only the rows are made again. On
    // failure the old rows are removed, since the list they showed has been released.
    if (!m_bSorting && FAILED(TakeDocList())) {
        DeleteAllRows();
        // Advanced by hand because this path returns before the base class's Reload.
        ++m_nReloads;
        UpdateScrollBars(true);
        return E_FAIL;
    }
    m_shownFolder = m_path.Current();
    ClOrvShiftTree::Reload(nullptr, 0);
    // The folder shift tree made a row per item: the path rows come first.
    DeleteAllRows();
    const int count = m_pListData ? m_pListData->GetItemCount() : 0;
    // Covers path rows and items together. A row that cannot be added ends the loop, leaving a
    // shorter tree.
    for (int i = 0; i < m_path.RowCount(count); ++i)
        if (AddRow(nullptr) < 0)
            break;
    // The tree is given at least one level: a path of 1 level gives 1, and a path of 4 gives 3.
    SetLevels(m_path.Levels() - 1 > 0 ? m_path.Levels() - 1 : 1);
    SelectAfterReload(target, previousRow, shrunk, sameFolder);
    return 0;
}

void ClOrvUnoShiftTree::SelectAfterReload(const OrvUnoShiftTarget* target, int previousRow, bool shrunk,
                                          bool sameFolder)
{
    OrvUnoShiftReloadRow in;
    in.m_levels = m_path.Levels();
    in.m_shrunk = shrunk;
    in.m_previousRow = previousRow;
    in.m_rowCount = GetRowCount();
    // A folder in the record wins over its row number. The remembered position is tried only
    // without a record and in the same folder, since in another folder it would point at an
    // unrelated item.
    if (target && target->m_folder) {
        in.m_hasFolder = true;
        in.m_folderItem = m_pListData ? m_pListData->FindFolder(target->m_folder) : -1;
    } else if (target) {
        in.m_row = target->m_row;
    } else if (sameFolder && m_nRemembered >= 0 && m_pListData &&
               SUCCEEDED(m_pListData->SetMarkedPosition(m_nRemembered))) {
        in.m_rememberedItem = m_pListData->GetMarkedItem();
    }
    // Good for one reload: it is cleared even when it was not used, so it cannot affect a later
    // one.
    m_nRemembered = -1;
    UpdateScrollBars(true);
    const int row = OrvUnoShiftChooseRow(in);
    // Without such a row, as in an empty tree, nothing is selected.
    if (CNBShiftRow* chosen = GetRow(row, true)) {
        SelectRow(chosen);
        EnsureVisible(row);
    }
}

// --- Rows ----------------------------------------------------------------------

CNBShiftRow* ClOrvUnoShiftTree::CreateRow(int index)
{
    if (!m_path.IsPathRow(index)) {
        // The base class counts items, not tree rows, so it gets the item number and the row's
        // index is put back to the tree row afterwards.
        CNBShiftRow* row = ClOrvShiftTree::CreateRow(m_path.ItemOfRow(index));
        if (row) {
            row->m_index = index;
            if (row->m_text.empty())
                row->m_text = kNoName;
        }
        return row;
    }
    std::string text;
    bool read = false;
    // The name is read only after the view has moved to this folder; otherwise it would be the
    // previous folder's.
    if (m_pFolderView && m_pAttr && SUCCEEDED(m_pFolderView->SetCurrentFolder(m_path.FolderOfRow(index)))) {
        if (const char* value = m_pAttr->GetValueText(';')) {
            text = value;
            read = true;
        }
    }
    CNBShiftRow* row = NewRow(0);
    row->m_text = !read ? kUnreadableFolder : text.empty() ? kNoName : text;
    // Taken from the first item's type, or -1 in an empty folder. DrawIcon does not use it for
    // path rows.
    row->m_icon = m_pListData && m_pListData->GetItemCount() > 0 ? m_pListData->GetItemType(0) : -1;
    row->m_index = index;
    return row;
}

int ClOrvUnoShiftTree::SelectRow(CNBShiftRow* row)
{
    // Selecting also moves the current object underneath: the folder view for a path row, the list
    // data for an item.
    if (row && m_path.IsPathRow(row->m_index)) {
        if (m_pFolderView)
            m_pFolderView->SetCurrentFolder(m_path.FolderOfRow(row->m_index));
    } else if (row && m_pListData) {
        m_pListData->SetCurrentItem(m_path.ItemOfRow(row->m_index));
    }
    return CNBShiftTree::SelectRow(row);
}

bool ClOrvUnoShiftTree::IsFolderRow(int index)
{
    return m_path.IsPathRow(index) || ClOrvShiftTree::IsFolderRow(m_path.ItemOfRow(index));
}

int ClOrvUnoShiftTree::SetRowState(int index, uint32_t value, uint32_t mask)
{
    const int result = CNBShiftTree::SetRowState(index, value, mask);
    const int item = m_path.ItemOfRow(index);
    // The range check keeps path rows, whose item is -1, out of the list data; their state lives
    // in the tree alone.
    if (m_pListData && item >= 0 && item < m_pListData->GetItemCount())
        m_pListData->SetItemState(item, value, mask);
    return result;
}

BOOL ClOrvUnoShiftTree::CanOpen(int row, BOOL* folder)
{
    // Row -1 stands for the top folder. Path rows count as folders without asking the list, and a
    // zero handle means there is nothing to open.
    if (row == -1 || m_path.IsPathRow(row)) {
        if (folder)
            *folder = TRUE;
        const ULONG handle = row == -1 ? (m_pFolderView ? m_pFolderView->GetRootFolder() : 0) : m_path.FolderOfRow(row);
        return handle ? TRUE : FALSE;
    }
    return ClOrvShiftTree::CanOpen(m_path.ItemOfRow(row), folder);
}

bool ClOrvUnoShiftTree::FirstSelectedIsItem()
{
    // Checking the first is enough, because path rows come before items. With no selection the
    // answer is false.
    const int first = NextSelected(-1);
    return first >= 0 && !m_path.IsPathRow(first);
}

LRESULT ClOrvUnoShiftTree::OpenCurrent()
{
    const CNBShiftRow* row = GetCurrentRow();
    // Results: -1 without a current row, 0 when it cannot be opened or Navigate refuses, 1 when it
    // was opened.
    if (!row)
        return -1;
    BOOL folder = FALSE;
    if (!CanOpen(row->m_index, &folder))
        return 0;
    return Navigate(row->m_index) ? 1 : 0;
}

// --- Drawing and tooltips ------------------------------------------------------

void ClOrvUnoShiftTree::DrawIcon(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style)
{
    if (!m_path.IsPathRow(row.m_index)) {
        CNBShiftTree::DrawIcon(dc, row, x, y, style);
        return;
    }
    wxImageList* images = UiImageListOf(m_hFolderImages);
    const int image = m_pFolderView ? m_pFolderView->GetFolderImageIndex(m_path.FolderOfRow(row.m_index), 1, 1) : 0;
    // Image 0 is not drawn; it is also the value used when there is no folder view.
    if (images && image > 0 && image < images->GetImageCount())
        images->Draw(image, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

void ClOrvUnoShiftTree::DrawStateImage(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style)
{
    if (m_path.IsPathRow(row.m_index))
        return;
    // The base class looks the item up by m_index, so it gets a copy carrying the item number
    // while the real row keeps its tree index.
    CNBShiftRow item = row;
    item.m_index = m_path.ItemOfRow(row.m_index);
    ClOrvShiftTree::DrawStateImage(dc, item, x, y, style);
}

void ClOrvUnoShiftTree::DrawMarks(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style)
{
    if (!m_path.IsPathRow(row.m_index)) {
        CNBShiftRow item = row;
        item.m_index = m_path.ItemOfRow(row.m_index);
        ClOrvShiftTree::DrawMarks(dc, item, x, y, style);
        // The list's current item is the current row's again.
        if (m_pListData && GetCurrentRow() && !m_path.IsPathRow(GetCurrentIndex()))
            m_pListData->SetCurrentItem(m_path.ItemOfRow(GetCurrentIndex()));
        return;
    }
    wxImageList* marks = GetMarksList();
    if (!marks)
        return;
    marks->Draw(kPathMark, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
    if (row.m_flags & kShiftRowCut)
        marks->Draw(kCutMark, dc, x, y + kMarkSide, wxIMAGELIST_DRAW_TRANSPARENT);
}

int ClOrvUnoShiftTree::GetToolTipText(int x, int y, CString* text)
{
    int index = -1;
    const int hit = HitTest(POINT{x, y}, &index);
    if (!m_path.IsPathRow(index)) {
        // The item rows' tips, except that the state image has none.
        if (hit == kShiftHitState) {
            // Called for what it remembers; its answer is dropped because the text is empty either
            // way.
            m_tipMemory.IsRepeat(hit, index);
            *text = "";
            return 0;
        }
        return ClOrvShiftTree::GetToolTipText(x, y, text);
    }
    // While the pointer stays on the same part of the same row, the text is left alone.
    if (m_tipMemory.IsRepeat(hit, index))
        return kShiftTipUnchanged;
    *text = hit == kShiftHitIcon ? "Раздел" : "";
    return 0;
}

// --- The view state ------------------------------------------------------------

void ClOrvUnoShiftTree::WriteState()
{
    // The state stores an item, not a tree row, so the current row is translated in the call
    // below.
    const int current = GetCurrentRow() ? GetCurrentIndex() : -1;
    OrvUnoShiftWriteState(&m_param, m_path, m_pFolderView, m_path.ItemOfRow(current),
                          m_pListData ? m_pListData->GetItemCount() : 0, m_nSortIndex,
                          m_pSorts ? m_pSorts->IsCurrentAscending() != FALSE : true);
}

void ClOrvUnoShiftTree::ApplyState()
{
    if (!m_pFolderView)
        return;
    const bool ascending = m_pSorts ? m_pSorts->IsCurrentAscending() != FALSE : true;
    // Fills m_path as well as returning the row and sort, so the Reload at the end already works
    // on the restored folder.
    const OrvUnoShiftRestore restore =
        OrvUnoShiftReadState(m_param, m_pFolderView, m_pFolderView->GetRootFolder(), &m_path, m_nSortIndex, ascending);
    m_nSortIndex = restore.m_sort.m_sortIndex;
    // The sort is set before Reload makes the rows.
    if (restore.m_sort.m_sort && m_pSorts)
        m_pSorts->SetSort(m_pSorts->GetHandle(restore.m_sort.m_sortIndex), restore.m_sort.m_ascending ? TRUE : FALSE,
                          0);
    OrvUnoShiftTarget target;
    target.m_row = restore.m_row;
    Reload(reinterpret_cast<SFC_GUIUPDATE*>(&target), sizeof target);
}

HRESULT ClOrvUnoShiftTree::SaveState(CString* text)
{
    ClOrvURL address;
    // text is both input and output: it supplies the address to be completed and is overwritten
    // only on success.
    if (!text || !address.Parse(*text, 0))
        return E_FAIL;
    // UpdateUrl takes its values from m_param, so the current view has to be written there first.
    WriteState();
    if (!m_param.UpdateUrl(&address, ClOrvParam::kAllParts))
        return E_FAIL;
    address.GetUrl(text);
    return S_OK;
}

HRESULT ClOrvUnoShiftTree::RestoreState(LPCSTR text)
{
    ClOrvURL address;
    if (!text || !address.Parse(text, 0))
        return E_FAIL;
    // Cleared beforehand so that flags of the former view do not carry over into the one being
    // restored.
    m_param.m_tree.m_dwFlags = 0;
    m_param.m_list.m_dwFlags = 0;
    if (!m_param.UpdateParam(&address, ClOrvParam::kAllParts))
        return E_FAIL;
    ApplyState();
    return S_OK;
}

bool ClOrvUnoShiftTree::CurrentViewAddress(CString* text)
{
    WriteState();
    ClOrvURL address(m_param);
    // A prefix of "base/a1" gives "base"; one without a slash is used whole.
    const int slash = m_param.m_strObjPrefix.ReverseFind('/');
    address.m_strObjPath = slash >= 0 ? m_param.m_strObjPrefix.Left(slash) : m_param.m_strObjPrefix;
    if (!m_param.UpdateUrl(&address, ClOrvParam::kAllParts))
        return false;
    address.GetUrl(text);
    return true;
}

DWORD ClOrvUnoShiftTree::SetNavigatorMode(DWORD mask, DWORD bits)
{
    const DWORD before = m_dwNavMode;
    // mask names the old bits to keep. With 0x6 before, mask 0x4 and bits 0x1, the mode becomes
    // 0x5 and 0x6 is returned.
    m_dwNavMode = bits | (mask & before);
    return before;
}

// --- The container -------------------------------------------------------------

LRESULT ClOrvUnoShiftTree::SendToContainer(UINT code, LPARAM value)
{
    // Without a window or a parent the answer is 0, which callers handing over an object read as
    // not taken.
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    return parent ? parent->SendMessage(WM_SFC_USERNOTIFY, code, value) : 0;
}

void ClOrvUnoShiftTree::PostToContainer(UINT code, LPARAM value)
{
    // PostMessage returns before the container has seen the message, so value must still be valid
    // later.
    if (CWnd* parent = m_hWnd ? GetParent() : nullptr)
        parent->PostMessage(WM_SFC_USERNOTIFY, code, value);
}
