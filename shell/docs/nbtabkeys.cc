/*
 * Turns a key press into a tab choice by arithmetic alone.
 */
#include "shell/docs/nbtabkeys.h"

#include "platform/framework/winmsg.h"

SNBTabKey NBTabKey(int count, int current, UINT key, BOOL ctrl)
{
    if (!ctrl || (key != VK_NEXT && key != VK_PRIOR))
        return {FALSE, -1};
    if (count <= 0)
        return {TRUE, -1};
    if (current < 0 || current >= count)
        return {TRUE, key == VK_NEXT ? 0 : count - 1};
    // Adding count - 1 steps back without going negative: of 3 tabs, 0 gives (0 + 2) % 3 = 2.
    const int step = key == VK_NEXT ? 1 : count - 1;
    return {TRUE, (current + step) % count};
}
