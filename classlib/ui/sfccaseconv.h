// Case changes of Windows-1251 text, as Alt+Up and Alt+Down make them in
// the kit's edit control (ClSfcEdit), without a window.
//
// Letters are the Latin A-Z and a-z and the Cyrillic 0xC0-0xDF (capitals)
// and 0xE0-0xFF (small letters), a small letter being its capital plus
// 0x20. Word characters are letters and the digits 0-9.
//
// Down: every capital becomes small.
// Up: the first of these steps that applies:
//  1. the first character is a small letter: it becomes a capital;
//  2. the last letter that begins a word (the first character, or one
//     after a non-word character) is small: every letter beginning a word
//     becomes a capital;
//  3. the last character is a small letter: every letter becomes a capital;
//  4. every letter becomes small.
// Pressed again and again on "ab cd", Up gives "Ab cd", "Ab Cd", "AB CD"
// and "ab cd".
#pragma once

#include <string>

#include "platform/win/types.h"

// Converts text (NUL-terminated) in place.
void SfcConvertCase(char* text, BOOL up);

// The text a conversion of the selection [start, end) leaves: only the
// selection changes; an empty selection converts the whole text.
// Positions are clamped to the text.
std::string SfcConvertSelection(const std::string& text, int start, int end, BOOL up);
