/*
 * Plays a search object over a sorted vector: steps are binary searches, checks are membership
 * tests, and public fields switch in failures, refusals and positions that go astray while
 * counters record the calls. The free helpers turn document numbers into positions and results
 * back into numbers, so that tests compare plain lists. SearchTest keeps a reference on each fake
 * it makes and drops them all in TearDown before it looks at the count of live objects.
 */
#include "search/tests/fakesearch.h"

#include <algorithm>
#include <cstring>

#include "search/find.h"

ClFakeSearch::ClFakeSearch(ClServerCounts& counts, unsigned kinds, std::vector<ClDocId> docs)
    : ClServerObject(counts), m_kinds(kinds), m_docs(std::move(docs))
{
}

ClFakeSearch::~ClFakeSearch()
{
    delete m_pArray;
    if (m_pSink)
        m_pSink->Release();
}

STDMETHODIMP ClFakeSearch::QueryInterface(REFIID iid, void** object)
{
    *object = nullptr;
    struct Answer {
        const IID* iid;
        unsigned kind;
        void* pointer;
    };
    // Each cast picks the subobject of its own interface; the pointer leaves as void*, so the
    // caller can't adjust it later.
    const Answer answers[] = {
        {&IID_ISchDateFind, kFakeDateFind, static_cast<ISchDateFind*>(this)},
        {&IID_ISchIterator, kFakeIterator, static_cast<ISchIterator*>(this)},
        {&IID_ISchForwardIterator, kFakeForward, static_cast<ISchForwardIterator*>(this)},
        {&IID_ISchFilter, kFakeFilter, static_cast<ISchFilter*>(this)},
        {&IID_ISrvSetProgressNotify, kFakeProgress, static_cast<ISrvSetProgressNotify*>(this)},
        {&IID_ISchWordSteps, kFakeWordSteps, static_cast<ISchWordSteps*>(this)},
    };
    // The same pointer as Unknown() gives, since COM wants one IUnknown identity for an object.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISchObject)) {
        *object = static_cast<ISchIterator*>(this);
    } else {
        for (const Answer& answer : answers) {
            if (!IsEqualIID(iid, *answer.iid))
                continue;
            // Counted even when m_kinds then refuses the interface, so a test sees what was asked
            // for and not just what was granted.
            if (answer.kind != kFakeProgress && answer.kind != kFakeWordSteps)
                ++m_nQueries;
            if (m_kinds & answer.kind)
                *object = answer.pointer;
        }
    }
    if (!*object)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP ClFakeSearch::Dump(LPSTR buffer, int size)
{
    std::snprintf(buffer, size, "%s", m_name.c_str());
    return S_OK;
}

STDMETHODIMP ClFakeSearch::GetFind(ClFind** find)
{
    *find = m_pNestedFind;
    // Succeeds with a null find when none is set, and adds no reference.
    return S_OK;
}

bool ClFakeSearch::Holds(const ClDocId& pos) const
{
    return std::binary_search(m_docs.begin(), m_docs.end(), pos);
}

STDMETHODIMP ClFakeSearch::GetNext(ClDocId* pos)
{
    return StepOn(pos, false);
}

STDMETHODIMP ClFakeSearch::GetNextOrEqual(ClDocId* pos)
{
    return StepOn(pos, true);
}

HRESULT ClFakeSearch::StepOn(ClDocId* pos, bool orEqual)
{
    // Failing steps count too, so m_nBackwardsAt is an index over all steps, the first being 0.
    const int step = m_nSteps++;
    if (FAILED(m_stepResult))
        return m_stepResult;
    if (step == m_nBackwardsAt && !m_docs.empty()) {
        *pos = m_docs.front();
        return S_OK;
    }
    // With documents 3, 5 and 9, a step from 5 gives 5 with orEqual and 9 without; from 6 both
    // give 9. An undefined position starts at the front, and running out gives an undefined
    // position with S_OK.
    auto next = pos->IsUndef() ? m_docs.begin()
                : orEqual      ? std::lower_bound(m_docs.begin(), m_docs.end(), *pos)
                               : std::upper_bound(m_docs.begin(), m_docs.end(), *pos);
    next == m_docs.end() ? pos->SetUndef() : void(*pos = *next);
    return S_OK;
}

STDMETHODIMP ClFakeSearch::Check(ClDocId* pos, int* answer)
{
    ++m_nChecks;
    // Other success codes leave here as well, with pos and answer untouched.
    if (m_checkResult != S_OK)
        return m_checkResult;
    const bool refused = std::find(m_refused.begin(), m_refused.end(), *pos) != m_refused.end();
    *answer = Holds(*pos) && !refused ? 2 : -2;
    // Done after the answer is settled, which therefore concerns the position asked. With
    // m_bMoveOnMiss also set, a miss goes on from document 1, not from where it was asked.
    if (m_bCheckMovesBack)
        *pos = ClDocId(1, 0);
    if (*answer == -2 && m_bMoveOnMiss) {
        // The answer is about the position asked; the new position is the
        // next one this object takes.
        auto next = std::upper_bound(m_docs.begin(), m_docs.end(), *pos);
        next == m_docs.end() ? pos->SetUndef() : void(*pos = *next);
    }
    return S_OK;
}

STDMETHODIMP ClFakeSearch::Reset()
{
    ++m_nResets;
    // Ends the life of the array GetArray handed out, even when the reset is set to report a
    // failure.
    delete m_pArray;
    m_pArray = nullptr;
    return m_resetResult;
}

STDMETHODIMP_(ClDocIdArr*) ClFakeSearch::GetArray()
{
    if (m_bArrayFails)
        return nullptr;
    // Built once and kept by the object, so callers must not delete it, and later changes to
    // m_docs show only after a Reset.
    if (!m_pArray) {
        m_pArray = new ClDocIdArr;
        for (const ClDocId& id : m_docs)
            m_pArray->Add(id);
    }
    return m_pArray;
}

STDMETHODIMP ClFakeSearch::CheckAt(LONG* index, int* answer)
{
    ++m_nChecks;
    if (m_checkAtResult != S_OK)
        return m_checkAtResult;
    *answer = 2;
    return S_OK;
}

STDMETHODIMP ClFakeSearch::SetProgressNotify(ISrvProgressNotify* notify)
{
    // The new sink is referenced before the old one is released, so setting the same sink again
    // can't destroy it in between. Null just clears it.
    if (notify)
        notify->AddRef();
    if (m_pSink)
        m_pSink->Release();
    m_pSink = notify;
    return S_OK;
}

STDMETHODIMP ClFakeProgress::QueryInterface(REFIID iid, void** object)
{
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ISrvProgressNotify))
        return E_NOINTERFACE;
    *object = static_cast<ISrvProgressNotify*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP ClFakeProgress::SetText(LPCSTR text, int flag)
{
    m_texts.emplace_back(text);
    m_flags.push_back(flag);
    return S_OK;
}

std::vector<ClDocId> Docs(std::initializer_list<DWORD> numbers)
{
    std::vector<ClDocId> docs;
    for (DWORD number : numbers)
        docs.emplace_back(number, 0);
    return docs;
}

std::vector<ClDocId> DocRange(DWORD first, DWORD last)
{
    std::vector<ClDocId> docs;
    // Both ends are included: 3 to 5 gives three documents, and a first above last gives none.
    for (DWORD number = first; number <= last; ++number)
        docs.emplace_back(number, 0);
    return docs;
}

std::vector<DWORD> DocNumbers(DWORD first, DWORD last)
{
    std::vector<DWORD> numbers;
    for (DWORD number = first; number <= last; ++number)
        numbers.push_back(number);
    return numbers;
}

std::vector<DWORD> Numbers(const ClDocIdArr& found)
{
    std::vector<DWORD> numbers;
    // Fields are dropped, so a document found at two fields is listed twice.
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        numbers.push_back(found.GetAt(i).GetArtId());
    return numbers;
}

ClDocId At(DWORD number)
{
    return ClDocId(number, 0);
}

std::vector<DWORD> FindAll(ClFind& find)
{
    ClDocIdArr* found = find.Find(nullptr);
    // No array is told apart from an empty one, which gives an empty list. The array belongs to
    // the caller, hence the delete below.
    if (!found)
        return {99999};
    std::vector<DWORD> numbers = Numbers(*found);
    delete found;
    return numbers;
}

ClFakeSearch* SearchTest::Make(unsigned kinds, std::vector<ClDocId> docs)
{
    auto* made = new ClFakeSearch(m_counts, kinds, std::move(docs));
    made->AddRef();
    // Unknown() picks one base, as the fake reaches IUnknown through several interfaces and a
    // plain conversion would be ambiguous.
    m_held.push_back(made->Unknown());
    return made;
}

ClFakeProgress* SearchTest::MakeProgress()
{
    auto* made = new ClFakeProgress(m_counts);
    made->AddRef();
    m_held.push_back(made);
    return made;
}

void SearchTest::TearDown()
{
    for (IUnknown* held : m_held)
        held->Release();
    m_held.clear();
    // Checked once the test's own references are gone: a count above zero means something else
    // still holds an object.
    EXPECT_EQ(m_counts.m_objects, 0) << "a search object was not released";
}
