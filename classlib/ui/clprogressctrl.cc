/*
 * Draws a progress bar with centred text in two colours and repaints as little as it can. Changes
 * to the bar arrive in OnBarChanged, which compares the edge on screen, m_nLastEdge, with the one
 * EdgeNow works out and refreshes what differs. OnPaint draws the full picture off screen and then
 * records the edge it drew. New texts and sizes go through InvalidateWhole, which forgets that
 * edge. The ISrvProgressNotify slots pass range, position and step on to the base control.
 */
#include "classlib/ui/clprogressctrl.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "classlib/ui/progressfill.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNAMIC(ClProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(ClProgressCtrl, CProgressCtrl)
ON_WM_PAINT()
ON_WM_SIZE()
ORV_ON_WM(WM_SETTEXT, return self->OnSetText(reinterpret_cast<LPCSTR>(l));)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClProgressCtrl, CProgressCtrl)
INTERFACE_PART(ClProgressCtrl, IID_ISrvProgressNotify, ProgressNotify)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClProgressCtrl, ProgressNotify)

ClProgressCtrl::ClProgressCtrl() = default;

void ClProgressCtrl::SetText(const char* text)
{
    const char* newText = text != nullptr ? text : "";
    // A reporter may send the same text again and again without causing a repaint. Null and an
    // empty text count as the same.
    if (m_strText == newText)
        return;
    m_strText = newText;
    InvalidateWhole();
}

LRESULT ClProgressCtrl::OnSetText(LPCSTR text)
{
    SetText(text);
    // The window's own handling of WM_SETTEXT still runs and supplies the answer.
    return Default();
}

void ClProgressCtrl::InvalidateWhole()
{
    ++m_nTestWholeInvalidations;
    m_nLastEdge = -1;  // the background is erased with it
    Invalidate(TRUE);
}

int ClProgressCtrl::EdgeNow() const
{
    wxWindow* window = GetWxWindow();
    // Without a window the width is 0. Otherwise it is the client width, so the edge is in the
    // pixels OnPaint draws in.
    const int width = window != nullptr ? window->GetClientSize().x : 0;
    return ProgressEdge(0, width, m_bar.m_nPos, m_bar.m_nLower, m_bar.m_nUpper);
}

void ClProgressCtrl::OnBarChanged()
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return;
    // m_nLastEdge moves only in OnPaint. If 40 is on screen and the edge goes to 50 and then 60
    // before a paint, both comparisons start from 40, not from 50.
    const ProgressRepaint repaint = ProgressRepaintFor(m_nLastEdge, EdgeNow());
    // No erasing is asked for, since OnPaint covers every pixel itself; erasing first would
    // flicker.
    if (repaint.m_kind == ProgressRepaint::kWhole)
        window->Refresh(false);
    else if (repaint.m_kind == ProgressRepaint::kStrip)
        window->RefreshRect(wxRect(repaint.m_from, 0, repaint.m_to - repaint.m_from, window->GetClientSize().y), false);
}

void ClProgressCtrl::OnSize(UINT type, int cx, int cy)
{
    CProgressCtrl::OnSize(type, cx, cy);
    InvalidateWhole();  // the edge moves with the width
}

void ClProgressCtrl::OnPaint()
{
    wxWindow* window = GetWxWindow();
    // wxWidgets needs a wxPaintDC made in every paint handler, even one that returns early, or the
    // region stays invalid and paint events keep coming.
    wxPaintDC target(window);
    const wxSize size = window->GetClientSize();
    // A bitmap cannot be made with an empty side.
    if (size.x <= 0 || size.y <= 0)
        return;
    const int edge = EdgeNow();
    // The whole bar is drawn off screen; the paint region (the strip that
    // changed, or everything) decides what reaches the screen.
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC dc(bitmap);
    dc.SetFont(window->GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = UiText(m_strText);
    const wxSize extent = dc.GetTextExtent(text);
    // A text 60 wide in a bar 200 wide starts at 70. One wider than the bar starts left of 0 and
    // is cut at both ends.
    const wxPoint at((size.x - extent.x) / 2, (size.y - extent.y) / 2);
    // The two parts meet without overlap: at width 200 and edge 80 they cover 0..79 and 80..199.
    const wxRect filled(0, 0, edge, size.y);
    const wxRect rest(edge, 0, size.x - edge, size.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (filled.width > 0) {
        dc.SetBrush(wxBrush(UiColour(RGB(0, 0, 255))));
        dc.DrawRectangle(filled);
        // The clip ends with this block. Were it still in force, the one for the rest would be
        // intersected with it and that part would show no text.
        wxDCClipper clip(dc, filled);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, at);
    }
    if (rest.width > 0) {
        dc.SetBrush(wxBrush(UiColour(GetSysColor(COLOR_BTNFACE))));
        dc.DrawRectangle(rest);
        wxDCClipper clip(dc, rest);
        dc.SetTextForeground(UiColour(GetSysColor(COLOR_BTNTEXT)));
        // Drawn at the same point as the white copy, so a letter crossed by the edge joins up
        // exactly.
        dc.DrawText(text, at);
    }
    target.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    // Holds the edge that was drawn, read once at the top, for the next OnBarChanged to compare
    // with.
    m_nLastEdge = edge;
}

// --- ISrvProgressNotify ----------------------------------------------------

HRESULT ClProgressCtrl::XProgressNotify::SetRange(int lower, int upper)
{
    METHOD_PROLOGUE(ClProgressCtrl, ProgressNotify)
    pThis->SetRange32(lower, upper);
    return 0;
}

HRESULT ClProgressCtrl::XProgressNotify::GetRange(int* lower, int* upper)
{
    METHOD_PROLOGUE(ClProgressCtrl, ProgressNotify)
    int low = 0, high = 0;
    // Read into locals first, so a caller may pass null for a bound it does not want.
    pThis->CProgressCtrl::GetRange(low, high);
    if (lower != nullptr)
        *lower = low;
    if (upper != nullptr)
        *upper = high;
    return 0;
}

int ClProgressCtrl::XProgressNotify::GetPos()
{
    METHOD_PROLOGUE(ClProgressCtrl, ProgressNotify)
    return pThis->CProgressCtrl::GetPos();
}

HRESULT ClProgressCtrl::XProgressNotify::SetPos(int position)
{
    METHOD_PROLOGUE(ClProgressCtrl, ProgressNotify)
    pThis->CProgressCtrl::SetPos(position);
    return 0;
}

HRESULT ClProgressCtrl::XProgressNotify::OffsetPos(int increment)
{
    METHOD_PROLOGUE(ClProgressCtrl, ProgressNotify)
    pThis->CProgressCtrl::OffsetPos(increment);
    return 0;
}

HRESULT ClProgressCtrl::XProgressNotify::SetStep(int step)
{
    METHOD_PROLOGUE(ClProgressCtrl, ProgressNotify)
    pThis->CProgressCtrl::SetStep(step);
    return 0;
}

HRESULT ClProgressCtrl::XProgressNotify::StepIt()
{
    METHOD_PROLOGUE(ClProgressCtrl, ProgressNotify)
    pThis->CProgressCtrl::StepIt();
    return 0;
}

// The text over the bar is not reached from here; it comes from the control's own SetText and from
// WM_SETTEXT.
HRESULT ClProgressCtrl::XProgressNotify::SetText(LPCSTR, int)
{
    return 0;
}

HRESULT ClProgressCtrl::XProgressNotify::Close(int)
{
    return 0;
}
