// ClSfcComView: the view that hosts one GUI object (ISrvGuiObj,
// "classlib/ui/srvguiobj.h"). It makes the object's window inside itself,
// keeps it sized to the view and hands it the view's traffic.
//
// Creation (CreateGui): the view makes its own window when it has none,
// attaches a wrapper frame (ClFrameWnd) over the given parent when no frame
// is among its ancestors, so that a GUI object's search for its parent
// frame (to post 0x9002, to send WM_NOTIFY) stops at the parent window,
// takes a reference on the object and asks it for its window.
//
// Traffic, the object always first:
// - sizing: on every move or resize the object's window takes the view's
//   size at (0, 0), 4 pixels narrower and lower when the view has a border;
// - focus, activation, the document's updates (an SFC_GUIUPDATE record),
//   commands and notifications (OnCmdMsg), PreTranslateMessage;
// - notifications nobody in the view takes are routed again as reflected
//   notifications ((WM_REFLECT_BASE + WM_NOTIFY) << 16 | code, id 0), so a
//   control made inside the view receives its own, and then go to the
//   parent frame;
// - 0x9000 becomes the notification (0x9000 << 16) | (wParam & 0xFFFF) with
//   the view's id, whose result goes back to the sender; 0x9002 goes to the
//   document's OnUserCommand (0 without a ClDoc); WM_KEYDOWN becomes
//   NM_KEYDOWN with an NMKEY record, routed through the view and its
//   document only.
// A null GUI handle (the object made no window) is ignored by sizing and
// IsAppropriate; focus, commands and messages still go to the object.
//
// Lifetime: the object is released exactly once, by the first of WM_DESTROY
// (DestroyGui, which also tells the object), DestroyGui() and the
// destructor (which does not tell it). The wrapper frame is detached from
// the parent window before it is deleted, on WM_DESTROY or in the
// destructor; the parent window stays.
#pragma once

#include "classlib/ui/srvguiobj.h"
#include "platform/ui/uiview.h"

class ClFrameWnd;

class ClSfcComView : public CView {
    DECLARE_DYNCREATE(ClSfcComView)

public:
    ClSfcComView() = default;
    ~ClSfcComView() override;

    // The view's own window or the GUI handle; never a null window.
    virtual BOOL IsAppropriate(HWND window);
    // The object's InitialUpdate; 0 without an object.
    virtual long InitialUpdate(BYTE* data, int length);
    // Makes the view's window (style | WS_CHILD | WS_CLIPCHILDREN, extended
    // style 0, context as its creation parameter) when it has none, and the
    // wrapper frame when needed; then keeps object and fills out for its
    // CreateGui. Null when the window cannot be made or object is null.
    virtual CREATESTRUCT* PreCreateGui(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                                       HWND parent, UINT id, ISrvGuiObj* object, CREATESTRUCT* out,
                                       CCreateContext* context, LPVOID param);
    // PreCreateGui, then the object's CreateGui, whose answer becomes the
    // GUI handle; null when PreCreateGui failed.
    virtual HWND CreateGui(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, HWND parent,
                           UINT id, ISrvGuiObj* object, CCreateContext* context, LPVOID param);
    // The object's OnIdle; 0 without an object.
    virtual BOOL OnIdle(LONG count);

    HWND CreateGui(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   ISrvGuiObj* object, CCreateContext* context, LPVOID param);
    // The object's DestroyGui(null), then it is released and forgotten.
    void DestroyGui();
    // Without a new reference.
    ISrvGuiObj* GetGuiObj() const { return m_pGuiObj; }
    HWND GetGuiObjHandle() const { return m_hGuiObj; }
    ClFrameWnd* GetWrapperFrame() const { return m_pWrapperFrame; }

    // What the object's CreateGui receives: param, the control id, the view's
    // window as parent, the rectangle, style without WS_BORDER and the class
    // name as both name and class. Instance and extended style are not touched.
    static void FillGuiCreateStruct(CREATESTRUCT* out, LPCSTR className, DWORD style, const RECT& rect,
                                    HWND viewWindow, UINT id, LPVOID param);
    // Hosts object (one reference) with handle as its window, without making
    // any window: for tests of the routing.
    void TestHost(ISrvGuiObj* object, HWND handle);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnInitialUpdate() override {}
    void OnDraw(CDC*) override {}

protected:
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    LRESULT OnKeyDownMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnUserCommand(WPARAM wParam, LPARAM lParam);

    ISrvGuiObj* m_pGuiObj = nullptr;
    HWND m_hGuiObj = nullptr;
    ClFrameWnd* m_pWrapperFrame = nullptr;
    bool m_bBorder = false;

    DECLARE_MESSAGE_MAP()

private:
    void Hold(ISrvGuiObj* object);
    void DropWrapperFrame();
};
