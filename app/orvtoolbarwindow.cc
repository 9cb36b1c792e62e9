/*
 * Draws a toolbar's buttons and turns mouse events into commands, while the bar object supplies
 * layout, pictures and button state. Two indexes hold the state: m_hot is the button under the
 * pointer and m_pressed the one a press began on, with -1 for none. Motion updates the first,
 * press and release the second, and painting reads both. A command goes to the parent frame only
 * when press and release fall on the same enabled button.
 */
#include "app/orvtoolbarwindow.h"

#include <wx/dcbuffer.h>

#include "app/orvmaintoolbar.h"
#include "platform/framework/afxids.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiprompts.h"
#include "platform/ui/uiungrableave.h"

ClOrvToolBarWindow::ClOrvToolBarWindow(ClOrvMainToolBar* bar, wxWindow* parent, int id, const wxPoint& at,
                                       const wxSize& size)
    : m_bar(bar)
{
    // Hiding and setting the background style come before Create, so that the window is made
    // hidden and with painting left to OnPaint.
    Hide();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, at, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, &ClOrvToolBarWindow::OnPaint, this);
    Bind(wxEVT_MOTION, &ClOrvToolBarWindow::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &ClOrvToolBarWindow::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &ClOrvToolBarWindow::OnLeftDown, this);
    // The toolkit makes the second of two quick presses a double click
    // only: on a button it is a press like the first.
    Bind(wxEVT_LEFT_DCLICK, &ClOrvToolBarWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &ClOrvToolBarWindow::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ClOrvToolBarWindow::OnCaptureLost, this);
    // A click holds the pointer from press to release; when the pointer
    // has gone on by the time the bar lets go, its leaving is told only as
    // the hand-back, and without it the clicked button would stay hot.
    UiPassUngrabLeaves(this);
}

void ClOrvToolBarWindow::BarChanged()
{
    // The toolkit caches the best size; dropping it makes the next layout ask CalcSize again.
    InvalidateBestSize();
    Refresh(false);
}

wxSize ClOrvToolBarWindow::DoGetBestSize() const
{
    const SIZE size = m_bar->CalcSize();
    return wxSize(size.cx, size.cy);
}

void ClOrvToolBarWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    // The gradient covers the whole client area, which is why the Refresh calls can pass false for
    // erasing.
    dc.GradientFillLinear(wxRect(client), UiColour(OrvToolBarGradient(0, client.y)),
                          UiColour(OrvToolBarGradient(client.y - 1, client.y)), wxSOUTH);
    const SIZE bitmap = m_bar->GetBitmapSize();
    for (int i = 0; i < m_bar->GetCount(); ++i) {
        // Items with command id 0 take up space but get no picture.
        if (m_bar->GetItemID(i) == 0)
            continue;
        const wxImage& picture = m_bar->GetButtonPicture(i, i == m_hot);
        if (!picture.IsOk())
            continue;
        const RECT place = m_bar->GetItemRect(i);
        // The picture is shifted only while the pointer is on the pressed button; dragging off it
        // shows it released.
        const int shift = i == m_pressed && i == m_hot ? 1 : 0;
        // Centres the picture: a 24 wide item with a 16 wide bitmap leaves 4 on the left, or 5
        // when pressed.
        const int x = place.left + (place.right - place.left - bitmap.cx) / 2 + shift;
        const int y = place.top + (place.bottom - place.top - bitmap.cy) / 2 + shift;
        dc.DrawBitmap(wxBitmap(picture), x, y, true);
    }
}

void ClOrvToolBarWindow::SetHot(int hot)
{
    // Motion events come in quick succession; without this test each would repaint the bar and
    // send the frame a message.
    if (hot == m_hot)
        return;
    m_hot = hot;
    Refresh(false);
    // With no hot button the command is 0, which removes the tooltip and sends the idle message to
    // the frame.
    const UINT command = hot >= 0 ? m_bar->GetItemID(hot) : 0;
    if (m_bar->GetBarStyle() & CBRS_TOOLTIPS) {
        UiCommandPrompt prompt;
        if (command != 0 && UiLoadCommandPrompt(nullptr, command, &prompt) && prompt.m_hasTip)
            SetToolTip(UiText(prompt.m_tip.c_str()));
        else
            UnsetToolTip();
    }
    if (m_bar->GetBarStyle() & CBRS_FLYBY) {
        if (CFrameWnd* frame = m_bar->GetParentFrame())
            frame->SendMessage(WM_SETMESSAGESTRING, command != 0 ? command : AFX_IDS_IDLEMESSAGE, 0);
    }
}

void ClOrvToolBarWindow::OnMotion(wxMouseEvent& event)
{
    SetHot(m_bar->HitTest(POINT{event.GetX(), event.GetY()}));
    event.Skip();
}

void ClOrvToolBarWindow::OnLeave(wxMouseEvent& event)
{
    // During a press the captured pointer still reports motion, so OnMotion keeps m_hot right
    // outside the window.
    if (!HasCapture())
        SetHot(-1);
    event.Skip();
}

void ClOrvToolBarWindow::OnLeftDown(wxMouseEvent& event)
{
    const int hit = m_bar->HitTest(POINT{event.GetX(), event.GetY()});
    if (hit >= 0 && m_bar->IsButtonEnabled(hit)) {
        m_pressed = hit;
        // The second press of a double click can arrive here too, and the toolkit does not allow
        // capturing twice.
        if (!HasCapture())
            CaptureMouse();
        Refresh(false);
    }
    event.Skip();
}

void ClOrvToolBarWindow::OnLeftUp(wxMouseEvent& event)
{
    // The press is cleared and the mouse released before the command is sent, because a command
    // may open a dialog or run for long and must not find the bar holding the pointer.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (HasCapture())
        ReleaseMouse();
    Refresh(false);
    const int hit = m_bar->HitTest(POINT{event.GetX(), event.GetY()});
    // The enabled state is asked again since it can change between press and release.
    if (pressed >= 0 && hit == pressed && m_bar->IsButtonEnabled(hit)) {
        if (CFrameWnd* frame = m_bar->GetParentFrame())
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(m_bar->GetItemID(hit), 0), 0);
    }
    event.Skip();
}

void ClOrvToolBarWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The toolkit requires a window that captures the mouse to handle its loss. The press is
    // dropped without a command, and a release arriving later finds -1.
    m_pressed = -1;
    SetHot(-1);
}
