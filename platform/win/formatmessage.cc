/*
 * Expands a message template with numbered string inserts and '%' escapes into a fixed buffer. The
 * formatter goes through the template once and passes each piece to a bounded writer. A piece that
 * does not fit, or an insert that cannot be filled, leaves an empty string and returns 0, so the
 * caller never sees cut text.
 */
#include "platform/win/formatmessage.h"

#include <cstring>

namespace {

// Appends to out within its size, keeping room for the NUL; false once the
// text no longer fits.
class ClMessageOut {
public:
    ClMessageOut(char* out, DWORD size) : m_out(out), m_size(size) {}
    bool Put(const char* text, size_t length)
    {
        // m_used stays below m_size, so the subtraction cannot wrap and a byte is left for the
        // NUL: a size of 4 takes 3 characters. A size of 0 must be refused beforehand.
        if (length >= m_size - m_used)
            return false;
        std::memcpy(m_out + m_used, text, length);
        m_used += length;
        return true;
    }
    bool Put(char c) { return Put(&c, 1); }
    DWORD Finish()
    {
        m_out[m_used] = 0;
        return m_used;
    }

private:
    char* m_out;
    DWORD m_size;
    DWORD m_used = 0;
};

DWORD Fail(char* out)
{
    out[0] = 0;
    return 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

DWORD FormatMessageFromString(const char* format, const char* const* args, int count, char* out, DWORD size)
{
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    if (!format)
        return 0;
    ClMessageOut text(out, size);
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            if (!text.Put(*p++))
                return Fail(out);
            continue;
        }
        ++p;
        bool ok = true;
        if (*p == 0) {
            break;  // a '%' at the very end writes nothing
        } else if (*p == '0') {
            // "%0" ends the message here; the text so far is kept.
            break;
        } else if (IsDigit(*p)) {
            int number = *p++ - '0';
            // At most two digits count: "%123" is insert 12 followed by '3'.
            if (IsDigit(*p))
                number = number * 10 + (*p++ - '0');
            if (*p == '!') {
                if (p[1] != 's' || p[2] != '!')
                    return Fail(out);
                p += 3;
            }
            // number is at least 1, as a leading '0' was handled above.
            if (number > count || !args || !args[number - 1])
                return Fail(out);
            ok = text.Put(args[number - 1], std::strlen(args[number - 1]));
        } else if (*p == 'n') {
            ok = text.Put("\r\n", 2);
            ++p;
        } else if (*p == 'r') {
            ok = text.Put('\r');
            ++p;
        } else if (*p == 't') {
            ok = text.Put('\t');
            ++p;
        } else {
            ok = text.Put(*p++);  // "%%", "%.", "%!", "% " and any other
        }
        if (!ok)
            return Fail(out);
    }
    return text.Finish();
}
