// The system metrics the kit asks for, read from the toolkit's display.
#pragma once

constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;

// The width or height of the main display's work area (what a full-screen
// window's client area gets); 0 for any other index or without a display.
int GetSystemMetrics(int index);
