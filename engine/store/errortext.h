// Message tables of the engine's error groups: each group's codes with
// their fixed texts, looked up by code. The texts are the system's own
// Windows-1251 messages and are kept byte for byte as users have always
// seen them, misspellings included.
#pragma once

#include <cstddef>
#include <cstdint>

struct ClErrorText {
    uint16_t m_code;
    const char* m_text;
};

// The text every group gives for a code it does not know.
extern const char* const kClUnknownErrorText;

// The text of code in a table sorted by code; kClUnknownErrorText when absent.
const char* ClFindErrorText(const ClErrorText* table, size_t count, uint16_t code);
