// Fuzz target: synonym records and indexes. The input is cut into an index
// and a data file (the first byte says where: that many 8-byte entries),
// opened read-only (refused when damaged) and writable in the in-memory
// test environment, and every key the index names is looked up: no crash,
// no read outside the files, and every key answers a tree. The whole input is also unpacked as one record; a
// tree that unpacks must pack again, into no more bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/wordindex/fndsyn.h"
#include "platform/win/testenv.h"

namespace {

// Unpacking only folds constants away, so a tree read from at most
// kMaxPacked bytes never packs to more.
void CheckRepacks(const ClFndSynTree& tree, size_t size)
{
    std::vector<BYTE> packed;
    if (size <= ClFndSynTree::kMaxPacked && (!tree.Pack(&packed) || packed.size() > size))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (std::unique_ptr<ClFndSynTree> tree{ClFndSynTree::UnPack(data, size)})
        CheckRepacks(*tree, size);
    if (size == 0)
        return 0;
    const size_t split = std::min<size_t>(size_t{data[0]} * 8, size - 1);
    const std::string index(reinterpret_cast<const char*>(data + 1), split);
    const std::string records(reinterpret_cast<const char*>(data + 1 + split), size - 1 - split);

    ClTestEnv env;
    ClTestEnvScope scope(&env);
    if (!env.PutFile("/syn/SynDict.ind", index) || !env.PutFile("/syn/SynHier.ind", index) ||
        !env.PutFile("/syn/Synonym.dat", records))
        std::abort();
    // Read-only, as queries open it, a damaged dictionary is refused;
    // writable, as tools open it, any files open (an index out of order is
    // sorted on disk). Either way every key the index names answers a tree,
    // and the one the dictionary keeps for it has as many leaves.
    for (const bool readOnly : {true, false}) {
        ClFndSyn syn;
        if (!syn.Open("C:\\syn", readOnly)) {
            if (!readOnly)
                std::abort();
            continue;
        }
        for (size_t at = 0; at + 8 <= index.size(); at += 8) {
            const DWORD key = DWORD(uint8_t(index[at])) | DWORD(uint8_t(index[at + 1])) << 8 |
                              DWORD(uint8_t(index[at + 2])) << 16 | DWORD(uint8_t(index[at + 3])) << 24;
            for (WORD high : {0, 1}) {
                const ClFndSynObj obj(high, key, false);
                std::unique_ptr<ClFndSynTree> found(syn.Get(obj));
                const ClFndSynTree* kept = syn.GetKept(obj);
                if (!found || !kept || found->Leaves().size() != kept->Leaves().size())
                    std::abort();
            }
        }
    }
    return 0;
}
