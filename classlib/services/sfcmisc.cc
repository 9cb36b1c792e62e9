/*
 * Turns text into a URL-safe form and finds a free place for a rectangle beside another one. The
 * encoder converts the whole text to UTF-8 first and then decides byte by byte, so one character
 * can give several escapes. The placement tries one side at a time and stops at the first that
 * fits. The functions keep no state between calls.
 */
#include "classlib/services/sfcmisc.h"

#include <cstring>
#include <string>

#include "platform/win/codepage.h"

namespace {

bool IsUrlSafe(unsigned char ch)
{
    // strchr also matches the string's closing NUL, so zero is ruled out first.
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           (ch != 0 && std::strchr("!$()*,-._", ch) != nullptr);
}

bool Intersect(const RECT& a, const RECT& b)
{
    // Strict comparisons: rectangles that only share an edge do not overlap.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

enum Side { kAbove, kBelow, kLeft, kRight };

// The rectangle moved to that side of avoid; FALSE when it leaves bounds there.
bool Place(const RECT& r, const RECT& avoid, const RECT& bounds, Side side, RECT* out)
{
    // Size and the other axis stay as they were; only the edge on the side moved to is checked
    // against bounds. With avoid.top 100 and a height of 20, kAbove gives bottom 98 and top 78.
    RECT moved = r;
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    switch (side) {
    case kAbove:
        moved.bottom = avoid.top - 2;
        moved.top = moved.bottom - height;
        if (moved.top < bounds.top)
            return false;
        break;
    case kBelow:
        moved.top = avoid.bottom + 2;
        moved.bottom = moved.top + height;
        if (moved.bottom > bounds.bottom)
            return false;
        break;
    case kLeft:
        moved.right = avoid.left - 2;
        moved.left = moved.right - width;
        if (moved.left < bounds.left)
            return false;
        break;
    case kRight:
        moved.left = avoid.right + 2;
        moved.right = moved.left + width;
        if (moved.right > bounds.right)
            return false;
        break;
    }
    *out = moved;
    return true;
}

}  // namespace

CString& SfcUrlEncode(LPCSTR text, CString& out)
{
    out.Empty();
    if (!text)
        return out;
    std::string encoded;
    // Unsigned, so that a byte from 0x80 up still prints as two digits and fits group with its
    // NUL.
    for (unsigned char ch : AnsiToUtf8(text)) {
        if (IsUrlSafe(ch)) {
            encoded += static_cast<char>(ch);
        } else {
            char group[4];
            std::snprintf(group, sizeof group, "%%%02X", ch);
            encoded += group;
        }
    }
    out = encoded.c_str();
    return out;
}

int SfcGetNotOverlapRect(const RECT* rect, const RECT* avoid, const RECT* bounds, RECT* out, int vertical,
                         int horizontal)
{
    if (!rect || !avoid || !bounds || !out || !Intersect(*rect, *avoid))
        return 0;
    // A vertical of 1 or -1 wins over horizontal.
    if (vertical != 0 || horizontal != 0) {
        Side preferred;
        if (vertical == 1)
            preferred = kAbove;
        else if (vertical == -1)
            preferred = kBelow;
        else if (horizontal == 1)
            preferred = kLeft;
        else if (horizontal == -1)
            preferred = kRight;
        else
            return 0;
        if (Place(*rect, *avoid, *bounds, preferred, out))
            return 1;
    }
    // A failed Place writes nothing, so out may be the same RECT as rect.
    for (Side side : {kAbove, kBelow, kLeft, kRight}) {
        if (Place(*rect, *avoid, *bounds, side, out))
            return 1;
    }
    return 0;
}
