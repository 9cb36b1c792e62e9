// ClOrvInqTree: the folder tree of a base's stored inquiries. The root
// node is the folder view's root; its children are the inquiries and
// their descendants the inquiries' parts. Selection is reported by
// inquiry only: the container hears code 1 (ORVTN_SELECTED) when the
// selection moves into another inquiry, with that inquiry's node, and
// code 3 (kOpenInquiry) when an inquiry is opened (a double click without
// Ctrl and Shift, or the command 53249 "Открыть"), for the selected node
// with the inquiry's item data as parameter.
//
// Only inquiries can be renamed, deleted, copied or dragged; the root and
// the parts stay as they are.
//
// Looks: an item that is not selected is drawn in italics at level 2 (an
// inquiry's parts; the root is level 0) and in navy below that. The italic
// font is made from the tree's font when the window is created and lives
// until the object goes.
//
// Lifetime: a COM object like its base (no application lock); GUI thread
// only.
#pragma once

#include "common/gui/orvcomtree.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uigdi.h"

class ClOrvInqTree : public ClOrvComTree {
    DECLARE_DYNCREATE(ClOrvInqTree)

public:
    // The container's code for an inquiry being opened.
    static constexpr UINT kOpenInquiry = 3;
    // "Открыть".
    static constexpr UINT kOpenItemCommand = 53249;
    static constexpr COLORREF kDeepColor = RGB(0, 0, 128);

    enum class Look { plain, italic, deep };

    // The inquiry node is the child of the root node on the way up from
    // node; the root node (or a node outside any inquiry) stands for
    // itself. Null for null.
    HTREEITEM GetInquiryItem(HTREEITEM node);
    // The look of node as it is drawn now.
    Look GetLook(HTREEITEM node);
    // Sends kOpenInquiry for the selected node when its inquiry has data.
    void OpenInquiry();

    void UpdateTree(HTREEITEM node, BOOL recursive) override;
    BOOL CanChangeItem(HTREEITEM node) override;
    void BeginDrag(NMHDR* header, LRESULT* result) override;

    afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnDblClk(NMHDR* header, LRESULT* result);

protected:
    void ShowItemLook(HTREEITEM item, UINT state) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnOpenItem() { OpenInquiry(); }

    DECLARE_MESSAGE_MAP()

private:
    int LevelOf(HTREEITEM node);

    CFont m_italic;
    // The caret as last drawn: drawn again with its look once the caret leaves.
    HTREEITEM m_hShownCaret = nullptr;
};
