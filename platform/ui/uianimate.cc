/*
 * Plays a strip of square pictures as an animation in a window. Open loads the strip and counts
 * its frames, Play sets the range and starts the timer, OnTimer moves m_nFrame on, and OnPaint
 * cuts that frame out of the strip. Timer and painting meet only in the fields: a new frame is
 * stored, then Invalidate asks for a later paint. Play needs both an opened strip and a window.
 */
#include "platform/ui/uianimate.h"

#include <string>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "platform/framework/resmodule.h"
#include "platform/ui/uiresource.h"

IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)

BEGIN_MESSAGE_MAP(CAnimateCtrl, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kFrameTimer = 1;
}

CAnimateCtrl::CAnimateCtrl() = default;
CAnimateCtrl::~CAnimateCtrl() = default;

BOOL CAnimateCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The ACS_ bits belong to this control, so they are kept here and taken out of the style
    // passed to the window.
    m_dwAnimStyle = style & (ACS_CENTER | ACS_TRANSPARENT);
    return CWnd::Create(nullptr, nullptr, (style & ~(ACS_CENTER | ACS_TRANSPARENT)) | WS_CHILD, rect, parent, id);
}

BOOL CAnimateCtrl::Open(UINT id)
{
    // Closing first means that a failed Open leaves no frames, and Play then refuses.
    Close();
    ClUiResourceModule resources;
    wxImage image;
    if (!resources.Attach(AfxGetResourceHandle()) || !resources.LoadPicture("video", std::to_string(id), &image))
        return FALSE;
    const int side = image.GetHeight();
    if (side <= 0 || image.GetWidth() % side != 0)
        return FALSE;
    m_strip = std::make_unique<wxBitmap>(image);
    // A strip 640 wide and 64 high holds 10 frames.
    m_nFrames = image.GetWidth() / side;
    m_nFrame = 0;
    Invalidate(TRUE);
    return TRUE;
}

void CAnimateCtrl::Close()
{
    Stop();
    m_strip.reset();
    m_nFrames = 0;
    m_nFrame = 0;
    Invalidate(TRUE);
}

BOOL CAnimateCtrl::Play(UINT from, UINT to, UINT repeat)
{
    if (m_nFrames == 0 || GetWxWindow() == nullptr)
        return FALSE;
    const int last = m_nFrames - 1;
    m_nFrom = static_cast<int>(from) < last ? static_cast<int>(from) : last;
    m_nTo = to == static_cast<UINT>(-1) || static_cast<int>(to) > last ? last : static_cast<int>(to);
    if (m_nTo < m_nFrom)
        m_nTo = m_nFrom;
    m_nRepeatsLeft = repeat == static_cast<UINT>(-1) ? -1 : static_cast<int>(repeat);
    m_nFrame = m_nFrom;
    m_bPlaying = TRUE;
    SetTimer(kFrameTimer, kFrameMs);
    Invalidate(FALSE);
    return TRUE;
}

BOOL CAnimateCtrl::Stop()
{
    if (!m_bPlaying)
        return FALSE;
    m_bPlaying = FALSE;
    KillTimer(kFrameTimer);
    return TRUE;
}

void CAnimateCtrl::OnTimer(UINT_PTR id)
{
    if (id != kFrameTimer || !m_bPlaying)
        return;
    // The counter drops at the end of a pass: with repeat 2 it falls to 1 and the range starts
    // again, then to 0 and the last frame stays.
    if (m_nFrame < m_nTo) {
        ++m_nFrame;
    } else if (m_nRepeatsLeft < 0 || --m_nRepeatsLeft > 0) {
        m_nFrame = m_nFrom;
    } else {
        Stop();
        return;
    }
    Invalidate(FALSE);
}

void CAnimateCtrl::OnPaint()
{
    wxWindow* window = GetWxWindow();
    wxPaintDC dc(window);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!m_strip)
        return;
    const int side = m_strip->GetHeight();
    const wxSize client = window->GetClientSize();
    const int x = (m_dwAnimStyle & ACS_CENTER) ? (client.x - side) / 2 : 0;
    const int y = (m_dwAnimStyle & ACS_CENTER) ? (client.y - side) / 2 : 0;
    const wxBitmap frame = m_strip->GetSubBitmap(wxRect(m_nFrame * side, 0, side, side));
    dc.DrawBitmap(frame, x, y, true);
}
