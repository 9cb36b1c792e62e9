#include "common/gui/tests/kit/guikitdoclist.h"

#include <algorithm>

namespace {

// The values of type joined with separator, as an attribute's text.
std::string Joined(const GuiKitItem& item, LONG type, char separator)
{
    std::string text;
    auto found = item.m_values.find(type);
    if (found == item.m_values.end())
        return text;
    for (const std::string& value : found->second) {
        if (!text.empty() && separator)
            text += separator;
        text += value;
    }
    return text;
}

}  // namespace

ClGuiKitDocList::ClGuiKitDocList(std::vector<GuiKitItem> items) : m_events(new ClGuiKitEvents(IID_TavListEvents))
{
    for (const GuiKitItem& item : items)
        AddItem(item);
}

ClGuiKitDocList::~ClGuiKitDocList()
{
    m_events->InternalRelease();
}

void ClGuiKitDocList::AddItem(const GuiKitItem& item)
{
    m_order.push_back(static_cast<int>(m_items.size()));
    m_items.push_back(item);
    if (m_current < 0)
        m_current = 0;
}

void ClGuiKitDocList::FireListChanged()
{
    for (IUnknown* sink : m_events->Sinks())
        static_cast<TavListEvents*>(sink)->ListChanged();
}

HRESULT ClGuiKitDocList::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavDList))
        *out = static_cast<TavDList*>(this);
    else if (IsEqualIID(iid, IID_TavCurObj) && !m_bNoCurObj)
        *out = static_cast<TavCurObj*>(this);
    else if (IsEqualIID(iid, IID_TavItemState))
        *out = static_cast<TavItemState*>(this);
    else if (IsEqualIID(iid, IID_OrvCopyPaste))
        *out = static_cast<OrvCopyPaste*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer))
        return m_events->ExternalQueryInterface(&iid, out);
    if (!*out)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT ClGuiKitDocList::Sort(TavAttr* attribute, int ascending, int mixed)
{
    if (!attribute)
        return E_INVALIDARG;
    ++m_nSorts;
    m_nSortType = attribute->GetTypeId();
    m_nSortAscending = ascending;
    m_nSortMixed = mixed;
    // Folders first unless mixed; within each group by the values' text.
    auto before = [&](int a, int b) {
        const GuiKitItem& first = m_items[static_cast<size_t>(a)];
        const GuiKitItem& second = m_items[static_cast<size_t>(b)];
        if (!mixed && first.m_bFolder != second.m_bFolder)
            return first.m_bFolder;
        const std::string x = Joined(first, m_nSortType, ';');
        const std::string y = Joined(second, m_nSortType, ';');
        return ascending ? x < y : y < x;
    };
    std::stable_sort(m_order.begin(), m_order.end(), before);
    return S_OK;
}

HRESULT ClGuiKitDocList::SetCurrent(int index)
{
    ++m_nSetCurrent;
    if (index < 0 || index >= GetCount())
        return E_FAIL;
    m_current = index;
    return S_OK;
}

HRESULT ClGuiKitDocList::SetMark(int index)
{
    if (index < 0) {
        m_mark = index;
        return S_OK;
    }
    if (index >= GetCount())
        return E_FAIL;
    m_mark = m_order[static_cast<size_t>(index)];
    return S_OK;
}

int ClGuiKitDocList::GetMark()
{
    if (m_mark < 0)
        return m_mark;
    auto found = std::find(m_order.begin(), m_order.end(), m_mark);
    return found == m_order.end() ? -1 : static_cast<int>(found - m_order.begin());
}

int ClGuiKitDocList::GetItemKey(int index)
{
    if (index < 0)
        return m_mark;
    if (index >= GetCount())
        return -1;
    return m_order[static_cast<size_t>(index)];
}

HRESULT ClGuiKitDocList::SetMarkKey(int key)
{
    m_mark = key;
    return S_OK;
}

int ClGuiKitDocList::IsCurrentSelected()
{
    return m_current >= 0 && std::count(m_copySet.begin(), m_copySet.end(), m_order[static_cast<size_t>(m_current)]);
}

HRESULT ClGuiKitDocList::GetSortState(int* ascending, int* mixed)
{
    if (ascending)
        *ascending = m_nSortAscending;
    if (mixed)
        *mixed = m_nSortMixed;
    return S_OK;
}

HRESULT ClGuiKitDocList::GetOrderState(int* foldersByStoredOrder, int* byOrderAttribute, int* mixed)
{
    if (foldersByStoredOrder)
        *foldersByStoredOrder = m_nFoldersMovable;
    if (byOrderAttribute)
        *byOrderAttribute = m_nByOrder;
    if (mixed)
        *mixed = m_nMixed >= 0 ? m_nMixed : m_nSortMixed > 0;
    return S_OK;
}

HRESULT ClGuiKitDocList::SwapOrder(int first, int second)
{
    if (!m_bWritable || first < 0 || second < 0 || first >= GetCount() || second >= GetCount())
        return E_FAIL;
    std::swap(m_order[static_cast<size_t>(first)], m_order[static_cast<size_t>(second)]);
    return S_OK;
}

GuiKitItem* ClGuiKitDocList::KitItem()
{
    if (m_current < 0 || m_current >= GetCount())
        return nullptr;
    return &Row(m_current);
}

HRESULT ClGuiKitDocList::Clone(void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    GuiKitItem* item = KitItem();
    if (!item || item->m_bFolder)
        return E_FAIL;
    *out = static_cast<TavCurObj*>(new ClGuiKitDoc(*item));
    return S_OK;
}

HRESULT ClGuiKitDocList::FillItemState(unsigned, ClOrvDocParam*)
{
    ++m_nFillItemState;
    return S_OK;
}

HRESULT ClGuiKitDocList::AddToCopy(ULONG)
{
    if (m_current >= 0)
        m_copySet.push_back(m_order[static_cast<size_t>(m_current)]);
    return S_OK;
}

HRESULT ClGuiKitDocList::ClearCopy()
{
    m_copySet.clear();
    return S_OK;
}

HRESULT ClGuiKitDocList::GetDataSource(int cut, int, COleDataSource** out)
{
    if (out)
        *out = nullptr;
    if (m_copySet.empty() || (cut && !m_bWritable))
        return E_FAIL;
    // The kit has no clipboard: a source cannot be made here.
    return E_NOTIMPL;
}

BOOL ClGuiKitDocList::CanPaste(IDataObject* data, int)
{
    return data ? m_bCanPaste : FALSE;
}

DWORD ClGuiKitDocList::GetPreferredEffect(IDataObject* data, int)
{
    return data ? m_dwPreferred : 0;
}

HRESULT ClGuiKitDocList::Paste(int, IDataObject* data, int, int)
{
    if (!data)
        return E_INVALIDARG;
    if (!m_bWritable)
        return E_FAIL;
    return m_hrPaste;
}

int ClGuiKitDocList::DeleteSelection(unsigned)
{
    if (!m_bWritable || m_copySet.empty())
        return 0;
    for (int key : m_copySet)
        m_order.erase(std::remove(m_order.begin(), m_order.end(), key), m_order.end());
    m_copySet.clear();
    if (m_current >= GetCount())
        m_current = GetCount() - 1;
    return 1;
}
