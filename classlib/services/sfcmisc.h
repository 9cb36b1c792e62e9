// Small free functions of the class library: URL encoding and placing a
// rectangle next to another one.
#pragma once

#include "platform/framework/cstring.h"

// Sets out to text (Windows-1251) encoded for a URL: the text is converted
// to UTF-8; ASCII letters and digits and ! $ ( ) * , - . _ are copied, every
// other byte is written as "%" and two upper-case hexadecimal digits.
// Quotes are encoded too, so that the result can stand inside a quoted
// attribute or script string. A null text gives an empty out. Returns out.
CString& SfcUrlEncode(LPCSTR text, CString& out);

// Moves rect clear of avoid, 2 pixels off one of its sides, staying inside
// bounds on the side it moves to. Without an overlap the result is 0 and
// out is not set. A preference is tried first: above (vertical 1), below
// (vertical -1), else left (horizontal 1), right (horizontal -1); with a
// preference that is none of these the result is 0 at once. Then above,
// below, left and right in turn. The first that fits is written to out: 1.
// None fits: 0.
int SfcGetNotOverlapRect(const RECT* rect, const RECT* avoid, const RECT* bounds, RECT* out, int vertical,
                         int horizontal);
