// The input codes the shift tree's model reads: the window layer's keys,
// mouse flags, scroll codes and notifications, and the commands of the
// program's own that the control handles itself.
#pragma once

#include "guiobjects/orvpilotcmdids.h"
#include "platform/framework/afxids.h"
#include "platform/framework/winmsg.h"

constexpr UINT ID_INVERT_MARKS = 53260;
constexpr UINT ID_FONT_BIGGER = 53274;
constexpr UINT ID_FONT_SMALLER = 53275;
constexpr UINT ID_CHOOSE_FONT = 53273;
constexpr UINT ID_SAVE_LIST = 53276;
constexpr UINT ID_FIND_NEXT_TEXT = 53278;
constexpr UINT ID_FIND_PREVIOUS_TEXT = 53279;
