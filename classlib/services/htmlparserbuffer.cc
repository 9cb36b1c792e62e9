// The work buffer: growth in 512-byte steps, refills from the input and
// rewriting with the positions kept in step.
#include "classlib/services/htmlparserbuffer.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/hresult.h"

namespace {
constexpr size_t kStep = 512;
constexpr size_t kInitial = 1024;
}  // namespace

ClSfcHtmlBuffer::~ClSfcHtmlBuffer()
{
    std::free(m_data);
}

bool ClSfcHtmlBuffer::Reserve(size_t size)
{
    if (size <= m_capacity)
        return true;
    // Rounds up to whole steps: 1025 bytes ask for 1536, 1536 stay 1536.
    const size_t capacity = (size + kStep - 1) / kStep * kStep;
    // The result goes to a local first, because a failed realloc leaves the old block allocated
    // and m_data must still own it.
    char* data = static_cast<char*>(std::realloc(m_data, capacity));
    if (!data)
        return false;
    m_data = data;
    m_capacity = capacity;
    return true;
}

bool ClSfcHtmlBuffer::Reset()
{
    if (!Reserve(kInitial))
        return false;
    m_size = 0;
    m_base = 0;
    for (size_t& position : m_positions)
        position = 0;
    m_positions[posWordStart] = m_positions[posWordEnd] = SFC_HTML_NOPOS;
    m_positions[posTagStart] = m_positions[posTagEnd] = SFC_HTML_NOPOS;
    m_pending.clear();
    return true;
}

HRESULT ClSfcHtmlBuffer::ReadNext(IStream* input, bool* exhausted)
{
    // Bytes at or after either cursor are still needed: one may not be emitted yet, the other not
    // released for output.
    size_t keep = std::min(m_positions[posEmitLimit], m_positions[posOutput]);
    if (keep > m_base) {
        const size_t drop = std::min(keep - m_base, m_size);
        std::memmove(m_data, m_data + drop, m_size - drop);
        m_size -= drop;
        // The base grows by what was dropped, so logical positions keep naming the same bytes.
        m_base += drop;
    }
    if (!Reserve(m_size + kStep))
        return E_OUTOFMEMORY;
    ULONG read = 0;
    const HRESULT hr = input->Read(m_data + m_size, kStep, &read);
    if (FAILED(hr))
        return hr;
    if (read > kStep)
        return E_FAIL;  // a stream that claims more than it was asked for
    m_size += read;
    if (hr == S_FALSE || read < kStep)
        *exhausted = true;
    return S_OK;
}

// Replacing 10..14 by 6 bytes takes 14 to 16, leaves 10 at 10 and makes 12 null. The scan cursor
// goes to 16 from 10 or 12. With an insertion of 3 bytes at 10, the scan cursor at 10 goes to 13
// while a tag start there stays.
size_t ClSfcHtmlBuffer::Moved(size_t position, size_t from, size_t to, size_t length, Inside inside)
{
    if (position == SFC_HTML_NOPOS)
        return position;
    if (inside == Inside::after ? position < from : position <= from)
        return position;
    if (position >= to)
        return position - (to - from) + length;
    switch (inside) {
    case Inside::after:
        return from + length;
    case Inside::start:
        return from;
    case Inside::null:
        break;
    }
    return SFC_HTML_NOPOS;
}

HRESULT ClSfcHtmlBuffer::Replace(size_t from, size_t to, const char* text, size_t length)
{
    if (from < m_base || from > to || to > DataEnd())
        return E_UNEXPECTED;
    const size_t removed = to - from;
    if (length > removed && !Reserve(m_size + (length - removed)))
        return E_OUTOFMEMORY;
    // Computed after Reserve, which may have moved the block.
    char* at = m_data + (from - m_base);
    // The tail moves before the new text is copied in, or a longer text would overwrite it;
    // DataEnd() here still counts the old size.
    std::memmove(at + length, at + removed, DataEnd() - to);
    std::memcpy(at, text, length);
    m_size = m_size - removed + length;
    for (int i = 0; i < posCount; ++i) {
        if (i == posOutput)
            continue;
        const Inside inside = i == posScan ? Inside::after : i == posEmitLimit ? Inside::start : Inside::null;
        m_positions[i] = Moved(m_positions[i], from, to, length, inside);
    }
    for (size_t& pending : m_pending)
        pending = Moved(pending, from, to, length, Inside::null);
    return S_OK;
}
