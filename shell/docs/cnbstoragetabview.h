// CNBStorageTabView: the tab view of a base window and of a document
// window's right pane (run-time class "CNBStorageTabView", on a
// ClOviTabDoc): one tab per GUI object of the document's enumerator, each
// object hosted in a tab window (CNBInTabWnd, "shell/docs/cnbintabwnd.h") with
// a record beside its tab (SNBTabRecord, "shell/docs/nbtabrecord.h").
//
// Building (OnInitialUpdate): the enumerator's section may set the tab
// style ("TabViewStyle", integer notation, when not empty). Each item
// (an item that cannot be fetched is skipped) names its tab through
// ISrvObjID: title, first and second key texts (read as numbers), icon;
// an item without names gets an empty title and keys 0. Its tab window has
// the id 200 + i; an item whose tab window cannot be made has no tab. Each
// tab's frame title is the base's name (empty without a base). The tab
// whose second key is not negative and equals the document's current tab
// is selected, else the first. With the library's resources current, the
// status bar's first pane becomes the document-status pane and its
// progress control gets its id.
//
// An object's window is made the first time its tab is selected
// (CreateGui with the document's parameter, the tab window as parent and
// the tab area's size; then InitialUpdate(0, 0), the document's restoring
// of its saved state, and activation); the previous tab's object is
// deactivated first when it is active and made.
//
// Routing: commands to the current object first; before translation a key
// goes to the tab keys (Ctrl+PageDown / Ctrl+PageUp, "shell/docs/nbtabkeys.h"),
// then to the current object; the focus goes to the current object; 0x9002
// goes to the document's OnUserCommand; activating the view puts "База
// документов: <name>" on the top-level frame's message pane.
//
// Lifetime: the records go with their tabs, and every tab goes when the
// window is destroyed (or the view deleted). GUI thread only.
#pragma once

#include "classlib/ui/cnbtabview.h"

class ClOviTabDoc;
struct SNBTabRecord;

// The document-status pane of the tab view's status bar, and the id of its
// progress control.
constexpr UINT ID_NB_DOCSTATUS_PANE = 53268;
constexpr UINT ID_NB_TAB_PROGRESS = 53277;
constexpr UINT kNBFirstTabWindowId = 200;

class CNBStorageTabView : public CNBTabView {
    DECLARE_DYNCREATE(CNBStorageTabView)

public:
    CNBStorageTabView() = default;
    ~CNBStorageTabView() override;

    // The current tab's second key, -1 without a current tab.
    int GetTabID() override;
    // The object window of the tab at index (-1: the current one), or null.
    void* GetGuiHandle(int index) override;
    // Shows the object whose first key is keyA: it updates; with a mode
    // other than 0 its tab is selected, its navigator takes the mode and
    // the window's MDI frame is activated. S_OK, or E_FAIL without such a tab.
    long UpdateTab(int keyA, DWORD mode) override;
    // The first tab whose keys match (a key below 1 matches any), -1 for none.
    int GetTabPos(int keyA, int keyB) override;
    void DelTabExtInfo(CNBVTab* tab) override;
    void OnSelChange(int index) override;
    // Ctrl+PageDown and Ctrl+PageUp: 1 when the key was the view's.
    virtual LRESULT OnTabKey(UINT key, LPARAM data);

    void OnInitialUpdate() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

    // The record of the tab at index (-1: the current one), or null.
    SNBTabRecord* GetRecord(int index) const;
    // The window's own frame, when the view sits inside an inner frame of
    // its own (the directory view's): UpdateTab asks for its MDI
    // activation and the tabs send their keys to it.
    void SetParentFrameWindow(HWND frame) { m_hParentFrame = frame; }
    // That frame, else the nearest frame around the view.
    CWnd* GetWindowFrame() const;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    LRESULT OnUserCommand(WPARAM code, LPARAM data);

    DECLARE_MESSAGE_MAP()

private:
    ClOviTabDoc* TabDoc() const;
    void ApplyConfiguredStyle();
    // The tab of the object at position i; its index, -1 when none was made.
    int AddObjectTab(int i, IUnknown* object);
    void SetUpStatusBar();

    HWND m_hParentFrame = nullptr;
};
