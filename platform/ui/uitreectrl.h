// CTreeCtrl: the framework's tree control, over the toolkit's generic tree.
//
// The items live in a ClUiTreeItems ("platform/ui/uitreeitems.h"), which
// keeps the handles, states and callbacks and raises the notifications;
// the toolkit's tree shows them (its root hidden, so the control has many
// top-level items) and reports what the user does, which goes through the
// items first so that their vetoes hold. A handle is checked against the
// live items by every operation: a dead one answers null, FALSE or 0.
//
// Notifications go to the parent as WM_NOTIFY with the control's window
// and id, and are reflected back to this object first, as the platform's
// controls do; without a parent they are offered to the reflection only.
// Raised: TVN_GETDISPINFO, TVN_SELCHANGING, TVN_SELCHANGED,
// TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_BEGINLABELEDIT,
// TVN_ENDLABELEDIT, TVN_KEYDOWN (every key pressed in the tree),
// TVN_BEGINDRAG, NM_RCLICK and NM_DBLCLK. NM_DBLCLK is raised by the
// default handling of a double click, before the toolkit's own (which
// toggles the item): a non-zero answer keeps the item as it is.
//
// WM_SETREDRAW FALSE freezes the drawing and TRUE thaws it and repaints;
// repeated calls with the same value change nothing.
//
// Pictures: the toolkit's tree has no overlays, so each item shows one
// picture composed of its image and the overlay its state names
// (TVIS_OVERLAYMASK, the image list's overlay masks), kept in a list of
// composed pictures ("platform/ui/uiimages.h"). Its state image n (1..15,
// TVIS_STATEIMAGEMASK) is image n - 1 of the state list, drawn by the
// toolkit to the left of the picture.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/framework/cstring.h"
#include "platform/ui/uitreeitems.h"
#include "platform/ui/uiwnd.h"

class wxGenericTreeCtrl;
class wxImageList;
class wxTreeEvent;
class wxString;
struct _IMAGELIST;
typedef _IMAGELIST* HIMAGELIST;

class CTreeCtrl : public CWnd, private IUiTreeNotify {
    DECLARE_DYNAMIC(CTreeCtrl)

public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    // A child tree of parent with the TVS_ styles in style.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(const TVINSERTSTRUCT* insert);
    HTREEITEM InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM lParam, HTREEITEM parent, HTREEITEM after);
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();

    BOOL GetItem(TVITEM* item);
    BOOL SetItem(TVITEM* item);
    CString GetItemText(HTREEITEM item);
    BOOL SetItemText(HTREEITEM item, LPCSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage);
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetCount() const;

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }

    BOOL Expand(HTREEITEM item, UINT code);
    BOOL Select(HTREEITEM item, UINT code);
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
    BOOL EnsureVisible(HTREEITEM item);
    // The item's row (or, with textOnly, its text) in client coordinates;
    // FALSE when it is dead or not shown.
    BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;
    // The item shown at a client point; null without a window or an item there.
    HTREEITEM HitTest(POINT point) const;

    UINT GetIndent() const;
    void SetIndent(UINT indent);
    // The list is the caller's (TVSIL_NORMAL or TVSIL_STATE); the previous one.
    HIMAGELIST SetImageList(HIMAGELIST list, int which);
    HIMAGELIST GetImageList(int which) const;

    // Starts editing the item's label (TVN_BEGINLABELEDIT may refuse);
    // the edit control, or null.
    CWnd* EditLabel(HTREEITEM item);
    // Ends the edit: cancel drops the text, else TVN_ENDLABELEDIT decides.
    BOOL EndEditLabelNow(BOOL cancel);

    // The toolkit's tree, or null without a window.
    wxGenericTreeCtrl* GetTreeWindow() const;
    // The items, for window-free use by derived controls.
    ClUiTreeItems& Items() { return m_items; }

protected:
    wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                             long toolkitStyle) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The text the toolkit shows for an item: its text; a multi-line tree
    // shows it with its line breaks.
    virtual wxString GetShownText(HTREEITEM item);
    // Shows item as the items hold it now (text, images, children, states).
    void ShowItem(HTREEITEM item);
    // The look ShowItem gives the item's text from its state (the TVIS_
    // bits): bold, grey when cut, the control's font, and a drop
    // highlight over all of it. Derived trees add their own looks.
    virtual void ShowItemLook(HTREEITEM item, UINT state);
    // ShowItem for every item.
    void ShowAllItems();

    DECLARE_MESSAGE_MAP()

private:
    LRESULT Notify(NMHDR* header) override;
    LRESULT SendNotify(NMHDR* header, UINT code);
    void ShowInserted(HTREEITEM item);
    // Shows the items' caret as the toolkit tree's selection.
    void ShowCaret();
    void OnToolkitEvent(wxTreeEvent& event);
    void* ViewId(HTREEITEM item) const;
    HTREEITEM ItemOf(void* viewId) const;
    // The composed picture of image with overlay; -1 without images.
    int ComposedImage(int image, UINT overlay);
    void ClearComposed();

    ClUiTreeItems m_items;
    DWORD m_dwTreeStyle = 0;
    HIMAGELIST m_imageList = nullptr;
    HIMAGELIST m_stateList = nullptr;
    std::unique_ptr<wxImageList> m_composed;  // shown by the toolkit's tree
    std::map<std::pair<int, UINT>, int> m_composedIndex;
    // Set while this object drives the toolkit's tree, whose own events
    // are then not taken as the user's.
    int m_nDriving = 0;
    bool m_bRedrawOff = false;
};
