// The debug window's behaviour, without a window.
//
// One ClDebWindow per process (DebWindow()); tests make their own with
// their own folders. It opens a view through the window layer's factory
// ("base/debwinview.h") when "DebugWindow" asks for one and the desktop
// lock is free ("base/debwinlock.h"), and then:
// - adds trace lines under the line cap ("base/debwinlines.h") and logs
//   them ("base/debwinlog.h"); while it is open it is also the trace hook
//   of "base/tracehook.h";
// - carries out the menu commands, the move and icon messages and the
//   close, which the view forwards;
// - shows the notification-area icon 10 with KitCom's icon 28675 and the
//   tip "Отладочное окно" (callback message 1045) through TaskBarAddIcon.
// The lines and the log are guarded by a lock, so any thread may add lines;
// everything else belongs to the GUI thread (the one that opened the
// window). A line from another thread reaches the view while the lock is
// held, so the view cannot be cleaned up under it.
#pragma once

#include <mutex>
#include <string>
#include <thread>

#include "base/debwinlines.h"
#include "base/debwinlock.h"
#include "base/debwinlog.h"
#include "base/debwinsettings.h"
#include "platform/win/types.h"

class IDebWndView;

// Menu commands, the icon's id, resource and callback message.
constexpr UINT kDebCmdClear = 53255;
constexpr UINT kDebCmdHide = 53256;
constexpr UINT kDebCmdSave = 53257;
constexpr UINT kDebCmdLog = 53258;
constexpr UINT kDebIconId = 10;
constexpr char kDebIconResource[] = "#28675";
constexpr UINT kDebIconMessage = 1045;

class ClDebWindow {
public:
    // Folders "" mean the defaults of ClDebSettings and ClDebWndLock.
    // The process's own window also serves as the trace hook while open.
    explicit ClDebWindow(const std::string& settingsFolder = std::string(),
                         const std::string& lockFolder = std::string(), bool isTraceHook = false);
    ~ClDebWindow();

    // InitDebugWindow: 1 when a window was made; 0 when "DebugWindow" is 0,
    // a window is open already (here or in another process on this
    // desktop), or the window layer makes none.
    int Init(HWND owner);
    // ReInitDebWnd.
    int ReInit(HWND owner);
    // DestroyDebWnd: 1 when this process's window was destroyed, else 0.
    int Destroy();
    // Any thread.
    bool IsPresent() const;

    // AddDebStr: 1 when the line went into the list. Any thread.
    int AddLine(const char* line);
    // AddDebTimeStr; tickNow is the tick count to use. Any thread.
    int AddTimeLine(int flags, DWORD tickNow);

    // What the view forwards.
    void OnCommand(UINT command);
    void OnMoved(const DebWndPos& pos, bool maximisedOrMinimised);
    void OnIconMessage(UINT id, UINT mouseMessage);
    void OnTaskbarCreated();
    // The user closed the window, or it was destroyed with its owner: the
    // same clean-up as Destroy, for view only while it is the current one (a
    // view destroyed late must not end its successor).
    void OnViewGone(const IDebWndView* view);

    // The view reads lines by index under the model's lock.
    size_t LineCount() const;
    std::string LineAt(size_t index) const;
    const ClDebSettings& Settings() const { return m_settings; }
    bool LogOn() const;

private:
    void CleanUp();

    ClDebSettings m_settings;
    ClDebWndLock m_lock;
    IDebWndView* m_view = nullptr;  // the GUI thread's
    std::thread::id m_guiThread;
    // m_traceView (the same view, for other threads), the lines, the log
    // and the time marks.
    mutable std::mutex m_linesLock;
    IDebWndView* m_traceView = nullptr;
    ClDebLineList m_lines;
    ClDebLog m_log;
    bool m_isTraceHook;
    DWORD m_baseMark = 0;
    DWORD m_lastMark = 0;
};

// The process's debug window.
ClDebWindow& DebWindow();
