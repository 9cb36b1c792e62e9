// The program's windows: the main frame ClOrvMainFrame
// ("app/orvmainframe.h") made from resource 128, titled by the application
// name, placed and shown as the start asks; the options dialog
// ("app/orvoptionsdlg.h") and the About box ("app/orvaboutdlg.h").
#pragma once

#include "app/orvwindowhost.h"

class ClOrvFrameHost : public ClOrvWindowHost {
public:
    HWND CreateMainFrame(const std::string& title, bool minimised) override;
    void MergeConfigMenu(HWND frame) override;
    RECT DefaultNormalRect() override;
    void ShowMainFrame(HWND frame, const ClOrvPlacement& placement, bool toFront) override;
    void CloseMainFrame(HWND frame) override;
    void ShowOptions(HWND frame, const std::string& title) override;
    void ShowAbout(const std::string& appName) override;
};
