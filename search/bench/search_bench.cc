// AND, OR and NOT over streams of a million ids (Google Benchmark; not a
// test). The streams are plain sorted arrays behind ISchIterator, so the
// time measured is the evaluator's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "search/find.h"
#include "contracts/schinterfaces.h"

namespace {

// Keeps no cursor: each step searches the whole array from the position it is given, so Reset has
// nothing to rewind and one stream can serve repeated finds. The constructor fills m_docs in
// ascending order, which both binary searches need.
class ClBenchStream final : public ISchIterator {
public:
    // Every step-th document from first up to kLast.
    ClBenchStream(DWORD first, DWORD step)
    {
        for (DWORD doc = first; doc <= kLast; doc += step)
            m_docs.emplace_back(doc, 0);
    }

    static constexpr DWORD kLast = 1000000;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ISchObject) && !IsEqualIID(iid, IID_ISchIterator))
            return E_NOINTERFACE;
        *object = static_cast<ISchIterator*>(this);
        return S_OK;
    }
    // Lives on the benchmark's stack.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Dump(LPSTR buffer, int size) override { return S_OK; }
    STDMETHODIMP GetFind(ClFind** find) override
    {
        *find = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetNext(ClDocId* pos) override
    {
        // An undefined position asks for the first document. Running out sets pos undefined and
        // still returns S_OK, so the end shows in the position and not in the result.
        auto next = pos->IsUndef() ? m_docs.begin() : std::upper_bound(m_docs.begin(), m_docs.end(), *pos);
        next == m_docs.end() ? pos->SetUndef() : void(*pos = *next);
        return S_OK;
    }
    STDMETHODIMP GetNextOrEqual(ClDocId* pos) override
    {
        // lower_bound lets pos itself be the answer when the stream holds it, while GetNext's
        // upper_bound goes strictly past it.
        auto next = pos->IsUndef() ? m_docs.begin() : std::lower_bound(m_docs.begin(), m_docs.end(), *pos);
        next == m_docs.end() ? pos->SetUndef() : void(*pos = *next);
        return S_OK;
    }
    STDMETHODIMP Check(ClDocId* pos, int* answer) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override { return S_OK; }

private:
    std::vector<ClDocId> m_docs;
};

void Run(benchmark::State& state, const ClQuery& query, ClBenchStream& base)
{
    ClFind find(&base, query);
    ClDocIdArr found;
    for (auto _ : state) {
        // Find resets the same ClFind before collecting, so rewinding is part of the time measured
        // while building the find is not.
        find.Find(&found);
        benchmark::DoNotOptimize(found.GetData());
    }
    state.counters["found"] = static_cast<double>(found.GetSize());
}

void BM_And(benchmark::State& state)
{
    ClBenchStream base(1, 1), even(2, 2), third(3, 3);
    // The matches are the multiples of 6, so found is 166666.
    Run(state, ClQuery(&even) & ClQuery(&third), base);
}

void BM_Or(benchmark::State& state)
{
    ClBenchStream base(1, 1), even(2, 2), third(3, 3);
    // 500000 even ids plus 333333 multiples of 3, less the 166666 that are both, give 666667.
    Run(state, ClQuery(&even) | ClQuery(&third), base);
}

void BM_Not(benchmark::State& state)
{
    ClBenchStream base(1, 1), even(2, 2);
    // The base bounds the NOT: 1000000 ids less the 500000 even ones leave 500000.
    Run(state, !ClQuery(&even), base);
}

BENCHMARK(BM_And)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Or)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Not)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
