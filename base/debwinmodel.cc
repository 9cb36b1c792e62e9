/*
 * Ties the debug window's view, its lines, its log and the desktop lock together. Init takes the
 * lock, has the factory make the view and then publishes it to other threads; CleanUp undoes this
 * for both ways of closing. The view is known by two pointers: m_view is for the GUI thread alone,
 * while m_traceView is read and changed under m_linesLock. A view reads lines back through
 * LineCount and LineAt, which take that same non-recursive mutex, so the GUI thread must release
 * it before calling LinesChanged.
 */
#include "base/debwinmodel.h"

#include <atomic>
#include <cstdio>

#include "base/comhelp.h"
#include "base/debwinview.h"
#include "base/tracehook.h"

namespace {

constexpr UINT kLeftButtonDown = 0x0201;  // WM_LBUTTONDOWN
constexpr char kIconTip[] = "Отладочное окно";

std::atomic<SRV_DEBWND_FACTORY> g_factory{nullptr};

void TraceToDebWindow(const char* line)
{
    DebWindow().AddLine(line);
}

}  // namespace

SRV_DEBWND_FACTORY SrvSetDebWndFactory(SRV_DEBWND_FACTORY factory)
{
    return g_factory.exchange(factory);
}

SRV_DEBWND_FACTORY SrvGetDebWndFactory()
{
    return g_factory.load();
}

ClDebWindow& DebWindow()
{
    // Built on the first call, so the trace hook and the exported functions may come in any order.
    static ClDebWindow window(std::string(), std::string(), true);
    return window;
}

ClDebWindow::ClDebWindow(const std::string& settingsFolder, const std::string& lockFolder, bool isTraceHook)
    : m_settings(settingsFolder), m_lock(lockFolder), m_isTraceHook(isTraceHook)
{
}

ClDebWindow::~ClDebWindow()
{
    // The view belongs to the window layer, which may be gone at exit: only
    // forget it here. Destroy() is the orderly way out.
    m_view = nullptr;
}

int ClDebWindow::Init(HWND owner)
{
    const int mode = m_settings.DebugWindow();
    if (mode == 0 || m_view != nullptr)
        return 0;
    SRV_DEBWND_FACTORY factory = g_factory.load();
    // The factory is tested first, so without a window layer the desktop lock is not touched.
    if (factory == nullptr || !m_lock.Acquire())
        return 0;
    // m_view is still null during this call, so commands, moves and icon messages forwarded while
    // the view is being made are ignored.
    IDebWndView* view = factory(owner, this);
    if (view == nullptr) {
        // Given back at once, or no other process could open a debug window on this desktop.
        m_lock.Release();
        return 0;
    }
    m_view = view;
    // Set before m_traceView is published under the lock, so a thread that finds the view in
    // AddLine also sees the right thread id.
    m_guiThread = std::this_thread::get_id();

    const std::string logPath = m_settings.LogFile();
    {
        std::lock_guard<std::mutex> guard(m_linesLock);
        m_traceView = view;
        m_log.SetPath(logPath);
        m_log.SetOn(false);
    }
    m_view->SetLogMark(false);
    if (logPath.empty())
        m_settings.WriteString("DebLogFile", "");
    m_view->EnableLogCommands(!logPath.empty());
    m_view->SetShowState(m_settings.ShowState());
    // "DebugWindow" 1 opens the window without logging, 2 empties the log file and starts logging,
    // and a higher value starts logging behind the existing contents. The log was switched off
    // above, so the toggle command surely switches it on.
    if (mode > 1 && !logPath.empty()) {
        if (mode == 2) {
            std::lock_guard<std::mutex> guard(m_linesLock);
            m_log.Empty();
        }
        OnCommand(kDebCmdLog);
    }
    TaskBarAddIcon(m_view->Handle(), kDebIconId, kDebIconResource, kIconTip, kDebIconMessage);
    if (m_isTraceHook)
        SrvSetTraceHook(&TraceToDebWindow);
    return 1;
}

int ClDebWindow::ReInit(HWND owner)
{
    if (m_view == nullptr)
        return Init(owner);
    // With any other setting an open window keeps its lines and its log, and the answer is still
    // 1.
    if (m_settings.DebugWindow() == 2) {
        {
            std::lock_guard<std::mutex> guard(m_linesLock);
            m_lines.Clear();
            m_log.Empty();
        }
        m_view->LinesChanged(true);
    }
    return 1;
}

int ClDebWindow::Destroy()
{
    if (m_view == nullptr)
        return 0;
    IDebWndView* view = m_view;
    // Cleaned up before the view is destroyed: if the view then reports OnViewGone, m_view is
    // already null and nothing is done twice.
    CleanUp();
    view->DestroyView();
    return 1;
}

void ClDebWindow::OnViewGone(const IDebWndView* view)
{
    if (view == m_view)
        CleanUp();
}

void ClDebWindow::CleanUp()
{
    if (m_view == nullptr)
        return;
    // The hook goes first so that tracing stops feeding the window; the desktop lock goes last,
    // when this object has forgotten its view. The lines are kept, so a window opened again later
    // still has them.
    if (m_isTraceHook)
        SrvSetTraceHook(nullptr);
    TaskBarDeleteIcon(m_view->Handle(), kDebIconId);
    {
        std::lock_guard<std::mutex> guard(m_linesLock);
        m_traceView = nullptr;
        m_log.SetPath(std::string());
        m_log.SetOn(false);
    }
    m_view = nullptr;
    m_lock.Release();
}

bool ClDebWindow::IsPresent() const
{
    std::lock_guard<std::mutex> guard(m_linesLock);
    return m_traceView != nullptr;
}

int ClDebWindow::AddLine(const char* line)
{
    std::unique_lock<std::mutex> guard(m_linesLock);
    IDebWndView* view = m_traceView;
    if (view == nullptr)
        return 0;
    // A null line is listed as an empty one but not logged. A failed log write does not change the
    // result, which speaks only for the list.
    const bool repaintNow = m_lines.Add(line);
    m_log.LogLine(line);
    // The GUI thread repaints at once and reads the lines back: not under
    // the lock. Another thread only schedules the repaint: under the lock,
    // so the view cannot be cleaned up meanwhile.
    if (std::this_thread::get_id() == m_guiThread)
        guard.unlock();
    view->LinesChanged(repaintNow);
    return 1;
}

// Times are whole units, rounded down. With flags 4, tick 12500, last mark 10000 and base mark 0
// the line reads 12 sec, 2 sec and 12 sec. Both marks start at 0, so the first delta is the tick
// count itself. The differences are unsigned and stay right when the tick count wraps once between
// two marks.
int ClDebWindow::AddTimeLine(int flags, DWORD tickNow)
{
    char line[1024];
    {
        std::lock_guard<std::mutex> guard(m_linesLock);
        if (m_traceView == nullptr)
            return 0;
        if (flags & 1)
            m_baseMark = tickNow;
        const bool seconds = (flags & 4) != 0;
        const DWORD scale = seconds ? 1000 : 1;
        const char* unit = seconds ? "sec" : "ms";
        std::snprintf(line, sizeof line, " Time: %lu %s,  Delta: %lu %s,  FromBase: %lu %s",
                      static_cast<unsigned long>(tickNow / scale), unit,
                      static_cast<unsigned long>((tickNow - m_lastMark) / scale), unit,
                      static_cast<unsigned long>((tickNow - m_baseMark) / scale), unit);
        m_lastMark = tickNow;
    }
    // Called outside the block above because AddLine takes the same mutex. If the window closes in
    // between, the result is 0 although the marks have moved.
    return AddLine(line);
}

void ClDebWindow::OnCommand(UINT command)
{
    if (m_view == nullptr)
        return;
    switch (command) {
    // The braces end the guard's life before the shared repaint after the switch, where the view
    // may read the lines back.
    case kDebCmdClear: {
        std::lock_guard<std::mutex> guard(m_linesLock);
        m_lines.Clear();
        break;
    }
    case kDebCmdHide:
        // Show state 1 hides the window and 0 shows it; the setting is written too, so the next
        // Init restores the state.
        m_view->SetShowState(1);
        m_settings.WriteString("DebWndSW", "1");
        return;
    case kDebCmdSave: {
        std::lock_guard<std::mutex> guard(m_linesLock);
        m_log.Save(m_lines);
        return;
    }
    case kDebCmdLog: {
        bool on;
        {
            std::lock_guard<std::mutex> guard(m_linesLock);
            m_log.Toggle(&m_lines);
            on = m_log.IsOn();
        }
        m_view->SetLogMark(on);
        break;
    }
    default:
        return;
    }
    m_view->LinesChanged(true);
}

void ClDebWindow::OnMoved(const DebWndPos& pos, bool maximisedOrMinimised)
{
    if (m_view != nullptr && !maximisedOrMinimised)
        m_settings.WriteWindowPos(pos);
}

void ClDebWindow::OnIconMessage(UINT id, UINT mouseMessage)
{
    if (m_view == nullptr || id != kDebIconId || mouseMessage != kLeftButtonDown)
        return;
    m_view->SetShowState(0);
    m_settings.WriteString("DebWndSW", "0");
}

// The shell announces a new taskbar this way, and the icons of the old one are gone, so the icon
// is added again.
void ClDebWindow::OnTaskbarCreated()
{
    if (m_view != nullptr)
        TaskBarAddIcon(m_view->Handle(), kDebIconId, kDebIconResource, kIconTip, kDebIconMessage);
}

size_t ClDebWindow::LineCount() const
{
    std::lock_guard<std::mutex> guard(m_linesLock);
    return m_lines.Count();
}

std::string ClDebWindow::LineAt(size_t index) const
{
    std::lock_guard<std::mutex> guard(m_linesLock);
    // The list may shrink between the view's LineCount and this call, so a stale index gives an
    // empty line. The text is returned by value because a reference would outlive the lock.
    return index < m_lines.Count() ? m_lines.Line(index) : std::string();
}

bool ClDebWindow::LogOn() const
{
    std::lock_guard<std::mutex> guard(m_linesLock);
    return m_log.IsOn();
}
