// GrayRect: grey frames in six styles, and CenterWindow.
//
// The drawing is planned first (GrayRectPlan: plain strokes, testable
// without a window) and then drawn on the toolkit's device context. An
// HDC here is a wxDC of this process. Rectangles are filled with the
// light-grey brush; right and bottom are exclusive, and a line's end point
// is not drawn, as on the platform the styles were made for.
//
//   style  drawing
//   0      rectangle, 1-pixel light-grey pen
//   1      rectangle, 1-pixel white pen; grey lines along the inner bottom and right
//   2      rectangle from (left+1, top+1), 2-pixel white pen; 2-pixel grey lines
//          along the bottom and right; light-grey strokes at the top-left,
//          bottom-left and top-right corners
//   3      rectangle, 1-pixel white pen; grey lines along the left and top
//   4      sunken edge: white outer bottom and right, light grey 2 pixels
//          inside them, grey outer left and top, black 1 pixel inside them
//   5      etched frame: black outline (left, top)-(right-2, bottom-2), white
//          outline (left+1, top+1)-(right-1, bottom-1)
//   other  nothing
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/types.h"

struct HDC__;
typedef HDC__* HDC;

constexpr uint32_t kGrayWhite = 0xFFFFFF;
constexpr uint32_t kGrayDark = 0x808080;
constexpr uint32_t kGrayLight = 0xC0C0C0;
constexpr uint32_t kGrayBlack = 0x000000;

struct GrayStroke {
    bool m_rectangle;   // a filled rectangle with a pen, else a line
    uint32_t m_colour;  // the pen's colour, 0xRRGGBB
    int m_width;        // the pen's width
    RECT m_at;          // a rectangle, or a line from (left, top) to (right, bottom)
};

std::vector<GrayStroke> GrayRectPlan(const RECT& rect, int style);

// Draws into rect, or the window's client area when rect is null; nothing
// when both are null or dc is not a device context.
void GrayRect(HWND window, HDC dc, const RECT* rect, int style);

// The window rectangle centred on a screen: width right - left + 1 and
// height bottom - top + 1, placed at half the screen size minus that size.
RECT CenteredRect(const RECT& window, int screenWidth, int screenHeight);
// Moves a window of this process there (without repainting).
void CenterWindow(HWND window);
