// What the window tests share: running the event loop for a while or
// until a condition holds (GTK maps and sizes windows asynchronously, and
// a loaded machine is slow), screenshots into $ORV_SCREENSHOT_DIR, and key
// and mouse input delivered to a window at the translation layer, as the
// toolkit would deliver it, without going through the X server; a real
// drag driven through the X server.
#pragma once

#include <functional>
#include <string>

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "platform/ui/uidataobj.h"

class CListCtrl;
class wxWindow;

// Starts the window layer once for the whole test program, as a program
// does, with its settings and runtime folders in a temporary folder; false
// without a display. The layer and the folder go at the end.
bool UiTestStart();
// The start and end UiTestStart runs: the window layer alone unless a test
// program above the libraries' hooks hands in their installer
// ("classlib/ui/tests/kit/uihookstestkit.cc" does, when linked). Call
// before UiTestStart; answers true.
bool UiTestUseStart(bool (*start)(), void (*stop)());
const std::string& UiTestFolder();

// Runs the event loop for milliseconds; nothing before a successful start.
void UiTestRunFor(int milliseconds);
// Runs the event loop until done() holds or milliseconds have passed;
// answers done().
bool UiTestRunUntil(const std::function<bool()>& done, int milliseconds);
// Runs the event loop until window has a client area of at least that size.
bool UiTestWaitForSize(wxWindow* window, wxSize atLeast, int milliseconds);
// The whole screen into $ORV_SCREENSHOT_DIR/name (nothing without it).
void UiTestScreenshot(const char* name);
// After 300 ms of the event loop, the whole screen kept as name (in
// $ORV_SCREENSHOT_DIR, which defaults to the test folder's "screenshots")
// and read back; an empty image when it cannot be taken.
wxImage UiTestShot(const char* name);
// Whether a pixel of image inside rect (screen coordinates, clipped to
// the image) has a colour that pred accepts.
bool UiTestAnyPixel(const wxImage& image, const wxRect& rect, const std::function<bool(int, int, int)>& pred);
// The toolkit window of a list's rows: the lowest of the list's children
// (the header stands above it); null without one.
wxWindow* UiTestListRows(CListCtrl* list);
// The toolkit window of a list's column headers: the highest of the list's
// children; null when the list shows none.
wxWindow* UiTestListHeader(CListCtrl* list);
// Starts this test program again as a child under the same display,
// running only the tests that filter names (a --gtest_filter pattern),
// with the environment variable name set to value; -1 when it cannot.
// The caller runs the event loop while it waits for the child (it may
// need this process's answers, as the clipboard's or a drag's owner).
int UiTestStartChild(const char* filter, const char* name, const std::string& value);
// Runs the event loop until the child ends (up to milliseconds; then it is
// killed); its exit status, or -1 when it had to be killed.
int UiTestWaitChild(int child, int milliseconds);
// A key press (down) or release, with wxMOD_ flags, to window.
void UiTestKey(wxWindow* window, int toolkitKey, int modifiers, bool down = true);
// A mouse event (wxEVT_LEFT_DOWN and the like) at a client point.
void UiTestMouse(wxWindow* window, wxEventType type, wxPoint at, int modifiers = 0);
// Drags source out of window from with the pointer moved through the X
// server: pressed at start, moved in ten steps to end (with back, ten more
// steps back to start), released (screen points). As a list does, the drag
// starts inside the handler of the mouse press that began it and runs its
// own loop, where the pointer moves on a timer. The drag's effect, or 0xFF
// when it did not end within 10 seconds.
DROPEFFECT UiTestDrag(wxWindow* from, wxPoint start, wxPoint end, COleDataSource* source, DROPEFFECT allowed,
                      bool back = false);
