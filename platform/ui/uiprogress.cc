/*
 * Keeps a progress bar's range and position and paints them as two rectangles. CProgressCtrl
 * passes its operations to the UiProgressRange in m_bar, and calls OnBarChanged when the range is
 * set or the position has moved. The next OnPaint works out the filled width afresh from m_bar.
 */
#include "platform/ui/uiprogress.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/window.h>

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BEGIN_MESSAGE_MAP(CProgressCtrl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void UiProgressRange::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = Clamp(m_nPos);
}

// The bounds may stand in either order, so they are sorted first; the wide argument lets a caller
// pass a sum that would overflow int.
int UiProgressRange::Clamp(long long pos) const
{
    const long long low = m_nLower < m_nUpper ? m_nLower : m_nUpper;
    const long long high = m_nLower < m_nUpper ? m_nUpper : m_nLower;
    return static_cast<int>(pos < low ? low : pos > high ? high : pos);
}

int UiProgressRange::SetPos(int pos)
{
    const int previous = m_nPos;
    m_nPos = Clamp(pos);
    return previous;
}

int UiProgressRange::OffsetPos(int delta)
{
    return SetPos(Clamp(static_cast<long long>(m_nPos) + delta));
}

int UiProgressRange::SetStep(int step)
{
    const int previous = m_nStep;
    m_nStep = step;
    return previous;
}

int UiProgressRange::StepIt()
{
    const int previous = m_nPos;
    long long next = static_cast<long long>(m_nPos) + m_nStep;
    const long long span = static_cast<long long>(m_nUpper) - m_nLower;
    // Passing the upper bound wraps by the remainder: in 0..100, position 95 with step 10 gives
    // 105, then 5. Reaching 100 exactly stays there. An empty or reversed range skips the division
    // and is only clamped.
    if (next > m_nUpper && span > 0)
        next = m_nLower + (next - m_nLower) % span;
    m_nPos = Clamp(next);
    return previous;
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

void CProgressCtrl::SetRange(short lower, short upper)
{
    // Going through WORD reads the bits as unsigned: a short holding -15536 becomes 50000.
    SetRange32(static_cast<WORD>(lower), static_cast<WORD>(upper));
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    m_bar.SetRange(lower, upper);
    OnBarChanged();
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_bar.m_nLower;
    upper = m_bar.m_nUpper;
}

int CProgressCtrl::SetPos(int pos)
{
    const int previous = m_bar.SetPos(pos);
    if (m_bar.m_nPos != previous)
        OnBarChanged();
    return previous;
}

int CProgressCtrl::OffsetPos(int delta)
{
    const int previous = m_bar.OffsetPos(delta);
    if (m_bar.m_nPos != previous)
        OnBarChanged();
    return previous;
}

int CProgressCtrl::SetStep(int step)
{
    return m_bar.SetStep(step);
}

int CProgressCtrl::StepIt()
{
    const int previous = m_bar.StepIt();
    if (m_bar.m_nPos != previous)
        OnBarChanged();
    return previous;
}

void CProgressCtrl::OnBarChanged()
{
    Invalidate(FALSE);
}

void CProgressCtrl::OnPaint()
{
    wxWindow* window = GetWxWindow();
    wxPaintDC dc(window);
    const wxSize size = window->GetClientSize();
    const long long span = static_cast<long long>(m_bar.m_nUpper) - m_bar.m_nLower;
    const long long done = static_cast<long long>(m_bar.m_nPos) - m_bar.m_nLower;
    // A width of 200 at position 25 of 0..100 fills 50 pixels; an empty or reversed range shows a
    // full bar.
    const int edge = span > 0 ? static_cast<int>(size.x * done / span) : size.x;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.DrawRectangle(0, 0, edge, size.y);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(edge, 0, size.x - edge, size.y);
}
