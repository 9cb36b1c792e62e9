// The focus rules of a search window's right pane without a window: where
// WM_ORV_NEXTPANE that reaches the list manager sends the focus.
//
// Tab runs tree -> form -> panel -> tree, Shift+Tab the reverse. A message
// that leaves the pane (from the form going backwards, from the panel going
// forwards) is offered to the frame first, which hands it to the tree; when
// the frame does not take it, or the message comes from elsewhere, the
// focus goes to the form when the panel sent it or it comes from outside
// going forwards, else to the panel: to the target's last tab stop going
// backwards, its first going forwards.
#pragma once

enum class ClNextPaneSender { Form, Panel, Other };

struct ClNextPaneStep {
    bool m_bAskFrameFirst;
    bool m_bToForm;      // else the panel
    bool m_bLastStop;    // else the first
};

ClNextPaneStep ListManagerNextPane(ClNextPaneSender sender, bool backwards);
