// The message map entries of window messages, each calling a CWnd
// handler with the message's parameters unpacked as the platform packs
// them. Used between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP
// ("platform/framework/msgmap.h") of a class derived from CWnd.
#pragma once

#include "platform/framework/msgmap.h"

// Marks a message handler in a class declaration.
#define afx_msg

#define ORV_ON_WM(message, body)                                                                   \
    {message, 0, 0, 0, AfxSig_message, [](CCmdTarget* t, AFX_MSGCALL* c) -> LRESULT {            \
         [[maybe_unused]] auto* self = static_cast<ThisClass*>(t);                                 \
         [[maybe_unused]] const WPARAM w = c->wParam;                                              \
         [[maybe_unused]] const LPARAM l = c->lParam;                                              \
         body                                                                                      \
     }},

// int OnCreate(LPCREATESTRUCT): -1 refuses the creation.
#define ON_WM_CREATE() ORV_ON_WM(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l));)
#define ON_WM_DESTROY() ORV_ON_WM(WM_DESTROY, self->OnDestroy(); return 0;)
// void OnSize(UINT type, int cx, int cy): the new client size.
#define ON_WM_SIZE() \
    ORV_ON_WM(WM_SIZE, self->OnSize(static_cast<UINT>(w), LOWORD(static_cast<uint32_t>(l)), HIWORD(static_cast<uint32_t>(l))); return 0;)
// void OnWindowPosChanged(WINDOWPOS*): the new place and size of the window.
#define ON_WM_WINDOWPOSCHANGED() ORV_ON_WM(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(l)); return 0;)
// void OnSetFocus(CWnd* old), void OnKillFocus(CWnd* next)
#define ON_WM_SETFOCUS() \
    ORV_ON_WM(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w))); return 0;)
#define ON_WM_KILLFOCUS() \
    ORV_ON_WM(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w))); return 0;)
// void OnKeyDown(UINT virtualKey, UINT repeat, UINT flags): flags are the
// high word of lParam (bit 13 of them: Alt held).
#define ON_WM_KEYDOWN()                                                                                 \
    ORV_ON_WM(WM_KEYDOWN, self->OnKeyDown(static_cast<UINT>(w), LOWORD(static_cast<uint32_t>(l)),       \
                                          HIWORD(static_cast<uint32_t>(l)));                           \
              return 0;)
#define ON_WM_SYSKEYDOWN()                                                                              \
    ORV_ON_WM(WM_SYSKEYDOWN, self->OnSysKeyDown(static_cast<UINT>(w), LOWORD(static_cast<uint32_t>(l)), \
                                                HIWORD(static_cast<uint32_t>(l)));                     \
              return 0;)
// void OnXButtonY(UINT flags, POINT point): MK_ flags, client coordinates.
#define ORV_ON_MOUSE(message, member) \
    ORV_ON_WM(message, self->member(static_cast<UINT>(w), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}); return 0;)
#define ON_WM_LBUTTONDOWN() ORV_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ORV_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ORV_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ORV_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ORV_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() ORV_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
// void OnContextMenu(CWnd* window, POINT screenPoint): (-1, -1) from the keyboard.
#define ON_WM_CONTEXTMENU()                                                                  \
    ORV_ON_WM(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(w)), \
                                                  POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});  \
              return 0;)
// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER() ORV_ON_WM(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(w)); return 0;)
// void OnHScroll(UINT code, UINT position, CWnd* scrollBar): the bar is
// null for the window's own scroll bar.
#define ON_WM_HSCROLL()                                                                    \
    ORV_ON_WM(WM_HSCROLL, self->OnHScroll(LOWORD(static_cast<uint32_t>(w)), HIWORD(static_cast<uint32_t>(w)), \
                                          CWnd::FromHandle(reinterpret_cast<HWND>(l)));    \
              return 0;)
#define ON_WM_CLOSE() ORV_ON_WM(WM_CLOSE, self->OnClose(); return 0;)
#define ON_WM_PAINT() ORV_ON_WM(WM_PAINT, self->OnPaint(); return 0;)
