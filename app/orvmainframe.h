// ClOrvMainFrame: the program's MDI main window.
//
// Bars, made on WM_CREATE in this order, any failure failing the window:
// the status bar (AFX_IDW_STATUS_BAR) with the message pane and the caps,
// num and scroll lock indicators; docking on every side; the main toolbar
// (AFX_IDW_TOOLBAR, TOOLBAR resource 343 with the pictures of bitmap 142);
// the rebar (AFX_IDW_REBAR) holding it as its band; tooltips and flying
// prompts on the main toolbar. Toolbars added later (AddToolBar) take
// their resource id as window id and are deleted with the frame.
//
// Messages:
//   WM_COPYDATA        dwData 1 with data: the text, bounded by cbData and
//                      cut at its first zero, is posted to this window as
//                      0x9002 code 1 in a heap string; answer 1. Anything
//                      else goes to the default.
//   0x9002             code 1: the heap string is navigated (the shell's
//                      _OrvNavigate) and the window raised unless the
//                      program started hidden; the string is freed on every
//                      path; answer 1, or 0 without a string or the
//                      application object. Other codes go to the
//                      application's routing as command 0 with 0x9002 in the
//                      high word of the code and lParam as extra data.
//   0x9003             the shell's message box of index wParam with
//                      argument lParam; 1, or 0 without the application object.
//   WM_CLOSE           unless Exit was chosen the user confirms; "FramePos"
//                      is saved (a missing configuration skips only that);
//                      the window goes with its children and their
//                      documents, and the message loop ends.
//   WM_KEYDOWN         ignored (answer 0).
//   32800              closes the active child (WM_CLOSE).
//   57670              offered to the application's routing (the shell first).
//   57667, 57669, 57671 the other help commands: there is no separate help
//                      engine or context-help mode here, the help is a base
//                      the shell opens, so they are offered as 57670 is.
//   32809, 32810       enabled, with no effect.
//
// Menu items show the picture of their command's main toolbar button,
// taken from bitmap 146 at the button's image index; no button, no picture.
#pragma once

#include <memory>
#include <string>

#include "app/orvmaintoolbar.h"
#include "app/orvrebar.h"
#include "platform/ui/uimdiframe.h"
#include "platform/ui/uistatusbar.h"

class ClOrvApp;
class wxImage;

constexpr UINT ID_CLOSE_WINDOW = 32800;
constexpr UINT ID_WINDOW_BAR_SHOW = 32809;
constexpr UINT ID_WINDOW_BAR_AUTOHIDE = 32810;
constexpr UINT ID_BACK = 53258;
constexpr UINT ID_HELP = 57670;
constexpr UINT ID_HELP_FINDER = 57667;
constexpr UINT ID_CONTEXT_HELP = 57669;
constexpr UINT ID_DEFAULT_HELP = 57671;
// The menu of the main window without a document, and the configuration
// menu and toolbar, the main toolbar and its pictures.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_CONFIGMENU = 137;
constexpr UINT IDR_CONFIGTOOLBAR = 342;
constexpr UINT IDR_MAINTOOLBAR = 343;
constexpr UINT IDB_MENUPICTURES = 146;

extern const char kOrvCloseQuestion[];

class ClOrvMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(ClOrvMainFrame)

public:
    ClOrvMainFrame();
    ~ClOrvMainFrame() override;

    // 1 when the frame has a toolbar of that id afterwards: id 0 gives 0;
    // a bar with the id already there gives 1; otherwise the toolbar
    // resource of that id is loaded (0 when it cannot be) and docked to the
    // right of the last toolbar, or at the top left.
    BOOL AddToolBar(UINT resourceId);
    // Every popup of the configuration menu in order at position 1 of the
    // frame's own menu (each before those inserted earlier), then the
    // configuration toolbar.
    void MergeConfigMenu();
    // The normal rectangle "FramePos" keeps (screen coordinates).
    void SetNormalRect(const RECT& normal) { m_rcNormal = normal; }
    // The placement's show command now: maximised, minimised or normal.
    UINT GetShowCommand() const;

    ClOrvMainToolBar& GetMainToolBar() { return m_wndToolBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    bool GetMenuPicture(UINT command, wxBitmap* picture) const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnUserCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowError(WPARAM wParam, LPARAM lParam);
    void OnCloseWindow();
    void OnHelp();
    void OnUpdateHelp(CCmdUI* ui);
    void OnWindowBar() {}
    void OnUpdateWindowBar(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

private:
    CStatusBar m_wndStatusBar;
    ClOrvRebar m_wndReBar;
    ClOrvMainToolBar m_wndToolBar;
    RECT m_rcNormal{};
    std::unique_ptr<wxImage> m_menuPictures;
};

// The application object when it is the program's, or null.
ClOrvApp* OrvTheApp();
