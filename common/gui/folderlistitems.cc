// ClOrvFolderList: the items of the bound document list, their texts,
// comments, objects, states and marks.
#include <new>

#include "classlib/services/sfcevents.h"
#include "classlib/services/sfctext.h"
#include "classlib/services/srvcache.h"
#include "common/gui/folderlist.h"
#include "common/gui/folderlistdata.h"
#include "common/model/orvparamcstrim.h"
#include "platform/com/objidl.h"
#include "contracts/tavinterfaces.h"

// Moves the list's one current item, so even callers that only read change what m_pCurObj and the
// attributes bound to it describe. True implies that m_pList and m_pCurObj are set, which is why
// callers then use both without a test of their own.
bool ClOrvFolderList::SelectItem(int item)
{
    return m_pList && m_pCurObj && SUCCEEDED(m_pList->SetCurrent(item));
}

// The code is a column number for texts, or one of the ORV_FLIST_ codes for the label and type
// images. The key includes this, so lists sharing a cache keep separate records for the same item
// number.
ClOrvFListData* ClOrvFolderList::Cached(int item, int code, char separator)
{
    if (!m_pCache)
        return nullptr;
    ClOrvFListKey key{item, code, this};
    return static_cast<ClOrvFListData*>(m_pCache->Get(&key, sizeof key, separator));
}

BOOL ClOrvFolderList::HasWriteAccess()
{
    return m_pList && m_pList->CanEdit() ? TRUE : FALSE;
}

int ClOrvFolderList::GetItemCount()
{
    return m_pList ? m_pList->GetCount() : 0;
}

LPCSTR ClOrvFolderList::ReadColumnText(int item, int column, char separator)
{
    // The column is tested before SelectItem, so a bad column number leaves the current item where
    // it was.
    if (column < 0 || column >= m_columns.GetCount() || !SelectItem(item))
        return kOrvBadText;
    return m_columns.GetText(column, separator);
}

// The pointer leads into the cache record. Copy the text before a call that may drop the record,
// as GetItemComment does with the title. Without a cache the answer is kOrvBadText.
LPCSTR ClOrvFolderList::GetItemText(int item, int column, char separator)
{
    ClOrvFListData* record = Cached(item, column, separator);
    return record ? record->m_strText.GetString() : kOrvBadText;
}

// Goes round the cache and reads the attribute itself. The text is held in m_strText, which
// GetLabelText and GetTypeText also fill, so the next call to one of the three replaces it.
LPCSTR ClOrvFolderList::GetFullItemText(int item, int column, char separator)
{
    m_strText = ReadColumnText(item, column, separator);
    return m_strText;
}

HRESULT ClOrvFolderList::GetItemComment(int item, ClOrvCStrimParam* param)
{
    if (!param)
        return E_POINTER;
    // Set first, so the early returns below leave param with a defined text and the stream it
    // already had.
    param->Set(kOrvBadText, param->GetStream());
    if (!m_pCommentAttr)
        return S_FALSE;
    if (!SelectItem(item))
        return E_FAIL;
    // A copy, because the calls below read through the attributes again while the title is still
    // needed.
    const CString title = GetItemText(item, 0, 0);
    // Reading the title may have selected the item again; it is still current.
    if (m_pCurObj->IsFolder()) {
        param->Set(title, param->GetStream());
        return S_OK;
    }
    const CString comment = m_pCommentAttr->GetValueText(0);
    param->Set(comment, param->GetStream());
    IUnknown* value = nullptr;
    // A stream offered by the value object replaces param's stream. The title stands in for the
    // comment only when there is no value object and the comment text is empty.
    if (SUCCEEDED(m_pCommentAttr->GetValueObject(&value)) && value) {
        IStream* stream = nullptr;
        if (SUCCEEDED(value->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream))) && stream) {
            param->Set(comment, stream);
            stream->Release();
        }
        value->Release();
    } else if (comment.IsEmpty()) {
        param->Set(title, param->GetStream());
    }
    return S_OK;
}

// The meaning of the result depends on the item: a folder gives its document id cast to an
// integer, anything else gives the address of a new clone that is the caller's to keep track of.
// Ask ItemIsFolder before using it; 0 means failure.
ULONG_PTR ClOrvFolderList::GetItemObject(int item)
{
    if (!SelectItem(item))
        return 0;
    if (m_pCurObj->IsFolder())
        return reinterpret_cast<ULONG_PTR>(m_pCurObj->GetDocId());
    void* copy = nullptr;
    if (FAILED(m_pCurObj->Clone(&copy)))
        return 0;
    return reinterpret_cast<ULONG_PTR>(copy);
}

HRESULT ClOrvFolderList::RenameItem(int item, int column, LPCSTR text)
{
    // SetText writes through attributes bound to the current object, so the item must be selected
    // before the write.
    if (!SelectItem(item))
        return E_FAIL;
    if (m_pCache) {
        ClOrvFListKey key{item, 0, this};
        m_pCache->RemoveElement(&key, sizeof key, 0);
    }
    // The mark moves before the write and stays on this item even when SetText fails. The sinks
    // are told only after a successful write.
    m_pList->SetMark(item);
    HRESULT hr = m_columns.SetText(column, text);
    if (FAILED(hr))
        return hr;
    FireUpdated();
    return S_OK;
}

BOOL ClOrvFolderList::ItemIsFolder(int item)
{
    return SelectItem(item) ? m_pCurObj->IsFolder() : FALSE;
}

HRESULT ClOrvFolderList::SetCurrentItem(int item)
{
    return m_pList ? m_pList->SetCurrent(item) : E_FAIL;
}

int ClOrvFolderList::GetCurrentItem()
{
    return m_pList ? m_pList->GetCurrent() : -1;
}

HRESULT ClOrvFolderList::MarkItem(int item)
{
    return m_pList ? m_pList->SetMark(item) : E_FAIL;
}

int ClOrvFolderList::GetMarkedItem()
{
    return m_pList ? m_pList->GetMark() : -1;
}

// A position is the list's own key for an item and need not equal the item number. The state
// methods index m_states by it, so a state stays with its item when the item's number changes.
int ClOrvFolderList::GetItemPosition(int item)
{
    return m_pList ? m_pList->GetItemKey(item) : -1;
}

HRESULT ClOrvFolderList::SetMarkedPosition(int position)
{
    return m_pList ? m_pList->SetMarkKey(position) : E_FAIL;
}

// Linear search that selects each item in turn and does not restore the earlier selection.
// Document ids are pointer-sized and are cut to ULONG before the comparison.
int ClOrvFolderList::FindFolder(ULONG folder)
{
    const int count = GetItemCount();
    for (int item = 0; item < count; ++item) {
        if (SelectItem(item) && m_pCurObj->IsFolder() &&
            static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(m_pCurObj->GetDocId())) == folder)
            return item;
    }
    return -1;
}

// Only the bits in mask change: a stored 0x5 with state 0x2 and mask 0x3 becomes 0x4 | 0x2 = 0x6.
// A negative item applies the change to positions 0 to count - 1.
HRESULT ClOrvFolderList::SetItemState(int item, DWORD state, DWORD mask)
{
    if (!m_pList || !m_bStates)
        return E_UNEXPECTED;
    const int count = m_pList->GetCount();
    if (item >= count)
        return E_FAIL;
    auto apply = [&](int position) {
        // The list may have grown since SetData, and a stable position is
        // the item's creation number, which may lie beyond the count: a
        // write grows the array, zero-filled.
        const auto index = static_cast<size_t>(position);
        try {
            // Position 7 in an array of 5 grows it to 8, and the new entries in between read as 0.
            if (m_states.size() <= index)
                m_states.resize(index + 1, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_states[index] = (m_states[index] & ~mask) | (state & mask);
        return true;
    };
    if (item < 0) {
        for (int position = 0; position < count; ++position) {
            if (!apply(position))
                return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    const int position = m_pList->GetItemKey(item);
    if (position < 0)
        return E_FAIL;
    return apply(position) ? S_OK : E_OUTOFMEMORY;
}

DWORD ClOrvFolderList::GetItemState(int item)
{
    if (!m_pList || !m_bStates || item < 0 || item >= m_pList->GetCount())
        return 0;
    const int position = m_pList->GetItemKey(item);
    // Reading does not grow the array. A position never written gives 0, the same value a later
    // growth would fill in.
    if (position < 0 || static_cast<size_t>(position) >= m_states.size())
        return 0;
    return m_states[static_cast<size_t>(position)];
}

// 0 means no mark. Other values are overlay numbers, which BuildImageList registers from 1
// upwards.
int ClOrvFolderList::GetItemMark(int item)
{
    if (!m_pMarks || !m_pCurObj || !SelectItem(item))
        return 0;
    int value = 0;
    return m_pMarks->GetMark(m_pCurObj, m_nMarkKind, &value) ? value : 0;
}

HRESULT ClOrvFolderList::GetSortState(BOOL* foldersMovable, BOOL* byOrder, BOOL* mixed)
{
    return m_pList ? m_pList->GetOrderState(foldersMovable, byOrder, mixed) : E_FAIL;
}

HRESULT ClOrvFolderList::SwapItems(int first, int second)
{
    return m_pList ? m_pList->SwapOrder(first, second) : E_FAIL;
}

// Compares the cached text of column 0. Unless ORV_SEARCH_FROMSTART is set, start itself is
// skipped at first; with wrapping it is tried last. With 5 items, start 3, forward and wrapping,
// the order is 4, 0, 1, 2, 3.
int ClOrvFolderList::SearchItem(int start, LPCSTR text, DWORD flags)
{
    if (!m_pList)
        return -1;
    const int count = m_pList->GetCount();
    if (start >= count)
        return -1;
    const int step = (flags & ORV_SEARCH_BACKWARD) ? -1 : 1;
    int candidate = (flags & ORV_SEARCH_FROMSTART) ? start : start + step;
    // Counting the tries ends a wrapping search after one full round.
    for (int tried = 0; tried < count; ++tried, candidate += step) {
        if (candidate < 0 || candidate >= count) {
            if (!(flags & ORV_SEARCH_WRAP))
                return -1;
            candidate = candidate < 0 ? count - 1 : 0;
        }
        if (SfcTextSearch(GetItemText(candidate, 0, ' '), text, flags))
            return candidate;
    }
    return -1;
}

// Does nothing when the list offers no connection points. Sinks that do not support TavListEvents
// are passed over.
void ClOrvFolderList::FireUpdated()
{
    IConnectionPointContainer* container = nullptr;
    if (!m_pList ||
        FAILED(m_pList->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        !container)
        return;
    SfcForEachSink(container, IID_TavListEvents, [](IUnknown* connected) {
        TavListEvents* sink = nullptr;
        if (SUCCEEDED(connected->QueryInterface(IID_TavListEvents, reinterpret_cast<void**>(&sink))) && sink) {
            sink->ListChanged();
            sink->Release();
        }
    });
    container->Release();
}
