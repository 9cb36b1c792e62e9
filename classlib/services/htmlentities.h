// The named character references of HTML and their conversion to UTF-16.
//
// The table (htmlentities_data.cc) holds every named reference whose value
// is one UTF-16 code unit: 1,898 names, compared with case. The parser's own
// references (htmlparsertables.h) know only the Windows-1251 characters;
// this table lets HTML-encoded text reach a Unicode control with Greek
// letters, mathematical symbols and the rest intact.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

struct SfcHtmlEntity {
    const WCHAR* m_pszName;  // without the "&" and the ";"
    WCHAR m_chValue;
};

// The table, in order of value.
extern const SfcHtmlEntity g_SfcHtmlEntities[];
extern const size_t g_nSfcHtmlEntities;

// The value of the reference named by length units at name, or 0 when the
// table has no such name. The lookup map is built on first use (thread-safe)
// and kept for the life of the process.
WCHAR SfcHtmlEntityLookup(const WCHAR* name, size_t length);

// text (Windows-1251, NUL-terminated) as UTF-16 with its character
// references replaced: "&#" decimal digits ";", "&#x" hexadecimal digits ";"
// (a value from 1 to 0xFFFF), and "&" name ";" for a name of the table. A
// reference is replaced once; its result is not decoded again; anything
// else keeps its "&". The result is a new NUL-terminated array the caller
// frees with delete[]; null for a null text.
WCHAR* SfcHtmlDecodeToWide(LPCSTR text);
