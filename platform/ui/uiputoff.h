// Destructions put off because a handler runs in the window going.
//
// A window is never freed under one of its own handlers: the toolkit would
// go on with a freed window, the object inside its own member function.
// CWnd::DestroyWindow asked while a message is being handled hides the
// window and hands it here. Its destruction runs from the event loop (the
// main one, a dialog's or a wait's: whichever runs) once no handler runs
// in its top-level window or in a window that window owns; each handler's
// return is told here (UiHandlerReturned), so that the outermost one of
// such handlers returning sets the destruction going.
//
// A modal dialog's loop over the window keeps it too, wherever the loop
// was started from (a handler, an idle step): the dialog object, often on
// the stack of the code that waits for it, is the window's child. Such
// dialogs end, as cancelled, when their owner's destruction is put off
// (Windows takes owned windows with their owner), so that what waits for
// them can return.
//
// GUI thread only.
#pragma once

#include "platform/win/types.h"

class CWnd;
class wxWindow;

// window's destruction, asked under a running handler (window hidden).
void UiPutOffDestruction(HWND window);
// A handler returned: destructions no handler keeps any more are set going.
void UiHandlerReturned();
// A modal dialog's loop over owner (none: over the main window) starts,
// and returns; while any runs, destructions are put off. False when the
// owner is going already: the dialog is to end at once, as cancelled.
bool UiModalLoopStarts(HWND owner);
void UiModalLoopReturned(HWND owner);
// Watches the toolkit's own modal dialogs as the two above do; at the
// window layer's start, and its end.
void UiWatchModalDialogs();
void UiStopWatchingModalDialogs();
// Whether a modal dialog's loop runs.
bool UiModalLoopRuns();
// Whether window is top or lies inside it, also through owners.
bool UiWindowWithin(wxWindow* window, wxWindow* top);
// Whether window, or a window around it, is gone or waits to be destroyed.
bool UiWindowGoing(HWND window);

// The modal dialogs over top (owned by it or by a window inside it, also
// through dialogs owned by those) end as cancelled: CDialogs, the
// toolkit's dialogs and the toolkit's own native ones.
void UiEndModalDialogsOver(wxWindow* top);
// The toolkit's native modal dialogs (printing, page setup) over top
// answer Cancel ("uinativedialogs.cc").
void UiCancelNativeDialogsOver(wxWindow* top);
