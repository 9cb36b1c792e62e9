// Fuzz target: a document's stored glossary blob, read entry by entry as
// the record form reads "Gloss". The blob lies in a heap buffer of exactly
// its size, so the sanitizer sees any read past it. Reading must stop at
// the end or at a damaged entry without a crash; the entries read, stored
// again (those whose positions ascend) and read back, keep their ids (both
// parts) and positions.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/wordindex/artgloss.h"
#include "engine/wordindex/dbmorphgloss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MORPH_GLOSS_BLOB blob;
    blob.Reset(false, size);
    if (size)
        std::memcpy(blob.Data(), data, size);

    std::vector<MORPH_INFO> read;
    MORPH_GLOSS_BLOB::Next next;
    while ((next = blob.ReadNext(&read.emplace_back())) == MORPH_GLOSS_BLOB::Next::kRead) {
    }
    read.pop_back();
    if ((next == MORPH_GLOSS_BLOB::Next::kEnd) != blob.AtEnd())
        std::abort();

    MORPH_GLOSS_BLOB again;
    again.Reset(true);
    std::vector<const MORPH_INFO*> stored;
    for (const MORPH_INFO& word : read)
        if (again.Append(word))
            stored.push_back(&word);
    const std::vector<uint8_t> bytes(again.Data(), again.Data() + again.Length());
    again.Reset(false, bytes.size());
    if (!bytes.empty())
        std::memcpy(again.Data(), bytes.data(), bytes.size());
    for (const MORPH_INFO* word : stored) {
        MORPH_INFO back;
        if (again.ReadNext(&back) != MORPH_GLOSS_BLOB::Next::kRead || back.GetIdl() != word->GetIdl() ||
            back.GetSizeCoordArr() != word->GetSizeCoordArr())
            std::abort();
        const A_COORD& a = back.rGetArrayCoord();
        const A_COORD& b = word->rGetArrayCoord();
        if (a.GetSize() && std::memcmp(a.GetData(), b.GetData(), sizeof(DWORD) * a.GetSize()) != 0)
            std::abort();
    }
    MORPH_INFO extra;
    if (again.ReadNext(&extra) != MORPH_GLOSS_BLOB::Next::kEnd)
        std::abort();
    return 0;
}
