// The window side of the debug window, as the window layer provides it.
//
// KitCom keeps the debug window's behaviour (ClDebWindow): its lines, log,
// settings and menu commands. The window layer shows it: it installs a
// factory with SrvSetDebWndFactory, and ClDebWindow asks that factory for a
// view when the window opens. A view belongs to the GUI thread; the model
// calls it only there, except LinesChanged, which may come from any thread
// that traces and must only schedule a refresh.
#pragma once

#include "platform/win/types.h"

class ClDebWindow;

class IDebWndView {
public:
    virtual ~IDebWndView() = default;
    // The window's handle (for the notification-area icon).
    virtual HWND Handle() const = 0;
    // The model's line count changed; repaintNow asks for an immediate
    // repaint instead of one at the next paint.
    virtual void LinesChanged(bool repaintNow) = 0;
    // The check mark of "Протокол".
    virtual void SetLogMark(bool on) = 0;
    // "Сохранить" and "Протокол" are usable only with a log path.
    virtual void EnableLogCommands(bool enabled) = 0;
    // 0 shown restored, 1 hidden, 2 maximised.
    virtual void SetShowState(int state) = 0;
    // Destroys the window; the view is gone afterwards. The model calls it
    // once, only for the window this process created.
    virtual void DestroyView() = 0;
};

// Makes the window for model (owned by owner, which may be null) and
// returns its view, or null when no window can be made.
typedef IDebWndView* (*SRV_DEBWND_FACTORY)(HWND owner, ClDebWindow* model);

// Installs factory (null: none) and returns the previous one.
SRV_DEBWND_FACTORY SrvSetDebWndFactory(SRV_DEBWND_FACTORY factory);
SRV_DEBWND_FACTORY SrvGetDebWndFactory();
