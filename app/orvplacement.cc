/*
 * Converts between the saved window position text and a show command with its rectangle. Reading
 * starts from defaults, lets the text override them field by field, and then corrects commands
 * that would start the window out of sight. The resulting command is later reduced to one of three
 * states for the toolkit.
 */
#include "app/orvplacement.h"

#include <cstdio>

ClOrvPlacement OrvPlacementFromFramePos(const std::string& framePos, const RECT& defaultRect, bool hidden)
{
    ClOrvPlacement placement;
    placement.m_normal = defaultRect;
    if (!framePos.empty()) {
        // "3,600" sets the command to 3 and the bottom to 600, and leaves left, right and top at
        // the default. %X also accepts the "0x" that OrvFormatFramePos writes.
        unsigned showCmd = placement.m_showCmd;
        int bottom = defaultRect.bottom;
        int left = defaultRect.left;
        int right = defaultRect.right;
        int top = defaultRect.top;
        // A short text fills what it has; the rest keeps the start's values.
        std::sscanf(framePos.c_str(), "%X,%d,%d,%d,%d", &showCmd, &bottom, &left, &right, &top);
        placement.m_showCmd = showCmd;
        placement.m_normal = RECT{left, top, right, bottom};
    }
    // An empty text arrives here with SW_HIDE from the struct's initialiser, so it too ends as
    // SW_SHOWNORMAL.
    switch (placement.m_showCmd) {
    case SW_HIDE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        placement.m_showCmd = SW_SHOWNORMAL;
        break;
    default:
        break;
    }
    // Must follow the switch, which would turn this command back into SW_SHOWNORMAL.
    if (hidden)
        placement.m_showCmd = SW_SHOWMINNOACTIVE;
    return placement;
}

ClOrvShowState OrvShowState(UINT showCmd)
{
    if (showCmd == SW_SHOWMAXIMIZED)
        return ClOrvShowState::kMaximised;
    if (showCmd == SW_SHOWMINNOACTIVE)
        return ClOrvShowState::kMinimisedInactive;
    return ClOrvShowState::kNormal;
}

std::string OrvFormatFramePos(UINT showCmd, const RECT& normal)
{
    // Room for the longest text: 10 characters, four times a comma and up to 11 more, and the
    // terminator make 59.
    char text[64];
    std::snprintf(text, sizeof text, "0x%08X,%d,%d,%d,%d", showCmd, static_cast<int>(normal.bottom),
                  static_cast<int>(normal.left), static_cast<int>(normal.right), static_cast<int>(normal.top));
    return text;
}
