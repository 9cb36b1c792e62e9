// Fuzz target: the compiled word list "Morph.voc". The input gives a few
// block ends (one byte for their number, then for each a 16-bit block and
// a 32-bit end, little-endian; every other block ends where the one before
// it ends) and then the word data. The file is built in a heap buffer of
// exactly its size, so the sanitizer sees any read past it. A damaged list
// is refused when attached; in one that is taken, every text between zero
// bytes of the data is looked up exactly and by prefix, with buffers of
// several sizes, and walked as a template: no crash, matches that begin
// with their query, ids read only from entries found.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "engine/wordindex/morphvoc.h"

namespace {

constexpr size_t kMaxQueries = 32;

int Count(uint32_t, void* user)
{
    return ++*static_cast<int*>(user) < 1000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t count = data[0];
    size_t at = 1;
    std::map<uint16_t, uint32_t> given;
    for (size_t i = 0; i < count && at + 6 <= size; ++i, at += 6)
        given[LeLoad16(data + at)] = LeLoad32(data + at + 2);
    const size_t words = size - std::min(at, size);
    auto* file = static_cast<uint8_t*>(std::malloc(kVocBlockTableSize + words));
    // The table in runs: wmemset writes 32-bit values natively, which is
    // the file's little-endian order on the hosts this builds for.
    static_assert(sizeof(wchar_t) == 4 && std::endian::native == std::endian::little);
    auto* table = reinterpret_cast<wchar_t*>(file);
    uint32_t block = 0;
    uint32_t end = 0;
    for (const auto& [next, value] : given) {
        std::wmemset(table + block, static_cast<wchar_t>(end), next - block);
        block = next;
        end = value;
    }
    std::wmemset(table + block, static_cast<wchar_t>(end), kVocBlockCount - block);
    if (words)
        std::memcpy(file + kVocBlockTableSize, data + at, words);

    ClMorphVoc voc;
    if (!voc.Attach(file, kVocBlockTableSize + words)) {
        std::free(file);
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data + at), words);
    size_t queries = 0;
    for (size_t from = 0; from < text.size() && queries < kMaxQueries; ++queries) {
        const size_t zero = text.find('\0', from);
        const std::string query = text.substr(from, zero == std::string::npos ? std::string::npos : zero - from);
        from = zero == std::string::npos ? text.size() : zero + 1;
        for (size_t capacity : {size_t{2}, query.size() + 1, size_t{kVocWordBuffer}}) {
            for (bool exact : {true, false}) {
                std::vector<char> buffer(std::max(capacity, query.size() + 1), 0);
                std::memcpy(buffer.data(), query.c_str(), query.size() + 1);
                const uint32_t handle = voc.FindWord(buffer.data(), capacity, exact);
                if (handle == 0)
                    continue;
                if (capacity > query.size() && std::strncmp(buffer.data(), query.c_str(), query.size()) != 0)
                    std::abort();
                (void)voc.GetId(handle);
            }
        }
        int visited = 0;
        (void)voc.Enumerate(query.c_str(), query.c_str(), &Count, &visited);
    }
    (void)voc.GetId(0xFFFFFFF0);
    voc.Detach();
    std::free(file);
    return 0;
}
