// ClOrvComListCore: the behaviour of the folder-contents list GUI object,
// without a window. It holds the data provider (OrvIListData with its
// columns and sorts), the document list's copy-paste interface and the
// event connection, and works the list control and the container through
// IOrvComListView ("common/gui/orvcomlistview.h"). ClOrvComList owns one
// and hands it its control, its messages and its COM calls.
//
// Notifications (ORV_NMCOMLIST, "common/gui/orvcomlistiface.h") go to the
// container through the view while notifications are on; the container's
// answer is the sender's result, 0 while they are off.
//
// The event connection (TavListEvents on the document list) is given up
// exactly once, by the first of a re-advise in Update, GuiDestroyed and
// the destructor; after GuiDestroyed the sink's events do nothing.
//
// Ownership: one reference on each interface held; the provider's image
// lists are only attached. GUI thread only; the tooltip record is shared
// by every list of the process.
#pragma once

#include "common/gui/folderlistiface.h"
#include "common/gui/orvcomlistiface.h"
#include "common/gui/orvlisteventslink.h"
#include "common/gui/orvcomlistview.h"
#include "platform/framework/cstring.h"

class ClOrvListParam;
struct IConnectionPoint;
struct ISrvGetInterface;
struct ISrvIniData;
struct OrvCopyPaste;

class ClOrvComListCore {
public:
    // view stays the caller's and outlives the core.
    explicit ClOrvComListCore(IOrvComListView* view) : m_pView(view) {}
    ~ClOrvComListCore();
    ClOrvComListCore(const ClOrvComListCore&) = delete;
    ClOrvComListCore& operator=(const ClOrvComListCore&) = delete;

    // The sink advised on the document list (the object's TavListEvents,
    // not counted here).
    void SetSink(IUnknown* sink) { m_pSink = sink; }

    // --- Start-up and updates ------------------------------------------------
    // data: the ISrvIniData on the object's section; "Mode" is read.
    long Init(BYTE* const data, int len);
    // data: the host's ISrvGetInterface, asked for OrvIListData with the
    // list window as its data.
    long InitialUpdate(BYTE* const data, int len);
    // The columns' names and widths (trunc(relative width x width); the
    // control's own for a width of 0 or less), through insert.
    template <class Insert>
    void ForEachColumn(int width, Insert insert);
    // hint: the item to select; -1 keeps the position.
    long Update(LPARAM hint, bool hasHint);
    // The event connection is given up; later events do nothing.
    void GuiDestroyed();

    // --- Notifications -------------------------------------------------------
    // item -1: the focused item.
    LRESULT SendNotifyMessage(UINT code, int item, LPARAM param);
    BOOL SetRedrawWindow(BOOL redraw);
    void OnActivate();
    void OnDeactivate() { SendNotifyMessage(ORV_LN_ACTIVATE, -1, 0); }
    LRESULT OnContextMenu(POINT screenPoint);

    // --- Selection and states ------------------------------------------------
    int GetCurItem() { return m_pView->GetNextItem(-1, LVNI_FOCUSED); }
    void _SelectItem(int item);
    void UnSelectItem(int item);
    void SelectAllItems();
    int SelectSingleItem(int item);
    void InvertMarks();
    void UpdateState();
    // LVN_GETDISPINFO.
    void GetDispInfo(LVITEM* item);
    // LVN_ITEMCHANGED and LVN_ODSTATECHANGED.
    void ItemChanged(int item, UINT newState, UINT oldState);
    void RangeChanged(int first, int last, UINT newState, UINT oldState);
    BOOL HasSelection() { return m_pView->GetNextItem(-1, LVNI_SELECTED) >= 0 ? TRUE : FALSE; }
    // The selected items in ascending order.
    int GetSelectedItems(int** out);

    // --- Keyboard, opening, labels -------------------------------------------
    LRESULT OnKeyDown(WORD key, UINT flags);
    void OpenItem();
    // NM_DBLCLK and the open command.
    void OnOpen();
    LRESULT OnBeginLabelEdit();
    LRESULT OnEndLabelEdit(int item, int subItem, const char* text);
    HRESULT EditLabel(int item);
    void OnRename();
    BOOL CanRename();

    // --- Sorting -------------------------------------------------------------
    void OnColumnClick(int column);
    BOOL SetSortIndex(LONG_PTR handle, BOOL ascending);
    void SetSortCol(int column);
    void SetColImage(int column, int image) { m_pView->SetColumnImage(column, image); }
    void UpdateSort(BOOL headerOnly);
    int GetSortCol() const { return m_nSortCol; }

    // --- Copy, cut, paste, delete --------------------------------------------
    OrvCopyPaste* GetCopySelection();
    COleDataSource* CopySelection(BOOL cut, BOOL folders);
    void Copy(BOOL folders);
    void Cut();
    void PasteClipboard(BOOL folders);
    HRESULT Paste(BOOL folders, COleDataObject* data, DROPEFFECT effect, int item);
    HRESULT DeleteSelection();
    // What the copy-paste interface allows (0 without one).
    DWORD Capabilities();
    BOOL CanCopy() { return m_pCopyPaste != nullptr && HasSelection(); }
    BOOL CanCut() { return (Capabilities() & 1) && HasSelection(); }
    BOOL CanPaste();
    HRESULT GetDataObject(IUnknown** out);
    HRESULT GetCopyPaste(OrvCopyPaste** out);

    // --- Drag and drop -------------------------------------------------------
    // The data source a drag carries (owned by the caller) and the effects
    // it allows; null without one.
    COleDataSource* DragSource(DROPEFFECT* allowed);
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keys, POINT point);
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, POINT point);
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, POINT point);
    void OnDragLeave();
    void OnDrag(COleDataObject* data, DWORD keys, int item);
    DROPEFFECT GetDropEffect() const { return m_dwDropEffect; }

    // --- Moving items, search, tooltips, list state --------------------------
    BOOL IsSwapable(int first, int second);
    void SwapOrder(int first, int second);
    // The move commands: the focused item and the one before or after it.
    BOOL CanMove(int step);
    void Move(int step) { SwapOrder(GetCurItem(), GetCurItem() + step); }
    long Search(const char* text, DWORD flags);
    HRESULT GetFoundRect(RECT* rect);
    // The text for the cell at point; kToolTipUnchanged when the cell is
    // the one the shared record holds.
    const char* GetToolTipText(POINT point);
    HRESULT Navigate(ClOrvListParam* param);
    HRESULT GetCurParam(ClOrvListParam* param);

    // --- The sink's events ---------------------------------------------------
    void ListChanged();
    void DataObjectReleased();

    DWORD GetMode() const { return m_dwMode; }
    DWORD SetMode(DWORD mask, DWORD bits);
    BOOL IsEditing() const { return m_bEditing; }
    BOOL IsEditArmed() const { return m_bEditArmed; }
    OrvIListData* GetProvider() const { return m_pProvider; }
    OrvIListColumns* GetColumns() const { return m_pColumns; }

    static const char* const kToolTipUnchanged;

private:
    void Unadvise();
    void Advise(ISrvGetInterface* source);
    void ReleaseInterfaces();
    int ItemUnder(POINT point);

    IOrvComListView* m_pView;
    IUnknown* m_pSink = nullptr;
    BOOL m_bNotify = TRUE;
    BOOL m_bEditArmed = FALSE;
    OrvIListData* m_pProvider = nullptr;
    OrvIListColumns* m_pColumns = nullptr;
    OrvIListSorts* m_pSorts = nullptr;
    OrvCopyPaste* m_pCopyPaste = nullptr;
    int m_nSortCol = -1;
    HIMAGELIST m_hSmallImages = nullptr;
    HIMAGELIST m_hStateImages = nullptr;
    BOOL m_bEditing = FALSE;
    BOOL m_bCutPending = FALSE;
    ClOrvListEventsLink m_listEvents;
    bool m_bGuiGone = false;
    DROPEFFECT m_dwDropEffect = DROPEFFECT_NONE;
    int m_nDragItem = -1;
    DWORD m_dwDragKeys = 0;
    DWORD m_dwMode = 0;
    int m_nRememberedItem = -1;
    int m_nRememberedPosition = -1;
};

template <class Insert>
void ClOrvComListCore::ForEachColumn(int width, Insert insert)
{
    if (!m_pColumns)
        return;
    for (int i = 0; i < m_pColumns->GetCount(); ++i) {
        const char* name = m_pColumns->GetName(i);
        insert(i, name ? name : "", width > 0 ? static_cast<int>(m_pColumns->GetRelativeSize(i) * width) : -1);
    }
}
