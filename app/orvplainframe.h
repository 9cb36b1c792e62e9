// The program's windows until its own main frame exists: a plain top-level
// frame titled by the application name, with a file menu whose Exit
// command reaches the application's command map. Closing the frame ends
// the toolkit's main loop.
#pragma once

#include <functional>

#include "app/orvwindowhost.h"

class ClOrvPlainFrameHost : public ClOrvWindowHost {
public:
    // commands: where menu commands go (the application's command routing).
    explicit ClOrvPlainFrameHost(std::function<bool(UINT)> commands) : m_commands(std::move(commands)) {}

    HWND CreateMainFrame(const std::string& title, bool minimised) override;
    RECT DefaultNormalRect() override;
    void ShowMainFrame(HWND frame, const ClOrvPlacement& placement, bool toFront) override;
    void CloseMainFrame(HWND frame) override;

private:
    std::function<bool(UINT)> m_commands;
};
