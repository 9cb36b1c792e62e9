/*
 * Draws the whole tab view in one pass from a finished layout. The rectangles come from
 * CNBTabLayout and CNBTabRect; this code only adds small offsets and layers fills, bevels, images
 * and text from back to front. The order of the numbered steps matters, because later ones paint
 * over parts of earlier ones. The helpers set the pen and brush they need and do not restore them,
 * while the font and background mode are set once in CNBPaintTabs and DrawTab relies on both.
 */
#include "classlib/ui/cnbtabpaint.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dc.h>

#include "platform/ui/uiimages.h"

namespace {

struct Colours {
    wxColour window, dark, shadow, face, light, text;
};

Colours SystemColours()
{
    // The values are matched to the fields of Colours by position, so the two orders must stay the
    // same.
    return Colours{UiColour(GetSysColor(COLOR_WINDOW)),     UiColour(GetSysColor(COLOR_3DDKSHADOW)),
                   UiColour(GetSysColor(COLOR_BTNSHADOW)),  UiColour(GetSysColor(COLOR_BTNFACE)),
                   UiColour(GetSysColor(COLOR_BTNHIGHLIGHT)), UiColour(GetSysColor(COLOR_BTNTEXT))};
}

wxRect ToRect(const RECT& rect)
{
    // RECT's right and bottom lie just outside the area while wxRect holds sizes: {10, 5, 110, 30}
    // becomes x 10, y 5, width 100, height 25.
    return wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

wxRect Grown(wxRect rect, int by)
{
    // A negative amount shrinks the rectangle. Both sides move, so a width of 20 grown by 2
    // becomes 24.
    rect.Inflate(by);
    return rect;
}

void Fill(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    // A tiny client area gives bands of zero or negative size, for example client.x - 2 with a
    // width of 1.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

void Outline(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    dc.SetPen(wxPen(colour));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
}

// Two one-pixel frames: topLeft along the top and left, bottomRight along
// the bottom and right.
void Edge(wxDC& dc, const wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight)
{
    // DrawLine leaves out its end point, so the bottom line runs to right + 1 to reach the corner
    // pixel. The top right and bottom left corners end up in the bottomRight colour.
    const int right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(rect.x, rect.y, right, rect.y);
    dc.DrawLine(rect.x, rect.y, rect.x, bottom);
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(rect.x, bottom, right + 1, bottom);
    dc.DrawLine(right, rect.y, right, bottom);
}

void Sunken(wxDC& dc, const wxRect& rect, const Colours& c)
{
    Edge(dc, rect, c.shadow, c.light);
    Edge(dc, Grown(rect, -1), c.dark, c.face);
}

void Raised(wxDC& dc, const wxRect& rect, const Colours& c)
{
    Edge(dc, rect, c.light, c.dark);
    Edge(dc, Grown(rect, -1), c.face, c.shadow);
}

// A tab's raised bevel with cut corners.
void TabBevel(wxDC& dc, const wxRect& tab, const Colours& c)
{
    const int left = tab.x, top = tab.y, right = tab.x + tab.width - 1, bottom = tab.y + tab.height - 1;
    dc.SetPen(wxPen(c.light));
    dc.DrawLine(left + 2, top, right - 1, top);
    dc.DrawLine(left, top + 2, left, bottom - 1);
    // The straight edges start two pixels in, and this diagonal closes the gap at the top left.
    dc.DrawLine(left, top + 2, left + 2, top);
    dc.SetPen(wxPen(c.shadow));
    dc.DrawLine(left + 2, bottom - 1, right - 1, bottom - 1);
    dc.DrawLine(right - 1, top + 2, right - 1, bottom - 1);
    dc.SetPen(wxPen(c.dark));
    dc.DrawLine(left + 2, bottom, right - 1, bottom);
    dc.DrawLine(right, top + 2, right, bottom - 1);
    dc.DrawLine(right - 1, bottom, right + 1, bottom - 2);
}

void DrawTab(wxDC& dc, const wxRect& rect, const CNBTabPaintTab& tab, bool current, const Colours& c)
{
    Fill(dc, rect, c.face);
    // Picture, icon and title follow each other from left to right, with 7 pixels free at both
    // ends. A tab at x 100, 120 wide, with a 16 pixel icon has its title at 107 + 16 + 2 = 125 and
    // room for 220 - 7 - 125 = 88 pixels. With both images the icon touches the picture and only
    // the icon's gap of 2 counts.
    int x = rect.x + 7;
    int gapAfter = 0;
    if (tab.m_picture.IsOk()) {
        dc.DrawBitmap(tab.m_picture, x, rect.y + (rect.height - tab.m_picture.GetHeight()) / 2, true);
        x += tab.m_picture.GetWidth();
        gapAfter = 9;
    }
    const wxIcon icon = UiIconOf(tab.m_hIcon);
    if (icon.IsOk()) {
        dc.DrawIcon(icon, x, rect.y + (rect.height - icon.GetHeight()) / 2);
        x += icon.GetWidth();
        gapAfter = 2;
    }
    x += gapAfter;
    const int room = rect.x + rect.width - 7 - x;
    if (room > 0) {
        const wxString shown = wxControl::Ellipsize(tab.m_title, dc, wxELLIPSIZE_END, room);
        dc.SetTextForeground(current ? UiColour(kTabCurrentTitle) : c.text);
        dc.SetTextBackground(c.face);
        const wxSize extent = dc.GetTextExtent(shown);
        // The clip ends with this block, so the bevel below is drawn over the full tab.
        wxDCClipper clip(dc, wxRect(x, rect.y, room, rect.height));
        dc.DrawText(shown, x, rect.y + (rect.height - extent.y) / 2);
    }
    TabBevel(dc, rect, c);
}

// The zigzag that says the row goes on: 8 steps down the strip.
void Zigzag(wxDC& dc, int x, const wxRect& strip, const wxColour& colour)
{
    dc.SetPen(wxPen(colour));
    // A strip 25 high gives steps of 3, so the line covers 24 pixels; below 8 the step is held at
    // 1.
    const int step = std::max(1, strip.height / 8);
    int y = strip.y;
    for (int i = 0; i < 8; ++i, y += step)
        dc.DrawLine(x + (i % 2 == 0 ? 0 : 4), y, x + (i % 2 == 0 ? 4 : 0), y + step);
}

}  // namespace

void CNBPaintTabs(wxDC& dc, wxSize client, const CNBTabLayout& layout, DWORD style, int current,
                  const std::vector<CNBTabPaintTab>& tabs, const wxFont& font)
{
    const Colours c = SystemColours();
    const wxRect all(0, 0, client.x, client.y);
    const wxRect content = ToRect(layout.m_rcContent);
    const wxRect strip = ToRect(layout.m_rcStrip);
    const bool vertical = (style & kTabStyleVertical) != 0;
    const bool heavy = (style & kTabStyle3D) != 0;
    // 1. The client area and the content.
    Fill(dc, all, c.face);
    Outline(dc, all, c.dark);
    Fill(dc, content, c.window);
    Outline(dc, content, c.dark);
    // 2. The frame around the client area; without the heavy frame its
    // bottom edge stops above the strip.
    const int frame = 7;
    // The bands stay inside the one-pixel outline: with a client width of 200 the right one covers
    // columns 192 to 198 and leaves 199.
    Fill(dc, wxRect(1, 1, client.x - 2, frame), c.face);
    Fill(dc, wxRect(1, 1, frame, client.y - 2), c.face);
    Fill(dc, wxRect(client.x - 1 - frame, 1, frame, client.y - 2), c.face);
    if (heavy)
        Fill(dc, wxRect(1, client.y - 1 - frame, client.x - 2, frame), c.face);
    // 3. The strip.
    Fill(dc, Grown(strip, -2), c.face);
    // 4. The tabs.
    const int count = static_cast<int>(tabs.size());
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    RECT currentRect{0, 0, 0, 0};
    bool currentShown = false;
    // Starts where the first tab would, so the zigzag has a place even when no tab was drawn.
    int lastRight = strip.x + kTabFirstOffset;
    // A lone tab is drawn only with kTabStyleDrawOne. That is a different bit from
    // kTabStyleOneTab, which gives it room in the layout, and kTabStyleDefault does not contain
    // it.
    if (count > 1 || (count == 1 && (style & kTabStyleDrawOne) != 0)) {
        for (int i = layout.m_nFirstVisible; i < layout.m_nFirstVisible + layout.m_nVisibleCount && i < count; ++i) {
            RECT rect;
            if (!CNBTabRect(layout, style, i, &rect))
                break;
            lastRight = rect.right;
            if (i == current) {
                if (!vertical)
                    rect.bottom += 2;
                else {
                    const int outwards = (style & kTabStyleRight) != 0 ? 4 : -4;
                    rect.left += outwards;
                    rect.right += outwards;
                }
                // The enlarged rectangle is kept for step 7, which needs the tab's final edges.
                currentRect = rect;
                currentShown = true;
            }
            DrawTab(dc, ToRect(rect), tabs[static_cast<size_t>(i)], i == current, c);
        }
    }
    // 5. A scrolled strip: the sunken box at its end and the zigzag.
    if ((style & kTabStyleScroll) != 0 && layout.m_nFirstVisible + layout.m_nVisibleCount < count && !vertical) {
        Sunken(dc, wxRect(strip.x + strip.width, strip.y + 1, kTabOverflowBox - 2, strip.height - 3), c);
        Zigzag(dc, lastRight + 2, wxRect(strip.x, strip.y, strip.width, strip.height - 2), c.shadow);
    }
    // 6. The content frame.
    if (heavy) {
        // The frames fit together as rings around the content: the sunken edge takes rings 2 and
        // 1, the face colour 3 and 4, the raised edge 6 and 5.
        Sunken(dc, Grown(content, 2), c);
        Outline(dc, Grown(content, 3), c.face);
        Outline(dc, Grown(content, 4), c.face);
        Raised(dc, Grown(content, 6), c);
    } else {
        Sunken(dc, Grown(content, 2), c);
    }
    // 7. The current tab joins the content.
    if (currentShown && !vertical) {
        dc.SetPen(wxPen(c.face));
        // Wipes the frame between content and tab with the face colour. It starts at the second
        // ring because the first one's bottom line already has that colour, and it leaves the
        // tab's outermost columns alone.
        for (int y = content.y + content.height + 1; y < currentRect.top + 1; ++y)
            dc.DrawLine(currentRect.left + 1, y, currentRect.right - 1, y);
    }
}
