// Fuzz target: "Docid.dat" and sort files as they come with bases. Both
// decode whole entries only and encode back to the same bytes; a file the
// checker passes decodes to strictly ascending ids (sort entries without a
// sub-position), and one it refuses does not.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/attrib/attrlistfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    ClDocIdArr ids;
    DecodeDocIdFile(bytes, &ids);
    const std::string whole = bytes.substr(0, bytes.size() / kDocIdEntrySize * kDocIdEntrySize);
    if (EncodeDocIdFile(ids) != whole)
        std::abort();
    bool ascending = bytes.size() % kDocIdEntrySize == 0;
    for (INT_PTR i = 1; i < ids.GetSize(); ++i)
        ascending = ascending && ids[i - 1] < ids[i];
    if (CheckDocIdFile(bytes).empty() != ascending)
        std::abort();

    std::vector<ORDER_ART_ID> entries;
    DecodeSortFile(bytes, &entries);
    if (EncodeSortFile(entries) != bytes.substr(0, bytes.size() / kSortEntrySize * kSortEntrySize))
        std::abort();
    bool sound = bytes.size() % kSortEntrySize == 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        sound = sound && (entries[i].m_fieldId & 0xFFFF) == 0;
        if (i > 0)
            sound = sound && ClDocId(entries[i - 1].m_artId, entries[i - 1].m_fieldId) <
                                 ClDocId(entries[i].m_artId, entries[i].m_fieldId);
    }
    if (CheckSortFile(bytes).empty() != sound)
        std::abort();
    return 0;
}
