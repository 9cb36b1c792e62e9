// The list GUI object's tests without a display: a list control kept in
// memory (ClFakeListView) that records what the behaviour does to it and
// what it sends its container, a host that hands over the provider, a
// sink that passes the document list's events to the behaviour, and a
// fixture with the real provider bound to the kit's document list.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/gui/orvcomlistcore.h"
#include "common/gui/tests/folderlisttestutil.h"
#include "common/gui/tests/helpers/readerkit.h"

namespace comlisttest {

// What the container was sent: the code, the item and the parameter (the
// virtual key for NM_KEYDOWN).
struct Sent {
    UINT m_code;
    int m_item;
    LPARAM m_param;
    bool operator==(const Sent& other) const = default;
};

class ClFakeListView : public IOrvComListView {
public:
    HWND GetListHwnd() override { return reinterpret_cast<HWND>(this); }
    LRESULT SendToParent(NMHDR* header, UINT code) override
    {
        header->code = code;
        if (code == NM_KEYDOWN) {
            m_sent.push_back({code, -1, static_cast<LPARAM>(reinterpret_cast<NMKEY*>(header)->nVKey)});
        } else {
            auto* record = reinterpret_cast<ORV_NMCOMLIST*>(header);
            m_sent.push_back({code, record->iItem, record->lParam});
        }
        return m_answer;
    }
    int GetItemCount() override { return static_cast<int>(m_states.size()); }
    // Rows that stay keep their states, as the control's do.
    void SetItemCount(int count) override { m_states.resize(static_cast<size_t>(count), 0); }
    UINT GetItemState(int item, UINT mask) override { return Valid(item) ? m_states[item] & mask : 0; }
    // Changes of selection and focus are told to m_pEvents one bit at a
    // time, as the control reports them (LVN_ITEMCHANGED).
    void SetItemState(int item, UINT state, UINT mask) override
    {
        mask &= LVIS_SELECTED | LVIS_FOCUSED;
        const std::vector<UINT> before = m_states;
        for (int i = 0; i < GetItemCount(); ++i) {
            if (item != -1 && i != item) {
                if (state & mask & LVIS_FOCUSED)
                    m_states[i] &= ~LVIS_FOCUSED;  // one item has the focus
                continue;
            }
            m_states[i] = (m_states[i] & ~mask) | (state & mask);
        }
        for (size_t i = 0; m_pEvents && i < m_states.size(); ++i) {
            const UINT changed = before[i] ^ m_states[i];
            if (changed & LVIS_SELECTED)
                m_pEvents->ItemChanged(static_cast<int>(i), m_states[i] & LVIS_SELECTED, before[i] & LVIS_SELECTED);
            if (changed & m_states[i] & LVIS_FOCUSED)
                m_pEvents->ItemChanged(static_cast<int>(i), LVIS_FOCUSED, 0);
        }
    }
    int GetNextItem(int item, UINT flags) override
    {
        for (int i = item + 1; i < GetItemCount(); ++i)
            if (flags == LVNI_ALL || (m_states[i] & flags))
                return i;
        return -1;
    }
    int GetSelectionMark() override { return m_mark; }
    void SetSelectionMark(int mark) override { m_mark = mark; }
    void EnsureVisible(int item) override { m_visible = item; }
    BOOL GetItemScreenRect(int item, RECT* rect) override
    {
        *rect = RECT{100, 200 + item * 20, 300, 220 + item * 20};
        return TRUE;
    }
    int SubItemHitTest(LVHITTESTINFO* info) override
    {
        info->iItem = m_hit.iItem;
        info->iSubItem = m_hit.iSubItem;
        info->flags = m_hit.flags;
        return m_hit.iItem;
    }
    void RedrawItems(int, int) override { ++m_redraws; }
    void Repaint() override { ++m_repaints; }
    void UpdateWindow() override {}
    void SetRedraw(BOOL redraw) override { m_redraw = redraw; }
    void SetImageLists(HIMAGELIST small, HIMAGELIST state) override
    {
        m_small = small;
        m_state = state;
    }
    void SetColumnImage(int column, int image) override { m_columnImages[column] = image; }
    void SetEditLabels(BOOL allow) override { m_editLabels = allow; }
    BOOL EditLabel(int item) override
    {
        m_edited.push_back(item);
        return TRUE;
    }
    void PutOnClipboard(COleDataSource* source) override
    {
        ++m_clipboardPuts;
        source->InternalRelease();
    }
    BOOL ReadClipboard(COleDataObject* data) override
    {
        if (m_bClipboard)
            guitest::ClSourcedReader::AttachEmptySource(data);
        return m_bClipboard;
    }

    // The selected items, ascending.
    std::vector<int> Selected()
    {
        std::vector<int> items;
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            items.push_back(i);
        return items;
    }
    int Focused() { return GetNextItem(-1, LVNI_FOCUSED); }

    std::vector<Sent> m_sent;
    LRESULT m_answer = 0;
    std::vector<UINT> m_states;
    int m_mark = -1;
    int m_visible = -1;
    int m_redraws = 0;
    int m_repaints = 0;
    BOOL m_redraw = TRUE;
    HIMAGELIST m_small = nullptr;
    HIMAGELIST m_state = nullptr;
    std::map<int, int> m_columnImages;
    BOOL m_editLabels = -1;
    std::vector<int> m_edited;
    int m_clipboardPuts = 0;
    BOOL m_bClipboard = TRUE;
    LVHITTESTINFO m_hit{{0, 0}, LVHT_NOWHERE, -1, -1};
    ClOrvComListCore* m_pEvents = nullptr;

private:
    bool Valid(int item) const { return item >= 0 && item < static_cast<int>(m_states.size()); }
};

// The kit's document list that makes data sources and records pastes and
// deletions.
class ClDataKitList : public ClGuiKitDocList {
public:
    using ClGuiKitDocList::ClGuiKitDocList;
    STDMETHOD(GetDataSource)(int cut, int folders, COleDataSource** out) override
    {
        *out = nullptr;
        if (m_copySet.empty() || (cut && !m_bWritable))
            return E_FAIL;
        m_sources.push_back({cut, folders});
        *out = new COleDataSource;
        return S_OK;
    }
    STDMETHOD(Paste)(int folders, IDataObject* data, int effect, int target) override
    {
        m_pastes.push_back({folders, effect, target});
        return ClGuiKitDocList::Paste(folders, data, effect, target);
    }
    STDMETHOD_(int, DeleteSelection)(unsigned flags) override
    {
        m_deleteFlags.push_back(flags);
        return ClGuiKitDocList::DeleteSelection(flags);
    }

    std::vector<std::pair<int, int>> m_sources;   // (cut, folders)
    std::vector<std::vector<int>> m_pastes;        // (folders, effect, target)
    std::vector<unsigned> m_deleteFlags;
};

// The host's ISrvGetInterface: answers the provider's interfaces and keeps
// the data it was given.
class ClFakeHost : public ISrvGetInterface {
public:
    explicit ClFakeHost(IUnknown* provider) : m_pProvider(provider) {}
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int, const CRuntimeClass*) override
    {
        m_data = data;
        *out = nullptr;
        return m_pProvider ? m_pProvider->QueryInterface(iid, out) : E_NOINTERFACE;
    }
    BYTE* Data() { return reinterpret_cast<BYTE*>(static_cast<ISrvGetInterface*>(this)); }

    IUnknown* m_pProvider;
    LPBYTE m_data = nullptr;
};

// The object's TavListEvents as the list GUI object answers it: events go
// to the behaviour; references are counted.
class ClCoreSink : public TavListEvents {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavListEvents))
            return E_NOINTERFACE;
        *out = static_cast<TavListEvents*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(ListChanged)() override
    {
        m_pCore->ListChanged();
        return S_OK;
    }
    STDMETHOD(DataObjectReleased)(IDataObject*) override
    {
        m_pCore->DataObjectReleased();
        return S_OK;
    }

    ClOrvComListCore* m_pCore = nullptr;
    ULONG m_refs = 0;
};

// Three columns: by name (sorted by name, ascending, switchable), by date
// (sorted by date, descending and fixed) and a note without a sort; type
// and label images.
inline std::string ListText()
{
    using flisttest::Attr;
    return "[List]\n"
           "_Sort1 = [SortName]\n"
           "_Sort2 = [SortDate]\n"
           "_Column1 = [ColName]\n"
           "_Column2 = [ColDate]\n"
           "_Column3 = [ColNote]\n"
           "_Default_Sort = [SortName]\n"
           "_ListTypeImage = [TypeImages]\n"
           "_ListLabelImage = [LabelImages]\n"
           "[SortName]\nName = По имени\n_Attrib = [AttrName]\n"
           "[SortDate]\nName = По дате\n_Attrib = [AttrDate]\nDefaultDir = 0\nSwitchDir = 0\n"
           "[ColName]\nName = Имя\nSize = 0.5\n_Attrib = [AttrName]\n_Sort = [SortName]\n"
           "[ColDate]\nName = Дата\nSize = 0.25\n_Attrib = [AttrDate]\n_Sort = [SortDate]\n"
           "[ColNote]\nName = Примечание\nSize = 0.25\n_Attrib = [AttrNote]\n" +
           Attr("AttrName", 1) + Attr("AttrDate", 2) + Attr("TypeImages", 3, "Images = 3\n") +
           Attr("LabelImages", 4, "Images = 3\n") + Attr("AttrNote", 6);
}

// The behaviour over the real provider bound to the kit's list of five
// items (folders 11 and 12, documents 21..23), after InitialUpdate and a
// first Update with hint 0.
class ComListTest : public flisttest::FolderListTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MakeBound(Items(), nullptr, ListText()), S_OK);
        m_sink.m_pCore = &m_core;
        m_core.SetSink(&m_sink);
        m_view.m_pEvents = &m_core;
        ASSERT_EQ(m_core.InitialUpdate(m_host.Data(), 0), 0);
        ASSERT_EQ(m_core.Update(0, true), 0);
        m_view.m_sent.clear();
    }
    virtual std::vector<GuiKitItem> Items()
    {
        std::vector<GuiKitItem> items = flisttest::StandardItems();
        items[2].m_values[6] = {"A", "B"};
        return items;
    }
    OrvIListData* Data() { return Query<OrvIListData>(IID_OrvIListData); }
    OrvIListSorts* Sorts() { return Query<OrvIListSorts>(IID_OrvIListSorts); }
    // The names of the items in their present order.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Data()->GetItemCount(); ++i)
            names.push_back(Data()->GetFullItemText(i, 0, 0));
        return names;
    }
    int IndexOf(const std::string& name)
    {
        const std::vector<std::string> names = Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<int>(i);
        return -1;
    }

    ClFakeListView m_view;
    ClFakeHost m_host{nullptr};
    ClCoreSink m_sink;
    ClOrvComListCore m_core{&m_view};
    ClDataKitList* m_pDataList = nullptr;  // m_pList

    // The host hands over the provider made.
    HRESULT MakeBound(std::vector<GuiKitItem> items, ClGuiKitFolderView* view, const std::string& text)
    {
        // A second binding replaces the first (the behaviour may hold it).
        if (m_pProvider) {
            m_pProvider->InternalRelease();
            m_pProvider = nullptr;
        }
        if (m_pList) {
            m_pList->Release();
            m_pList = nullptr;
        }
        HRESULT hr = Make(text);
        if (FAILED(hr))
            return hr;
        m_pList = m_pDataList = new ClDataKitList(std::move(items));
        hr = m_pProvider->SetData(m_pList, view, 7);
        m_host.m_pProvider = m_pProvider->GetControllingUnknown();
        return hr;
    }
};

}  // namespace comlisttest
