// IOrvComListView: what the folder-contents list's behaviour
// (ClOrvComListCore) needs of its list control and its container. The
// list GUI object (ClOrvComList) answers it with its own list control;
// tests answer it with rows kept in memory.
//
// Items are row indices; LVIS_SELECTED and LVIS_FOCUSED are the control's
// own states, every other state bit comes from the provider through the
// display information.
#pragma once

#include "platform/ui/uicommctrl.h"
#include "platform/ui/uidataobj.h"

typedef _IMAGELIST* HIMAGELIST;

class IOrvComListView {
public:
    virtual ~IOrvComListView() = default;

    // The window notifications name as their sender, and its control id.
    virtual HWND GetListHwnd() = 0;
    // WM_NOTIFY to the parent window with header (its window, id and code
    // filled in here); the parent's answer.
    virtual LRESULT SendToParent(NMHDR* header, UINT code) = 0;

    virtual int GetItemCount() = 0;
    virtual void SetItemCount(int count) = 0;
    virtual UINT GetItemState(int item, UINT mask) = 0;
    // item -1: every item.
    virtual void SetItemState(int item, UINT state, UINT mask) = 0;
    // LVNI_ flags; -1 when there is none after item.
    virtual int GetNextItem(int item, UINT flags) = 0;
    virtual int GetSelectionMark() = 0;
    virtual void SetSelectionMark(int mark) = 0;
    virtual void EnsureVisible(int item) = 0;
    // The item's rectangle in screen coordinates; FALSE when it is none.
    virtual BOOL GetItemScreenRect(int item, RECT* rect) = 0;
    // The item and sub-item at point (client coordinates); -1 over none.
    virtual int SubItemHitTest(LVHITTESTINFO* info) = 0;

    // The rows first..last are asked for again.
    virtual void RedrawItems(int first, int last) = 0;
    // The whole list is painted again, later or now.
    virtual void Repaint() = 0;
    virtual void UpdateWindow() = 0;
    // Painting and notifications of the control on or off.
    virtual void SetRedraw(BOOL redraw) = 0;

    // The provider's image lists (not owned) and the header's sort marks.
    virtual void SetImageLists(HIMAGELIST small, HIMAGELIST state) = 0;
    // Column's header: image -1 plain and left-aligned, else that sort
    // mark on the right of the text.
    virtual void SetColumnImage(int column, int image) = 0;

    virtual void SetEditLabels(BOOL allow) = 0;
    // Starts editing item's label (the control asks LVN_BEGINLABELEDIT).
    virtual BOOL EditLabel(int item) = 0;

    // Puts source on the clipboard, which then owns it.
    virtual void PutOnClipboard(COleDataSource* source) = 0;
    // The clipboard's data; FALSE when there is none.
    virtual BOOL ReadClipboard(COleDataObject* data) = 0;
};
