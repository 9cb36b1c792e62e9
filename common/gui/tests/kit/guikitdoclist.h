// A folder's document list in memory: rows of GuiKitItem with a current
// row, a remembered row that survives re-sorting, sorting by an
// attribute's values, a copy set, and the TavListEvents connection point.
//
// It answers TavDList, TavCurObj (its current row), TavItemState,
// OrvCopyPaste and IConnectionPointContainer as the storage's lists do:
// E_FAIL for an index that is not a row, -1 as the current row when none,
// capabilities 3 when writable and 0 otherwise, and the paste refusals. A
// row's stable position (its key) is the index it had when added.
#pragma once

#include "common/gui/tests/kit/guikit.h"
#include "platform/framework/connpoint.h"

// The connection points of a kit object (the object answers
// IConnectionPointContainer through it).
class ClGuiKitEvents : public CCmdTarget {
public:
    explicit ClGuiKitEvents(REFIID events) : m_point(this, events) { EnableConnections(); }
    // The sinks connected, as the point's interface, without references.
    std::vector<IUnknown*> Sinks() const { return m_point.GetConnections(); }

private:
    CConnectionPoint m_point;
};

class ClGuiKitDocList : public ClGuiKitObject,
                        public TavDList,
                        public ClGuiKitCursor,
                        public TavItemState,
                        public OrvCopyPaste {
public:
    explicit ClGuiKitDocList(std::vector<GuiKitItem> items = {});
    ~ClGuiKitDocList() override;

    // Appends a row; its key is its index now.
    void AddItem(const GuiKitItem& item);
    GuiKitItem& Row(int index) { return m_items[static_cast<size_t>(m_order[static_cast<size_t>(index)])]; }
    // Fires ListChanged to the connected sinks.
    void FireListChanged();
    int SinkCount() const { return static_cast<int>(m_events->Sinks().size()); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()

    // TavDList
    STDMETHOD_(int, GetCount)() override { return static_cast<int>(m_order.size()); }
    STDMETHOD(Sort)(TavAttr* attribute, int ascending, int mixed) override;
    STDMETHOD(SetCurrent)(int index) override;
    STDMETHOD_(int, GetCurrent)() override { return m_current; }
    STDMETHOD(SetMark)(int index) override;
    STDMETHOD_(int, GetMark)() override;
    STDMETHOD_(int, GetItemKey)(int index) override;
    STDMETHOD(SetMarkKey)(int key) override;
    STDMETHOD_(int, CanEdit)() override { return m_bWritable ? 1 : 0; }
    STDMETHOD_(int, IsCurrentSelected)() override;
    STDMETHOD(GetSortState)(int* ascending, int* mixed) override;
    STDMETHOD(GetOrderState)(int* foldersByStoredOrder, int* byOrderAttribute, int* mixed) override;
    STDMETHOD(SwapOrder)(int first, int second) override;
    STDMETHOD_(int, GetOwnerDocNumber)() override { return 0; }

    // TavCurObj: the current row.
    GuiKitItem* KitItem() override;
    STDMETHOD(Clone)(void** out) override;

    // TavItemState: counts the calls, fills nothing.
    STDMETHOD(FillItemState)(unsigned mask, ClOrvDocParam* record) override;

    // OrvCopyPaste
    STDMETHOD_(DWORD, GetAllowedEffects)() override { return m_bWritable ? 3 : 0; }
    STDMETHOD(AddToCopy)(ULONG) override;
    STDMETHOD(ClearCopy)() override;
    STDMETHOD(GetDataSource)(int cut, int foldersOnly, COleDataSource** out) override;
    STDMETHOD_(BOOL, CanPaste)(IDataObject* data, int target) override;
    STDMETHOD_(DWORD, GetPreferredEffect)(IDataObject* data, int target) override;
    STDMETHOD(Paste)(int foldersOnly, IDataObject* data, int effect, int target) override;
    STDMETHOD_(int, DeleteSelection)(unsigned flags) override;

    // Settings.
    bool m_bWritable = true;
    bool m_bNoCurObj = false;      // QueryInterface for TavCurObj fails
    HRESULT m_hrPaste = S_OK;      // what a permitted Paste answers
    BOOL m_bCanPaste = TRUE;       // CanPaste for data given
    DWORD m_dwPreferred = 1;       // GetPreferredEffect for data given
    // GetOrderState: folders movable, sorted by the order attribute, and
    // mixed (negative: whether the last sort mixed).
    int m_nFoldersMovable = 0;
    int m_nByOrder = 0;
    int m_nMixed = -1;

    // Calls seen.
    int m_nSorts = 0;
    LONG m_nSortType = -1;  // the TypeId of the last sort's attribute
    int m_nSortAscending = -1;
    int m_nSortMixed = -1;
    int m_nSetCurrent = 0;
    int m_nFillItemState = 0;
    std::vector<int> m_copySet;  // keys

private:
    std::vector<GuiKitItem> m_items;  // by key
    std::vector<int> m_order;         // keys in row order
    int m_current = -1;
    int m_mark = -1;  // a key, or negative
    ClGuiKitEvents* m_events;
};
