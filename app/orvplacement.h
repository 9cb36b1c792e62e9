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

#include "platform/framework/winmsg.h"  // the SW_ show commands
#include "platform/win/types.h"

struct ClOrvPlacement {
    UINT m_showCmd = SW_HIDE;
    RECT m_normal{};
};

enum class ClOrvShowState { kNormal, kMaximised, kMinimisedInactive };

// defaultRect: (0, 0, maximised width - 2 frame widths, maximised height - 2 frame heights).
ClOrvPlacement OrvPlacementFromFramePos(const std::string& framePos, const RECT& defaultRect, bool hidden);
// "FramePos" as the close writes it: "0x%08X,%d,%d,%d,%d", the show command,
// then the normal rectangle's bottom, left, right and top.
std::string OrvFormatFramePos(UINT showCmd, const RECT& normal);
// How the toolkit shows a window with that show command.
ClOrvShowState OrvShowState(UINT showCmd);
