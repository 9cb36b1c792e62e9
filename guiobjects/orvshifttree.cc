// ClOrvShiftTree: start-up, reloading, rows, drawing, tooltips,
// notifications, opening and the owner's list interface.
#include "guiobjects/orvshifttree.h"

#include <algorithm>
#include <vector>

#include <wx/dc.h>
#include <wx/imaglist.h>

#include "classlib/services/sfcwin.h"
#include "common/model/docid.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvlistparam.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "guiobjects/guiobjresources.h"
#include "platform/com/combase.h"
#include "platform/com/ocidl.h"
#include "platform/com/unknwn.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uiwait.h"

IMPLEMENT_DYNCREATE(ClOrvShiftTree, CWnd)

namespace {

// The marks strip's images: viewed, viewed and selected, cut.
constexpr int kViewedMark = 1;
constexpr int kViewedSelectedMark = 7;
// The marks object's kind for objects already viewed.
constexpr int kViewedKind = 1;

}  // namespace

ClOrvShiftTree::ClOrvShiftTree() = default;

// The events are disconnected first, so no list event reaches the object while its interfaces are
// being released.
ClOrvShiftTree::~ClOrvShiftTree()
{
    Unadvise();
    ReleaseData();
    ComRelease(m_pAttr);
    ComRelease(m_pMarks);
    // The image lists are the list data's: only let go of them.
    SetImageLists(nullptr, nullptr);
}

// Drops what came from the owner and the list data. The attribute and marks objects stay, because
// Init obtained them from the ini data and a failed InitialUpdate must not lose them.
void ClOrvShiftTree::ReleaseData()
{
    ComRelease(m_pColumns);
    ComRelease(m_pConfig);
    ComRelease(m_pSorts);
    ComRelease(m_pFolderView);
    ComRelease(m_pCopyPaste);
    ComRelease(m_pCurObj);
    ComRelease(m_pListData);
}

// --- Start-up ------------------------------------------------------------------

HRESULT ClOrvShiftTree::Init(ISrvIniData* iniData, ULONG length)
{
    if (FAILED(CNBShiftTree::Init(iniData, length)))
        return E_FAIL;
    m_pIni = iniData;
    ComRelease(m_pAttr);
    if (FAILED(iniData->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                       reinterpret_cast<void**>(&m_pAttr), "_Attrib", nullptr, 0)))
        m_pAttr = nullptr;
    TavStorage* storage = nullptr;
    if (SUCCEEDED(iniData->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) && storage) {
        ComRelease(m_pMarks);
        if (FAILED(storage->GetMarks(&m_pMarks)))
            m_pMarks = nullptr;
        GUID dbid = GUID_NULL;
        const bool haveId = SUCCEEDED(storage->GetDbId(&dbid));
        storage->Release();
        ClNfStorageMaster* master = haveId ? ClOrvParam::GetSMaster() : nullptr;
        ClNfDataBase* base = master ? master->GetDbFromGuid(dbid) : nullptr;
        // Editing needs the whole chain: the storage names its database id, the storage master
        // finds that database, and its mode has the edit bit. If the id, master or database cannot
        // be had, the result is false.
        m_bEditable = base && (base->DbMode(0xFFFFFFFFu, 0) & NF_DB_MODE_EDIT) != 0;
    }
    return 0;
}

HRESULT ClOrvShiftTree::InitialUpdate(BYTE* data, int)
{
    auto* owner = reinterpret_cast<ISrvGetInterface*>(data);
    if (!owner)
        return E_FAIL;
    OrvIListData* listData = nullptr;
    owner->GetInterface(IID_OrvIListData, reinterpret_cast<void**>(&listData), reinterpret_cast<LPBYTE>(m_hWnd), 0,
                        nullptr);
    // The reference from GetInterface is taken over without another AddRef. When the owner
    // supplies nothing, list data from an earlier call stays in use; only having neither is an
    // error.
    if (listData) {
        ComRelease(m_pListData);
        m_pListData = listData;
    } else if (!m_pListData) {
        return E_FAIL;
    }
    AttachImages();

    ComRelease(m_pColumns);
    ComRelease(m_pConfig);
    ComRelease(m_pSorts);
    ComRelease(m_pFolderView);
    m_pListData->QueryInterface(IID_OrvIListColumns, reinterpret_cast<void**>(&m_pColumns));
    m_pListData->QueryInterface(IID_OrvIListConfig, reinterpret_cast<void**>(&m_pConfig));
    m_pListData->QueryInterface(IID_OrvIListSorts, reinterpret_cast<void**>(&m_pSorts));
    owner->GetInterface(IID_TavFolderView, reinterpret_cast<void**>(&m_pFolderView), nullptr, 0, nullptr);
    // Binding counts as successful when there is no folder view or no attribute object. With both
    // present, the attribute must accept the folder's current object, or the whole update fails.
    bool bound = true;
    if (m_pFolderView && m_pAttr) {
        TavCurObj* folderObject = nullptr;
        bound = SUCCEEDED(m_pFolderView->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&folderObject))) &&
                folderObject && SUCCEEDED(m_pAttr->SetCurObj(folderObject));
        ComRelease(folderObject);
    }
    // It is all or nothing: after a failure the list data is gone too, and the borrowed image
    // lists are detached along with it.
    if (!m_pColumns || !m_pConfig || !m_pSorts || !bound) {
        ReleaseData();
        SetImageLists(nullptr, nullptr);
        return E_FAIL;
    }
    // Remembered so that Reload can apply the same sort again.
    m_nSortIndex = m_pSorts->GetCurrentIndex();

    LPCSTR picture = nullptr;
    if (m_pIni && SUCCEEDED(m_pIni->GetKeyValue("BackPic", &picture, "")) && picture && *picture) {
        // The resource module is switched only for this block, while the background picture is
        // loaded.
        SFC_MANAGE_RESOURCE own(GuiObjResourceModule());
        LoadBackground(picture);
    }
    return 0;
}

void ClOrvShiftTree::AttachImages()
{
    if (m_pListData)
        SetImageLists(m_pListData->GetSmallImages(), m_pListData->GetStateImages());
    else
        SetImageLists(nullptr, nullptr);
}

// Rebuilds everything that depends on the list data. The old rows go first; then the event
// connection and the interfaces behind it are renewed, the sort is applied, and only then are rows
// added. Without list data the tree simply ends up empty.
long ClOrvShiftTree::Reload(SFC_GUIUPDATE*, UINT)
{
    ClUiWaitCursor wait(this);
    DeleteAllRows();
    ++m_nReloads;
    Invalidate(FALSE);
    SetImageLists(nullptr, nullptr);
    AttachImages();
    if (!m_pListData)
        return 0;

    // The old connection is dropped before the new one is made. The copy-paste and current-object
    // interfaces come from the same source, so they are fetched again with it.
    Unadvise();
    ComRelease(m_pCopyPaste);
    ComRelease(m_pCurObj);
    ISrvGetInterface* source = nullptr;
    if (SUCCEEDED(m_pListData->QueryInterface(IID_ISrvGetInterface, reinterpret_cast<void**>(&source))) && source) {
        Advise(source);
        source->GetInterface(IID_OrvCopyPaste, reinterpret_cast<void**>(&m_pCopyPaste), nullptr, 0, nullptr);
        source->GetInterface(IID_TavCurObj, reinterpret_cast<void**>(&m_pCurObj), nullptr, 0, nullptr);
        source->Release();
    }
    // Sorting comes before the rows because CreateRow reads items by position. A negative index
    // means no sort is chosen, and the provider's order is left as it is.
    if (m_pSorts && m_nSortIndex >= 0)
        m_pSorts->SetSort(m_pSorts->GetHandle(m_nSortIndex), m_pSorts->IsCurrentAscending(), 0);

    // A negative count from the provider is treated as an empty list.
    const int count = std::max(m_pListData->GetItemCount(), 0);
    for (int i = 0; i < count; ++i)
        if (AddRow(nullptr) < 0)
            break;
    SetLevels(1);
    // Passing true makes the row if it does not exist yet. An empty list gives null, so nothing is
    // selected.
    if (CNBShiftRow* first = GetRow(0, true))
        SelectRow(first);
    UpdateScrollBars(true);
    return 0;
}

void ClOrvShiftTree::Advise(ISrvGetInterface* source)
{
    m_listEvents.Advise(source, &m_xListEvents);
}

void ClOrvShiftTree::Unadvise()
{
    m_listEvents.Unadvise();
}

HWND ClOrvShiftTree::CreateGui(CREATESTRUCT* cs)
{
    if (!cs)
        return nullptr;
    // CREATESTRUCT holds a position and a size while Create takes edges: x 10 with cx 200 gives a
    // right edge of 210. For a child window hMenu carries the control id.
    const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    if (!Create(static_cast<DWORD>(cs->style) | WS_VISIBLE, rect, CWnd::FromHandle(cs->hwndParent),
                static_cast<UINT>(cs->hMenu)))
        return nullptr;
    return m_hWnd;
}

// --- Rows ----------------------------------------------------------------------

CNBShiftRow* ClOrvShiftTree::CreateRow(int index)
{
    if (!m_pListData || !m_pSorts || index < 0 || index >= m_pListData->GetItemCount())
        return nullptr;
    // The provider's texts last until its next call: each is copied at once.
    std::string value;
    bool hasValue = false;
    if (!m_pListData->ItemIsFolder(index)) {
        const int column = OrvShiftSortColumn(m_pColumns, m_pSorts->GetCurrentSort());
        // Column 0 is the name, which the row shows anyway, so only a sort by a later column puts
        // a value in the row text. Folders get no value at all.
        if (column > 0) {
            const char* text = m_pListData->GetItemText(index, column, ';');
            value = text ? text : "";
            hasValue = true;
        }
    }
    const char* name = m_pListData->GetItemText(index, 0, ' ');
    CNBShiftRow* row = NewRow(0);
    row->m_text = OrvShiftRowText(hasValue ? value.c_str() : nullptr, name);
    row->m_icon = m_pListData->GetItemType(index);
    row->m_index = index;
    row->m_flags = m_pListData->GetItemState(index);
    return row;
}

// The list data's current item moves before the base class selects the row, keeping the two in
// step. A null row leaves the current item alone but still reaches the base class.
int ClOrvShiftTree::SelectRow(CNBShiftRow* row)
{
    if (row && m_pListData)
        m_pListData->SetCurrentItem(row->m_index);
    return CNBShiftTree::SelectRow(row);
}

int ClOrvShiftTree::SetRowState(int index, uint32_t value, uint32_t mask)
{
    const int result = CNBShiftTree::SetRowState(index, value, mask);
    // The state is written to the list data as well, since a reload deletes the rows and new ones
    // read their flags from there.
    if (m_pListData && index >= 0 && index < m_pListData->GetItemCount())
        m_pListData->SetItemState(index, value, mask);
    return result;
}

bool ClOrvShiftTree::IsFolderRow(int index)
{
    return m_pListData && index >= 0 && index < m_pListData->GetItemCount() && m_pListData->ItemIsFolder(index);
}

void ClOrvShiftTree::MakeCurrent(int item)
{
    if (m_pListData)
        m_pListData->SetCurrentItem(item);
}

void ClOrvShiftTree::RefreshRowFlags()
{
    if (!m_pListData)
        return;
    for (int i = 0; i < GetRowCount(); ++i) {
        CNBShiftRow* row = GetRow(i, false);
        if (!row || RowItem(i) < 0)
            continue;
        // Only the cut bit is taken from the list data; the row's other flags stay as they are.
        // Rows not made yet were skipped above, as CreateRow will give them their flags.
        const uint32_t flags =
            (row->m_flags & ~kShiftRowCut) | (m_pListData->GetItemState(RowItem(i)) & kShiftRowCut);
        if (flags == row->m_flags)
            continue;
        row->m_flags = flags;
        if (IsFullyVisible(i) || IsPartlyVisible(i))
            InvalidateRow(i);
    }
}

// --- Drawing -------------------------------------------------------------------

bool ClOrvShiftTree::IsViewed(int item)
{
    if (!m_pMarks || !m_pCurObj || !m_pListData)
        return false;
    // The marks object is asked about m_pCurObj, which stands for the list data's current item.
    // The item is therefore made current for the question, and the current row's item is put back
    // afterwards.
    MakeCurrent(item);
    const bool viewed = m_pMarks->IsMarked(m_pCurObj, kViewedKind) != FALSE;
    if (GetCurrentRow())
        MakeCurrent(GetCurrentIndex());
    return viewed;
}

void ClOrvShiftTree::DrawStateImage(wxDC& dc, CNBShiftRow& row, int x, int y, UINT)
{
    if (!m_pListData)
        return;
    wxImageList* states = UiImageListOf(m_pListData->GetStateImages());
    const int label = m_pListData->GetItemLabel(row.m_index);
    // The label is used directly as an image index; a negative one, or one past the end of the
    // list, draws nothing.
    if (states && label >= 0 && label < states->GetImageCount())
        states->Draw(label, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

void ClOrvShiftTree::DrawMarks(wxDC& dc, CNBShiftRow& row, int x, int y, UINT)
{
    wxImageList* marks = GetMarksList();
    if (!marks)
        return;
    // The two marks are stacked: viewed at the top, cut one mark side below it. Both can appear on
    // the same row.
    if (IsViewed(row.m_index))
        marks->Draw(row.IsSelected() ? kViewedSelectedMark : kViewedMark, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
    if (row.m_flags & kShiftRowCut)
        marks->Draw(kCutMark, dc, x, y + kMarkSide, wxIMAGELIST_DRAW_TRANSPARENT);
}

// --- Tooltips ------------------------------------------------------------------

int ClOrvShiftTree::GetToolTipText(int x, int y, CString* text)
{
    int index = -1;
    const int hit = HitTest(POINT{x, y}, &index);
    // While the pointer stays on the same part of the same row, the caller's text is not touched
    // and the provider is not asked again.
    if (m_tipMemory.IsRepeat(hit, index))
        return kShiftTipUnchanged;
    *text = "";
    CNBShiftRow* row = GetRow(index, false);
    // The text was already emptied, so leaving here clears the tip when the pointer is on no row.
    if (!row || !m_pListData || index >= m_pListData->GetItemCount())
        return 0;
    // Copied at once: the provider's texts last until its next call.
    const char* type = m_pListData->GetTypeText(index);
    const std::string typeText = type ? type : "";
    const char* label = m_pListData->GetLabelText(index);
    const std::string labelText = label ? label : "";
    OrvShiftTipItem item;
    item.m_folder = m_pListData->ItemIsFolder(index) != FALSE;
    item.m_typeText = typeText.c_str();
    item.m_labelText = labelText.c_str();
    // IsViewed briefly moves the list data's current item, so it is asked only when the upper mark
    // is under the pointer.
    item.m_viewed = hit == kShiftHitUpperMark && IsViewed(index);
    item.m_cut = (row->m_flags & kShiftRowCut) != 0;
    std::string tip;
    if (OrvShiftTipText(hit, item, &tip))
        *text = tip.c_str();
    return 0;
}

// --- Notifications and opening -------------------------------------------------

BOOL ClOrvShiftTree::SetNotify(BOOL on)
{
    const BOOL before = m_bNotify;
    m_bNotify = on;
    return before;
}

LRESULT ClOrvShiftTree::SendNotify(UINT code, int item, LPARAM value)
{
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (!m_bNotify || !parent)
        return 0;
    ORV_NMCOMLIST record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = code;
    record.iItem = item == -1 ? GetCurrentIndex() : item;
    record.lParam = value;
    // The send is synchronous and the record lives on this stack frame, so the parent may use the
    // pointer only until it answers.
    return parent->SendMessage(WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

void ClOrvShiftTree::OpenItem(UINT, POINT)
{
    OpenCurrent();
}

LRESULT ClOrvShiftTree::OpenCurrent()
{
    const CNBShiftRow* row = GetCurrentRow();
    if (!row)
        return -1;
    BOOL folder = FALSE;
    // The parent is told only about items that can be opened. Its own answer may also be 0, so 0
    // alone does not prove that nothing was sent.
    if (!CanOpen(row->m_index, &folder))
        return 0;
    return SendNotify(ORV_LN_OPEN, row->m_index, 0);
}

// Folders open without further checks. For a document, the item's object must yield a document id
// with a non-zero article id.
BOOL ClOrvShiftTree::CanOpen(int item, BOOL* folder)
{
    if (folder)
        *folder = FALSE;
    if (!m_pListData || item < 0 || item >= m_pListData->GetItemCount())
        return FALSE;
    if (m_pListData->ItemIsFolder(item)) {
        if (folder)
            *folder = TRUE;
        return TRUE;
    }
    // A document opens only when its object gives a document id.
    auto* object = reinterpret_cast<IUnknown*>(m_pListData->GetItemObject(item));
    if (!object)
        return FALSE;
    TavCurObj* current = nullptr;
    BOOL can = FALSE;
    if (SUCCEEDED(object->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&current))) && current) {
        ClDocId id;
        can = SUCCEEDED(current->CopyDocId(&id)) && id.GetArtId() != 0;
        current->Release();
    }
    // GetItemObject's reference belongs to this function, so it is released whether or not the
    // document can be opened.
    object->Release();
    return can;
}

// --- The owner's list interface ------------------------------------------------

HRESULT ClOrvShiftTree::Navigate(ClOrvListParam* param)
{
    if (!param)
        return E_FAIL;
    OrvShiftListState state;
    state.m_flags = param->m_dwFlags;
    state.m_item = param->m_dwItem;
    state.m_index = param->m_dwIndex;
    state.m_sortDir = param->m_dwSortDir;
    const bool ascending = m_pSorts ? m_pSorts->IsCurrentAscending() != FALSE : true;
    const OrvShiftNavigation plan = OrvShiftPlanNavigation(state, m_pSorts != nullptr, m_nSortIndex, ascending);
    // Stored before Reload, which sorts by m_nSortIndex.
    m_nSortIndex = plan.m_sortIndex;
    if (plan.m_sort) {
        // SetSort must precede Reload, because Reload reads the direction back through
        // IsCurrentAscending and would otherwise repeat the old one.
        m_pSorts->SetSort(m_pSorts->GetHandle(plan.m_sortIndex), plan.m_ascending ? TRUE : FALSE, 0);
        // The rows were made in the old order.
        Reload(nullptr, 0);
    }
    // Selecting comes last, since a reload selects the first row.
    if (plan.m_select >= 0)
        if (CNBShiftRow* row = GetRow(plan.m_select, true))
            SelectRow(row);
    return S_OK;
}

HRESULT ClOrvShiftTree::GetCurParam(ClOrvListParam* param)
{
    if (!param)
        return E_FAIL;
    const OrvShiftListState state =
        OrvShiftCurrentState(GetCurrentIndex(), GetRowCount(), m_pSorts != nullptr,
                             m_pSorts ? m_pSorts->GetCurrentIndex() : -1,
                             m_pSorts ? m_pSorts->IsCurrentAscending() != FALSE : true);
    // Only the low three flag bits are replaced: 0xF5 with state flags 0x3 becomes 0xF3. Index and
    // sort direction are written below only when their bits (0x2 and 0x4) are set, so otherwise
    // the caller's values stay.
    param->m_dwFlags = (param->m_dwFlags & ~0x7u) | state.m_flags;
    param->m_dwItem = state.m_item;
    param->m_dwCount = state.m_count;
    if (state.m_flags & 0x2)
        param->m_dwIndex = state.m_index;
    if (state.m_flags & 0x4)
        param->m_dwSortDir = state.m_sortDir;
    return S_OK;
}

DWORD ClOrvShiftTree::SetMode(DWORD mask, DWORD bits)
{
    const DWORD before = m_dwMode;
    // The mask names the old bits to keep, not those to change. With mode 0x6, mask 0x2 and bits
    // 0x1 the new mode is 0x3, and 0x6 is returned.
    m_dwMode = bits | (mask & before);
    return before;
}

// Collects the selected rows first, so that the array can be allocated at its exact size. The
// caller owns the array and frees it with CoTaskMemFree. With no selection or a failed allocation,
// the count is 0 and the pointer is null.
int ClOrvShiftTree::GetSelectedItems(int** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    std::vector<int> items;
    for (int i = NextSelected(-1); i >= 0; i = NextSelected(i))
        items.push_back(i);
    if (items.empty())
        return 0;
    *out = static_cast<int*>(CoTaskMemAlloc(items.size() * sizeof(int)));
    if (!*out)
        return 0;
    std::copy(items.begin(), items.end(), *out);
    return static_cast<int>(items.size());
}
