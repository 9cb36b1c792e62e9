#include "engine/wordindex/morphdocumenttable.h"

#include "engine/wordindex/morphfiles.h"

namespace {

// A table may hold this many slots per entry, and a few more for a small
// index: past that a document's number says too little of where it lies.
constexpr uint64_t kSlotsPerEntry = 4;
constexpr uint64_t kSlotsSpare = 256;

}  // namespace

bool ClMorphDocumentTable::Size(size_t count, uint32_t last)
{
    m_first.clear();
    const uint64_t slots = uint64_t{last} + 2;
    if (count == 0 || slots > kSlotsPerEntry * count + kSlotsSpare)
        return false;
    m_first.assign(static_cast<size_t>(slots), 0);
    return true;
}

void ClMorphDocumentTable::Fill(const uint8_t* di1, size_t count)
{
    // Documents ascend along the entries: each slot up to an entry's
    // document not yet filled takes that entry.
    size_t slot = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t document = Di1Document(di1, i);
        while (slot <= document && slot < m_first.size())
            m_first[slot++] = static_cast<uint32_t>(i);
    }
    while (slot < m_first.size())
        m_first[slot++] = static_cast<uint32_t>(count);
}
