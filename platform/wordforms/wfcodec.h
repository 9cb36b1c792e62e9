// Text between Windows-1251 (the kit's callers) and a hunspell dictionary's
// own encoding, named by the SET line of its affix file. Known encodings:
// UTF-8, KOI8-R and Windows-1251 itself. The conversions are our own tables
// (platform/win/codepage.h and the KOI8-R letters below), never the process
// locale.
#pragma once

#include <string>
#include <string_view>

// The text lowered by the Windows-1251 rules (Cp1251FoldCase).
std::string WfLowered(std::string_view text);

class ClWfCodec {
public:
    enum class Kind { kUtf8, kKoi8r, kCp1251 };

    // The codec for a SET value (compared case-insensitively; "UTF-8",
    // "KOI8-R", "microsoft-cp1251", "CP1251", "windows-1251"). False for any
    // other encoding, which the kit cannot read.
    [[nodiscard]] static bool ForSetName(std::string_view setName, ClWfCodec* codec);

    // Windows-1251 -> dictionary encoding. False when a character has no
    // counterpart there (such a word cannot be in the dictionary).
    [[nodiscard]] bool ToDict(std::string_view ansi, std::string* out) const;
    // Dictionary encoding -> Windows-1251. False when a character has no
    // Windows-1251 byte or the text is not valid in its encoding.
    [[nodiscard]] bool FromDict(std::string_view text, std::string* out) const;

    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind = Kind::kUtf8;
};
