// ClOviDirView: the view of a document window (run-time class
// "ClOviDirView", on a ClOviTabDoc): an inner frame holding a splitter of
// one row and two columns, the window's folder tree in a host view on the
// left (hidden while there is no tree) and a storage tab view
// (CNBStorageTabView) on the right. The tab operations go to the tab view.
//
// The tree is the enumerator's parent object when it is a folder tree
// (ISrvGuiObj and OrvIComTree). Each initial update makes it anew from the
// document's parameter, unless the navigation came from the tree itself
// (the parameter holds an object): then the parameter lets the object go
// and the tree stays as it is. Choosing a folder in the tree opens that
// folder's first document in the same window, without a new history
// entry ("shell/docs/ovifolderchoice.h").
//
// The window's frame sees this view as its active one; commands reach the
// panes inside through this view.
//
// Ownership: the tree object, its tree interface and its folder view are
// held with a reference each until the tree is replaced or the view goes;
// the panes and the inner frame belong to their windows. GUI thread only.
#pragma once

#include "classlib/ui/clsplitter.h"
#include "classlib/ui/sfctabviewroot.h"

class CNBStorageTabView;
class ClFrameWnd;
class ClNfDataBase;
class ClOrvDocParam;
class ClOrvParam;
class ClSfcComView;
struct ISrvGuiObj;
struct OrvIComTree;
struct TavFolderView;

class ClOviDirView : public ClSfcTabViewRoot {
    DECLARE_DYNCREATE(ClOviDirView)

public:
    // The splitter's id, and its share for the tree at first.
    static constexpr UINT kSplitterId = 0xE900;
    static constexpr double kInitialShare = 0.25;

    ClOviDirView() = default;
    ~ClOviDirView() override;

    int GetTabCount() override;
    int GetCurTabNum() override;
    void ResetTabs(BOOL layout) override;
    BOOL SetCurBookMark(int index, BOOL force) override;
    int GetTabID() override;
    void* GetGuiHandle(int index) override;
    long UpdateTab(int index, DWORD flags) override;
    int GetTabPos(int index, int kind) override;
    // Idle time for the tree (its count 1); TRUE while it wants more.
    virtual BOOL OnTreeIdle();

    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    // Commands go first to the pane the inner frame has active (the tab
    // view, whose current object and viewer take the document's commands,
    // or the tree), then to this view and its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CNBStorageTabView* GetTabView() const { return m_pTabView; }
    ClSfcComView* GetTreeView() const { return m_pTreeView; }
    ClSplitter& GetSplitter() { return m_wndSplitter; }
    ISrvGuiObj* GetTree() const { return m_pTree; }
    BOOL IsTreeShown() const { return m_bTreeShown; }

protected:
    // The parameter for the first document of folder (the caller deletes
    // it), or null: ClOviFolderChoice's.
    virtual ClOrvDocParam* MakeFolderParam(TavFolderView* folders, DWORD folder, ClOrvParam* docParam,
                                           ClNfDataBase* base, int tab);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ReleaseTree();
    // The enumerator's parent as the tree, its window made and given the
    // document's parameter; TRUE when that worked.
    BOOL MakeTree();
    void ShowTree();
    void HideTree();
    // The folder chosen: TRUE when its document was opened.
    BOOL OnFolderChosen(DWORD folder);

    ISrvGuiObj* m_pTree = nullptr;
    OrvIComTree* m_pComTree = nullptr;
    TavFolderView* m_pFolderView = nullptr;
    ClSfcComView* m_pTreeView = nullptr;
    CNBStorageTabView* m_pTabView = nullptr;
    ClFrameWnd* m_pFrame = nullptr;
    ClSplitter m_wndSplitter;
    BOOL m_bNavigating = FALSE;
    BOOL m_bTreeShown = FALSE;
    BOOL m_bUpdating = FALSE;
    double m_dSplitShare = kInitialShare;
};
