// clDATE's text input: the month names and the parser of day-first dates.
#include <cstring>

#include "base/texthelp.h"
#include "classlib/services/sfcdate.h"

namespace {

// A month name: its first three letters and the length every accepted form stays under.
struct MonthName {
    const char* m_prefix;
    WORD m_month;
    size_t m_shorterThan;
};

const MonthName kMonthNames[] = {
    {"янв", 1, 7}, {"фев", 2, 8}, {"мар", 3, 6},  {"апр", 4, 8},  {"май", 5, 4},  {"мая", 5, 4}, {"июн", 6, 5},
    {"июл", 7, 5}, {"авг", 8, 9}, {"сен", 9, 9}, {"окт", 10, 8}, {"ноя", 11, 7}, {"дек", 12, 8},
};

constexpr size_t kMonthNameLimit = 32;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// The separator after a field: one character of any kind (never the
// terminator), then blanks.
const char* SkipSeparator(const char* p) { return SkipBlanks(*p ? p + 1 : p); }

// The run of digits at p: its length, and its value held below 65536.
size_t DigitRun(const char* p, unsigned* value) {
    size_t length = 0;
    unsigned v = 0;
    while (IsDigit(static_cast<unsigned char>(p[length]))) {
        v = v * 10 + static_cast<unsigned>(p[length] - '0');
        if (v > 0xFFFF) v = 0xFFFF;
        ++length;
    }
    *value = v;
    return length;
}

}  // namespace

BOOL clDATE::_SetMonth(const char* name) {
    if (!name) return FALSE;
    const size_t length = std::strlen(name);
    if (length >= kMonthNameLimit) return FALSE;
    char lower[kMonthNameLimit];
    std::memcpy(lower, name, length + 1);
    StrLower(lower);
    for (const MonthName& entry : kMonthNames) {
        if (std::strncmp(lower, entry.m_prefix, 3) == 0 && length < entry.m_shorterThan) {
            m_month = static_cast<BYTE>(entry.m_month);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL clDATE::LoadDate(const char* text) {
    if (!text || !*text) {
        Empty();
        return TRUE;
    }
    const clDATE today = GetCurrentDate();
    const char* p = SkipBlanks(text);
    if (!*p) return FALSE;

    unsigned day = 0;
    const size_t dayDigits = DigitRun(p, &day);
    if (dayDigits > 2) return FALSE;
    p = SkipSeparator(p + dayDigits);
    if (!*p) {
        _SetMonth(today.GetMonth());
        _SetYear(today.GetYear());
        return _SetDay(static_cast<WORD>(day));
    }

    unsigned month = 0;
    if (const size_t digits = DigitRun(p, &month)) {
        if (!_SetMonth(static_cast<WORD>(month))) return FALSE;
        p += digits;
    } else {
        size_t letters = 0;
        while (IsAlpha(static_cast<unsigned char>(p[letters]))) ++letters;
        if (letters == 0 || letters >= kMonthNameLimit) return FALSE;
        char name[kMonthNameLimit];
        std::memcpy(name, p, letters);
        name[letters] = '\0';
        if (!_SetMonth(name)) return FALSE;
        p += letters;
    }
    p = SkipSeparator(p);
    if (!*p) {
        _SetYear(today.GetYear());
        return _SetDay(static_cast<WORD>(day));
    }

    unsigned year = 0;
    const size_t yearDigits = DigitRun(p, &year);
    if (yearDigits == 4) {
        _SetYear(static_cast<WORD>(year));
    } else if (yearDigits >= 1 && yearDigits <= 3) {
        // The latest year not after this one that ends in these digits.
        const unsigned d = yearDigits == 1 ? 10 : (yearDigits == 2 ? 100 : 1000);
        const unsigned y = today.GetYear();
        const unsigned r = y % d;
        unsigned completed = y - r + year;
        if (year > r) completed -= d;
        _SetYear(static_cast<WORD>(completed));
    } else {
        return FALSE;
    }
    return _SetDay(static_cast<WORD>(day));
}
