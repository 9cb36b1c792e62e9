// Parse time of typed queries over the small word index of
// engine/tests/querykit.h (words looked up literally, the word e with a
// synonym expression).
//
// Benchmarks, each a whole Parse (rewriting, tokens, word lookups, the
// tree's simplification and the conversion into word iterators):
// - a short query of four words with every operator;
// - a compound and a template of a hundred words;
// - long flat queries at the operand cap, words side by side and joined
//   by and;
// - a word inside brackets nested to the cap;
// - texts far past the caps, which must be refused at once.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/query/fndquerytext.h"
#include "engine/tests/querykit.h"

namespace {

querytest::ClQueryBase& Base()
{
    static querytest::ClQueryBase base;
    return base;
}

std::string Flat(int words, const char* glue)
{
    static const char* const kWords[] = {"a", "b", "c", "d", "e", "стол", "книга"};
    std::string text = "a";
    for (int i = 1; i < words; ++i)
        text += glue + std::string(kWords[i % 7]);
    return text;
}

std::string Nested(int depth)
{
    return std::string(depth, '(') + "стол" + std::string(depth, ')');
}

void BM_Parse(benchmark::State& state, const std::string& text, EnFndParseRC expected)
{
    if (!Base().IsOpen()) {
        state.SkipWithError("the word index could not be made");
        return;
    }
    ClFndQueryText query;
    query.SetDB(Base().m_dict, Base().m_store);
    query.m_dwDistance = 6;
    query.m_strQuery = text.c_str();
    for (auto _ : state) {
        if (query.Parse(true) != expected) {
            state.SkipWithError("unexpected parse result");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

BENCHMARK_CAPTURE(BM_Parse, short_query, std::string("стол книга | a & b"), FND_PARSE_OK);
BENCHMARK_CAPTURE(BM_Parse, compound_and_template, std::string("стол-книга tpl*"), FND_PARSE_TOO_MANY);
BENCHMARK_CAPTURE(BM_Parse, near_1000_words, Flat(ClFndQueryText::kMaxOperands, " "), FND_PARSE_OK);
BENCHMARK_CAPTURE(BM_Parse, and_1000_words, Flat(ClFndQueryText::kMaxOperands, " & "), FND_PARSE_OK);
BENCHMARK_CAPTURE(BM_Parse, nested_256, Nested(ClFndQueryText::kMaxNesting), FND_PARSE_OK);
BENCHMARK_CAPTURE(BM_Parse, refused_100000_words, Flat(100000, " "), FND_PARSE_INTERNAL);
BENCHMARK_CAPTURE(BM_Parse, refused_100000_brackets, Nested(100000), FND_PARSE_INTERNAL);

}  // namespace

BENCHMARK_MAIN();
