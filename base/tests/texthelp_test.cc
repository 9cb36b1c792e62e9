// Text helpers: the four letter families stay apart (full 1251 case tables,
// Ansi, Oem, and the word-processing family with Ё/ё); comparisons keep
// their own null and length rules; searches, OEM conversion, heap strings,
// space trimming and the in-place editors behave as their contracts say,
// including refusals when the room is too small, and none of them writes
// past the room it is given. Narrow literals here are Windows-1251; OEM text
// is written as hex bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/texthelp.h"

namespace {

// Runs the helpers mostly from tables: a small struct pairs the arguments with the expected
// answer, and one loop makes the call for each row and names the row when it fails. Characters
// travel as ints, so the bytes above 0x7F keep their positive values. The tests of in-place
// helpers first copy the text into a writable buffer, and the two replace tests fill that buffer
// with '#' beforehand to show a write beyond the room. No test leaves state behind for another, so
// they can run in any order.
struct CharCase {
    const char* name;
    // The tests for a letter or digit share this signature with the case converters: they answer
    // the character itself for yes and 0 for no, which lets one table hold both.
    int (*fn)(int);
    int in;
    int out;
};

TEST(TextHelpChars, FamiliesTreatLettersDifferently)
{
    // The point is the same byte with different answers. 0xA8 becomes 0xB8 in cp1251CharLower and
    // ChrLower but stays in AnsiCharLower, and 0xAF is Ї to the 1251 functions but п to
    // OemCharUpper. In the low-byte row 0x161 is reduced to 0x61, 'a', and so gives 'A'.
    const CharCase cases[] = {
        {"cp1251CharLower Ї stays", cp1251CharLower, 0xAF, 0xAF},
        {"cp1251CharUpper ї to Ї", cp1251CharUpper, 0xBF, 0xAF},
        {"cp1251CharLower Ё", cp1251CharLower, 0xA8, 0xB8},
        {"cp1251CharLower Ђ", cp1251CharLower, 0x80, 0x90},
        {"cp1251CharLower Ѓ", cp1251CharLower, 0x81, 0x83},
        {"cp1251CharLower Ј", cp1251CharLower, 0xA3, 0xBC},
        {"cp1251CharLower Ґ", cp1251CharLower, 0xA5, 0xB4},
        {"cp1251CharUpper ј", cp1251CharUpper, 0xBC, 0xA3},
        {"cp1251CharUpper я", cp1251CharUpper, 0xFF, 0xDF},
        {"cp1251CharUpper uses the low byte", cp1251CharUpper, 0x161, 'A'},
        {"AnsiCharUpper ё untouched", AnsiCharUpper, 0xB8, 0xB8},
        {"AnsiCharUpper а", AnsiCharUpper, 0xE0, 0xC0},
        {"AnsiCharUpper z", AnsiCharUpper, 'z', 'Z'},
        {"AnsiCharLower Ё untouched", AnsiCharLower, 0xA8, 0xA8},
        {"AnsiCharLower Я", AnsiCharLower, 0xDF, 0xFF},
        {"AnsiCharLower Ђ untouched", AnsiCharLower, 0x80, 0x80},
        {"OemCharUpper а", OemCharUpper, 0xA0, 0x80},
        {"OemCharUpper п", OemCharUpper, 0xAF, 0x8F},
        {"OemCharUpper р", OemCharUpper, 0xE0, 0x90},
        {"OemCharUpper я", OemCharUpper, 0xEF, 0x9F},
        {"OemCharUpper ё untouched", OemCharUpper, 0xF1, 0xF1},
        {"OemCharUpper box drawing untouched", OemCharUpper, 0xB0, 0xB0},
        {"OemCharLower А", OemCharLower, 0x80, 0xA0},
        {"OemCharLower Р", OemCharLower, 0x90, 0xE0},
        {"OemCharLower Я", OemCharLower, 0x9F, 0xEF},
        {"OemCharLower Ё untouched", OemCharLower, 0xF0, 0xF0},
        {"ChrLower Ё", ChrLower, 0xA8, 0xB8},
        {"ChrLower Б", ChrLower, 0xC1, 0xE1},
        {"ChrLower б unchanged", ChrLower, 0xE1, 0xE1},
        {"ChrLower Ї unchanged", ChrLower, 0xAF, 0xAF},
        {"InvertCaseChar ё", InvertCaseChar, 0xB8, 0xA8},
        {"InvertCaseChar Ё", InvertCaseChar, 0xA8, 0xB8},
        {"InvertCaseChar a", InvertCaseChar, 'a', 'A'},
        {"InvertCaseChar Я", InvertCaseChar, 0xDF, 0xFF},
        {"InvertCaseChar я", InvertCaseChar, 0xFF, 0xDF},
        {"InvertCaseChar digit", InvertCaseChar, '5', '5'},
        {"IsAlpha ё", IsAlpha, 0xB8, 0xB8},
        {"IsAlpha Ї is not", IsAlpha, 0xAF, 0},
        {"IsAlpha digit is not", IsAlpha, '7', 0},
        {"IsAlpha а", IsAlpha, 0xE0, 0xE0},
        {"IsDigit 0", IsDigit, '0', '0'},
        {"IsDigit letter", IsDigit, 'a', 0},
        {"IsLat Q", IsLat, 'Q', 'Q'},
        {"IsLat А", IsLat, 0xC0, 0},
        {"IsRus Ё", IsRus, 0xA8, 0xA8},
        {"IsRus x", IsRus, 'x', 0},
    };
    for (const CharCase& c : cases)
        EXPECT_EQ(c.fn(c.in), c.out) << c.name;
}

TEST(TextHelpChars, FullTablesArePairedExceptYi)
{
    // Every byte the lower table changes upper-cases back, and every byte
    // the upper table changes lower-cases back, except ї -> Ї -> Ї.
    for (int b = 0; b < 256; ++b) {
        // An unchanged byte is skipped because it may be a small letter or no letter at all, and
        // neither has to come back from the upper table. A changed one must: 0xC0 goes to 0xE0 and
        // back to 0xC0.
        const int lower = cp1251CharLower(b);
        if (lower != b) {
            EXPECT_EQ(cp1251CharUpper(lower), b) << b;
        }
        const int upper = cp1251CharUpper(b);
        // 0xBF has to be left out: it upper-cases to 0xAF, which the lower table does not change,
        // so the way back would end at 0xAF and not at 0xBF.
        if (upper != b && b != 0xBF) {
            EXPECT_EQ(cp1251CharLower(upper), b) << b;
        }
    }
    // The Ansi family is exactly the two ASCII/Russian ranges.
    for (int b = 0; b < 256; ++b) {
        // Both ranges lie 0x20 below their small letters: 'A' 0x41 gives 0x61 and 0xDF gives 0xFF.
        // Ё at 0xA8 is outside them and must come back unchanged.
        const bool capital = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF);
        EXPECT_EQ(AnsiCharLower(b), capital ? b + 0x20 : b) << b;
    }
}

struct CharCmpCase {
    const char* name;
    int (*fn)(int, int);
    int a, b, result;
};

TEST(TextHelpChars, CharacterComparisons)
{
    // AnsiOemCharCmp takes its first character in 1251 and its second in OEM, so 0xE0 equals 0xA0,
    // both being а. The answers are exactly -1, 0 or 1 and not a difference: 'a' against 'z' gives
    // -1. The Ansi family does not fold ё, so 0xB8 stays greater than 0xA8.
    const CharCmpCase cases[] = {
        {"ansi а vs oem а", AnsiOemCharCmp, 0xE0, 0xA0, 0},
        {"ansi Я vs oem я", AnsiOemCharCmp, 0xDF, 0xEF, 0},
        {"ansi x vs oem X", AnsiOemCharCmp, 'x', 'X', 0},
        {"ansi а vs oem б", AnsiOemCharCmp, 0xE0, 0xA1, -1},
        {"ansi a vs A", AnsiCharCmp, 'a', 'A', 0},
        {"ansi ё vs Ё differ", AnsiCharCmp, 0xB8, 0xA8, 1},
        {"ansi b vs a", AnsiCharCmp, 'b', 'a', 1},
        {"oem р vs Р", OemCharCmp, 0xE0, 0x90, 0},
        {"oem a vs z", OemCharCmp, 'a', 'z', -1},
    };
    for (const CharCmpCase& c : cases)
        EXPECT_EQ(c.fn(c.a, c.b), c.result) << c.name;
}

TEST(TextHelpStrings, CaseConversionInPlace)
{
    // The helpers write into their argument, so each text here is an array and not a pointer to a
    // literal. The result is the same pointer, which allows calls to be nested in an expression.
    char s[] = "abcЁёЯя";
    EXPECT_EQ(AnsiStrUpper(s), s);
    EXPECT_STREQ(s, "ABCЁёЯЯ");
    EXPECT_STREQ(AnsiStrLower(s), "abcЁёяя");
    char w[] = "ЁЖИК Word";
    EXPECT_STREQ(StrLower(w), "ёжик word");
    // The \xE0 escape ends at Z only because Z is not a hex digit; a letter from A to F in that
    // place would be read as part of it. The three bytes are А, а and р.
    char oem[] = "\x80\xA0\xE0Zz";
    EXPECT_STREQ(OemStrUpper(oem), "\x80\x80\x90ZZ");
    EXPECT_STREQ(OemStrLower(oem), "\xA0\xA0\xE0zz");
    EXPECT_EQ(AnsiStrUpper(nullptr), nullptr);
    EXPECT_EQ(OemStrLower(nullptr), nullptr);
    EXPECT_EQ(StrLower(nullptr), nullptr);
}

struct StrCmpCase {
    const char* a;
    const char* b;
    int result;
};

TEST(TextHelpStrings, AnsiStrCmpNullsSortLast)
{
    // A null first argument gives 1 whatever the second is, so two nulls do not compare as equal.
    // Swapping them gives 1 again, and a sort that may meet several nulls cannot use this as a
    // consistent order.
    const StrCmpCase cases[] = {
        {nullptr, nullptr, 1}, {"a", nullptr, -1}, {nullptr, "a", 1}, {"ab", "AB", 0}, {"a", "ab", -1},
        {"ab", "a", 1},        {"", "", 0},        {"абв", "АБГ", -1}, {"ё", "Ё", 1},
    };
    for (const StrCmpCase& c : cases)
        EXPECT_EQ(AnsiStrCmp(c.a, c.b), c.result) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
    // Equal pointers give 0 only when they are not null. Two nulls are equal pointers too and give
    // 1, so a shortcut for identical pointers has to come after the null test.
    const char* same = "x";
    EXPECT_EQ(AnsiStrCmp(same, same), 0);
    EXPECT_EQ(OemStrCmp(nullptr, nullptr), 1);
    EXPECT_EQ(OemStrCmp("\xA0\xE0", "\x80\x90"), 0);
    // The second literal spells the same word in OEM bytes, so the two strings share no byte for
    // any letter except by chance; equality shows that letters and not codes are compared.
    EXPECT_EQ(AnsiOemStrCmp("Привет", "\x8F\xE0\xA8\xA2\xA5\xE2"), 0);
    EXPECT_EQ(AnsiOemStrCmp("а", nullptr), -1);
}

TEST(TextHelpStrings, NComparisonsStopAfterN)
{
    // The fourth characters decide the next check: X folds to x, which is below y, so a count of 4
    // gives -1 where 3 gives 0.
    EXPECT_EQ(AnsiStrNCmp("abcX", "ABCy", 3), 0);
    EXPECT_EQ(AnsiStrNCmp("abcX", "ABCy", 4), -1);
    // The NUL takes part in the comparison: at the third place it meets 'c' and sorts below it.
    // With a count of 2 that place is never reached.
    EXPECT_EQ(AnsiStrNCmp("ab", "abc", 3), -1);
    EXPECT_EQ(AnsiStrNCmp("ab", "abc", 2), 0);
    EXPECT_EQ(AnsiStrNCmp("a", "b", 0), 0);
    // The null rule comes before the count. Two real strings with a count of 0 are equal, but two
    // nulls still give 1.
    EXPECT_EQ(AnsiStrNCmp(nullptr, nullptr, 0), 1);
    EXPECT_EQ(OemStrNCmp("\xA0z", "\x80Y", 1), 0);
    EXPECT_EQ(OemStrNCmp("\xA0z", "\x80Y", 2), 1);
    EXPECT_EQ(OemStrNCmp("a", nullptr, 5), -1);
}

TEST(TextHelpStrings, StrCmpICReturnsTheDifferenceAndNullsSortFirst)
{
    // For differing letters the answer is the difference of the folded codes, 'a' - 'd' = -3. When
    // one string ends first it is only -1 or 1, not the code of the next letter. The я row gives
    // 0xFF - 0x61 = 158, which needs unsigned bytes: read as signed, я would be negative and sort
    // before a.
    const StrCmpCase cases[] = {
        {"b", "a", 1},      {"ab", "abc", -1},   {"a", "d", -3},         {"abc", "ab", 1},
        {"ABC", "abc", 0},  {"Ёж", "ёЖ", 0},     {"я", "a", 0xFF - 'a'}, {nullptr, nullptr, -1},
        {nullptr, "a", -1}, {"a", nullptr, 1},   {"", "", 0},
    };
    for (const StrCmpCase& c : cases)
        EXPECT_EQ(StrCmpIC(c.a, c.b), c.result) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
}

// The order for people: caseless as StrCmpIC, with ё (either case) right
// after е and before ж, where StrCmpIC's code order puts it before а; only
// the sign of an unequal answer is promised.
TEST(TextHelpStrings, StrCollICPutsYoAfterYeAndNullsFirst)
{
    // The result column holds a sign here, unlike in the table for StrCmpIC. In the row ёж against
    // ЕЖ the first letters already differ, so the equal second letters do not matter.
    const StrCmpCase cases[] = {
        {"ё", "е", 1},  {"Ё", "ж", -1},   {"ёж", "ЕЖ", 1},   {"Ёлка", "ёЛКА", 0}, {"ab", "abc", -1},
        {"B", "a", 1},  {"я", "ё", 1},    {"", "", 0},       {nullptr, nullptr, -1}, {nullptr, "a", -1},
        {"a", nullptr, 1},
    };
    for (const StrCmpCase& c : cases) {
        const int result = StrCollIC(c.a, c.b);
        // Reduces the answer to -1, 0 or 1: a result of 5 gives 1 - 0 and one of -5 gives 0 - 1.
        // Comparing the raw value would tie the test to a size the function does not promise.
        EXPECT_EQ((result > 0) - (result < 0), c.result) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
    }
    EXPECT_GT(StrCmpIC("ж", "ё"), 0);  // the plain caseless order, for contrast
}

TEST(TextHelpStrings, Searches)
{
    // The expected offsets count bytes, one for each 1251 letter: the first word and its space
    // take 5, the second word and its space another 5. Saved in an encoding with longer letters,
    // the literal would break them.
    const char* text = "Мама мыла РАМУ";
    EXPECT_EQ(StrStrIC(text, "раму"), text + 10);
    EXPECT_EQ(StrStrIC(text, "МЫЛА"), text + 5);
    // The pattern agrees with the text up to its end and has one letter more, so the comparison
    // must stop at the NUL of the text and report no match.
    EXPECT_EQ(StrStrIC(text, "рамус"), nullptr);
    EXPECT_EQ(StrStrIC(text, ""), text);
    const char* yo = "ЁЛКА";
    EXPECT_EQ(StrStrIC(yo, "ёлка"), yo);
    EXPECT_EQ(StrStrIC(nullptr, "a"), nullptr);
    EXPECT_EQ(StrStrIC("a", nullptr), nullptr);

    // Ё counts as a letter and 2 as a digit, so the first character that is neither is the space
    // at offset 3.
    const char* word = "Ёж2 - x";
    EXPECT_EQ(StrNonAlphaDigit(word), word + 3);
    EXPECT_EQ(StrNonAlphaDigit("abc9"), nullptr);
    EXPECT_EQ(StrNonAlphaDigit(nullptr), nullptr);
    const char* lead = " - 9a";
    EXPECT_EQ(StrAlphaDigit(lead), lead + 3);
    EXPECT_EQ(StrAlphaDigit(" -+"), nullptr);
    EXPECT_EQ(StrAlphaDigit(nullptr), nullptr);

    // Only Latin and Russian letters in the same string give 1. Digits, spaces and the hyphen
    // belong to neither side, so a Russian word followed by a number stays 0.
    EXPECT_EQ(StrMixAlpha("Windows-окно"), 1);
    EXPECT_EQ(StrMixAlpha("ёa"), 1);
    EXPECT_EQ(StrMixAlpha("окно 12"), 0);
    EXPECT_EQ(StrMixAlpha("window"), 0);
    EXPECT_EQ(StrMixAlpha(nullptr), 0);
}

TEST(TextHelpConvert, OemAnsiNullRules)
{
    // The buffer starts with text so that the next call shows that a null source empties the
    // destination and does not merely leave it alone.
    char dst[16] = "untouched";
    EXPECT_EQ(OemToAnsiX(nullptr, dst), nullptr);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(AnsiToOemX("a", nullptr), nullptr);
    EXPECT_EQ(AnsiToOemX("Да", dst), dst);
    EXPECT_STREQ(dst, "\x84\xA0");
    // Source and destination may be the same buffer, since each character is one byte in both code
    // pages and the text never grows while it is being read.
    EXPECT_EQ(OemToAnsiX(dst, dst), dst);
    EXPECT_STREQ(dst, "Да");
}

TEST(TextHelpConvert, OemToAnsiPGChangesItsSourceAndKeepsLetters)
{
    // ┌─┘ ║ ═ ╬ █ then the letters ЮЯ а з и (0x9E 0x9F 0xA0 0xA7 0xA8).
    char src[] = "\xDA\xC4\xD9 \xBA\xCD\xCE\xDB \x9E\x9F\xA0\xA7\xA8";
    // The size of the source is enough, its NUL included, because the frame characters are
    // replaced one for one.
    char dst[sizeof src];
    EXPECT_EQ(OemToAnsiPG(src, dst), dst);
    // The frame characters are replaced in the source itself before the conversion: corners and
    // the cross become '+', lines '-' or '=', the full block '|'. A caller that still needs the
    // original must keep a copy.
    EXPECT_STREQ(src, "+-+ \xBA=+| \x9E\x9F\xA0\xA7\xA8");
    // 0xBA (║) has no stand-in and no 1251 character: it becomes '?'.
    EXPECT_STREQ(dst, "+-+ ?=+| ЮЯази");
    // A null destination is refused before the source is touched, or this byte would have become
    // '-'.
    char keep[] = "\xC4";
    EXPECT_EQ(OemToAnsiPG(keep, nullptr), nullptr);
    EXPECT_STREQ(keep, "\xC4");
    EXPECT_EQ(OemToAnsiPG(nullptr, dst), nullptr);
    EXPECT_STREQ(dst, "");
}

TEST(TextHelpHeap, DupFreeAndAdd)
{
    // NewStrFree takes the address of the pointer and sets it to null, so the second call below
    // finds nothing left to free. Other copies of the pointer are not reset.
    char* s = NewStrDup("abc");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "abc");
    NewStrFree(&s);
    EXPECT_EQ(s, nullptr);
    NewStrFree(&s);
    NewCTStrFree(nullptr);
    EXPECT_EQ(NewCTStrDup(nullptr), nullptr);

    // The list starts as null and is owned by the caller. The first text sets it but the result is
    // still null, so a null result alone does not mean failure; the list itself has to be looked
    // at.
    char* list = nullptr;
    EXPECT_EQ(NewStrAdd(&list, nullptr, ","), nullptr);
    EXPECT_EQ(NewStrAdd(&list, "one", ","), nullptr);  // first text: a copy, result null
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list, "one");
    // The result is compared with the list as it is after the call, so the block may have moved. A
    // pointer taken from the list before an addition must not be used afterwards.
    char* joined = NewStrAdd(&list, "two", ", ");
    EXPECT_EQ(joined, list);
    EXPECT_STREQ(list, "one, two");
    EXPECT_EQ(NewStrAdd(&list, "3", nullptr), list);
    EXPECT_STREQ(list, "one, two3");
    // A null text adds nothing, not even the separator, whereas the null separator above simply
    // joined the two texts.
    EXPECT_EQ(NewStrAdd(&list, nullptr, ","), list);
    EXPECT_STREQ(list, "one, two3");
    NewCTStrFree(&list);
    EXPECT_EQ(list, nullptr);
}

struct SpaceCase {
    char* (*fn)(char*);
    const char* name;
    const char* in;
    const char* out;
};

TEST(TextHelpSpaces, Trimming)
{
    // The functions differ in what counts as blank: DelSpace cuts spaces, tabs and newlines from
    // the end but stops at a carriage return, while EnhDelSpace removes spaces and tabs everywhere
    // and leaves the newline.
    const SpaceCase cases[] = {
        {DelSpace, "DelSpace trailing", "ab \t\n ", "ab"},
        {DelSpace, "DelSpace keeps a carriage return", "ab\r", "ab\r"},
        {DelSpace, "DelSpace stops at a carriage return", "ab\r \n", "ab\r"},
        {DelSpace, "DelSpace keeps leading", "  ab", "  ab"},
        {DelSpace, "DelSpace all blank", " \t ", ""},
        {EnhDelSpace, "EnhDelSpace everywhere", " a b\tc \n", "abc\n"},
        {AroundDelSpace, "AroundDelSpace both ends", " \t a b \n", "a b"},
        {AroundDelSpace, "AroundDelSpace all blank", "  ", ""},
    };
    for (const SpaceCase& c : cases) {
        // The copy gives the function writable bytes. An edit does not change the length that the
        // std::string holds, so the outcome is read through c_str() up to the first NUL.
        std::string buf = c.in;
        // The returned pointer must be the start of the buffer even when leading blanks go, so
        // AroundDelSpace has to move the text down and not return a place inside it.
        EXPECT_EQ(c.fn(buf.data()), buf.data()) << c.name;
        EXPECT_STREQ(buf.c_str(), c.out) << c.name;
    }
    EXPECT_EQ(DelSpace(nullptr), nullptr);
    EXPECT_EQ(EnhDelSpace(nullptr), nullptr);
    EXPECT_EQ(AroundDelSpace(nullptr), nullptr);
}

TEST(TextHelpEdit, ShiftMovesTheStringWithItsNul)
{
    // Twelve bytes leave room for the later shift up by 3, which puts three letters and a NUL at 3
    // to 6. The old place, 0 to 3, shares byte 3 with the new one, so the move must cope with
    // overlap.
    char buf[12] = "..abc";
    SrvStrShift(buf + 2, -2);
    EXPECT_STREQ(buf, "abc");
    SrvStrShift(buf, 3);
    EXPECT_STREQ(buf + 3, "abc");
    EXPECT_EQ(std::string(buf, 3), "abc");  // the opened bytes keep what was there
    SrvStrShift(buf, 0);
    EXPECT_STREQ(buf + 3, "abc");
}

struct NReplaceCase {
    const char* name;
    const char* in;
    size_t offset, oldLen;
    const char* text;
    size_t size;  // room from the replaced position on
    const char* out;  // null: refused, buffer unchanged
};

TEST(TextHelpEdit, NReplaceRefusesWhatDoesNotFit)
{
    // The size must cover the new text, the tail and the NUL: xyz, b and the NUL make 5, so 5
    // passes and 4 is refused. The last row is refused despite its room of 10, because only one
    // character is left at offset 1 and the old length of 2 would run over the NUL.
    const NReplaceCase cases[] = {
        {"grow", "a%x%b", 1, 3, "value", 8, "avalueb"},
        {"shrink", "a%long%b", 1, 6, "v", 8, "avb"},
        {"delete", "abc", 1, 1, "", 3, "ac"},
        {"exactly enough", "ab", 0, 1, "xyz", 5, "xyzb"},
        {"no room for the NUL", "ab", 0, 1, "xyz", 4, nullptr},
        {"far too small", "ab", 0, 1, "xyz", 2, nullptr},
        {"old part past the end", "ab", 1, 2, "x", 10, nullptr},
    };
    for (const NReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32];
        // Every byte after the NUL of the input is '#', so a changed one betrays a write beyond
        // the room.
        std::memset(buf, '#', sizeof buf);
        std::strcpy(buf, c.in);
        char* at = buf + c.offset;
        char* r = SrvStrNReplace(at, c.oldLen, c.text, c.size);
        if (!c.out) {
            EXPECT_EQ(r, nullptr);
            EXPECT_STREQ(buf, c.in);
            continue;
        }
        EXPECT_EQ(r, at);
        EXPECT_STREQ(buf, c.out);
        // Nothing is written at or past the room's end.
        EXPECT_EQ(buf[c.offset + c.size], c.offset + c.size <= std::strlen(c.in) ? c.in[c.offset + c.size] : '#');
    }
    EXPECT_EQ(SrvStrNReplace(nullptr, 0, "a", 5), nullptr);
}

struct ReplaceCase {
    const char* name;
    const char* in;
    size_t size;
    const char* oldText;
    const char* newText;
    const char* out;  // null: refused, buffer unchanged
};

TEST(TextHelpEdit, ReplaceAllOccurrences)
{
    // Here the size is that of the whole buffer: three letters, two doubled dashes and the NUL
    // need 8, so 7 is refused. Shrinking needs room only for the result, which is why 6 is enough
    // for a text that itself takes 8. The search goes on behind each replaced part, so aaaa gives
    // two matches of aa, and putting aa for a does not run on for ever.
    const ReplaceCase cases[] = {
        {"grow", "a-b-c", 8, "-", "--", "a--b--c"},
        {"grow one byte short", "a-b-c", 7, "-", "--", nullptr},
        {"shrink", "a--b--c", 8, "--", "-", "a-b-c"},
        {"shrink with room below the string's own size", "a--b--c", 6, "--", "-", "a-b-c"},
        {"delete", "xaxbx", 6, "x", "", "ab"},
        {"non-overlapping", "aaaa", 5, "aa", "b", "bb"},
        {"inserted text is not searched again", "ab", 4, "a", "aa", "aab"},
        {"no occurrence", "abc", 4, "z", "y", "abc"},
        {"case matters", "Abc", 4, "a", "y", "Abc"},
        {"cyrillic", "дом, дома", 16, "дом", "кот", "кот, кота"},
        {"empty old", "abc", 10, "", "y", nullptr},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        std::strcpy(buf, c.in);
        char* r = SrvStrReplace(buf, c.size, c.oldText, c.newText);
        if (!c.out) {
            EXPECT_EQ(r, nullptr);
            EXPECT_STREQ(buf, c.in);
            continue;
        }
        EXPECT_EQ(r, buf);
        EXPECT_STREQ(buf, c.out);
        // In the row with a room of 6 the input itself reaches past that room and byte 6 holds its
        // last letter, so '#' can be expected only where the room covers the whole input.
        if (c.size >= std::strlen(c.in) + 1) {
            EXPECT_EQ(buf[c.size], '#');
        }
    }
    char buf[8] = "abc";
    EXPECT_EQ(SrvStrReplace(nullptr, 8, "a", "b"), nullptr);
    EXPECT_EQ(SrvStrReplace(buf, 8, nullptr, "b"), nullptr);
    EXPECT_EQ(SrvStrReplace(buf, 8, "a", nullptr), nullptr);
}

struct MacroCase {
    const char* name;
    const char* in;
    char sign;
    int result;
    const char* after;  // s after the call
    int start;          // offset of the opening sign
    int length;
};

TEST(TextHelpEdit, MacroSignFindCollapsesDoubledSigns)
{
    // In the first row a doubled sign collapses to one literal sign, which moves the macro to
    // offset 3; its length of 3 counts both signs. The collapse cannot be told apart later:
    // searching the changed text from its start again would take the literal sign for an opening
    // one.
    const MacroCase cases[] = {
        {"escaped then macro", "a%%b%x%c", '%', 1, "a%b%x%c", 3, 3},
        {"plain macro", "x%name%y", '%', 1, "x%name%y", 1, 6},
        {"empty macro is two signs escaped", "a%%b", '%', 0, "a%b", 0, 0},
        {"doubled sign inside a macro", "%a%%b%", '%', 1, "%a%b%", 0, 5},
        {"no closing sign; collapse stays", "%%a%b", '%', 0, "%a%b", 0, 0},
        {"no sign", "abc", '%', 0, "abc", 0, 0},
        {"other sign", "$v$", '$', 1, "$v$", 0, 3},
    };
    for (const MacroCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32];
        std::strcpy(buf, c.in);
        char* start = nullptr;
        // Starts at -1 so that the 0 expected after a failed search must have been written by the
        // call. The start pointer is checked only when a macro was found.
        int length = -1;
        EXPECT_EQ(SrvStrMacroSignFind(buf, c.sign, &start, &length), c.result);
        EXPECT_STREQ(buf, c.after);
        EXPECT_EQ(length, c.length);
        if (c.result) {
            EXPECT_EQ(start, buf + c.start);
        }
    }
    int length = -1;
    char* start = nullptr;
    EXPECT_EQ(SrvStrMacroSignFind(nullptr, '%', &start, &length), 0);
    EXPECT_EQ(length, 0);
    // A NUL as the sign is refused, as it would otherwise match the end of the string.
    char nul[] = "a";
    EXPECT_EQ(SrvStrMacroSignFind(nul, '\0', &start, &length), 0);
}

TEST(TextHelpEdit, UrlCharReplaceStopsAtQueryOrFragment)
{
    // Slashes change only up to the first '?' or '#', whichever comes first. In the next text the
    // '#' is first, so the slash between it and the later '?' stays too.
    char16_t url[] = u"a/b?c/d#e";
    EXPECT_EQ(SrvUrlCharReplaceW(url, u'/', u'\\'), url);
    EXPECT_EQ(std::u16string(url), u"a\\b?c/d#e");
    char16_t frag[] = u"x/y#z/w?q/";
    SrvUrlCharReplaceW(frag, u'/', u'\\');
    EXPECT_EQ(std::u16string(frag), u"x\\y#z/w?q/");
    char16_t plain[] = u"p/q/r";
    SrvUrlCharReplaceW(plain, u'/', u'\\');
    EXPECT_EQ(std::u16string(plain), u"p\\q\\r");
    // An empty string gives null and not its own address, so a null result does not only stand for
    // a null argument.
    char16_t empty[] = u"";
    EXPECT_EQ(SrvUrlCharReplaceW(empty, u'/', u'\\'), nullptr);
    EXPECT_EQ(SrvUrlCharReplaceW(nullptr, u'/', u'\\'), nullptr);
}

}  // namespace
