// ISrvGuiObj: a GUI object, the contents of a window. It makes its window
// as a child of a host window and receives focus, activation, idle time,
// updates, commands and keyboard messages from the host (ClSfcComView).
//
// The contract for an implementer:
// - CreateGui makes the object's window as a child of the CREATESTRUCT's
//   parent, at its position and size, with its style and with its hMenu as
//   the control id, and answers that window's handle (null on failure).
//   The host sizes that window with itself, compares it in IsAppropriate
//   and hands it back to SetFocus, OnCmdMsg and PreTranslateMessage, so an
//   object made of several windows answers the outermost one. The
//   CREATESTRUCT's instance and extended style are not set: never read them.
// - DestroyGui detaches the object from the host's windows; the host passes
//   null, the object's own code may pass one of its views to remove it.
//   Answers nonzero.
// - SetFocus gives the keyboard focus to the window the handle names.
// - OnActivate / OnDeactivate: the host became the active view, or stopped
//   being it; they may do nothing.
// - OnIdle: the idle loop's count; nonzero while more idle work is wanted.
// - InitialUpdate: the data the host's owner gives (the shell passes its
//   navigation parameter); 0 on success.
// - OnUpdate: the host document's UpdateAllViews as a SFC_GUIUPDATE record
//   and its size in bytes; a receiver checks the size it is given.
// - OnCmdMsg: nonzero when the object handled the command, the update of a
//   command's user interface or the notification; the object is asked
//   before the host's own message maps.
// - PreTranslateMessage: nonzero when the message was translated and must
//   not be dispatched.
//
// The interface is declared here once for every GUI object and every host.
#pragma once

#include "classlib/services/srvguiobjid.h"
#include "platform/com/guid.h"
#include "platform/com/unknwn.h"
#include "platform/framework/msgmap.h"

class CObject;
class CView;
class CWnd;


// The update record of OnUpdate: the view's OnUpdate arguments. The hint
// is pointer-sized, since some senders pass a text in it.
struct SFC_GUIUPDATE {
    CView* pSender;
    LPARAM lHint;
    CObject* pHint;
};

struct ISrvGuiObj : public IUnknown {
    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT* cs) = 0;                    // slot 3
    STDMETHOD_(BOOL, DestroyGui)(CWnd* windowOrView) = 0;                 // slot 4
    STDMETHOD_(void, SetFocus)(HWND gui) = 0;                             // slot 5
    STDMETHOD_(void, OnActivate)() = 0;                                   // slot 6
    STDMETHOD_(void, OnDeactivate)() = 0;                                 // slot 7
    STDMETHOD_(BOOL, OnIdle)(LONG count) = 0;                             // slot 8
    STDMETHOD_(LONG, InitialUpdate)(BYTE* data, LONG length) = 0;         // slot 9
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE* update, UINT size) = 0;     // slot 10
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND gui) = 0;  // slot 11
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG* msg, HWND gui) = 0;        // slot 12
};
