// Accelerator tables: the text of a file accel/ID.txt of a resource module
// ("platform/ui/uiresource.h"), UTF-8, one key a line:
//   [Ctrl+][Shift+][Alt+]KEY ID
// KEY is a letter or digit, F1-F24, or one of Enter, Backspace, Tab, Esc,
// Space, Del, Ins, Home, End, PgUp, PgDn, Left, Right, Up, Down, and the
// numeric pad's Num*, Num+, Num-, Num/; ID is a command (1-65535).
// Modifiers compare ignoring case. Blank lines, lines starting with ';' and
// lines that cannot be read are skipped. Needs no window.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

// The modifier flags of an accelerator, with the platform's values.
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;  // FSHIFT | FCONTROL | FALT
    WORD key;    // a virtual key
    WORD cmd;
};

std::vector<ACCEL> UiReadAccelerators(const std::string& text);

// The command of the first entry for the key with exactly these modifiers,
// or 0.
UINT UiFindAccelerator(const std::vector<ACCEL>& table, UINT virtualKey, BYTE modifiers);
