// The main window's placement at start.
//
// "FramePos" is read as "%X,%d,%d,%d,%d": the show command in hexadecimal,
// then the normal rectangle's bottom, left, right and top. Fields the text
// does not supply keep the start's: the show command SW_HIDE and the
// default rectangle. A hidden, minimised or minimised-inactive command
// becomes SW_SHOWNORMAL; with -Hidden the command is SW_SHOWMINNOACTIVE
// whatever was read. Show commands keep their Windows numbers; the window
// layer maps them (OrvShowState).
#pragma once

#include <string>

#include "platform/win/types.h"

constexpr UINT SW_HIDE = 0;
constexpr UINT SW_SHOWNORMAL = 1;
constexpr UINT SW_SHOWMINIMIZED = 2;
constexpr UINT SW_SHOWMAXIMIZED = 3;
constexpr UINT SW_MINIMIZE = 6;
constexpr UINT SW_SHOWMINNOACTIVE = 7;

struct ClOrvPlacement {
    UINT m_showCmd = SW_HIDE;
    RECT m_normal{};
};

enum class ClOrvShowState { kNormal, kMaximised, kMinimisedInactive };

// defaultRect: (0, 0, maximised width - 2 frame widths, maximised height - 2 frame heights).
ClOrvPlacement OrvPlacementFromFramePos(const std::string& framePos, const RECT& defaultRect, bool hidden);
// How the toolkit shows a window with that show command.
ClOrvShowState OrvShowState(UINT showCmd);
