// Fuzz target: the distance check over word positions of any value. The
// input describes a small word index (two to four words of one or two
// forms each, up to eight documents, positions small, around 2^31 or near
// the top of the 32-bit range), which the writer builds into the in-memory
// test environment; every document is then checked in a proximity group of
// all the words at the input's distance, in ascending order and again
// backwards, the group reading its positions ahead or not (the first
// byte's high bit), and each answer must equal a naive model's: every word
// in the document, and one position per word within the window. A check
// that does not end is caught by the fuzzer's time-out.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/accessdocbase.h"
#include "engine/query/dbquery.h"
#include "engine/query/fndwordobj.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/testenv.h"
#include "tools/wordindexstore.h"
#include "tools/wordindexwriter.h"

namespace {

struct ClInput {
    const uint8_t* at;
    const uint8_t* end;
    uint32_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Position()
    {
        const uint32_t kind = Byte();
        const uint32_t value = Byte() | Byte() << 8;
        switch (kind % 4) {
        case 0:
            return value % 64;
        case 1:
            return 0x7FFFFF00u + (value & 0x1FF);
        case 2:
            return 0xFFFFFE00u + (value & 0x1FE);  // 0xFFFFFFFF means none
        default:
            return value;
        }
    }
};

bool Within(const std::vector<std::vector<uint32_t>>& words, uint32_t window)
{
    for (const auto& p : words)
        if (p.empty())
            return false;
    if (words.size() < 2)
        return true;
    for (const auto& start : words)
        for (uint32_t low : start) {
            bool all = true;
            for (const auto& p : words) {
                const auto it = std::lower_bound(p.begin(), p.end(), low);
                all = all && it != p.end() && *it - low <= window;
            }
            if (all)
                return true;
        }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClInput in{data, data + size};
    const uint32_t shape = in.Byte();
    const uint32_t words = 2 + shape % 3;
    const uint32_t distance = in.Byte() % 16;
    std::vector<std::vector<uint32_t>> forms(words);
    uint32_t next = 1;
    for (uint32_t w = 0; w < words; ++w)
        for (uint32_t f = 0; f <= ((shape >> (2 + w)) & 1); ++f)
            forms[w].push_back(next++);

    ClWordIndexSource source;
    for (uint32_t low = 1; low < next; ++low)
        source.m_words.push_back({"w" + std::to_string(low), {0, low}});
    std::map<uint32_t, std::map<uint32_t, std::set<uint32_t>>> positions;  // document, form
    for (uint32_t doc = 1; doc <= 8 && in.at < in.end; ++doc) {
        ClWordIndexDocument document{doc, 0, {}};
        for (uint32_t low = 1; low < next; ++low) {
            std::set<uint32_t>& at = positions[doc][low];
            for (uint32_t n = in.Byte() % 4; n > 0; --n)
                at.insert(in.Position());
            if (!at.empty())
                document.m_words.push_back({{0, low}, std::vector<uint32_t>(at.begin(), at.end())});
        }
        if (!document.m_words.empty())
            source.m_documents.push_back(document);
    }
    ClWordIndexFiles files;
    std::string why;
    if (WordIndexBuild(source, &files, &why) != 0)
        std::abort();

    ClTestEnv env;
    ClTestEnvScope scope(&env);
    if (env.MakeDir("/idx") != 0 || WordIndexWriteFiles(files, "/idx", &why) != 0)
        std::abort();
    auto* store = new ClWordIndexStore;
    if (store->m_index.OpenFiles(store) == 0) {
        store->m_index.SetPackForm(MORPH_PACK_FORM_2);
        std::vector<std::unique_ptr<ClFndWordObj>> leaves;
        {
            DB_QUERY query(nullptr);
            for (const auto& word : forms) {
                CHAIN_CONJUNCTION chain;
                for (uint32_t low : word) {
                    leaves.push_back(std::make_unique<ClFndWordObj>(REF_BOOK_ID(sBOOK_ID{0, low}), store, 0, false));
                    chain.AddNewElement(leaves.back()->GetId(), &leaves.back()->GetCon());
                }
                query.AddChainConjunction(&chain, 0);
            }
            if (shape & 0x80)
                query.ReadCoordsAhead();
            const uint32_t window = DB_QUERY::Window(words, distance);
            for (int pass = 0; pass < 2; ++pass) {
                for (uint32_t i = 1; i <= 9; ++i) {
                    const uint32_t doc = pass == 0 ? i : 10 - i;
                    std::vector<std::vector<uint32_t>> model;
                    for (const auto& word : forms) {
                        std::vector<uint32_t> merged;
                        for (uint32_t low : word)
                            merged.insert(merged.end(), positions[doc][low].begin(), positions[doc][low].end());
                        std::sort(merged.begin(), merged.end());
                        model.push_back(merged);
                    }
                    const ClDocId id(doc, 0);
                    if (query.CheckDistance(&id, distance) != (Within(model, window) ? 1 : 0))
                        std::abort();
                }
            }
        }
        leaves.clear();
    }
    store->Release();
    return 0;
}
