/*
 * Draws grey frames and centres windows, each in two parts: a function that only computes
 * (GrayRectPlan, CenteredRect) and one that applies the result to a live device context or window.
 * GrayRect draws the planned strokes strictly in list order, so a later stroke covers an earlier
 * one where they meet, and the plans depend on that.
 */
#include "platform/ui/uigrayrect.h"

#include <wx/dc.h>
#include <wx/display.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"

namespace {

GrayStroke Box(uint32_t colour, int width, LONG left, LONG top, LONG right, LONG bottom)
{
    return {true, colour, width, {left, top, right, bottom}};
}

GrayStroke Line(uint32_t colour, int width, LONG x1, LONG y1, LONG x2, LONG y2)
{
    return {false, colour, width, {x1, y1, x2, y2}};
}

wxColour Colour(uint32_t rgb)
{
    // 0xRRGGBB split into its bytes: 0xC0C0C0 gives 192 for each of red, green and blue.
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

std::vector<GrayStroke> GrayRectPlan(const RECT& r, int style)
{
    const LONG l = r.left, t = r.top, rt = r.right, b = r.bottom;
    switch (style) {
    case 0:
        return {Box(kGrayLight, 1, l, t, rt, b)};
    case 1:
        // For a rectangle from 0, 0 to 10, 10 the white outline's last row is 9, and the grey line
        // runs along row 8 from 1 to 8, its end point 9 being left out.
        return {Box(kGrayWhite, 1, l, t, rt, b), Line(kGrayDark, 1, l + 1, b - 2, rt - 1, b - 2),
                Line(kGrayDark, 1, rt - 2, t + 1, rt - 2, b - 1)};
    case 2:
        return {Box(kGrayWhite, 2, l + 1, t + 1, rt, b), Line(kGrayDark, 2, l, b - 1, rt, b - 1),
                Line(kGrayDark, 2, rt - 1, t, rt - 1, b),    Line(kGrayLight, 1, l, t, l + 2, t),
                Line(kGrayLight, 1, l, b - 2, l + 2, b - 2), Line(kGrayLight, 1, rt - 2, t, rt, t)};
    case 3:
        return {Box(kGrayWhite, 1, l, t, rt, b), Line(kGrayDark, 1, l, b - 1, l, t), Line(kGrayDark, 1, l, t, rt, t)};
    case 4:
        // The dark grey lines stop at rt - 1 and b - 1, which leaves the top-right and bottom-left
        // corners to the white ones.
        return {Line(kGrayWhite, 1, l, b - 1, rt, b - 1),         Line(kGrayWhite, 1, rt - 1, t, rt - 1, b),
                Line(kGrayLight, 1, l + 1, b - 3, rt - 2, b - 3), Line(kGrayLight, 1, rt - 3, t + 1, rt - 3, b - 2),
                Line(kGrayDark, 1, l, t, rt - 1, t),              Line(kGrayDark, 1, l, t, l, b - 1),
                Line(kGrayBlack, 1, l + 1, t + 1, rt - 2, t + 1), Line(kGrayBlack, 1, l + 1, t + 1, l + 1, b - 2)};
    case 5:
        // The white outline is the black one moved right and down by one pixel and comes second,
        // so it wins where the two cross.
        return {Line(kGrayBlack, 1, l, t, rt - 2, t),          Line(kGrayBlack, 1, rt - 2, t, rt - 2, b - 2),
                Line(kGrayBlack, 1, rt - 2, b - 2, l, b - 2),  Line(kGrayBlack, 1, l, b - 2, l, t),
                Line(kGrayWhite, 1, l + 1, t + 1, rt - 1, t + 1), Line(kGrayWhite, 1, rt - 1, t + 1, rt - 1, b - 1),
                Line(kGrayWhite, 1, rt - 1, b - 1, l + 1, b - 1), Line(kGrayWhite, 1, l + 1, b - 1, l + 1, t + 1)};
    default:
        return {};
    }
}

void GrayRect(HWND window, HDC dc, const RECT* rect, int style)
{
    wxDC* target = reinterpret_cast<wxDC*>(dc);
    if (target == nullptr)
        return;
    RECT area;
    if (rect != nullptr) {
        area = *rect;
    } else if (wxWindow* live = UiFindWindow(window)) {
        const wxSize client = live->GetClientSize();
        area = {0, 0, client.x, client.y};
    } else {
        return;
    }
    // The brush fills only rectangles. Plans that have a rectangle put it first, as its fill would
    // cover lines drawn before it.
    target->SetBrush(wxBrush(Colour(kGrayLight)));
    for (const GrayStroke& stroke : GrayRectPlan(area, style)) {
        target->SetPen(wxPen(Colour(stroke.m_colour), stroke.m_width));
        const RECT& at = stroke.m_at;
        if (stroke.m_rectangle)
            target->DrawRectangle(at.left, at.top, at.right - at.left, at.bottom - at.top);
        else
            target->DrawLine(at.left, at.top, at.right, at.bottom);
    }
}

RECT CenteredRect(const RECT& window, int screenWidth, int screenHeight)
{
    // The bounds count as inclusive here: {0, 0, 99, 49} is 100 by 50, and on a screen of 800 by
    // 600 it lands at {350, 275, 450, 325}.
    const LONG width = window.right - window.left + 1;
    const LONG height = window.bottom - window.top + 1;
    const LONG left = (screenWidth - width) / 2;
    const LONG top = (screenHeight - height) / 2;
    return {left, top, left + width, top + height};
}

void CenterWindow(HWND window)
{
    wxWindow* live = UiFindWindow(window);
    if (live == nullptr)
        return;
    const wxRect now = live->GetRect();
    const wxRect screen = wxDisplay(live).GetGeometry();
    const RECT placed =
        CenteredRect({now.x, now.y, now.x + now.width, now.y + now.height}, screen.width, screen.height);
    live->SetSize(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
}
