// ClOrvComList: the folder-contents list GUI object. A report-style list
// control (ClSfcComList) that is also the COM object its host view talks
// to, showing one folder's items from a folder list data provider
// (OrvIListData, "common/gui/folderlistiface.h") that the host hands over
// at InitialUpdate. It owns no data: the control holds the item count and
// asks the provider for every visible cell.
//
// Interfaces, in this order: ISrvInitInstance, ISrvGuiObj, OrvIComList
// ("common/gui/orvcomlistiface.h"), TavListEvents (its sink on the
// document list) and ISfcLocalSearch. Its behaviour is ClOrvComListCore's
// ("common/gui/orvcomlistcore.h"); this class is the control and the
// entry points.
//
// It talks to its container only through notifications (ORV_NMCOMLIST,
// WM_NOTIFY to the parent window); opening an item is a notification.
//
// Lifetime: made by run-time class with one reference; Init, CreateGui,
// InitialUpdate, the first real size (PostInitialUpdate), OnUpdate any
// number of times, DestroyGui (the events are unadvised, the window
// destroyed), the last release deletes it. GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfccomlist.h"
#include "classlib/ui/sfclocalsearch.h"
#include "classlib/ui/sfctooltip.h"
#include "classlib/ui/srvguiobjpart.h"
#include "common/gui/orvcomlistcore.h"
#include "common/gui/orvcomlistpart.h"
#include "contracts/tavinterfaces.h"

class CCmdUI;

class ClOrvComList : public ClSfcComList, public IOrvComListView {
    DECLARE_DYNCREATE(ClOrvComList)

public:
    ClOrvComList();
    ~ClOrvComList() override;

    // The class's own operations, in slot order.
    virtual BOOL OnIdle(long count) { return 0; }
    virtual long Init(BYTE* const data, int len) { return m_core.Init(data, len); }
    // data: the host's update record (SFC_GUIUPDATE) and its size.
    virtual long Update(BYTE* const data, int len);
    virtual HWND CreateViews(CREATESTRUCT* cs);
    virtual LRESULT SendNotifyMessageA(UINT code, int item, LPARAM param)
    {
        return m_core.SendNotifyMessage(code, item, param);
    }
    virtual long Search(const char* text, DWORD flags) { return m_core.Search(text, flags); }
    // Tooltip texts show their line breaks as they are: nothing to change.
    virtual LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam) { return 0; }
    virtual void OpenItem() { m_core.OpenItem(); }
    virtual void OnDrag(COleDataObject* data, DWORD keys, int item) { m_core.OnDrag(data, keys, item); }

    // The base's.
    void BeginDrag(NMHDR* header, LRESULT* result) override;
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, CPoint point) override;
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    DROPEFFECT OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) override { return kDropUseOnDrop; }
    void OnDragLeave() override { m_core.OnDragLeave(); }
    DROPEFFECT OnDragScroll(DWORD, CPoint) override { return DROPEFFECT_NONE; }
    long InitialUpdate(BYTE* const data, int len) override;
    long PostInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Exported operations.
    int GetCurItem() { return m_core.GetCurItem(); }
    void _SelectItem(int item) { m_core._SelectItem(item); }
    void UnSelectItem(int item) { m_core.UnSelectItem(item); }
    void SelectAllItems() { m_core.SelectAllItems(); }
    int SelectSingleItem(int item) { return m_core.SelectSingleItem(item); }
    BOOL SetRedrawWindow(BOOL redraw) { return m_core.SetRedrawWindow(redraw); }
    void UpdateState() { m_core.UpdateState(); }
    void SetSortCol(int column) { m_core.SetSortCol(column); }
    void SetColImage(int column, int image) { m_core.SetColImage(column, image); }
    void UpdateSort(BOOL headerOnly) { m_core.UpdateSort(headerOnly); }
    BOOL SetSortIndex(LONG_PTR handle, BOOL ascending) { return m_core.SetSortIndex(handle, ascending); }
    OrvCopyPaste* GetCopySelection() { return m_core.GetCopySelection(); }
    COleDataSource* CopySelection(BOOL cut, BOOL folders) { return m_core.CopySelection(cut, folders); }
    HRESULT Paste(BOOL folders, COleDataObject* data, DROPEFFECT effect, int item)
    {
        return m_core.Paste(folders, data, effect, item);
    }
    HRESULT DeleteSelection() { return m_core.DeleteSelection(); }
    BOOL IsSwapable(int first, int second) { return m_core.IsSwapable(first, second); }
    void SwapOrder(int first, int second) { m_core.SwapOrder(first, second); }
    const char* GetToolTipText(CPoint point) { return m_core.GetToolTipText(point); }
    HRESULT Navigate(ClOrvListParam* param) { return m_core.Navigate(param); }
    HRESULT GetCurParam(ClOrvListParam* param) { return m_core.GetCurParam(param); }

    ClOrvComListCore& Core() { return m_core; }
    const CToolTipCtrl& TestToolTip() const { return m_toolTip; }
    HIMAGELIST TestHeaderImages() const { return m_hHeaderImages; }

    // IOrvComListView over the control and the parent window.
    HWND GetListHwnd() override { return m_hWnd; }
    LRESULT SendToParent(NMHDR* header, UINT code) override;
    int GetItemCount() override { return CListCtrl::GetItemCount(); }
    void SetItemCount(int count) override { SetItemCountEx(count); }
    UINT GetItemState(int item, UINT mask) override { return CListCtrl::GetItemState(item, mask); }
    void SetItemState(int item, UINT state, UINT mask) override { CListCtrl::SetItemState(item, state, mask); }
    int GetNextItem(int item, UINT flags) override { return CListCtrl::GetNextItem(item, flags); }
    int GetSelectionMark() override { return CListCtrl::GetSelectionMark(); }
    void SetSelectionMark(int mark) override { CListCtrl::SetSelectionMark(mark); }
    void EnsureVisible(int item) override { CListCtrl::EnsureVisible(item, FALSE); }
    BOOL GetItemScreenRect(int item, RECT* rect) override;
    int SubItemHitTest(LVHITTESTINFO* info) override { return CListCtrl::SubItemHitTest(info); }
    void RedrawItems(int first, int last) override { CListCtrl::RedrawItems(first, last); }
    void Repaint() override { Invalidate(); }
    void UpdateWindow() override { CWnd::UpdateWindow(); }
    void SetRedraw(BOOL redraw) override;
    void SetImageLists(HIMAGELIST small, HIMAGELIST state) override;
    void SetColumnImage(int column, int image) override;
    void SetEditLabels(BOOL allow) override;
    BOOL EditLabel(int item) override { return CListCtrl::EditLabel(item); }
    void PutOnClipboard(COleDataSource* source) override;
    BOOL ReadClipboard(COleDataObject* data) override { return data->AttachClipboard(); }

protected:
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnOdStateChanged(NMHDR* header, LRESULT* result);
    void OnKeyDownNotify(NMHDR* header, LRESULT* result);
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnDblClk(NMHDR* header, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* wnd, POINT point);
    LRESULT OnUserNotifyMsg(WPARAM wParam, LPARAM lParam) { return OnUserNotify(wParam, lParam); }

    void OnCopy() { m_core.Copy(FALSE); }
    void OnCopyFolders() { m_core.Copy(TRUE); }
    void OnCut() { m_core.Cut(); }
    void OnPaste() { m_core.PasteClipboard(FALSE); }
    void OnPasteFolders() { m_core.PasteClipboard(TRUE); }
    void OnRename() { m_core.OnRename(); }
    void OnDelete() { m_core.DeleteSelection(); }
    void OnSelectAll() { m_core.SelectAllItems(); }
    void OnInvertMarks() { m_core.InvertMarks(); }
    void OnOpenItem() { m_core.OnOpen(); }
    void OnMoveUp() { m_core.Move(-1); }
    void OnMoveDown() { m_core.Move(1); }
    void OnUpdateCopy(CCmdUI* ui);
    void OnUpdateCut(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateRename(CCmdUI* ui);
    void OnUpdateMoveUp(CCmdUI* ui);
    void OnUpdateMoveDown(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()
    DECLARE_INTERFACE_MAP()

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    DECLARE_GUIOBJ_PART(ClOrvComList)

    DECLARE_COMLIST_PART(ClOrvComList)

    BEGIN_INTERFACE_PART(ListEvents, TavListEvents)
        STDMETHOD(ListChanged)() override;
        STDMETHOD(DataObjectReleased)(IDataObject* data) override;
    END_INTERFACE_PART(ListEvents)

    BEGIN_INTERFACE_PART(LocalSearch, ISfcLocalSearch)
        STDMETHOD(Search)(const char* text, DWORD flags) override;
        STDMETHOD(Mark)() override;
        STDMETHOD(GetFoundRect)(RECT* rect) override;
    END_INTERFACE_PART(LocalSearch)

private:
    ClOrvComListCore m_core{this};
    HIMAGELIST m_hHeaderImages = nullptr;
    ClSfcToolTip m_toolTip;
};
