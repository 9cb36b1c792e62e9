/*
 * Finds an error's text by binary search; lower_bound may stop at a higher code, so the match is
 * checked for equality.
 */
#include "engine/store/errortext.h"

#include <algorithm>

const char* const kClUnknownErrorText = "Неопознанная ошибка";

const char* ClFindErrorText(const ClErrorText* table, size_t count, uint16_t code)
{
    const ClErrorText* end = table + count;
    const ClErrorText* found =
        std::lower_bound(table, end, code, [](const ClErrorText& e, uint16_t c) { return e.m_code < c; });
    return found != end && found->m_code == code ? found->m_text : kClUnknownErrorText;
}
