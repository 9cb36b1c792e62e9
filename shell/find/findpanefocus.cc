/*
 * Maps sender and direction to a focus step; Other going backwards, for example, gives the panel's
 * last stop without asking the frame.
 */
#include "shell/find/findpanefocus.h"

ClNextPaneStep ListManagerNextPane(ClNextPaneSender sender, bool backwards)
{
    ClNextPaneStep step{};
    step.m_bAskFrameFirst =
        (sender == ClNextPaneSender::Form && backwards) || (sender == ClNextPaneSender::Panel && !backwards);
    step.m_bToForm = sender == ClNextPaneSender::Panel || (sender == ClNextPaneSender::Other && !backwards);
    step.m_bLastStop = backwards;
    return step;
}
