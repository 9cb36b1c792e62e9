#include "engine/query/schiword.h"

#include <algorithm>
#include <cstdio>

#include "engine/query/fndwordobj.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClSchIWord, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSchIWord, CCmdTarget)
    INTERFACE_PART(ClSchIWord, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSchIWord, IID_ISchObject, SchIterator)
    INTERFACE_PART(ClSchIWord, IID_ISchIterator, SchIterator)
    INTERFACE_PART(ClSchIWord, IID_ISchWordSteps, WordSteps)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSchIWord, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchIWord, SchIterator)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchIWord, WordSteps)

ClSchIWord::ClSchIWord() { AfxOleLockApp(); }

ClSchIWord::~ClSchIWord() { AfxOleUnlockApp(); }

HRESULT ClSchIWord::Init(ClFndWordObj* word)
{
    if (!word)
        return E_FAIL;
    m_pWord = word;
    const FULL_REF_BOOK_ID& id = word->GetId();
    return word->GetCon().CreateCon(id.GetAccDocBase(), id, id.GetField(), nullptr) == 1 ? S_OK : E_FAIL;
}

HRESULT ClSchIWord::Step(ClDocId* pos, uint16_t mode)
{
    if (!m_pWord)
        return E_FAIL;
    SEARCH_CONECTION& con = m_pWord->GetCon();
    const int r = con.FindArticleField(pos, mode);
    if (r < 0)
        return E_FAIL;
    *pos = r > 0 ? ClDocId(0, 0) : con.GetCurrentId();
    return S_OK;
}

namespace {

// The answer of a word's step, from key from (mode 8 with orEqual, else 9),
// that was not a short one: the connection's search answers it, and the
// leapfrog hands it back. A call of its own, as it is seldom made.
[[gnu::noinline]] void HandBack(SEARCH_CONECTION& con, int word, uint64_t from, bool orEqual, bool first,
                                ClSchLeapfrog& frog)
{
    uint64_t answer = 0;
    const int r = con.FindArticleKeyOn(from, orEqual, &answer);
    frog.m_outcome = ClSchLeapfrog::kAnswered;
    frog.m_word = word;
    frog.m_pos = SEARCH_CONECTION::IdOf(from);
    frog.m_first = first;
    frog.m_result = r < 0 ? E_FAIL : S_OK;
    frog.m_answer = r > 0 ? ClDocId(0, 0) : SEARCH_CONECTION::IdOf(answer);
}

}  // namespace

void ClSchIWord::Leapfrog(ClSchIWord& other, ClSchLeapfrog& frog)
{
    SEARCH_CONECTION* const cons[2] = {&m_pWord->GetCon(), &other.m_pWord->GetCon()};
    // Positions as keys (SEARCH_CONECTION::KeyOf): at sub-document
    // precision two compare as their fields, the keys without their low 16
    // bits (the sub-position), and of two in one field the later
    // sub-position, the greater key, stands for both.
    auto field = [](uint64_t key) { return key >> 16; };
    uint64_t stands[2] = {SEARCH_CONECTION::KeyOf(*frog.m_at[0]), SEARCH_CONECTION::KeyOf(*frog.m_at[1])};
    int w = frog.m_lead;
    const uint64_t from = SEARCH_CONECTION::KeyOf(frog.m_from);
    if (!cons[w]->StepOn(from, frog.m_orEqual != FALSE, &stands[w]))
        return HandBack(*cons[w], w, from, frog.m_orEqual != FALSE, true, frog);
    // The lead's answer, as its step gives it: a short step answers no
    // position below the one asked, so in the field asked it is the later
    // sub-position of the two.
    uint64_t at = stands[w];
    auto end = [&](int word, uint64_t pos) {
        frog.m_outcome = ClSchLeapfrog::kMet;
        frog.m_word = word;
        frog.m_pos = SEARCH_CONECTION::IdOf(pos);
    };
    auto stand = [&] {
        *frog.m_at[0] = SEARCH_CONECTION::IdOf(stands[0]);
        *frog.m_at[1] = SEARCH_CONECTION::IdOf(stands[1]);
    };
    w ^= 1;
    if (frog.m_takesMeeting && field(at) == field(stands[w])) {
        stand();
        return end(-1, at);
    }
    // Each word in turn at or past the other's answer, from the one that
    // did not lead.
    for (;; w ^= 1) {
        if (field(at) < field(stands[w])) {
            at = stands[w];
            continue;
        }
        if (field(at) > field(stands[w])) {
            if (!cons[w]->StepOn(at, true, &stands[w])) {
                stand();
                return HandBack(*cons[w], w, at, true, false, frog);
            }
            if (field(at) != field(stands[w])) {
                at = stands[w];
                continue;
            }
        }
        stand();
        return end(w, std::max(at, stands[w]));
    }
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClSchIWord::XInitInstance::Init(LPBYTE data, int /*length*/)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, InitInstance)
    return pThis->Init(reinterpret_cast<ClFndWordObj*>(data));
}

// --- ISchObject and ISchIterator --------------------------------------------

HRESULT ClSchIWord::XSchIterator::Dump(LPSTR buffer, int size)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, SchIterator)
    if (!buffer || size <= 0)
        return S_OK;
    const ClFndWordObj* word = pThis->m_pWord;
    const FULL_REF_BOOK_ID* id = word ? &word->GetId() : nullptr;
    // snprintf cuts the text to size - 1 characters and terminates it.
    std::snprintf(buffer, static_cast<size_t>(size), "EngSchWord: %08x, %d \"%s\"", id ? id->GetLowId() : 0u,
                  id ? static_cast<int>(id->GetHightId()) : 0,
                  word ? word->GetCon().GetText().GetString() : "");
    return S_OK;
}

HRESULT ClSchIWord::XSchIterator::GetFind(ClFind** find)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (find)
        *find = nullptr;
    return S_OK;
}

HRESULT ClSchIWord::XSchIterator::GetNext(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, SchIterator)
    return pThis->Step(pos, SEARCH_CONECTION::kNext);
}

HRESULT ClSchIWord::XSchIterator::GetNextOrEqual(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, SchIterator)
    return pThis->Step(pos, SEARCH_CONECTION::kNextOrEqual);
}

HRESULT ClSchIWord::XSchIterator::Check(ClDocId* /*pos*/, int* /*answer*/)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return E_NOTIMPL;
}

HRESULT ClSchIWord::XSchIterator::Reset()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, SchIterator)
    return pThis->m_pWord && pThis->m_pWord->GetCon().SearchReset() ? S_OK : E_FAIL;
}

// --- ISchWordSteps ----------------------------------------------------------

// The module's state is not switched: the step calls nothing that reads it.
HRESULT ClSchIWord::XWordSteps::Step(ClDocId* pos, BOOL orEqual)
{
    METHOD_PROLOGUE(ClSchIWord, WordSteps)
    // Each mode a step of its own: the connection's step is put into each
    // with its mode known.
    return orEqual ? pThis->Step(pos, SEARCH_CONECTION::kNextOrEqual) : pThis->Step(pos, SEARCH_CONECTION::kNext);
}

ClSchIWord* ClSchIWord::XWordSteps::Word()
{
    METHOD_PROLOGUE(ClSchIWord, WordSteps)
    return pThis;
}

HRESULT ClSchIWord::XWordSteps::Pairs(ISchWordSteps* other)
{
    METHOD_PROLOGUE(ClSchIWord, WordSteps)
    auto* part = other != this ? dynamic_cast<XWordSteps*>(other) : nullptr;
    // A word is bound once, when it is made.
    return part && pThis->m_pWord && part->Word()->m_pWord ? S_OK : E_NOTIMPL;
}

// As Step, the module's state is not switched.
HRESULT ClSchIWord::XWordSteps::Leapfrog(ISchWordSteps* other, ClSchLeapfrog* frog)
{
    METHOD_PROLOGUE(ClSchIWord, WordSteps)
    // Pairs accepted other: a part of this kind, both bound to their words.
    ClSchIWord* otherWord = static_cast<XWordSteps*>(other)->Word();
    pThis->Leapfrog(*otherWord, *frog);
    return S_OK;
}
