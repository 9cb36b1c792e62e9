// The document list's construction, Init, rows and positions, sorting,
// the mark, stored order and row decorations.
#include "storage/objects/tavdoclist.h"

#include "classlib/services/errchain.h"
#include "common/model/hilightdata.h"
#include "common/model/orvdocparam.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClTavDocList, CCmdTarget)

namespace {

// The attribute that holds a document's place in its folder.
constexpr int kOrderAttr = 5;

// The sort callback: user is the list and the attribute.
struct SortByText {
    // Both pointers are borrowed. The record lives on Sort's stack, so it may be used only while
    // SetIndex runs.
    ClTavDocList* m_list;
    TavAttr* m_attribute;
};

const char* TextOfPosition(int position, long user)
{
    const auto* sort = reinterpret_cast<const SortByText*>(user);
    return sort->m_list->GetItemText(position, sort->m_attribute);
}

}  // namespace

ClTavDocList::ClTavDocList()
{
    TavRegisterClipFormats(m_cfFormats);
    EnableConnections();
    // Keeps the server loaded while a list exists; the destructor's unlock is its pair.
    AfxOleLockApp();
}

ClTavDocList::~ClTavDocList()
{
    // The item list was created over the tree store and the base's attributes store, so it goes
    // before the references on them are given up.
    m_pItems.reset();
    if (m_pTreeStore)
        m_pTreeStore->Release();
    if (m_pBase)
        m_pBase->Release();
    AfxOleUnlockApp();
}

HRESULT ClTavDocList::BindBase(CAccMultyDB* base, int32_t typeId, int32_t ownerNumber)
{
    m_nOwnerDocNumber = ownerNumber;
    m_nTypeId = typeId;
    // The new reference comes before the old one is released, so binding the same base again
    // cannot destroy it in between.
    if (base)
        base->AddRef();
    if (m_pBase)
        m_pBase->Release();
    m_pBase = base;
    if (m_pTreeStore)
        m_pTreeStore->Release();
    m_pTreeStore = nullptr;
    if (!m_pBase || FAILED(m_pBase->hGetAccFldr(typeId, &m_pTreeStore)) || !m_pTreeStore) {
        // The destructor and the next BindBase release any non-null store, so a failed call must
        // leave null here. The base stays bound.
        m_pTreeStore = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ClTavDocList::Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t ownerNumber)
{
    if (FAILED(BindBase(base, typeId, ownerNumber)))
        return E_FAIL;
    m_hFolder = folder;
    m_nCurrent = 0;
    m_pItems = std::make_unique<ClEngItemList>();
    const HRESULT hr = m_pItems->Create(m_pBase->pGetAccAttr(), m_pTreeStore, folder, m_nFold);
    // An empty folder has no current row. This is set whatever Create answered, and its result is
    // still passed on.
    if (m_pItems->GetSize() == 0)
        m_nCurrent = -1;
    return hr;
}

BOOL ClTavDocList::IsValidIndex(int index)
{
    return index >= 0 && index < GetCount();
}

int ClTavDocList::GetCount()
{
    // Before Init the count is 0, which makes IsValidIndex refuse every index.
    return m_pItems ? m_pItems->GetSize() : 0;
}

BOOL ClTavDocList::IsFolderItem(int position)
{
    return m_pItems && position >= 0 && position < GetCount() && m_pItems->IsFolder(position);
}

// Example with 10 rows, 3 of them folders, in descending order. Mixed, row 0 is position 9. Not
// mixed, row 3 (the first document) is position 9 - (3 - 3) = 9 and row 9 is 9 - (9 - 3) = 3;
// folder row 0 is position 2, or 0 when folders kept their order. The index is not checked here,
// so callers validate it first.
int ClTavDocList::IndexToPosition(int index)
{
    if (m_bAscending || !m_pItems)
        return index;
    const int rows = GetCount();
    const int folders = m_pItems->GetFoldersNum();
    if (m_bMixed)
        return rows - 1 - index;
    if (index < folders)
        return m_bFoldersKeepOrder ? index : folders - 1 - index;
    return rows - 1 - (index - folders);
}

int ClTavDocList::PositionToIndex(int position)
{
    // The mapping is its own inverse.
    return IndexToPosition(position);
}

int ClTavDocList::CanEdit()
{
    return m_pTreeStore && m_pTreeStore->IsAvailable(DB_PROPERTY_WRITE) ? 1 : 0;
}

// A plain list has no highlight; a derived list overrides this, and FillItemState then picks up
// its answer.
ClHilightData* ClTavDocList::GetItemHighlight(ClHilightData*)
{
    return nullptr;
}

int ClTavDocList::GetItemBookmarkPos(int32_t*)
{
    return 0;
}

int ClTavDocList::GetItemAnchorText(CString* out)
{
    // Folder rows carry no document id, so they are turned away before the id is read.
    if (!out || !m_pBase || !m_nAnchorAttrId || m_nCurrent < 0 || m_nCurrent >= GetCount() ||
        IsFolderItem(m_nCurrent))
        return 0;
    ClDocId id = *m_pItems->GetDocId(m_nCurrent);
    const char* text = m_pBase->GetAttribTextByDocId(m_nAnchorAttrId, id, 0);
    if (!text)
        return 0;
    *out = text;
    return 1;
}

// The mask says what the caller wants, the flags what it got. Flags are only added, so those
// already set in the record stay.
HRESULT ClTavDocList::FillItemState(unsigned mask, ClOrvDocParam* record)
{
    if (!record)
        return S_OK;
    if ((mask & ClOrvDocParam::kHilightHeld) && GetItemHighlight(&record->m_hilightData))
        record->m_dwParamFlags |= ClOrvDocParam::kHilightHeld;
    // A local receives the position, so the record's field is left alone when there is no
    // bookmark.
    int32_t position = 0;
    if ((mask & ClOrvDocParam::kPosBound) && GetItemBookmarkPos(&position)) {
        record->m_nPos = position;
        record->m_dwParamFlags |= ClOrvDocParam::kPosBound;
    }
    if ((mask & ClOrvDocParam::kAnchorCopied) && GetItemAnchorText(&record->m_strAnchorCopy))
        record->m_dwParamFlags |= ClOrvDocParam::kAnchorCopied;
    return S_OK;
}

void ClTavDocList::FireListChanged()
{
    for (IUnknown* sink : m_xListEvents.GetConnections()) {
        // The cast relies on the connection point being declared for IID_TavListEvents.
        if (sink)
            static_cast<TavListEvents*>(sink)->ListChanged();
    }
}

void ClTavDocList::FireDataObjectReleased(IDataObject* data)
{
    for (IUnknown* sink : m_xListEvents.GetConnections()) {
        if (sink)
            static_cast<TavListEvents*>(sink)->DataObjectReleased(data);
    }
}

// False means that the order could not be looked up at all; true with hasValue false means that
// the value list was there but held no value. Callers must test both. A list with one value has
// length 4 + 4 = 8, the least that is read.
bool ClTavDocList::RowOrder(int position, uint32_t* order, bool* hasValue)
{
    *order = 0;
    *hasValue = false;
    if (m_pItems->IsFolder(position)) {
        if (!m_pTreeStore)
            return false;
        *order = m_pTreeStore->GetFolderOrder(m_pItems->GetHandle(position));
        *hasValue = true;
        return true;
    }
    ACCESS_DOC_ATTRIBUTES* attributes = m_pBase->pGetAccAttr();
    const uint8_t* values = attributes->GetAttribValue(*m_pItems->GetDocId(position), kOrderAttr);
    if (!values)
        return false;
    // The length counts from the count word: 4 for it, 4 per value.
    if (AttrListCount(values) > 0 && AttrListLength(values) >= 8) {
        *order = LeLoad32(values + kAttrValueHeader);
        *hasValue = true;
    }
    return true;
}

int32_t ClTavDocList::NextOrderNumber()
{
    // -1 means not yet counted. The rows are scanned once and the result is cached: with orders 3,
    // 7 and none the largest is 7, so calls answer 8, then 9. With no orders at all the first
    // answer is 1.
    if (m_nNextOrderNumber == -1) {
        if (!m_pBase || !m_pBase->pGetAttrib(kOrderAttr) || !m_pBase->pGetAccAttr() || !m_pItems)
            return -1;
        uint32_t largest = 0;
        for (int position = 0; position < GetCount(); ++position) {
            uint32_t order = 0;
            bool hasValue = false;
            if (RowOrder(position, &order, &hasValue) && hasValue && order > largest)
                largest = order;
        }
        m_nNextOrderNumber = static_cast<int32_t>(largest);
    }
    return ++m_nNextOrderNumber;
}

const char* ClTavDocList::GetItemText(int position, TavAttr* attribute)
{
    // The attribute reads its text from the list's current row, so the row must be made current
    // first. It stays current after the call.
    m_nCurrent = position;
    return attribute->GetValueText(0);
}

uint32_t ClTavDocList::GetDocHandle(int position)
{
    return m_pItems->IsFolder(position) ? 0 : m_pItems->GetHandle(position);
}

HRESULT ClTavDocList::Sort(TavAttr* attribute, int ascending, int mixed)
{
    if (!attribute || !m_pItems)
        return E_FAIL;
    m_nCurrent = GetCount() ? 0 : -1;
    m_bAscending = ascending;
    // A computed attribute answers S_FALSE (bit 0); a stored one S_OK.
    HRESULT computed = S_OK;
    TavAttrImg* image = nullptr;
    if (SUCCEEDED(attribute->QueryInterface(IID_TavAttrImg, reinterpret_cast<void**>(&image))) && image) {
        // An attribute without this interface keeps S_OK and is sorted as a stored one.
        computed = image->IsComputed();
        image->Release();
    }
    int kind = 0;
    HRESULT hr = S_OK;
    if (computed & 1) {
        // The attribute must look at this list, since the sort callback selects rows by moving the
        // list's current position.
        attribute->SetCurObj(reinterpret_cast<TavCurObj*>(GetInterface(&IID_TavCurObj)));
        SortByText sort{this, attribute};
        hr = m_pItems->SetIndex(&TextOfPosition, reinterpret_cast<long>(&sort));
        // No real type id applies to a computed attribute; -1 matches none of the kinds tested
        // below.
        kind = -1;
    } else {
        kind = attribute->GetTypeId();
        hr = m_pItems->SetIndex(kind, mixed);
    }
    if (hr < 0)
        return hr;
    m_bFoldersByStoredOrder = 0;
    // Any success code other than S_OK means that the folders were not reordered, and
    // IndexToPosition then leaves them unreversed in a descending list.
    m_bFoldersKeepOrder = hr != S_OK ? 1 : 0;
    m_bMixed = mixed;
    if (m_pTreeStore && m_pTreeStore->IsOrderActual()) {
        // Kind 2 uses the stored folder order only when the store's dates are not actual, and kind
        // 1 does not use it. Other kinds do, the computed -1 included.
        if (kind == 2)
            m_bFoldersByStoredOrder = m_pTreeStore->IsDateActual() ? 0 : 1;
        else if (kind != 1)
            m_bFoldersByStoredOrder = 1;
    }
    m_bByOrderAttribute = kind == kOrderAttr ? 1 : 0;
    return S_OK;
}

HRESULT ClTavDocList::SetCurrent(int index)
{
    if (!IsValidIndex(index))
        return E_FAIL;
    // m_nCurrent holds a position, not a row, so the row is translated here and back again in
    // GetCurrent.
    m_nCurrent = IndexToPosition(index);
    return S_OK;
}

int ClTavDocList::GetCurrent()
{
    // A negative value means no current row and must not go through the mapping, which would turn
    // it into a plausible index.
    if (m_nCurrent < 0)
        return m_nCurrent;
    if (GetCount() == 0)
        return -1;
    return PositionToIndex(m_nCurrent);
}

HRESULT ClTavDocList::SetMark(int index)
{
    if (index < 0) {
        m_nMark = index;
        return S_OK;
    }
    if (!IsValidIndex(index))
        return E_FAIL;
    // Row to position to item number: the last does not change when the list is sorted, so the
    // mark needs no update in Sort.
    m_nMark = m_pItems->GetItemPos(IndexToPosition(index));
    return S_OK;
}

int ClTavDocList::GetMark()
{
    if (m_nMark < 0 || !m_pItems)
        return m_nMark;
    // The item is looked up on each call, because its position depends on the latest sort. A
    // negative answer from the search is passed on as no mark.
    const int position = m_pItems->FindItem(m_nMark);
    return position < 0 ? position : PositionToIndex(position);
}

int ClTavDocList::GetItemKey(int index)
{
    // A negative index asks for the marked item's own key, without looking up its row.
    if (index < 0)
        return m_nMark;
    if (!IsValidIndex(index))
        return -1;
    return m_pItems->GetItemPos(IndexToPosition(index));
}

HRESULT ClTavDocList::SwapOrder(int first, int second)
{
    if (!m_pBase || !m_pBase->pGetAccAttr() || !m_pItems || first < 0 || second < 0 || first >= GetCount() ||
        second >= GetCount())
        return E_FAIL;
    ClAttribBase* orderAttr = m_pBase->pGetAttrib(kOrderAttr);
    const int positions[2] = {first, second};
    uint32_t orders[2] = {};
    // Both orders are read before anything is written, otherwise the second write would copy back
    // the value just stored. A row without an order gets the next free one: with orders 5 and none
    // and a largest of 9, the rows end with 10 and 5.
    for (int i = 0; i < 2; ++i) {
        bool hasValue = false;
        // Folders keep their order in the tree store, so only document rows need the order
        // attribute.
        if (!m_pItems->IsFolder(positions[i]) && !orderAttr)
            return E_FAIL;
        if (!RowOrder(positions[i], &orders[i], &hasValue))
            return E_FAIL;
        if (!hasValue) {
            const int32_t next = NextOrderNumber();
            if (next < 0)
                return E_FAIL;
            orders[i] = static_cast<uint32_t>(next);
        }
    }
    // The second row takes the first's order, then the first the second's.
    ACCESS_DOC_ATTRIBUTES* attributes = m_pBase->pGetAccAttr();
    for (int i = 1; i >= 0; --i) {
        const int position = positions[i];
        // The other row's order: i = 1 takes orders[0], i = 0 takes orders[1].
        const uint32_t order = orders[1 - i];
        if (m_pItems->IsFolder(position)) {
            // The store is not null here, since RowOrder has already succeeded for this folder.
            m_pTreeStore->SetFolderOrder(m_pItems->GetHandle(position), order);
        } else if (attributes->GetHandlDoc(*m_pItems->GetDocId(position))) {
            const int32_t value = static_cast<int32_t>(order);
            // This call names no document; it relies on the GetHandlDoc lookup just before it, so
            // the two must stay together.
            attributes->SetDocAttrib(&value, orderAttr, 0);
        }
    }
    // One flush after both writes covers the folder and document changes together.
    m_pBase->DbFlush();
    return S_OK;
}
