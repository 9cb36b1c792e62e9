// ClOrvToolBarWindow: the window of the main toolbar (ClOrvMainToolBar),
// drawn by this program because the toolkit's own toolbar has no hot
// pictures and paints its own background.
//
// It paints the bar's gradient, then each button's picture centred in its
// place with no face and no edges: the hot picture under the pointer, the
// disabled one for a disabled button, one pixel down and right while the
// button is held. A click (press and release on one enabled button) sends
// the button's command to the frame; two quick clicks send it twice. No
// button stays hot once the pointer has left the bar, also when it left
// while the bar held it for a click. With CBRS_TOOLTIPS the button under
// the pointer has its prompt's tip as tooltip; with CBRS_FLYBY the frame's
// message pane shows the prompt, and the idle message once the pointer
// leaves the buttons.
#pragma once

#include <wx/window.h>

#include "platform/ui/uiwnd.h"

class ClOrvMainToolBar;

class ClOrvToolBarWindow : public wxWindow, public ClUiControlId {
public:
    ClOrvToolBarWindow(ClOrvMainToolBar* bar, wxWindow* parent, int id, const wxPoint& at, const wxSize& size);

    // The bar's buttons, pictures or states changed.
    void BarChanged();
    // The button under the pointer, or -1.
    int GetHotItem() const { return m_hot; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // The pointer is over button hot now (-1: none).
    void SetHot(int hot);

    ClOrvMainToolBar* m_bar;
    int m_hot = -1;
    int m_pressed = -1;
};
