// MDI frames: the application's main window holding one child frame per
// document window.
//
// The main frame's client area is a book of pages (the toolkit has no
// overlapping child frames on GTK): every CMDIChildWnd is one page, labelled
// with its title, and the page shown is the active child. Activating a
// child (MDIActivate, or the user choosing its page) tells the child that
// stops being active and the one that becomes it (OnMDIActivate), which
// deactivate and activate their active views.
//
// Tiling (MDITile, the commands ID_WINDOW_TILE_HORZ and ID_WINDOW_TILE_VERT,
// enabled while a child is active) shows every page at once: each in a
// tab row of its own, side by side (vertical) or one above the other
// (horizontal), with an equal share of the client area; the active child
// stays active. The user may also drag a tab beside the others. Pages
// cannot overlap, so there is no cascade: ID_WINDOW_CASCADE has no handler
// and stays disabled.
//
// Commands reach the active child first (its active view, the view's
// document, the child, the application), then the main frame's own map.
// WM_IDLEUPDATECMDUI goes on to the main frame's bars and to every child.
//
// Menus and accelerators: the main frame's own resource id (LoadFrame)
// names the menu and accelerator table shown while no child is active;
// while a child is active its template's resource id names them
// ("platform/ui/uimenubar.h"). Both come from the program's resources and
// are read once per id. The keys of the shown table are translated into
// WM_COMMAND for this frame before any window sees them (PreTranslateMessage),
// then those of the frame's own table; keys typed on the book's tab strip,
// which has no object, are translated as well ("platform/ui/uikeyoffer.h").
// A menu item shows the picture GetMenuPicture gives its command, if any.
//
// A child frame is made by a document template (LoadFrame) inside the
// application's main window, which must be a CMDIFrameWnd. When a child's
// window goes and no view of its document is left elsewhere, the document
// is closed (OnCloseDocument) once the child and its views are gone.
#pragma once

#include <map>

#include "platform/ui/uiframe.h"
#include "platform/ui/uimenubar.h"

class wxBitmap;

class CCmdUI;
class CMDIChildWnd;

// MDITile's arrangements.
constexpr int MDITILE_VERTICAL = 0x0000;
constexpr int MDITILE_HORIZONTAL = 0x0001;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)

public:
    CMDIFrameWnd() = default;

    // The book of pages; null before creation and after the frame's WM_DESTROY.
    HWND m_hWndMDIClient = nullptr;

    CMDIChildWnd* MDIGetActive() const;
    // Shows child's page and makes it the active child.
    void MDIActivate(CWnd* child);
    // The next child's page (the first after the last).
    void MDINext();
    // Every child's page shown at once: side by side (MDITILE_VERTICAL) or
    // one above the other (MDITILE_HORIZONTAL).
    void MDITile(int how);
    int GetMDIChildCount() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    // A top-level frame whose menu and accelerators are those of resourceId.
    BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) override;
    // Accelerators of the shown menu become commands.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The frame's own menu (shown with no active child); RefreshMenu shows
    // a change made to it.
    ClUiFrameMenu& DefaultMenu() { return m_menus[m_nIDResource]; }
    void RefreshMenu();
    // The resource id whose menu is shown (0: none yet).
    UINT GetShownMenuId() const { return m_nMenuShown; }
    // The picture of a command's menu item; false for none (the base's answer).
    virtual bool GetMenuPicture(UINT command, wxBitmap* picture) const { return false; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    afx_msg void OnDestroy();
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnWindowTileHorz();
    afx_msg void OnWindowTileVert();
    afx_msg void OnUpdateWindowTile(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIChildWnd;
    // A child's page is added (and activated) or removed.
    void AddChild(CMDIChildWnd* child);
    void RemoveChild(CMDIChildWnd* child);
    // The active child is now the one whose page is shown.
    void SyncActive();
    void SetPageText(CMDIChildWnd* child, LPCSTR text);
    // Shows the menu of the active child's resource id, or the frame's own.
    void UpdateFrameMenu(BOOL force = FALSE);
    const ClUiFrameMenu& MenuOf(UINT resourceId);

    HWND m_hWndActiveChild = nullptr;
    UINT m_nIDResource = 0;
    UINT m_nMenuShown = 0;
    std::map<UINT, ClUiFrameMenu> m_menus;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)

public:
    CMDIChildWnd() = default;

    // A page of the application's main window; FALSE (the object gone)
    // without an MDI main window.
    BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) override;
    CMDIFrameWnd* GetMDIFrame() const;
    // The resource id of the template that made the child (its menu's).
    UINT GetResourceId() const { return m_nIDResource; }
    void MDIActivate();
    void MDIDestroy() { DestroyWindow(); }
    // The base deactivates or activates the child's active view.
    virtual void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);

    void PostNcDestroy() override;

protected:
    afx_msg void OnDestroy();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    HWND m_hWndMDIFrame = nullptr;
    UINT m_nIDResource = 0;
    CDocument* m_pDocumentToClose = nullptr;
};
