// CWnd: a command target that stands for one toolkit window.
//
// Handles. A window's handle is the wx window itself (UiHandle); only live
// windows of this process are ever followed (UiFindWindow), so every call
// on a window that has gone is a harmless no-op answering 0 or FALSE.
//
// Objects and windows. Create makes a new toolkit window (a child window
// with WS_CHILD, else a top-level frame) and attaches it; Attach takes a
// window this object did not create (a foreign parent, say) and Detach
// gives it back untouched. While attached, the object sees the window's
// messages before the window's own handling: an object attached over
// another one (a wrapper frame over a window that already has its object)
// comes first, and what it leaves to the default goes on to the one below,
// as subclassed window procedures do. FromHandlePermanent finds the
// object on top; FromHandle also makes a temporary object for a live
// window without one, freed by the application's idle processing
// (DeleteTempMap).
//
// Messages. Every message, sent (SendMessage), posted (PostMessage) or
// translated from a toolkit event ("platform/ui/uiwndhook.h"), reaches
// WindowProc, which looks it up in the message map (OnWndMsg: WM_COMMAND to
// OnCommand, WM_NOTIFY to OnNotify, the rest by number) and otherwise
// calls DefWindowProc: the toolkit's own handling of the event, plus the
// platform's defaults (WM_WINDOWPOSCHANGED sends WM_SIZE, WM_SETTEXT sets
// the text, WM_CONTEXTMENU goes to the parent, Shift+F10 and the menu key
// ask for a context menu at (-1, -1), WM_CLOSE destroys the window).
//
// Destruction. DestroyWindow sends WM_DESTROY (children after their
// parent), detaches the object and calls PostNcDestroy, which frames and
// views override to delete themselves. Called while any message is being
// handled, it hides the window and destroys it from the event loop once no
// handler runs in its top-level window any more ("platform/ui/uiputoff.h"),
// so a window that closes itself from one of its own handlers is never
// freed under that handler. An object deleted while its window lives
// destroys the window it created, and detaches one it attached.
//
// All of it is for the main thread only.
#pragma once

#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"
#include "platform/ui/uiwndmap.h"

class wxWindow;
class wxPoint;
class wxSize;
class CFrameWnd;
struct CCreateContext;


// A window's control id: the one it was made with here (ids up to 0xFFFF),
// else the toolkit's id when positive; 0 for none.
int UiGetControlId(wxWindow* window);

// The toolkit keeps window ids below 0x7FFF, and control ids go up to
// 0xFFFF (the panes start at 0xE900): windows made here derive from this
// as well and keep their own.
class ClUiControlId {
public:
    virtual ~ClUiControlId() = default;
    UINT m_controlId = 0;
};
// The toolkit's id for a control id: itself when the toolkit can hold it.
int UiToolkitId(UINT controlId);

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // The live toolkit window, or null.
    wxWindow* GetWxWindow() const;

    // The object on top of a live window of this process, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // As FromHandlePermanent, or a temporary object for a live window
    // without one; null for anything else.
    static CWnd* FromHandle(HWND window);
    // Frees the temporary objects.
    static void DeleteTempMap();

    BOOL Attach(HWND window);
    HWND Detach();
    // Whether another object was attached to the window before this one.
    BOOL HasObjectBelow() const;

    // Creates the window: a child of parent at rect with the control id
    // when style has WS_CHILD, else a top-level frame (parent, when given,
    // owns it). WS_VISIBLE shows it, WS_BORDER draws a border,
    // WS_VSCROLL and WS_HSCROLL give a child its own scroll bars. WM_CREATE
    // receives a CREATESTRUCT whose lpCreateParams is context (or param);
    // its answer -1 destroys the window again. FALSE on failure.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        CCreateContext* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, UINT id, LPVOID param = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
    virtual BOOL DestroyWindow();
    // After the window has gone: the object is detached. The base does nothing.
    virtual void PostNcDestroy() {}

    BOOL ShowWindow(UINT command);
    BOOL IsWindowVisible() const;
    BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
    BOOL MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    // Moves and sizes unless SWP_NOMOVE or SWP_NOSIZE; SWP_SHOWWINDOW and
    // SWP_HIDEWINDOW show and hide. The toolkit keeps its own stacking
    // order, so insertAfter is not used.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetClientRect(RECT* rect) const;
    // In screen coordinates.
    void GetWindowRect(RECT* rect) const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    BOOL EnableWindow(BOOL enable = TRUE);
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();

    CWnd* GetParent() const;
    // The top-level window around this one (itself when it is one).
    CWnd* GetTopLevelParent() const;
    // The nearest frame among the ancestors, or null. The search ends at a
    // window that hosts objects of a library of their own (below).
    CFrameWnd* GetParentFrame() const;
    virtual BOOL IsFrameWnd() const { return FALSE; }
    // Whether the objects made inside this window come from a library whose
    // own windows know nothing beyond it. Their search for a parent frame
    // stops here: it finds the frame object they attach over this window
    // (so what they post reaches this window), or none.
    virtual BOOL HostsForeignObjects() const { return FALSE; }
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetDlgItem(int id) const;
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    // Lays out the children with ids first..last, which take their room
    // from the client area in answer to WM_SIZEPARENT (AFX_SIZEPARENTPARAMS,
    // "platform/ui/uilayout.h"), and gives what is left to the child with
    // the id leftOver. reposQuery moves nothing and answers the rectangle
    // left (rectParam); reposExtra insets it by rectParam first. rectClient
    // replaces the client area.
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
    void RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags = reposDefault, RECT* rectParam = nullptr,
                        const RECT* rectClient = nullptr, BOOL stretch = TRUE);
    // The window rectangle around a client rectangle (both in the parent's
    // coordinates).
    virtual void CalcWindowRect(RECT* clientRect, UINT adjustType = 0);

    void SetWindowText(LPCSTR text);
    CString GetWindowText() const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // WM_TIMER with id every elapse milliseconds ("platform/ui/uitimers.h").
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Offered an input message before it is dispatched, from the target
    // window up to its top-level window; TRUE when translated (then it is
    // not dispatched).
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
    // Offers msg to the objects from window up to top; TRUE when one took it.
    static BOOL WalkPreTranslateTree(HWND top, MSG* msg);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled now.
    LRESULT Default();

    // WM_COMMAND: reflected to the sending control first (its
    // ON_CONTROL_REFLECT entries), then to OnCmdMsg with the control id and
    // the control's code (CN_COMMAND for menus and accelerators).
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflected to the sending child first (its
    // ON_NOTIFY_REFLECT entries), then to this window's ON_NOTIFY entries.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification this window sent to its parent (WM_NOTIFY or
    // WM_COMMAND), reflected back.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Reflects a child's WM_NOTIFY to the child's own object.
    static BOOL ReflectLastMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Handlers with the platform's defaults (each calls Default()).
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnContextMenu(CWnd* wnd, POINT point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    afx_msg void OnPaint();

    // Whether this object made its window (and so destroys it when deleted).
    BOOL OwnsWindow() const { return m_bOwnsWindow; }

protected:
    // Takes a toolkit window that a derived class made as this object's
    // own: hooked as Create hooks it, destroyed with the object.
    void AttachOwned(HWND window, DWORD style);
    // The toolkit window of a child made by CreateEx, created hidden with
    // the toolkit's id and style: the base makes a plain window; controls
    // over a toolkit control make that control (mixing in ClUiControlId).
    virtual wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                                     long toolkitStyle);

    DECLARE_MESSAGE_MAP()

private:
    friend class ClUiWndHook;
    friend class ClUiPutOff;
    // WM_DESTROY to every object attached to window, top first; then the
    // children go (when asked); then every object lets go.
    static void DestroyAttached(wxWindow* window, BOOL children);
    // The toolkit window is going: detach, PostNcDestroy.
    void WindowGone();
    // Hooks this object over window; the map and the toolkit's chain.
    void Hook(HWND window);
    void Unhook();

    DWORD m_dwStyle = 0;
    BOOL m_bOwnsWindow = FALSE;
    BOOL m_bTemporary = FALSE;
    BOOL m_bDestroyPending = FALSE;
    BOOL m_bInDestructor = FALSE;
    class ClUiWndHook* m_pHook = nullptr;
};
