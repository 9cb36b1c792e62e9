// The value lists and texts the engine builds ("contracts/attrvaluelist.h"
// gives their layout), and the reader of a list handed in.
//
// They live in one process-wide buffer of
// 4096 bytes, overwritten by the next list or text; callers copy what they
// keep. A list that would outgrow the buffer stops at the last whole value
// and 8563 is recorded. GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "contracts/attrvaluelist.h"

constexpr size_t kAttrValueBufSize = 4096;

// Builds a list (or a text) in the process-wide buffer.
class ClAttrValueListWriter {
public:
    // Starts an empty list: length 4, count 0.
    ClAttrValueListWriter();
    // Appends a 4-byte value; false (8563 recorded once) when it does not fit.
    bool AddU32(uint32_t value);
    // Appends n bytes as one value.
    bool AddBytes(const void* bytes, size_t n);
    // Appends a text entry: its 16-bit length with the zero, the text, the zero.
    bool AddText(const char* text, size_t length);
    // Writes the header: the length and count (or the value in its place).
    const uint8_t* Finish(uint32_t count);
    // The empty list of a failure: length 0, count 0.
    const uint8_t* Clear();
    uint32_t Values() const { return m_values; }

private:
    bool Room(size_t n);

    size_t m_used = kAttrValueHeader;
    uint32_t m_values = 0;
    bool m_full = false;
};

// Builds a zero-terminated text in the same buffer.
class ClAttrTextWriter {
public:
    ClAttrTextWriter();
    // Appends text whole; false (8563 recorded once) when it does not fit.
    bool Append(const char* text, size_t length);
    bool Append(char c) { return Append(&c, 1); }
    // Drops the last character.
    void DropLast();
    size_t Length() const { return m_used; }
    const char* Text() const;

private:
    size_t m_used = 0;
    bool m_full = false;
};

// The reader of a list handed in by a caller: every value inside its own
// length, never past it.
class ClAttrValueListReader {
public:
    // fixed: the length of each value (4 or 6), 0 for text entries.
    ClAttrValueListReader(const void* list, size_t fixed);
    // The next value and its length (texts: with the zero); false at the end.
    bool Next(const uint8_t** value, size_t* length);

private:
    const uint8_t* m_pos = nullptr;
    const uint8_t* m_end = nullptr;
    uint32_t m_left = 0;
    size_t m_fixed;
};
