// The message formatter of a string with an argument array: what the
// attribute objects use to put their texts into a base's format templates.
// The platform offers none of its own (its system error texts come from a
// table), so this is the one expansion every caller shares.
//
// Escapes of format, each a '%' and what follows:
//   %1 .. %99   the text of args[n - 1]; one or two digits ("%100" is
//               "%10" and a "0"); "!s!" right after is the same insert
//   %0          ends the expansion here (nothing after it is written)
//   %n          a line break, CR LF
//   %r          a carriage return alone
//   %t          a tab
//   %%  %.  %!  "% "   the character itself
// Any other character after '%' is written without the '%', and a '%' at
// the very end writes nothing. All other characters are copied as they are.
//
// The expansion fails (0, and the empty text in out when size > 0) on:
//   - an insert number greater than count, or an argument that is null;
//   - an insert followed by '!' with anything but "s!" after it;
//   - a result that does not fit in size bytes with its NUL.
// A failed expansion never writes past out + size. Any thread.
#pragma once

#include "platform/win/types.h"

// Expands format with args[0 .. count - 1] into out (size bytes, the NUL
// included): the number of characters written before the NUL, 0 on
// failure. A null format or out fails.
DWORD FormatMessageFromString(const char* format, const char* const* args, int count, char* out, DWORD size);
