// ClOviTabDoc: the document of a window that shows GUI objects under tabs
// (run-time class "ClOviTabDoc"): the base window and the document window
// derive from it.
//
// Objects. The window's GUI objects come from an enumerator (GetObjEnum,
// made by the derived documents): its items are the tab objects, its
// parent the window's tree object. Each object names itself through
// ISrvObjID: the class id text is its first key, the object id text its
// second key, the tab number. An object that keeps a state answers
// OrvIViewState: it saves the state as text, restores it, and tells
// whether it can show an address as it is.
//
// Opening (OpenParam). A navigation from the window's own tree (marker
// 123456) adds no history item; any other adds one, and the window's first
// item is marked close-on-back. When a tab object can show the address as
// it is, that object gets the address instead of a reload. Otherwise a new
// enumerator is made, the view drops its tabs and the frame's initial
// update builds them again on the tab chosen from the address.
//
// History. Before another window opens (and before the document takes a
// navigation of its own) the window's state goes into the history's
// current item: its address, its tab and each object's state. Back from
// the window's first item closes the window; otherwise Back and Forward
// take the item's address and give each object its saved state again.
// Forward to an item that began another window opens that window again.
//
// The view is the document's first view, a tab view (ClSfcTabViewRoot);
// the frame is reached through the shell's windows (GuiWindows), so that
// all of it runs without a window.
//
// Ownership: one reference on the enumerator; the history items belong to
// the history. GUI thread only.
#pragma once

#include "shell/docs/ovidoc.h"

class ClOrvGuiHistoryItem;
class ClSfcTabViewRoot;
struct ISrvEnum;
struct IUnknown;

constexpr UINT ID_FORWARD = 53256;
constexpr UINT ID_BACK = 53258;
constexpr UINT ID_NEW_QUERY = 53266;
constexpr UINT ID_DUPLICATE_WINDOW = 53272;

// The marker of a navigation from the window's own directory tree.
constexpr LONG kDirViewMarker = 123456;

// The tab number at the start of an address's object path tail (split at
// "/" and "\"), read as an unsigned decimal number: "-1", a text that is no
// number and an empty tail give 0xFFFFFFFF, a tab that does not exist.
DWORD OviTabFromPathTail(LPCSTR tail);

class ClOviTabDoc : public ClOviDoc {
    DECLARE_DYNCREATE(ClOviTabDoc)

public:
    ClOviTabDoc();
    ~ClOviTabDoc() override;

    BOOL OpenParam(ClOrvParam* param) override;
    // The window's state goes into the history's current item.
    void OnNewWindow() override;

    // The saved state of the object at index (its tab window given) from
    // the current history item.
    virtual void RestoreObjectState(int index, HWND tabWindow);
    // The first tab object whose first key equals keyA (when keyA >= 1)
    // and whose second key equals keyB (when keyB >= 1), with a reference;
    // null when none.
    virtual IUnknown* FindObject(int keyA, int keyB);
    // The view shows the matching tab and the frame is restored; TRUE when
    // there is such a tab.
    virtual BOOL ShowTab(int keyA, int keyB);
    // Whether some tab object can show the address as it is.
    virtual BOOL CanShowWithoutReload(ClOrvParam* param);
    // The tab number of the first tab object that can show the address as
    // it is, -1 when none can.
    virtual int TabForAddress(ClOrvParam* param);
    // The window's GUI objects for param; here E_FAIL and null.
    virtual HRESULT GetObjEnum(ClOrvParam* param, ISrvEnum** out);

    // Code 288 starts a new query with the payload (result 1); the rest as
    // ClOviDoc does.
    LRESULT OnUserCommand(UINT code, LPARAM data) override;
    // Idle time for each tab object until one wants more.
    void OnIdle() override;

    // The enumerator, without a new reference; null before the first open.
    ISrvEnum* GetObjects() const { return m_pObjects; }
    // The tab to show; -1 when none is set.
    int GetCurTab() const { return m_nCurTab; }
    ClOrvGuiHistoryItem* GetCurHItem() const { return m_pCurHItem; }

protected:
    // The parameter's base, bound first when it has none; null without one.
    static ClNfDataBase* BindBase(ClOrvParam* param);
    // The view that holds the tabs, or null.
    ClSfcTabViewRoot* TabView() const;
    // The history's current item, or null.
    ClOrvGuiHistoryItem* HistoryCurrent() const;
    void SetTabFromParam(ClOrvParam* param);
    // The address given to the tab that shows it as it is; TRUE when done.
    BOOL ShowInTab(ClOrvParam* param);
    void SaveState(ClOrvGuiHistoryItem* item);
    // Each object's saved state, in order, up to the first object whose
    // keys differ from the next saved ones; only the object at onlyIndex
    // (-2: every object, -1: the parent) gets its state.
    void RestoreStates(ClOrvGuiHistoryItem* item, int onlyIndex);
    // The document takes the item's address, on the item's tab.
    BOOL StepTo(ClOrvGuiHistoryItem* target);
    void NewQuery(LPARAM payload);

    afx_msg void OnForward();
    afx_msg void OnUpdateForward(CCmdUI* ui);
    afx_msg void OnBack();
    afx_msg void OnUpdateBack(CCmdUI* ui);
    afx_msg void OnNewQuery();
    afx_msg void OnUpdateNewQuery(CCmdUI* ui);
    afx_msg void OnDuplicateWindow();

    DECLARE_MESSAGE_MAP()

    ISrvEnum* m_pObjects = nullptr;
    int m_nCurTab = -1;
    int m_nPendingTab = -1;
    BOOL m_bFirstOpen = TRUE;
    ClOrvGuiHistoryItem* m_pCurHItem = nullptr;
};
