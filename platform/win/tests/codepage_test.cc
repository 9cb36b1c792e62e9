// Code pages: every byte of Windows-1251 and code page 866 reads as the
// character the host's iconv gives (the oracle) and writes back to the same
// byte; 1251's unassigned 0x98 reads as U+FFFD and writes back as the default
// character. MultiByteToWideChar and WideCharToMultiByte keep the Windows
// contract (size query, NUL counting, overflow and argument errors), UTF-8
// handles surrogate pairs and replaces each invalid subpart with U+FFFD, and
// OEM <-> ANSI goes through Unicode with '?' for what has no counterpart.
#include <iconv.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/hresult.h"

namespace {

// The character iconv gives for one byte, or 0 when iconv has none.
char16_t IconvByte(const char* charset, uint8_t byte)
{
    // The little-endian charset is named outright so that iconv writes no byte order mark. Plain
    // "UTF-16" could put one in front of the character and upset the two-byte check below.
    iconv_t cd = iconv_open("UTF-16LE", charset);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in = static_cast<char>(byte);
    char out[4] = {};
    char* inp = &in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    // The output array holds four bytes, so two left over means exactly one UTF-16 unit was
    // written. An iconv error or another length gives 0. Byte 0 would give 0 as well, so the
    // answer means "none" only for bytes from 1 up.
    if (rc == static_cast<size_t>(-1) || outLeft != 2)
        return 0;
    // The low byte comes first. Both halves go through uint8_t because a plain char may be signed,
    // and a byte such as 0x90 would then spread ones over the high half. For 1251's 0xC0 the bytes
    // are 0x10 and 0x04, which give U+0410.
    return static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
}

// Ties a code page number to the iconv name of the table it must agree with.
struct CodePageCase {
    UINT codePage;
    const char* charset;
};

class EveryByte : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(EveryByte, ReadsAsIconvAndRoundTrips)
{
    const CodePageCase c = GetParam();
    // Starts at 1 because IconvByte uses 0 for "no character", so a NUL byte would be taken for an
    // unassigned one.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char in = static_cast<char>(b);
        WCHAR wide = 0;
        ASSERT_EQ(MultiByteToWideChar(c.codePage, 0, &in, 1, &wide, 1), 1);
        const char16_t expected = IconvByte(c.charset, static_cast<uint8_t>(b));
        // Reached for any byte iconv cannot map, so a gap in code page 866, or a second one in
        // 1251, fails here. Building a std::string makes the name check compare text rather than
        // pointers.
        if (expected == 0) {
            // Only 1251's 0x98 is unassigned.
            EXPECT_EQ(c.charset, std::string("CP1251"));
            EXPECT_EQ(b, 0x98);
            EXPECT_EQ(wide, 0xFFFD);
            char back = 0;
            // Starts with the opposite of the expected answer, so a call that leaves the flag
            // untouched fails. The mapped case below starts from TRUE for the same reason.
            BOOL usedDefault = FALSE;
            ASSERT_EQ(WideCharToMultiByte(c.codePage, 0, &wide, 1, &back, 1, nullptr, &usedDefault), 1);
            EXPECT_EQ(back, '?');
            EXPECT_TRUE(usedDefault);
            continue;
        }
        EXPECT_EQ(wide, expected);
        char back = 0;
        BOOL usedDefault = TRUE;
        ASSERT_EQ(WideCharToMultiByte(c.codePage, 0, &wide, 1, &back, 1, nullptr, &usedDefault), 1);
        EXPECT_EQ(static_cast<uint8_t>(back), b);
        EXPECT_FALSE(usedDefault);
    }
}

// CP_ACP and CP_OEMCP run against the same oracles as 1251 and 866, which pins what the two
// symbolic code pages stand for.
INSTANTIATE_TEST_SUITE_P(CodePages, EveryByte,
                         ::testing::Values(CodePageCase{1251, "CP1251"}, CodePageCase{CP_ACP, "CP1251"},
                                           CodePageCase{866, "CP866"}, CodePageCase{CP_OEMCP, "CP866"}));

TEST(CodePage, AnsiUtf16AndUtf8AgreeForEveryByte)
{
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::u16string wide = AnsiToUtf16(one);
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(wide[0], Cp1251ToUnicode(static_cast<uint8_t>(b)));
        // Holds for 0x98 too: it reads as U+FFFD, which UTF-8 carries as EF BF BD and gives back
        // unchanged. The loss appears only on the step back to a single byte, checked next.
        EXPECT_EQ(Utf8ToUtf16(AnsiToUtf8(one)), wide);
        bool lossless = false;
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one), &lossless), b == 0x98 ? "?" : one) << b;
        EXPECT_EQ(lossless, b != 0x98) << b;
        EXPECT_EQ(Utf16ToAnsi(wide, &lossless), b == 0x98 ? "?" : one) << b;
        EXPECT_EQ(lossless, b != 0x98) << b;
    }
}

TEST(CodePage, SizeQueryCountsTheNulOfATerminatedSource)
{
    // With length -1 the terminator belongs to the source and is counted, so two letters give 3.
    // With the explicit length 2 it is left out and the answer is 2.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC0\xE1", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC0\xE1", 2, nullptr, 0), 2);
    // Filled with ones so that the terminator has to be written: the comparison below covers all
    // three units, the last of them being the NUL.
    WCHAR buf[3] = {1, 1, 1};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "\xC0\xE1", -1, buf, 3), 3);
    EXPECT_EQ(std::u16string(buf, 3), std::u16string(u"Аб\0", 3));

    // Each Cyrillic letter takes two bytes in UTF-8, so the size is 2 + 2 + 1 for the NUL.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"Аб", -1, nullptr, 0, nullptr, nullptr), 5);
    char out[5];
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"Аб", -1, out, 5, nullptr, nullptr), 5);
    EXPECT_STREQ(out, "\xD0\x90\xD0\xB1");
}

TEST(CodePage, TooSmallBufferFailsWithoutWritingPastIt)
{
    // The array has three units but the calls announce two. The third is a marker that shows a
    // write past the announced size.
    WCHAR wide[3] = {0, 0, 0x7777};
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(wide[2], 0x7777);

    // A surrogate pair does not fit in the one unit left.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xF0\x9F\x98\x80", 5, wide, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(wide[2], 0x7777);

    char narrow[3] = {0, 0, 'z'};
    SetLastError(0);
    // The Latin letter takes one byte and the Cyrillic one two, so three are needed and two are
    // offered.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"aЖ", 2, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(narrow[2], 'z');
}

// One row is a call that would succeed but for a single bad argument, so the error can be put down
// to that argument. withDst chooses between the real buffer and a null target; a null target is
// valid with size 0, where it asks for the length.
struct BadCall {
    const char* name;
    UINT codePage;
    DWORD flags;
    const char* src;
    int srcLen;
    bool withDst;
    int dstLen;
    DWORD error;
};

TEST(CodePage, BadArgumentsFailWithTheirErrors)
{
    const BadCall cases[] = {
        {"unknown code page", 1252, 0, "a", 1, true, 4, ERROR_INVALID_PARAMETER},
        {"unknown flag", CP_ACP, 0x8, "a", 1, true, 4, ERROR_INVALID_FLAGS},
        {"null source", CP_ACP, 0, nullptr, 1, true, 4, ERROR_INVALID_PARAMETER},
        {"empty source", CP_ACP, 0, "a", 0, true, 4, ERROR_INVALID_PARAMETER},
        {"source length below -1", CP_ACP, 0, "a", -2, true, 4, ERROR_INVALID_PARAMETER},
        {"negative target size", CP_ACP, 0, "a", 1, true, -1, ERROR_INVALID_PARAMETER},
        {"null target with a size", CP_ACP, 0, "a", 1, false, 4, ERROR_INVALID_PARAMETER},
    };
    for (const BadCall& c : cases) {
        SCOPED_TRACE(c.name);
        WCHAR dst[4];
        // Cleared for each row, since several rows expect the same code and a leftover from the
        // row before would hide a call that sets none.
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, c.src, c.srcLen, c.withDst ? dst : nullptr, c.dstLen), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // UTF-8 accepts neither a default character nor a used-default flag. Each call passes one of
    // them and null for the other, so either alone must be enough to fail.
    char out[4];
    BOOL used = FALSE;
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 4, "*", nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 4, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePage, UnmappableCharactersTakeTheDefaultCharacter)
{
    char out[8] = {};
    BOOL used = FALSE;
    // U+00E9 is in neither code page; U+2591 only in 866.
    ASSERT_EQ(WideCharToMultiByte(1251, 0, u"a\u00E9\u2591", 3, out, 8, "*", &used), 3);
    EXPECT_EQ(std::string(out, 3), "a**");
    EXPECT_TRUE(used);
    // Without a caller's default character the '?' steps in. U+2591 now survives as byte 0xB0, so
    // the flag is set by U+00E9 alone.
    ASSERT_EQ(WideCharToMultiByte(866, 0, u"a\u00E9\u2591", 3, out, 8, nullptr, &used), 3);
    EXPECT_EQ(std::string(out, 3), "a?\xB0");
    EXPECT_TRUE(used);
    // A surrogate pair has no byte: each of its units takes the default.
    ASSERT_EQ(WideCharToMultiByte(1251, 0, u"\U0001F600", 2, out, 8, nullptr, &used), 2);
    // The source length counts UTF-16 units, not characters, so the single emoji is passed as 2
    // and comes back as two bytes.
    EXPECT_EQ(std::string(out, 2), "??");
    bool lossless = true;
    EXPECT_EQ(Utf16ToAnsi(u"x\u00E9", &lossless), "x?");
    EXPECT_FALSE(lossless);
}

// Both texts carry their own length, which the test passes on explicitly, so no terminator is
// counted.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(CodePage, Utf8DecodesSurrogatePairsAndReplacesEachInvalidSubpart)
{
    // A run of bytes that begins a valid sequence but breaks off gives one U+FFFD: F0 9F 98 before
    // 'z' is one. A byte that cannot follow its lead ends the run at once: A0 is not allowed after
    // ED, so ED A0 80 gives three, and 90 is not allowed after F4, so F4 90 80 80 gives four.
    const Utf8Case cases[] = {
        {"ascii and cyrillic", "a\xD0\x96", u"aЖ"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes to a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"lead without continuation", "\xD0" "a", u"\uFFFDa"},
        {"truncated at the end", "a\xE2\x82", u"a\uFFFD"},
        {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xF5\xFF", u"\uFFFD\uFFFD"},
        {"truncated four bytes then ascii", "\xF0\x9F\x98z", u"\uFFFDz"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
        // The size query has to count the replacements as the real conversion does, because the
        // second call gets a buffer of exactly that size.
        const int n = MultiByteToWideChar(CP_UTF8, 0, c.utf8.data(), static_cast<int>(c.utf8.size()), nullptr, 0);
        ASSERT_EQ(n, static_cast<int>(c.utf16.size()));
        std::u16string viaApi(n, u'\0');
        ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.utf8.data(), static_cast<int>(c.utf8.size()), viaApi.data(), n), n);
        EXPECT_EQ(viaApi, c.utf16);
    }
}

TEST(CodePage, Utf16ToUtf8PairsSurrogatesAndReplacesLoneOnes)
{
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'a'}), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
}

TEST(CodePage, Utf8ToAnsiMarksLoss)
{
    bool lossless = false;
    EXPECT_EQ(Utf8ToAnsi("\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x84\x96", &lossless), "\xCF\xF0\xE8 \xB9");
    EXPECT_TRUE(lossless);
    // Three losses give three marks: U+00E9, the emoji and the invalid byte FF. The emoji counts
    // as one character here, whereas WideCharToMultiByte above gives a default for each of its two
    // units.
    EXPECT_EQ(Utf8ToAnsi("a\xC3\xA9\xF0\x9F\x98\x80\xFF", &lossless), "a???");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(AnsiToUtf8("\xCF\xF0\xE8\x98"), "\xD0\x9F\xD1\x80\xD0\xB8\xEF\xBF\xBD");
}

TEST(CodePage, OemAndAnsiConvertThroughUnicode)
{
    // Every 866 byte: its character's 1251 byte, or '?' when 1251 has none.
    for (int b = 1; b < 256; ++b) {
        const char oem = static_cast<char>(b);
        char ansi = 0;
        ASSERT_TRUE(OemToCharBuffA(&oem, &ansi, 1));
        uint8_t expected;
        // The expected byte comes from the two tables directly, so the OEM function is checked
        // against the path through Unicode one byte at a time.
        if (!UnicodeToCp1251(Cp866ToUnicode(static_cast<uint8_t>(b)), &expected))
            expected = '?';
        EXPECT_EQ(static_cast<uint8_t>(ansi), expected) << b;
        // A replaced character cannot be brought back, so the return trip is tried only for the
        // others. This also passes over the genuine '?' byte.
        if (expected != '?') {
            char back = 0;
            ASSERT_TRUE(CharToOemBuffA(&ansi, &back, 1));
            EXPECT_EQ(back, oem) << b;
        }
    }
    char text[] = "\x8F\xE0\xA8\xA2\xA5\xE2 \xC4\xF8";  // "Привет ─°" in 866
    // Source and target are the same buffer, which works because one byte becomes one byte. The
    // box-drawing C4 has no place in 1251 and turns into '?', and the way back leaves that '?' as
    // it is; the degree sign goes F8, B0, F8.
    ASSERT_TRUE(OemToCharA(text, text));
    EXPECT_STREQ(text, "\xCF\xF0\xE8\xE2\xE5\xF2 ?\xB0");
    ASSERT_TRUE(CharToOemA(text, text));
    EXPECT_STREQ(text, "\x8F\xE0\xA8\xA2\xA5\xE2 ?\xF8");
    EXPECT_FALSE(OemToCharA(nullptr, text));
    EXPECT_FALSE(CharToOemBuffA(text, nullptr, 1));
}

TEST(CodePage, FoldCaseIsTheLowerCaseTable)
{
    for (int b = 0; b < 256; ++b) {
        const uint8_t folded = Cp1251FoldCase(static_cast<uint8_t>(b));
        if (b == 0xAF) {
            EXPECT_EQ(folded, 0xAF);  // Ї has no entry
            continue;
        }
        // Otherwise the table lowers exactly what Unicode lowers in 1251:
        // Latin capitals, U+0400-U+042F and the even letters of U+0460-U+04BF.
        const char16_t ch = Cp1251ToUnicode(static_cast<uint8_t>(b));
        char16_t lower = ch;
        // Three distances cover the capitals: U+0410 goes to U+0430 (0x20), U+0401 to U+0451
        // (0x50) and U+0490 to U+0491 (1). Anything outside these ranges, U+FFFD for 0x98
        // included, must fold to itself.
        if ((ch >= u'A' && ch <= u'Z') || (ch >= 0x0410 && ch <= 0x042F))
            lower = ch + 0x20;
        else if (ch >= 0x0400 && ch <= 0x040F)
            lower = ch + 0x50;
        else if (ch >= 0x0460 && ch <= 0x04BF && ch % 2 == 0)
            lower = ch + 1;
        EXPECT_EQ(Cp1251ToUnicode(folded), lower) << b;
    }
}

TEST(CodePage, EqualNoCaseComparesThroughTheFoldTable)
{
    // Folding works on single 1251 bytes, so the Cyrillic rows depend on narrow literals being
    // compiled to that code page. Strings of different length are unequal even when one begins
    // with the other.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Файл.DLL", "фАЙЛ.dll", true},
        {"ЁЖ", "ёж", true},
        {"", "", true},
        {"abc", "ab", false},
        {"Ї", "ї", false},  // 0xAF has no entry in the table
        {"a", "b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1251EqualNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

}  // namespace
