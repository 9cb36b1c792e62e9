// Command prompts: the string resource of a command id in the program's
// resources ("platform/win/moduleres.h"), "status text\ntooltip". The status text
// shows in a frame's message pane while the command's menu item is
// highlighted or the pointer rests on its button; the tooltip is the
// button's tooltip, none when the string has no "\n" part. A standard
// command without a string of the program's has the framework's own text.
// Needs no window.
#pragma once

#include <string>

#include "platform/win/types.h"

struct UiCommandPrompt {
    std::string m_status;  // Windows-1251
    std::string m_tip;
    bool m_hasTip = false;
};

// Splits a prompt string at its first "\n".
UiCommandPrompt UiSplitPrompt(const std::string& text);
// The prompt of id from module's strings (null: the program), or the
// framework's text; false when there is none.
bool UiLoadCommandPrompt(HMODULE module, UINT id, UiCommandPrompt* prompt);
// Whether id is one of the framework's standard commands (57344-59647).
bool UiIsFrameworkCommand(UINT id);
