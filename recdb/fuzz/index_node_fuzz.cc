// Feeds arbitrary bytes to the index node decoder as a node record (the
// first byte is the level it is expected at): a node found sound must have
// every entry inside the record, where the common length of equally long
// entries puts them when that reading accepts it (and that reading must
// accept nothing unsound), decode to the same entries both ways, and
// let every pair of entries be compared as key images of a string, number
// and descending byte-run key without reading outside them; and its flat
// image encode to the same bytes and cut into two records that decode to
// the two runs of its entries.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "recdb/dictionaryfield.h"
#include "recdb/indexkey.h"
#include "recdb/indexnode.h"
#include "recdb/indexnodeimage.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

const IDX_KEY_DESC kDesc{{{kDbTypeString, kDbPartVariable, 40, 0},
                          {kDbTypeS32, 0, 4, 1},
                          {kDbTypeBytes, kDbPartVariable | kDbPartDescending, 20, 2}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const uint8_t level = data[0] & 7;
    // A copy of exactly the record's bytes, so reading past it is caught.
    const std::vector<uint8_t> record(data + 1, data + size);
    std::vector<uint16_t> offsets;
    const uint32_t uniform = IdxUniformEntryLength(record.data(), static_cast<uint32_t>(record.size()), level);
    if (IdxIndexNode(record.data(), static_cast<uint32_t>(record.size()), level, &offsets) != 0) {
        if (uniform != 0)
            Fail();
        return 0;
    }
    // Equally long entries are where their common length puts them.
    for (size_t i = 0; uniform != 0 && i < offsets.size(); ++i) {
        if (offsets[i] != kIdxNodeHeader + i * uniform)
            Fail();
    }
    IDX_NODE node;
    if (IdxDecodeNode(record.data(), static_cast<uint32_t>(record.size()), level, &node) != 0 ||
        node.m_entries.size() + 1 != offsets.size() || offsets.back() > record.size())
        Fail();
    for (size_t i = 0; i < node.m_entries.size(); ++i) {
        const IdxEntry& a = node.m_entries[i];
        const IdxEntry& b = node.m_entries[(i + 1) % node.m_entries.size()];
        const int order = IdxCompareKeys(kDesc, a.data(), static_cast<uint32_t>(a.size()), b.data(),
                                         static_cast<uint32_t>(b.size()));
        const int back = IdxCompareKeys(kDesc, b.data(), static_cast<uint32_t>(b.size()), a.data(),
                                        static_cast<uint32_t>(a.size()));
        if (order != -back)
            Fail();
        (void)IdxKeyImageLength(kDesc, a.data(), a.data() + a.size());
    }
    // A sound node encodes back to its own leading bytes.
    const std::vector<uint8_t> again = node.Encode();
    if (again.size() > record.size() || !std::equal(again.begin(), again.end(), record.begin()))
        Fail();
    // Its flat image does too, and cut in two (where the input's last byte
    // says) gives two records that decode to the two runs of its entries.
    static IdxNodeImage image;
    if (!image.Assign(node) || image.Count() != node.m_entries.size() || image.RecordLength() != again.size())
        Fail();
    std::vector<uint8_t> encoded(image.RecordLength());
    image.Encode(0, image.Count(), encoded.data());
    if (encoded != again)
        Fail();
    const uint32_t cut = data[size - 1] % image.Count() + 1;
    for (const auto& [from, to] : {std::pair{0u, cut}, std::pair{cut, image.Count()}}) {
        if (from == to)
            continue;
        std::vector<uint8_t> part(image.RecordLength(from, to));
        image.Encode(from, to, part.data());
        IDX_NODE half;
        if (IdxDecodeNode(part.data(), static_cast<uint32_t>(part.size()), level, &half) != 0 ||
            !std::equal(half.m_entries.begin(), half.m_entries.end(), node.m_entries.begin() + from,
                        node.m_entries.begin() + to))
            Fail();
    }
    return 0;
}
