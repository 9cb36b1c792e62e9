// The syntax of one ini line and of references, over a begin and a limit.
//
// Escapes: "@" makes the next character lose its role. The parsers keep
// every "@" in the text (macro expansion removes them later), except the
// "@" before a quote inside a quoted key name, which goes at once. An
// escaped character is kept as it is: an escaped blank at the end is not
// trimmed and an escaped tab stays a tab.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"

// What the ANSI code page (Windows-1251) classifies as space.
inline bool IniIsSpace(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= 0x09 && u <= 0x0D) || u == 0xA0;
}

struct IniKeyLine {
    CString m_strName;
    CString m_strValue;
};

// Parses [begin, limit) as a key line: TRUE with the name and value as
// written; FALSE for an empty line, a comment, a line without "=" after
// the name, and a quoted name without its closing quote.
BOOL IniParseKeyLine(const char* begin, const char* limit, IniKeyLine& out);

// A reference [Section:Key,File,Extra] split into its fields.
struct IniReference {
    CString m_strSection;
    CString m_strKey;
    CString m_strFile;
    CString m_strExtra;  // the extra keys, their leading comma included; empty when none
};

// FALSE when text, trimmed, does not begin with "[" and end with "]".
BOOL IniParseReference(LPCSTR text, IniReference& out);

// The items of an extra-keys text (",A=1|B=2"): split at "|" outside quoted
// parts, each parsed as a key line; items that are no key line are skipped.
std::vector<IniKeyLine> IniParseExtraKeys(LPCSTR extra);
