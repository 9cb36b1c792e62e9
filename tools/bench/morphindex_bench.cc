// Word lookups and document-stream steps over a large compiled word index.
//
// Workload: 100,000 words of 3 to 12 random letters (high part 0 or 1) and
// 20,000 documents; each document holds 150 words drawn with a skewed
// distribution (a few words in most documents, most words in few), each at
// 1 to 4 positions. The files are written once by the writer into a
// temporary folder and opened through the word dictionary store.
//
// Benchmarks: exact word lookups by text (words/s), template walks of a
// two-letter prefix (words/s), id lookups in the index (ids/s), stream
// steps over a frequent word with its positions loaded (entries/s), stream
// skips in mode 8 to random documents (skips/s), and the positions of a
// two-word near group in random documents (documents/s).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/wordindex/accessmorph.h"
#include "engine/wordindex/morphfileindex.h"
#include "engine/store/searchcon.h"
#include "tools/wordindexwriter.h"

namespace {

constexpr uint32_t kWords = 100000;
constexpr uint32_t kDocuments = 20000;
constexpr uint32_t kWordsPerDocument = 150;

struct ClBenchIndex {
    ClBenchIndex()
    {
        std::mt19937 random(7);
        ClWordIndexSource source;
        for (uint32_t w = 1; w <= kWords; ++w) {
            std::string text;
            for (uint32_t n = 3 + random() % 10; n > 0; --n)
                text.push_back(static_cast<char>('a' + random() % 26));
            source.m_words.push_back({text, {static_cast<uint16_t>(w % 2), w}});
            m_texts.push_back(text);
        }
        for (uint32_t d = 1; d <= kDocuments; ++d) {
            ClWordIndexDocument doc{d, 0, {}};
            for (uint32_t k = 0; k < kWordsPerDocument; ++k) {
                // Skewed: the square of a uniform draw favours low word numbers.
                const double u = static_cast<double>(random()) / random.max();
                const uint32_t w = 1 + static_cast<uint32_t>(u * u * (kWords - 1));
                ClWordIndexOccurrence o{{static_cast<uint16_t>(w % 2), w}, {}};
                for (uint32_t p = 1 + random() % 4; p > 0; --p)
                    o.m_positions.push_back(1 + random() % 5000);
                doc.m_words.push_back(o);
            }
            source.m_documents.push_back(doc);
        }
        m_folder = std::filesystem::temp_directory_path() / ("morphbench." + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        ClWordIndexFiles files;
        std::string why;
        if (WordIndexBuild(source, &files, &why) != 0 || WordIndexWriteFiles(files, m_folder.string(), &why) != 0)
            std::abort();
        m_store = new ACCESS_MORPH;
        if (!m_store->_OpenDb(m_folder.string().c_str(), ACC_OPEN_READ, 0))
            std::abort();
    }
    ~ClBenchIndex()
    {
        m_store->Release();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    std::vector<std::string> m_texts;
    ACCESS_MORPH* m_store = nullptr;
};

ClBenchIndex& Index()
{
    static ClBenchIndex index;
    return index;
}

REF_BOOK_ID WordId(uint32_t w) { return REF_BOOK_ID(sBOOK_ID{static_cast<uint16_t>(w % 2), w}); }

void BM_FindWordExact(benchmark::State& state)
{
    ClBenchIndex& index = Index();
    std::mt19937 random(1);
    for (auto _ : state) {
        const std::string& text = index.m_texts[random() % kWords];
        benchmark::DoNotOptimize(index.m_store->FindFolderByName(text.c_str(), 1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindWordExact);

void BM_TemplateWalk(benchmark::State& state)
{
    ClBenchIndex& index = Index();
    std::mt19937 random(2);
    int64_t words = 0;
    for (auto _ : state) {
        const std::string prefix = index.m_texts[random() % kWords].substr(0, 2);
        index.m_store->EnumerateFoldrerByName(
            prefix.c_str(), prefix.c_str(),
            [](uint32_t, void* user) {
                ++*static_cast<int64_t*>(user);
                return 1;
            },
            &words);
    }
    state.SetItemsProcessed(words);
}
BENCHMARK(BM_TemplateWalk);

void BM_IsWordIndexed(benchmark::State& state)
{
    ClBenchIndex& index = Index();
    std::mt19937 random(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.m_store->CheckFolderId(WordId(1 + random() % kWords)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsWordIndexed);

void BM_StreamSteps(benchmark::State& state)
{
    ClBenchIndex& index = Index();
    std::unique_ptr<SEARCH_CON> con(index.m_store->CreateSearchCon(WordId(1), nullptr));
    int64_t steps = 0;
    for (auto _ : state) {
        con->Reset();
        do {
            con->LoadCoords();
            benchmark::DoNotOptimize(con->GetNextCoord(0));
            con->FreeCoords();
            ++steps;
        } while (con->Find(0, 0, 1) == 0);
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_StreamSteps);

void BM_StreamSkips(benchmark::State& state)
{
    ClBenchIndex& index = Index();
    std::unique_ptr<SEARCH_CON> con(index.m_store->CreateSearchCon(WordId(2), nullptr));
    std::mt19937 random(4);
    for (auto _ : state) {
        con->Reset();
        benchmark::DoNotOptimize(con->Find(1 + random() % kDocuments, 0, 8));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StreamSkips);

void BM_NearPositions(benchmark::State& state)
{
    ClBenchIndex& index = Index();
    FULL_REF_BOOK_ID_ARR first;
    FULL_REF_BOOK_ID_ARR second;
    first.AddFullRefId(WordId(1), nullptr);
    second.AddFullRefId(WordId(3), nullptr);
    FULL_REF_BOOK_ID_ARR_PTR group;
    group.Add(&first);
    group.Add(&second);
    FULL_REF_BOOK_ID_ARR3 groups;
    groups.Add(&group);
    A_COORD out;
    std::mt19937 random(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.m_store->GetCoord(1 + random() % kDocuments, 0, &groups, &out, 6));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NearPositions);

}  // namespace

BENCHMARK_MAIN();
