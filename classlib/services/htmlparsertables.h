// The HTML parser's fixed tables, built once per process from constants of
// our own (never from the process locale):
//
// - the code-page table: for each Windows-1251 byte its Unicode code point
//   (Windows-1251, with the unassigned 0x88 and 0x98 read as U+0088 and
//   U+0098), the names of its character references and its word class;
// - m_UnicodeNum (code point -> byte) and m_UnicodeSym (reference name ->
//   byte, compared with case);
// - the character classes that decide name characters and white space in
//   tags;
// - the tag sets, looked up with the upper-case tag name including a
//   leading and a trailing "/": m_Tags (tags that do not end a word),
//   m_SkipTags (content skipped to the closing tag) and m_LeapTags (word
//   numbering leaps after them).
#pragma once

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/win/types.h"

// Word classes (bits).
constexpr WORD SFC_WORD_DROPPED_JOINER = 0x01;  // 0xAD, with the joiner bit
constexpr WORD SFC_WORD_JOINER = 0x02;
constexpr WORD SFC_WORD_DIGIT = 0x04;
constexpr WORD SFC_WORD_LETTER = 0x08;
constexpr WORD SFC_WORD_HEX_LETTER = 0x10;  // with the letter bit
constexpr WORD SFC_WORD_ALNUM = SFC_WORD_LETTER | SFC_WORD_DIGIT;

// Character classes (bits).
constexpr BYTE SFC_CHAR_ALPHA = 0x01;
constexpr BYTE SFC_CHAR_DIGIT = 0x02;
constexpr BYTE SFC_CHAR_NAME_PUNCT = 0x04;  // . : - # 0x96 0x97 0xAD
constexpr BYTE SFC_CHAR_BLANK = 0x08;
constexpr BYTE SFC_CHAR_CONTROL = 0x10;
constexpr BYTE SFC_CHAR_SPACE = 0x20;
constexpr BYTE SFC_CHAR_NAME = SFC_CHAR_ALPHA | SFC_CHAR_DIGIT | SFC_CHAR_NAME_PUNCT;
constexpr BYTE SFC_CHAR_WHITE = SFC_CHAR_BLANK | SFC_CHAR_CONTROL | SFC_CHAR_SPACE;

struct SfcHtmlCodePageRow {
    WCHAR m_chUnicode;
    const char* m_pszNames;  // comma-separated reference names, or ""
    WORD m_wClass;
};

class ClSfcHtmlTables {
public:
    // The tables of the process, built on first use.
    static const ClSfcHtmlTables& Get();

    const SfcHtmlCodePageRow& Row(BYTE byte) const { return m_Rows[byte]; }
    WORD WordClass(BYTE byte) const { return m_Rows[byte].m_wClass; }
    BYTE CharClass(BYTE byte) const { return m_CharClass[byte]; }
    bool IsNameChar(BYTE byte) const { return (m_CharClass[byte] & SFC_CHAR_NAME) != 0; }
    bool IsWhite(BYTE byte) const { return (m_CharClass[byte] & SFC_CHAR_WHITE) != 0; }
    bool IsAlpha(BYTE byte) const { return (m_CharClass[byte] & SFC_CHAR_ALPHA) != 0; }

    // The byte of a code point or of a reference name; false when none.
    bool ByCodePoint(DWORD codePoint, BYTE* byte) const;
    bool ByName(std::string_view name, BYTE* byte) const;

    bool IsInlineTag(std::string_view upperName) const { return m_Tags.count(upperName) != 0; }
    bool IsSkipTag(std::string_view upperName) const { return m_SkipTags.count(upperName) != 0; }
    bool IsLeapTag(std::string_view upperName) const { return m_LeapTags.count(upperName) != 0; }

private:
    ClSfcHtmlTables();

    SfcHtmlCodePageRow m_Rows[256];
    BYTE m_CharClass[256];
    std::unordered_map<DWORD, BYTE> m_UnicodeNum;
    std::unordered_map<std::string_view, BYTE> m_UnicodeSym;
    std::unordered_set<std::string_view> m_Tags;
    std::unordered_set<std::string_view> m_SkipTags;
    std::unordered_set<std::string_view> m_LeapTags;
};
