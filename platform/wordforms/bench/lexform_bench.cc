// Lemmas per second: WFLexForm over a mix of Russian word forms (nouns,
// verbs, adjectives, function words, unknown words), through the built
// kit "Zezo_wf.so" loaded from this program's own folder, as the loader
// loads it. The mix repeats, as a search's words do, so the kit answers
// them from the words it keeps; BM_LexFormFirstTime analyses words met
// once each (the dictionary's own words, more than the kit keeps). Also
// the forms of a lexeme per second (WFAllForms).
#include <dlfcn.h>
#include <iconv.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "platform/wordforms/wfkit.h"

namespace {

struct Kit {
    void* m_module = nullptr;
    int m_handle = 0;
    PFN_WFLexForm12 m_lexForm = nullptr;
    PFN_WFAllForms m_allForms = nullptr;
};

std::string OwnFolder()
{
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, n > 0 ? static_cast<size_t>(n) : 0);
    return self.substr(0, self.rfind('/'));
}

// Loaded once for the whole run; the dictionary takes a moment to read.
const Kit& TheKit()
{
    static const Kit kit = [] {
        Kit k;
        k.m_module = dlopen((OwnFolder() + "/Zezo_wf.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (k.m_module == nullptr)
            return k;
        auto init = reinterpret_cast<PFN_WFInit>(dlsym(k.m_module, "WFInit"));
        auto open = reinterpret_cast<PFN_WFOpenMdt>(dlsym(k.m_module, "WFOpenMdt"));
        k.m_lexForm = reinterpret_cast<PFN_WFLexForm12>(dlsym(k.m_module, "WFLexForm"));
        k.m_allForms = reinterpret_cast<PFN_WFAllForms>(dlsym(k.m_module, "WFAllForms"));
        if (init(&k.m_handle) != WF_OK || open(k.m_handle, "/usr/share/hunspell/ru_RU.dic") != WF_OK)
            k.m_lexForm = nullptr;
        return k;
    }();
    return kit;
}

const std::vector<const char*> kWords = {
    "стали", "столов", "мыла", "моется", "красного", "бегущий", "документы", "найдены", "поиска",
    "базы", "его", "в", "и", "которого", "зюзюкать", "Москвы", "читали", "законодательства",
};

// Words of the dictionary in Windows-1251, each once: the stems of every
// fifth line, up to 20,000.
std::vector<std::string> DictionaryWords()
{
    std::vector<std::string> words;
    std::ifstream in("/usr/share/hunspell/ru_RU.dic");
    iconv_t toAnsi = iconv_open("CP1251", "UTF-8");
    if (toAnsi == reinterpret_cast<iconv_t>(-1))
        return words;
    std::string line;
    std::getline(in, line);  // the word count
    for (int n = 0; words.size() < 20000 && std::getline(in, line); ++n) {
        if (n % 5 != 0)
            continue;
        std::string stem = line.substr(0, line.find('/'));
        char out[WF_TEXT_SIZE] = {};
        char* from = stem.data();
        char* to = out;
        size_t fromLeft = stem.size();
        size_t toLeft = sizeof out - 1;
        if (iconv(toAnsi, &from, &fromLeft, &to, &toLeft) != static_cast<size_t>(-1) && to != out)
            words.emplace_back(out, to);
    }
    iconv_close(toAnsi);
    return words;
}

// Looks up words in turn, from the first again after the last.
void LexFormOver(benchmark::State& state, const std::vector<const char*>& words)
{
    const Kit& kit = TheKit();
    if (kit.m_lexForm == nullptr || words.empty()) {
        state.SkipWithError("the kit or its dictionary did not load");
        return;
    }
    char text[WF_MAX_ENTRIES][WF_TEXT_SIZE];
    WFENTRY entries[WF_MAX_ENTRIES];
    for (int i = 0; i < WF_MAX_ENTRIES; ++i)
        entries[i] = WFENTRY{text[i], 0, 0, 0};
    int64_t lemmas = 0;
    size_t next = 0;
    for (auto _ : state) {
        unsigned short count = WF_MAX_ENTRIES;
        kit.m_lexForm(kit.m_handle, words[next], &count, entries);
        lemmas += count;
        next = (next + 1) % words.size();
    }
    state.SetItemsProcessed(lemmas);
    state.counters["words/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LexFormFirstTime(benchmark::State& state)
{
    static const std::vector<std::string> words = DictionaryWords();
    static const std::vector<const char*> texts = [] {
        std::vector<const char*> out;
        for (const std::string& word : words)
            out.push_back(word.c_str());
        return out;
    }();
    LexFormOver(state, texts);
}
BENCHMARK(BM_LexFormFirstTime);

void BM_LexForm(benchmark::State& state)
{
    LexFormOver(state, kWords);
}
BENCHMARK(BM_LexForm);

void BM_AllForms(benchmark::State& state)
{
    const Kit& kit = TheKit();
    if (kit.m_allForms == nullptr || kit.m_lexForm == nullptr) {
        state.SkipWithError("the kit or its dictionary did not load");
        return;
    }
    std::vector<char> output(25000);
    for (auto _ : state) {
        const int rc = kit.m_allForms(kit.m_handle, "стать", WFPOS_VERB, output.data(), static_cast<int>(output.size()));
        benchmark::DoNotOptimize(rc);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AllForms);

}  // namespace

BENCHMARK_MAIN();
