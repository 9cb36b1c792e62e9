// ClNfInqTreeView: the left pane of a search window, the inquiry tree
// (control 112, an LBNextTreeCtrl) of the base, the inquiry items and
// their sub-conditions. What it lists and what selection and Delete do are
// ClInqTreeRules'; the view fills the tree on the initial update, passes
// the tree's notifications to the rules with the search document, and
// keeps UpdateItem for the document when a form changes its conditions.
//
// Tab (without Ctrl) leaves the tree: WM_ORV_NEXTPANE goes to the frame
// (wParam 1 with Shift), which hands the focus to the right pane. The
// message reaching the view from elsewhere brings the focus to the tree.
// GUI thread only.
#pragma once

#include "classlib/ui/lbnexttreectrl.h"
#include "platform/ui/uiview.h"
#include "shell/find/inqtreerules.h"

class TInquiryItem;

class ClNfInqTreeView : public CView {
    DECLARE_DYNCREATE(ClNfInqTreeView)

public:
    enum { IDC_TREE = 112, IDB_IMAGES = 28691, kImageWidth = 20 };

    ClNfInqTreeView();
    ~ClNfInqTreeView() override;

    // The item's sub-conditions shown again (ClInqTreeRules::UpdateItem). 0.
    int UpdateItem(TInquiryItem* item);

    LBNextTreeCtrl& GetTree() { return m_wndTree; }
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeKeyDown(NMHDR* header, LRESULT* result);
    LRESULT OnNextPane(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    LBNextTreeCtrl m_wndTree;
    ClInqTreeRules m_rules;
    HIMAGELIST m_hImages = nullptr;
};
