/*
 * Changes letter case byte by byte in a single-byte code page, so the length of the text stays the
 * same. Both public functions end in Convert, one on the caller's buffer and one on a cut-out copy
 * of the selection. Upward conversion keeps no state between calls: it reads the next step from
 * the text itself.
 */
#include "classlib/ui/sfccaseconv.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsCapital(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF);
}

bool IsSmall(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || c >= 0xE0;
}

bool IsWordChar(unsigned char c)
{
    return IsCapital(c) || IsSmall(c) || (c >= '0' && c <= '9');
}

char ToCapital(char c)
{
    return IsSmall(static_cast<unsigned char>(c)) ? static_cast<char>(c - 0x20) : c;
}

char ToSmall(char c)
{
    return IsCapital(static_cast<unsigned char>(c)) ? static_cast<char>(c + 0x20) : c;
}

bool BeginsWord(const char* text, size_t at)
{
    return at == 0 || !IsWordChar(static_cast<unsigned char>(text[at - 1]));
}

void AllSmall(char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        text[i] = ToSmall(text[i]);
}

void Up(char* text, size_t length)
{
    if (length == 0)
        return;
    if (IsSmall(static_cast<unsigned char>(text[0]))) {
        text[0] = ToCapital(text[0]);
        return;
    }
    // Later words overwrite the answer of earlier ones, so the last one decides. Words beginning
    // with a digit are passed over: "Ab 1c" leaves this false, because of the A.
    bool lastBeginningSmall = false;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((IsCapital(c) || IsSmall(c)) && BeginsWord(text, i))
            lastBeginningSmall = IsSmall(c);
    }
    if (lastBeginningSmall) {
        // Changing the text while scanning it is harmless, since a capitalised letter is still a
        // word character for the next test.
        for (size_t i = 0; i < length; ++i) {
            if (BeginsWord(text, i))
                text[i] = ToCapital(text[i]);
        }
        return;
    }
    if (IsSmall(static_cast<unsigned char>(text[length - 1]))) {
        for (size_t i = 0; i < length; ++i)
            text[i] = ToCapital(text[i]);
        return;
    }
    AllSmall(text, length);
}

void Convert(char* text, size_t length, BOOL up)
{
    if (up)
        Up(text, length);
    else
        AllSmall(text, length);
}

}  // namespace

void SfcConvertCase(char* text, BOOL up)
{
    if (text != nullptr)
        Convert(text, std::strlen(text), up);
}

std::string SfcConvertSelection(const std::string& text, int start, int end, BOOL up)
{
    const int size = static_cast<int>(text.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    if (start > end)
        std::swap(start, end);
    // Tested after clamping, so a selection wholly past the end, such as 10 to 12 in 5 characters,
    // also converts the whole text.
    if (start == end) {
        start = 0;
        end = size;
    }
    // The part is converted as a text of its own, so its first character counts as the start of a
    // word even in mid-word: "abcd" with 1 to 3 selected goes up to "aBcd".
    std::string part = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    Convert(part.data(), part.size(), up);
    return text.substr(0, static_cast<size_t>(start)) + part + text.substr(static_cast<size_t>(end));
}
