// The windows the application object asks for, behind an interface so
// that its start and end run without a display in the tests. The program's
// implementation is ClOrvFrameHost ("app/orvframehost.h").
#pragma once

#include <string>

#include "app/orvplacement.h"
#include "platform/win/types.h"

class ClOrvWindowHost {
public:
    virtual ~ClOrvWindowHost() = default;

    // The main frame titled by the application name, minimised when hidden;
    // null when it cannot be made.
    virtual HWND CreateMainFrame(const std::string& title, bool minimised) = 0;
    // Adds the configuration menu and toolbar ("ConfigPgm" is set).
    virtual void MergeConfigMenu(HWND frame) = 0;
    // (0, 0, maximised width - 2 frame widths, maximised height - 2 frame heights).
    virtual RECT DefaultNormalRect() = 0;
    // Places the frame and shows it with the placement's show command;
    // toFront makes it the foreground window.
    virtual void ShowMainFrame(HWND frame, const ClOrvPlacement& placement, bool toFront) = 0;
    // Asks the frame to close, as WM_CLOSE does; closing it ends the message loop.
    virtual void CloseMainFrame(HWND frame) = 0;
    // The options dialog over the registered pages, owned by the frame and
    // titled by the application name; returns when it has closed.
    virtual void ShowOptions(HWND frame, const std::string& title) = 0;
    // The About box with the application name; returns when it has closed.
    virtual void ShowAbout(const std::string& appName) = 0;
};
