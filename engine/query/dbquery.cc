#include "engine/query/dbquery.h"

#include <algorithm>

#include "common/model/coordrun.h"
#include "engine/query/fndwordobj.h"
#include "engine/query/srchinptchain.h"

CHAIN_CONJ_LIST::CHAIN_CONJ_LIST() = default;

CHAIN_CONJ_LIST::~CHAIN_CONJ_LIST() = default;

int CHAIN_CONJ_LIST::Add(const CHAIN_CONJUNCTION& chain)
{
    m_chains.push_back(chain);
    m_total += static_cast<int>(chain.GetSize());
    if (chain.WithCoords())
        ++m_withCoords;
    return static_cast<int>(chain.GetSize());
}

void CHAIN_CONJ_LIST::SizeRooms()
{
    m_work.resize(static_cast<size_t>(m_total));
    m_words.resize(static_cast<size_t>(m_total));
    m_standing.resize(static_cast<size_t>(m_total));
    m_standingWords.resize(static_cast<size_t>(m_total));
    m_chainEnds.resize(m_chains.size());
}

int CHAIN_CONJ_LIST::Add(const SRCH_INPT_CHAIN& input)
{
    const size_t kept = m_pool.size();
    CHAIN_CONJUNCTION chain;
    if (!chain.CreateChain(input.pGetChain(), &m_pool)) {
        m_pool.resize(kept);
        return 0;
    }
    return Add(chain);
}

namespace {

// A word reads ahead when its list is at most this many times as long as
// the shortest word's list of its group (see ReadCoordsAhead).
constexpr int64_t kReadAheadSpread = 4;

// The elements of the chain's forms' word index lists; -1 when a form has
// no such list (its length is not known).
int64_t ListLength(const CHAIN_CONJUNCTION& chain)
{
    int64_t length = 0;
    for (INT_PTR i = 0; i < chain.GetSize(); ++i) {
        const MORPH_FILE_CON* word = chain.GetAt(i)->GetWordStream();
        if (!word)
            return -1;
        length += word->GetCount();
    }
    return length;
}

}  // namespace

void CHAIN_CONJ_LIST::ReadCoordsAhead()
{
    // A single word's test reads no position.
    if (m_chains.size() < 2)
        return;
    // The check reads a word's positions only in documents that every word
    // of the group is in, so no more of its blocks than the shortest list
    // holds. A word whose list is many times longer would ask ahead mostly
    // for blocks that are never read, and those asks cost more than the
    // reads they speed up. A word whose length is not known reads ahead.
    int64_t shortest = -1;
    for (const CHAIN_CONJUNCTION& chain : m_chains) {
        const int64_t length = ListLength(chain);
        if (length >= 0 && (shortest < 0 || length < shortest))
            shortest = length;
    }
    for (const CHAIN_CONJUNCTION& chain : m_chains) {
        const int64_t length = ListLength(chain);
        if (length >= 0 && shortest >= 0 && length > kReadAheadSpread * shortest)
            continue;
        for (INT_PTR i = 0; i < chain.GetSize(); ++i)
            chain.GetAt(i)->SetCoordsAhead(true);
    }
}

void CHAIN_CONJ_LIST::RemoveAll()
{
    m_chains.clear();
    m_work.clear();
    m_words.clear();
    m_standing.clear();
    m_standingWords.clear();
    m_chainEnds.clear();
    m_pool.clear();
    m_total = 0;
    m_withCoords = 0;
    m_current.SetUndef();
}

int CHAIN_CONJ_LIST::Check(const ClDocId& pos)
{
    m_current = pos;
    for (CHAIN_CONJUNCTION& chain : m_chains) {
        if (chain.FoundWhereItStands(m_current))
            continue;
        chain.ResetAllMarkEmpty();
        const int r = chain.GetNextRecord(&m_current);
        chain.ResetAllMarkEmpty();
        if (r != 0)
            return r == -1 ? -1 : 1;
    }
    return m_chains.empty() ? 1 : 0;
}

namespace {

// Slides the window over the positions of the forms standing on a
// document, chain after chain, chainEnds[n] ending chain n's forms;
// next(k, x) gives form k's first position not below x: 1 when a position
// of every chain falls within the window, else 0.
//
// Each chain gives its first position not before the window's start; the
// window's end c is the largest of them. Every value here is unsigned, and
// c never drops below the window. least is the true least of the round (it
// starts above every position, not at 2^31 - 1): a round that does not
// pass starts the next one beyond it, so least grows every round and the
// walk ends, whatever positions a damaged index gives. The first round
// within the window ends the check.
template <class Next>
int SlideWindow(const std::vector<size_t>& chainEnds, uint32_t window, Next next)
{
    uint32_t c = window;
    for (;;) {
        uint32_t least = SEARCH_CONECTION::kNoCoord;
        size_t first = 0;
        for (const size_t end : chainEnds) {
            uint32_t x = SEARCH_CONECTION::kNoCoord;
            for (size_t k = first; k < end; ++k)
                x = std::min(x, next(k, c - window));
            first = end;
            if (x == SEARCH_CONECTION::kNoCoord)
                return 0;
            least = std::min(least, x);
            c = std::max(c, x);
        }
        if (c - least <= window)
            return 1;
    }
}

// SlideWindow's rounds for two lists read as a run reads them (their
// positions rising, as far as an ask reaches): askA(x, &last, &read) and
// askB read on to the first position not below x as
// ClCoordCursor::NextNotBelow does, each keeping its reading state where
// the slide can hold it in locals; bad[k] tells whether list k ended in
// damage or held no position where a read reached its end.
template <class AskA, class AskB>
int SlideAsks(AskA askA, AskB askB, uint32_t window, bool bad[2])
{
    DWORD x = 0;
    DWORD y = 0;
    DWORD readA = 0;
    DWORD readB = 0;
    int endA = 1;
    int endB = 1;
    int result = 0;
    for (uint32_t c = window;;) {
        // A position read before answers the ask when it is not below it.
        if (readA == 0 || x < c - window)
            endA = askA(c - window, &x, &readA);
        // A run reads the greatest position as none.
        if (endA <= 0 || x == ClCoordRun::kNone)
            break;
        c = std::max(c, x);
        if (readB == 0 || y < c - window)
            endB = askB(c - window, &y, &readB);
        if (endB <= 0 || y == ClCoordRun::kNone)
            break;
        c = std::max(c, y);
        if (c - std::min(x, y) <= window) {
            result = 1;
            break;
        }
    }
    bad[0] = endA < 0 || (endA == 0 && readA == 0);
    bad[1] = endB < 0 || (endB == 0 && readB == 0);
    return result;
}

// SlideWindow for two chains of one form each, the near group of two
// words: SlideAsks over two runs held in locals, so that their reading
// state stays in registers. The runs keep the damage they meet, and are
// put back for the streams to learn it.
int SlidePair(ClCoordRun* first, ClCoordRun* second, uint32_t window)
{
    ClCoordRun a = *first;
    ClCoordRun b = *second;
    auto asks = [](ClCoordRun& run) {
        return [&run](DWORD x, DWORD* last, DWORD* read) {
            *last = run.NotBelow(x);
            *read = run.Count();
            return *last == ClCoordRun::kNone ? 0 : 1;
        };
    };
    bool bad[2];
    const int result = SlideAsks(asks(a), asks(b), window, bad);
    *first = a;
    *second = b;
    return result;
}

// SlideAsks over two lists of the second form, the index's usual one, read
// through states held in locals, the reads put inline, so that neither
// state goes through memory between asks.
int SlideSeconds(ClCoordCursor::Second first, ClCoordCursor::Second second, uint32_t window, bool bad[2])
{
    auto askA = [&first](DWORD x, DWORD* last, DWORD* read) {
        return ClCoordCursor::SkipSecondIn(first, x, last, read);
    };
    auto askB = [&second](DWORD x, DWORD* last, DWORD* read) {
        return ClCoordCursor::SkipSecondIn(second, x, last, read);
    };
    return SlideAsks(askA, askB, window, bad);
}

// SlideAsks over two cursors, for an index of the first form: out of line,
// so that the check of the usual form keeps only its own reads.
[[gnu::noinline]] int SlideCursors(ClCoordCursor& a, ClCoordCursor& b, uint32_t window, bool bad[2])
{
    auto askA = [&a](DWORD x, DWORD* last, DWORD* read) { return a.NextNotBelow(x, last, read); };
    auto askB = [&b](DWORD x, DWORD* last, DWORD* read) { return b.NextNotBelow(x, last, read); };
    return SlideAsks(askA, askB, window, bad);
}

}  // namespace

int CHAIN_CONJ_LIST::CheckPair(uint32_t window)
{
    SEARCH_CONECTION* const cons[2] = {m_chains[0].GetAt(0), m_chains[1].GetAt(0)};
    MORPH_FILE_CON* const forms[2] = {cons[0]->GetWordStream(), cons[1]->GetWordStream()};
    if (!forms[0] || !forms[1] || forms[0] == forms[1])
        return -1;
    // Each form loads and stands as the general pass tells it.
    for (size_t n = 0; n < 2; ++n) {
        const ClDocId& at = m_chains[n].GetCurrentDocId();
        const bool loads = CHAIN_CONJUNCTION::Stands(*cons[n], m_current);
        if (!loads || cons[n]->IsEmpty() || (at != m_current && !CHAIN_CONJUNCTION::Stands(*cons[n], at)))
            return -1;
    }
    return ReadPair(forms, window);
}

int CHAIN_CONJ_LIST::ReadPair(MORPH_FILE_CON* const forms[2], uint32_t window)
{
    // Both words' positions are read in one guarded read, through states
    // held in locals (or, from an index of the first form, cursors); a word
    // whose entry does not resolve gives none.
    int result = 0;
    bool bad[2] = {false, false};
    auto slide = [&] {
        bad[0] = bad[1] = false;
        ClCoordCursor::Second states[2];
        const int first = forms[0]->StartCoordsIn(&states[0]);
        const int second = forms[1]->StartCoordsIn(&states[1]);
        if (first > 0 && second > 0) {
            result = SlideSeconds(states[0], states[1], window, bad);
            return;
        }
        result = 0;
        if (first >= 0 && second >= 0)
            return;
        ClCoordCursor cursors[2];
        const bool started = forms[0]->StartCoordsIn(&cursors[0]);
        if (forms[1]->StartCoordsIn(&cursors[1]) && started)
            result = SlideCursors(cursors[0], cursors[1], window, bad);
    };
    if (!MORPH_FILE_CON::ReadCoordsTogether(forms, 2, slide))
        return 0;
    forms[0]->NoteCoordsRead(bad[0]);
    forms[1]->NoteCoordsRead(bad[1]);
    return result;
}

int CHAIN_CONJ_LIST::CheckCoords(uint32_t distance)
{
    const uint32_t window = DB_QUERY::Window(static_cast<uint32_t>(m_withCoords), distance);
    // Most near groups are two words of one form each.
    if (m_chains.size() == 2 && m_chains[0].GetSize() == 1 && m_chains[1].GetSize() == 1) {
        const int result = CheckPair(window);
        if (result >= 0)
            return result;
    }
    if (m_chainEnds.size() != m_chains.size())
        SizeRooms();
    // The forms standing on the current document. The word index's streams
    // load together in one read, in the order they were met: loading one
    // only starts its cursor, so their order reads nothing differently and
    // they need no handle. The other forms read their positions as they
    // load, in the order of their handles (the order the index reads best
    // in): each goes in after those with a handle not above its own, so
    // equal handles keep the order they were met in and forms met in order
    // move nothing.
    size_t others = 0;
    size_t words = 0;
    size_t standing = 0;
    bool allWords = true;
    for (size_t n = 0; n < m_chains.size(); ++n) {
        const CHAIN_CONJUNCTION& chain = m_chains[n];
        const ClDocId& at = chain.GetCurrentDocId();
        // A chain usually stands on the list's own position: then the form
        // that gives positions and the form that is loaded are one test.
        const bool here = at == m_current;
        for (INT_PTR i = 0; i < chain.GetSize(); ++i) {
            SEARCH_CONECTION* con = chain.GetAt(i);
            const bool loads = CHAIN_CONJUNCTION::Stands(*con, m_current);
            MORPH_FILE_CON* const word = con->GetWordStream();
            // The forms the window takes each chain's positions from, as
            // the chain's GetNextCoord picks them.
            if (!con->IsEmpty() && (here ? loads : CHAIN_CONJUNCTION::Stands(*con, at))) {
                m_standingWords[standing] = word;
                allWords = allWords && word;
                m_standing[standing++] = con;
            }
            if (!loads)
                continue;
            if (word) {
                m_words[words++] = word;
                continue;
            }
            con->LoadCoordHandle();
            const uint32_t handle = con->GetCoordHandle();
            size_t k = others++;
            for (; k > 0 && m_work[k - 1]->GetCoordHandle() > handle; --k)
                m_work[k] = m_work[k - 1];
            m_work[k] = con;
        }
        m_chainEnds[n] = standing;
    }
    for (size_t k = 0; k < others; ++k)
        m_work[k]->LoadCoords();
    int result = 0;
    if (allWords) {
        // Every form the window reads is the word index's: the window
        // slides in the read that loads them, reading their positions
        // unguarded.
        MORPH_FILE_CON* const* forms = m_standingWords.data();
        const bool pair = m_chainEnds.size() == 2 && m_chainEnds[0] == 1 && m_chainEnds[1] == 2 && forms[0] != forms[1];
        auto slide = [&] {
            if (pair) {
                result = SlidePair(&forms[0]->CoordsInRead(), &forms[1]->CoordsInRead(), window);
                return;
            }
            result = SlideWindow(m_chainEnds, window,
                                 [forms](size_t k, uint32_t x) { return forms[k]->CoordsInRead().NotBelow(x); });
        };
        if (!MORPH_FILE_CON::LoadCoordsTogether(m_words.data(), words, slide))
            result = 0;
    } else {
        MORPH_FILE_CON::LoadCoordsTogether(m_words.data(), words);
        result = SlideWindow(m_chainEnds, window, [this](size_t k, uint32_t x) { return m_standing[k]->GetNextCoord(x); });
    }
    for (size_t k = 0; k < words; ++k)
        m_words[k]->FreeCoords();
    for (size_t k = 0; k < others; ++k)
        m_work[k]->FreeCoords();
    return result;
}

DB_QUERY::DB_QUERY(ACCESS_DOC_ATTRIBUTES* filterStore)
    : m_first(new CHAIN_CONJ_LIST), m_second(new CHAIN_CONJ_LIST), m_filterStore(filterStore)
{
    ClearFilter();
}

DB_QUERY::~DB_QUERY()
{
    delete m_first;
    delete m_second;
}

int DB_QUERY::AddChainConjunction(const CHAIN_CONJUNCTION* chain, int second)
{
    return List(second)->Add(*chain);
}

int DB_QUERY::AddChainConjunction(const SRCH_INPT_CHAIN* input, int second)
{
    return List(second)->Add(*input);
}

void DB_QUERY::ClearQuery()
{
    ClearFilter();
    m_first->RemoveAll();
    m_second->RemoveAll();
}

uint32_t DB_QUERY::Window(uint32_t n, uint32_t distance)
{
    const uint32_t d = std::min(distance, kMaxDistance);
    return n * (d / 6 + 1) + d - 1;
}

int DB_QUERY::CheckDistance(const ClDocId* pos, uint32_t distance)
{
    // A single word's test, and a pair's, mostly find the streams standing
    // on pos.
    const INT_PTR chains = m_first->GetSize();
    if (chains == 2) {
        const int pair = m_first->CheckStandingPair(*pos, distance);
        if (pair >= 0)
            return pair;
    } else if (chains == 1 && m_first->FoundAloneWhereItStands(*pos)) {
        return 1;
    }
    int a = m_first->Check(*pos);
    // A word indexed for the whole document stands for each of its fields.
    if (a != 0 && pos->GetFieldId() != 0)
        a = m_first->Check(ClDocId(pos->GetArtId(), 0));
    if (a != 0)
        return 0;
    if (m_first->GetSize() <= 1)
        return 1;
    return m_first->CheckCoords(distance);
}

void DB_QUERY::ClearFilter()
{
    m_statusMask = 0;
    m_filterEmpty = 1;
    m_noDateRange = 1;
}

void DB_QUERY::SetFilterStatus(uint32_t mask)
{
    m_statusMask = mask;
    m_filterEmpty = 0;
}

void DB_QUERY::SetFilterDateRange(const clDATE& from, const clDATE& to)
{
    m_from = from;
    m_to = to;
    m_filterEmpty = 0;
    m_noDateRange = 0;
}

int DB_QUERY::GetNumberChain(int second) const { return static_cast<int>(List(second)->GetSize()); }
