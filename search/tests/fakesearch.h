// Fake search objects for the evaluator's tests. One class answers any mix
// of the search interfaces (and ISrvSetProgressNotify, for a base object)
// over a sorted list of documents, counts what it is asked, and fails on
// request. Objects count their references with the test-server kit, and
// SearchTest checks at the end of each test that every one was released.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "classlib/services/progressnotify.h"
#include "common/model/docid.h"
#include "common/model/query.h"
#include "platform/com/serverkit.h"
#include "contracts/schinterfaces.h"
#include "contracts/schwordsteps.h"

enum : unsigned {
    kFakeDateFind = 1,
    kFakeIterator = 2,
    kFakeForward = 4,
    kFakeFilter = 8,
    kFakeProgress = 16,  // answers ISrvSetProgressNotify
    kFakeWordSteps = 32,  // answers ISchWordSteps (its checks must answer E_NOTIMPL)
};

class ClFakeSearch final
    : public ClServerObject<ClFakeSearch, ISchIterator, ISchFilter, ISchDateFind, ISchForwardIterator,
                                ISrvSetProgressNotify, ISchWordSteps> {
public:
    ClFakeSearch(ClServerCounts& counts, unsigned kinds, std::vector<ClDocId> docs);
    ~ClFakeSearch();

    IUnknown* Unknown() { return static_cast<ISchIterator*>(this); }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP Dump(LPSTR buffer, int size) override;
    STDMETHODIMP GetFind(ClFind** find) override;
    STDMETHODIMP GetNext(ClDocId* pos) override;
    STDMETHODIMP GetNextOrEqual(ClDocId* pos) override;
    STDMETHODIMP Step(ClDocId* pos, BOOL orEqual) override { return StepOn(pos, orEqual != FALSE); }
    STDMETHODIMP Pairs(ISchWordSteps* /*other*/) override { return E_NOTIMPL; }
    STDMETHODIMP Leapfrog(ISchWordSteps* /*other*/, ClSchLeapfrog* /*frog*/) override { return E_NOTIMPL; }
    STDMETHODIMP Check(ClDocId* pos, int* answer) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP_(ClDocIdArr*) GetArray() override;
    STDMETHODIMP CheckAt(LONG* index, int* answer) override;
    STDMETHODIMP SetProgressNotify(ISrvProgressNotify* notify) override;
    STDMETHODIMP Terminate() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }

    bool Holds(const ClDocId& pos) const;

    // What the object does.
    unsigned m_kinds;
    std::vector<ClDocId> m_docs;
    HRESULT m_checkResult = S_OK;    // S_OK answers 2 or -2; else returned as it is
    bool m_bMoveOnMiss = false;      // a missed check moves to the next document held
    // Positions held whose check says no all the same (as a text object's
    // near check refuses a page its words are on).
    std::vector<ClDocId> m_refused;
    bool m_bCheckMovesBack = false;  // every check moves the position to the first document
    HRESULT m_resetResult = S_OK;
    int m_nBackwardsAt = -1;         // that step (counted from 0) answers the first document
    HRESULT m_stepResult = S_OK;     // a failing GetNext / GetNextOrEqual
    bool m_bArrayFails = false;
    HRESULT m_checkAtResult = E_NOTIMPL;
    std::string m_name = "fake";
    ClFind* m_pNestedFind = nullptr;

    // What it was asked.
    int m_nQueries = 0;  // QueryInterface for a search interface
    int m_nResets = 0;
    int m_nSteps = 0;    // GetNext and GetNextOrEqual
    int m_nChecks = 0;   // Check and CheckAt
    ISrvProgressNotify* m_pSink = nullptr;

private:
    HRESULT StepOn(ClDocId* pos, bool orEqual);

    ClDocIdArr* m_pArray = nullptr;
};

// Queries the public operators cannot make: an operation node with a
// missing operand.
class ClOddQuery : public ClQuery {
public:
    ClOddQuery(FND_OP type, ClQuery* op1, ClQuery* op2) : ClQuery(type, op1, op2) {}
};

// A progress sink that records the texts, ranges and positions it is shown.
class ClFakeProgress final : public ClServerObject<ClFakeProgress, ISrvProgressNotify> {
public:
    using ClServerObject::ClServerObject;
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP SetRange(int lower, int upper) override
    {
        m_ranges.emplace_back(lower, upper);
        return S_OK;
    }
    STDMETHODIMP GetRange(int*, int*) override { return S_OK; }
    STDMETHODIMP_(int) GetPos() override { return 0; }
    STDMETHODIMP SetPos(int position) override
    {
        m_positions.push_back(position);
        if (m_onPosition)
            m_onPosition(position);
        return S_OK;
    }
    STDMETHODIMP OffsetPos(int) override { return S_OK; }
    STDMETHODIMP SetStep(int) override { return S_OK; }
    STDMETHODIMP StepIt() override { return S_OK; }
    STDMETHODIMP SetText(LPCSTR text, int flag) override;
    STDMETHODIMP Close(int) override { return S_OK; }

    std::vector<std::string> m_texts;
    std::vector<int> m_flags;
    std::vector<std::pair<int, int>> m_ranges;
    std::vector<int> m_positions;
    std::function<void(int)> m_onPosition;  // called with each position shown
};

// Whole-document positions of the numbers given.
std::vector<ClDocId> Docs(std::initializer_list<DWORD> numbers);
std::vector<ClDocId> DocRange(DWORD first, DWORD last);
std::vector<DWORD> DocNumbers(DWORD first, DWORD last);
// The document numbers of an array.
std::vector<DWORD> Numbers(const ClDocIdArr& found);
// The whole document with the number given.
ClDocId At(DWORD number);
// The numbers of the documents a find gives, {99999} when it gives none.
std::vector<DWORD> FindAll(ClFind& find);

class SearchTest : public ::testing::Test {
protected:
    // A fake held by the test until its end.
    ClFakeSearch* Make(unsigned kinds, std::vector<ClDocId> docs);
    ClFakeProgress* MakeProgress();
    void TearDown() override;

    ClServerCounts m_counts;

private:
    std::vector<IUnknown*> m_held;
};
