// ClSfcHtmlBuffer: the HTML parser's sliding work buffer.
//
// It holds the part of the text not yet emitted. Positions are logical:
// offsets from the start of the whole (rewritten) text, so dropping emitted
// bytes from the front never moves them; only rewriting does. A position
// may be SFC_HTML_NOPOS (null).
//
// Rewriting (Replace) of the bytes from..to by a new text: a position after
// from moves with the text and one strictly inside the range becomes null;
// the scan cursor and the data end always move (so inserted text is never
// scanned), the output cursor never does (so inserted text is emitted), and
// an emit limit inside the range goes to its start rather than null.
// Pending positions (one per open block) move the same way.
//
// Memory comes from the C heap, in multiples of 512 bytes, at least 1024;
// a failed growth is reported, never thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "platform/com/objidl.h"

constexpr size_t SFC_HTML_NOPOS = SIZE_MAX;

class ClSfcHtmlBuffer {
public:
    enum Position {
        posOutput,     // next byte to emit
        posEmitLimit,  // bytes before it may be emitted
        posScan,       // next byte to scan
        posWordStart,
        posWordEnd,
        posTagStart,  // the "<"
        posTagEnd,    // after the ">"
        posCount
    };
    using PendingList = std::list<size_t>;

    ClSfcHtmlBuffer() = default;
    ~ClSfcHtmlBuffer();
    ClSfcHtmlBuffer(const ClSfcHtmlBuffer&) = delete;
    ClSfcHtmlBuffer& operator=(const ClSfcHtmlBuffer&) = delete;

    // Empties the buffer and resets every position to the start (the word
    // and tag positions to null); keeps at least 1024 bytes. false when the
    // memory cannot be had.
    bool Reset();

    size_t& operator[](Position position) { return m_positions[position]; }
    size_t operator[](Position position) const { return m_positions[position]; }
    PendingList& Pending() { return m_pending; }
    size_t DataEnd() const { return m_base + m_size; }
    // The first byte still held; positions below it were emitted and dropped.
    size_t Base() const { return m_base; }

    // The byte at a position in [Base(), DataEnd()).
    uint8_t At(size_t position) const { return static_cast<uint8_t>(m_data[position - m_base]); }
    // The bytes from a held position on (at least up to DataEnd()).
    const char* Ptr(size_t position) const { return m_data + (position - m_base); }

    // Drops the bytes before the smaller of the emit limit and the output
    // cursor, then reads up to 512 bytes from input at the data end.
    // *exhausted is set when the read gave S_FALSE or fewer than 512 bytes.
    // Input failures are returned; E_OUTOFMEMORY when the buffer cannot grow.
    HRESULT ReadNext(IStream* input, bool* exhausted);

    // Replaces the bytes from..to (held positions, from <= to) by length
    // bytes of text. E_OUTOFMEMORY (nothing changed) when it cannot grow.
    HRESULT Replace(size_t from, size_t to, const char* text, size_t length);

private:
    bool Reserve(size_t size);
    // Where a position strictly inside a replaced range goes: null, to the
    // range's start (the emit limit never becomes null), or after the new
    // text (the scan cursor, which also moves when it equals from).
    enum class Inside { null, start, after };
    static size_t Moved(size_t position, size_t from, size_t to, size_t length, Inside inside);

    char* m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;  // bytes held
    size_t m_base = 0;  // logical position of m_data[0]
    size_t m_positions[posCount] = {};
    PendingList m_pending;
};
