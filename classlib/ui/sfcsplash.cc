/*
 * Loads a picture and shows it in a frame, leaving the timing to m_run. Create with a name loads
 * the bitmap and starts the run, which calls back through ISfcSplashWindow to show the window,
 * start the timer, run events and destroy the window. Timer, key and click messages go the other
 * way, into m_run, which decides whether to stop. The bitmap must be loaded before the run starts,
 * because the window takes its size from it.
 */
#include "classlib/ui/sfcsplash.h"

#include <algorithm>
#include <ctime>

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "classlib/ui/sfcsplashbmp.h"
#include "classlib/ui/sfcsplashcab.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uiwndmap.h"

BEGIN_MESSAGE_MAP(ClSfcSplash, CWnd)
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// A bitmap file larger than this is no splash picture.

class ClSplashFrame : public wxFrame, public ClUiControlId {};

// Ends a local event loop after its time.
class ClLoopBound : public wxTimer {
public:
    explicit ClLoopBound(wxGUIEventLoop& loop) : m_loop(loop) {}
    void Notify() override
    {
        if (m_loop.IsRunning())
            m_loop.ScheduleExit();
    }

private:
    // The loop must outlive the timer; RunEvents declares the loop first, so it is destroyed last.
    wxGUIEventLoop& m_loop;
};

uint64_t NowSeconds()
{
    return static_cast<uint64_t>(std::time(nullptr));
}

}  // namespace

ClSfcSplash::ClSfcSplash() = default;

ClSfcSplash::~ClSfcSplash()
{
    // Stopping in this destructor, while the members and overrides still exist, lets m_run call
    // DestroySplash on a whole object.
    StopThread();
}

BOOL ClSfcSplash::Create(HINSTANCE instance, LPCSTR name, UINT closeAfter, BOOL cancel, LPCSTR cabinet)
{
    SetCancelAvailable(cancel);
    if (name == nullptr)
        return FALSE;
    m_bitmap.DeleteObject();
    if (!LoadPicture(instance, name, cabinet))
        return FALSE;
    StopThread();
    return m_run.Start(closeAfter) ? TRUE : FALSE;
}

bool ClSfcSplash::LoadPicture(HINSTANCE instance, LPCSTR name, LPCSTR cabinet)
{
    if (cabinet != nullptr && *cabinet != 0)
        return m_bitmap.CreateFrom(LoadImageFromCab(name, cabinet)) != FALSE;
    wxImage image;
    const auto id = reinterpret_cast<uintptr_t>(name);
    // An id travels in the pointer value itself: 101 asks for the resource "101" and is not read
    // as a string. Other values are taken as a path.
    if (id < 0x10000) {
        ClUiResourceModule resources;
        if (!resources.Attach(instance) || !resources.LoadPicture("bitmap", std::to_string(id), &image))
            return false;
    } else if (!SfcReadBitmapFile(name, &image)) {
        return false;
    }
    return m_bitmap.CreateFrom(wxBitmap(image)) != FALSE;
}

wxBitmap ClSfcSplash::LoadImageFromCab(LPCSTR name, LPCSTR cabinet)
{
    wxImage image;
    if (!SfcSplashImageFromCab(cabinet, name, NowSeconds(), &image))
        return wxBitmap();
    return wxBitmap(image);
}

CString ClSfcSplash::GetImageFile(LPCSTR cabinet, LPCSTR name, int* flag, ClStreamCab* stream)
{
    return CString(SfcSplashCabEntry(stream, cabinet, name, flag, NowSeconds()).c_str());
}

void ClSfcSplash::CloseWindow(UINT minimum, BOOL cancel)
{
    // With no run there is nothing to wait for, and the early return keeps the loaded picture,
    // which the path below deletes.
    if (!m_run.IsRunning()) {
        m_run.SetCancelAvailable(cancel);
        return;
    }
    m_run.Close(minimum, cancel);
    m_bitmap.DeleteObject();
}

void ClSfcSplash::StopThread()
{
    m_run.Stop();
}

BOOL ClSfcSplash::Create()
{
    const wxBitmap& picture = m_bitmap.GetToolkitBitmap();
    if (m_hWnd != nullptr || !picture.IsOk())
        return FALSE;
    const wxSize size(picture.GetWidth(), picture.GetHeight());
    const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    // On a screen 1920 wide, a picture 400 wide starts 760 from the left edge. A picture wider
    // than the screen gets a negative offset and sticks out equally on both sides.
    const wxPoint at(screen.x + (screen.width - size.x) / 2, screen.y + (screen.height - size.y) / 2);
    auto* frame = new ClSplashFrame();
    if (!frame->Create(nullptr, wxID_ANY, wxString(), at, size,
                       wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW)) {
        delete frame;
        return FALSE;
    }
    frame->SetSizeHints(size, size);
    // The desktop may take the mouse back; nothing is owed then.
    frame->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    AttachOwned(UiHandle(frame), WS_VISIBLE);
    frame->Show();
    // Showing a borderless window without children shrinks it: the size
    // is given again once it is shown.
    frame->SetClientSize(size);
    frame->Move(at);
    frame->Raise();
    // Paints now, since start-up code may not get back to the event loop for a while.
    frame->Update();
    frame->SetFocus();
    // Holding the mouse brings clicks outside the window here too; a capture already held by
    // another of the program's windows is left alone.
    if (frame->IsShownOnScreen() && wxWindow::GetCapture() == nullptr)
        frame->CaptureMouse();
    return TRUE;
}

bool ClSfcSplash::ShowSplash()
{
    return Create() != FALSE;
}

void ClSfcSplash::StartCloseTimer(UINT milliseconds)
{
    SetTimer(ClSfcSplashRun::kCloseTimer, milliseconds);
}

void ClSfcSplash::RunEvents(uint64_t milliseconds)
{
    wxGUIEventLoop loop;
    ClLoopBound bound(loop);
    // The timer takes an int, so a wait of 3,000,000,000 ms is cut to 2,147,483,647; the loop in
    // ClSfcSplashRun::Close then calls again for the rest.
    bound.StartOnce(static_cast<int>(std::clamp<uint64_t>(milliseconds, 1, 0x7FFFFFFF)));
    m_pLoop = &loop;
    loop.Run();
    m_pLoop = nullptr;
}

void ClSfcSplash::DestroySplash()
{
    // Makes RunEvents return before its time is up, so that CloseWindow does not wait for a splash
    // that has gone.
    if (m_pLoop != nullptr && m_pLoop->IsRunning())
        m_pLoop->ScheduleExit();
    // The toolkit expects a window to give up the mouse capture before it is destroyed.
    if (wxWindow* window = GetWxWindow(); window != nullptr && window->HasCapture())
        window->ReleaseMouse();
    if (m_hWnd != nullptr) {
        KillTimer(ClSfcSplashRun::kCloseTimer);
        DestroyWindow();
    }
}

void ClSfcSplash::OnTimer(UINT_PTR id)
{
    m_run.OnTimer(id);
}

void ClSfcSplash::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    m_run.OnInput();
}

void ClSfcSplash::OnLButtonDown(UINT flags, POINT point)
{
    m_run.OnInput();
}

void ClSfcSplash::OnPaint()
{
    wxWindow* window = GetWxWindow();
    // Made even when there is no picture, since the toolkit requires a paint DC in a paint handler
    // to mark the area as painted.
    wxPaintDC dc(window);
    if (m_bitmap.GetToolkitBitmap().IsOk())
        dc.DrawBitmap(m_bitmap.GetToolkitBitmap(), 0, 0);
}
