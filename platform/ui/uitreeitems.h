// The tree control's items without a window: what CTreeCtrl keeps and
// answers, and the notifications it raises, so its rules run in tests
// without a display. The toolkit's tree only shows what this holds.
//
// Handles. An HTREEITEM is a serial number of ours, never an address and
// never reused: item handles travel in posted messages and may name an
// item deleted since, so every operation looks the handle up among the
// live items first; a dead handle answers null, FALSE, 0 or -1 and is never
// followed.
//
// Callbacks. The toolkit asks no display questions, so this asks them
// itself: TVN_GETDISPINFO for an I_IMAGECALLBACK image when the item is
// inserted, expanded, collapsed, selected or refreshed, and for an
// I_CHILDRENCALLBACK count the first time the item is visible (every
// ancestor expanded, the tree shown). An answer with TVIF_DI_SETITEM is
// kept for good. A text taken by GetItem is cut to the caller's buffer and
// always terminated.
//
// Notifications go to an IUiTreeNotify with the record's code set; the
// window fills in the sender. TVN_SELCHANGING, TVN_ITEMEXPANDING and
// TVN_BEGINLABELEDIT are vetoed by a non-zero answer; TVN_ENDLABELEDIT
// takes the new text when it answers non-zero.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/uicommctrl.h"

class IUiTreeNotify {
public:
    virtual ~IUiTreeNotify() = default;
    virtual LRESULT Notify(NMHDR* header) = 0;
};

class ClUiTreeItems {
public:
    explicit ClUiTreeItems(IUiTreeNotify* notify) : m_notify(notify) {}
    ClUiTreeItems(const ClUiTreeItems&) = delete;
    ClUiTreeItems& operator=(const ClUiTreeItems&) = delete;

    bool IsAlive(HTREEITEM item) const;
    UINT GetCount() const { return static_cast<UINT>(m_items.size()); }

    // A new item under insert.hParent (TVI_ROOT or null: the top level)
    // after insert.hInsertAfter (TVI_LAST, TVI_FIRST or a sibling); null
    // for a dead parent.
    HTREEITEM Insert(const TVINSERTSTRUCT& insert);
    // The item and its descendants; TVI_ROOT or null: every item.
    BOOL Delete(HTREEITEM item);

    BOOL GetItem(TVITEM* item);
    BOOL SetItem(const TVITEM& item);
    // The item's text as shown (a callback text asked for), or "".
    std::string GetText(HTREEITEM item);
    // 0 for a dead item.
    UINT GetState(HTREEITEM item, UINT mask) const;
    BOOL SetState(HTREEITEM item, UINT state, UINT mask);
    LPARAM GetData(HTREEITEM item) const;
    // The images as shown, callbacks answered; FALSE for a dead item.
    BOOL GetShownImages(HTREEITEM item, int* image, int* selectedImage) const;
    // Children, or a children count answered as not 0.
    BOOL HasChildren(HTREEITEM item) const;
    // Lines the item takes (1 or more); -1 for a dead item.
    int GetIntegral(HTREEITEM item) const;

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;

    // TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE; TVN_ITEMEXPANDING may veto.
    // FALSE for a dead item, a veto, or no change. As the platform's
    // control does, an item expanded once (TVIS_EXPANDEDONCE) is expanded
    // and collapsed by the program without TVN_ITEMEXPANDING and
    // TVN_ITEMEXPANDED; the user's changes (byUser) always raise them.
    BOOL Expand(HTREEITEM item, UINT code, bool byUser = false);
    // TVGN_CARET (TVN_SELCHANGING may veto; null clears), TVGN_DROPHILITE,
    // TVGN_FIRSTVISIBLE; action says how the change came (TVC_).
    BOOL Select(HTREEITEM item, UINT code, UINT action = TVC_UNKNOWN);

    // TVN_BEGINLABELEDIT; TRUE when editing may start (the item is then
    // the one being edited).
    BOOL BeginLabelEdit(HTREEITEM item);
    // TVN_ENDLABELEDIT with text (null: cancelled); TRUE when the new
    // text was taken.
    BOOL EndLabelEdit(const char* text);
    HTREEITEM GetEditItem() const { return IsAlive(m_edit) ? m_edit : nullptr; }

    // The tree is shown (or hidden): visible items' callback counts are asked.
    void SetShown(bool shown);
    // Asks the callback images of every item again.
    void Refresh();

    // A value of the view's for each item (the toolkit's id).
    void SetViewId(HTREEITEM item, void* id);
    void* GetViewId(HTREEITEM item) const;

private:
    struct Item {
        HTREEITEM m_handle = nullptr;
        HTREEITEM m_parent = nullptr;
        std::vector<HTREEITEM> m_children;
        std::string m_text;
        bool m_textCallback = false;
        int m_image = 0;
        int m_selectedImage = 0;
        int m_shownImage = 0;
        int m_shownSelectedImage = 0;
        int m_cChildren = 0;  // cChildren: 0, 1 or I_CHILDRENCALLBACK
        bool m_shownChildren = false;
        bool m_childrenAsked = false;
        UINT m_state = 0;
        LPARAM m_data = 0;
        int m_integral = 1;
        void* m_viewId = nullptr;
    };

    Item* Find(HTREEITEM item);
    const Item* Find(HTREEITEM item) const;
    std::vector<HTREEITEM>& Siblings(HTREEITEM parent);
    const std::vector<HTREEITEM>* SiblingsOf(const Item& item) const;
    bool IsVisible(const Item& item) const;
    void AskImage(Item& item);
    void AskChildren(Item& item);
    void AskVisibleChildren(HTREEITEM parent);
    void Erase(HTREEITEM item);
    void FillItem(const Item& item, TVITEM* out) const;
    HTREEITEM LastVisible(HTREEITEM item) const;
    LRESULT Send(NMHDR* header, UINT code);

    IUiTreeNotify* m_notify;
    std::unordered_map<HTREEITEM, std::unique_ptr<Item>> m_items;
    std::vector<HTREEITEM> m_roots;
    uintptr_t m_nextHandle = 1;
    HTREEITEM m_caret = nullptr;
    HTREEITEM m_dropHilite = nullptr;
    HTREEITEM m_firstVisible = nullptr;
    HTREEITEM m_edit = nullptr;
    bool m_shown = false;
};
