#include "search/schstreamop.h"

#include "search/findfieldsteps.h"
#include "search/schandop.h"
#include "search/schpassingop.h"

ClSchStreamOp::ClSchStreamOp(ClSchContext* context, ISchIterator* stream, bool base)
    : ClSchStreamBaseOp(context, stream), m_bBase(base)
{
    ClFind* nested = nullptr;
    if (SUCCEEDED(m_pStream->GetFind(&nested)) && nested && nested->DeliversFields())
        m_pFields = nested;
}

bool ClSchStreamOp::Rewind()
{
    m_nChecked = 0;
    return ClSchStreamBaseOp::Rewind();
}

int ClSchStreamOp::CheckHere(ClDocId& pos)
{
    // Asked where it stands, before its object said whether it can check,
    // or before it checked there: it checks now. Anything else the tree
    // works out.
    if (m_current.IsUndef() || m_pContext->Compare(pos, m_current) != 0)
        return kNeedsTree;
    ClDocId at = pos;
    int answer = 0;
    m_bFresh = false;
    const HRESULT hr = m_pStream->Check(&at, &answer);
    if (hr == E_NOTIMPL) {
        if (pos != m_current)
            m_leafAt = pos;
        m_bTakesAll = true;
        return 2;
    }
    // A check that fails, ends, moves on or gives a final answer changes
    // what the walk may ask next: the tree's to work out.
    if (FAILED(hr) || SchIsFinal(answer) || at.IsUndef() || m_pContext->Compare(pos, at) != 0)
        return kNeedsTree;
    // The answer holds where the object left the position (a text object
    // puts its refinement there), and the stream stands there from now on.
    m_pContext->MeetPosition(at);
    if (at != m_current)
        m_leafAt = at;
    m_nChecked = answer;
    pos = at;
    return answer;
}

int ClSchStreamOp::Check(ClDocId& pos)
{
    return CheckBy(pos, [this] { return ClSchStreamOp::State(); }, [this](ClDocId& at) { return CheckHere(at); });
}

int ClSchStreamOp::CheckUnchecked(ClDocId& pos)
{
    return CheckHere(pos);
}

void ClSchStreamOp::Step(ClDocId from, bool orEqual)
{
    if (StartStep(from, orEqual))
        StepFrom<false>(from, orEqual);
}

template <bool kFieldsHere>
void ClSchStreamOp::StepFrom(const ClDocId& from, bool orEqual)
{
    // Without precision a stream is asked without the sub-position, and may
    // then answer a part of the document at or before the one given (a word
    // in two parts of a page): it steps on, each step strictly forward,
    // until past it.
    const ClDocId asked = AskedFrom(from, m_pContext->GetPrecision());
    ClDocId pos = asked;
    const HRESULT hr = Ask<kFieldsHere>(pos, orEqual);
    // Mostly the stream answers a later document: taken at once.
    if (AnswersOnward(from, orEqual, pos, hr)) {
        Take(pos);
        return;
    }
    TakeAnswer(from, asked, pos, hr, orEqual);
}

void ClSchStreamOp::TakeAnswer(ClDocId from, ClDocId asked, ClDocId pos, HRESULT hr, bool orEqual)
{
    if (KeepsRules(from, orEqual, asked, pos, hr, [this](ClDocId& at) { return Ask<false>(at, false); }))
        Take(pos);
}

void ClSchStreamOp::Take(const ClDocId& pos)
{
    m_pContext->MeetPosition(pos);
    m_current = pos;
    m_leafAt.SetUndef();
    m_nChecked = 0;
}

template <bool kFieldsHere>
bool ClSchStreamOp::NextAhead(const ClDocId& from, bool orEqual, ClDocId& next)
{
    // A walk mostly steps a leaf on from where it stands, or asks for a
    // later document, with nothing kept from a check: none of the rules
    // for other starting points applies (the position asked is not behind
    // the leaf, nor inside its field before its sub-position).
    if (!m_leafAt.IsUndef() || m_current.IsUndef() ||
        !(from.GetArtId() > m_current.GetArtId() ||
          (!orEqual && from.GetArtId() == m_current.GetArtId() && from.GetFieldId() >= m_current.GetFieldId() &&
           (from.GetFieldId() ^ m_current.GetFieldId()) <= 0xFFFFu)))
        return false;
    StepFrom<kFieldsHere>(from, orEqual);
    if (orEqual && !m_current.IsUndef() && m_pContext->Compare(from, m_current) == 0) {
        // A copy, as SchStepCopy makes one.
        const ClDocId asked = from;
        next = m_pContext->GetMin(asked, m_current);
    } else
        next = m_current;
    return true;
}

ClDocId ClSchStreamOp::StepLone(ClSchStreamOp* lone, const ClDocId& at, bool equal)
{
    ClDocId next;
    if (lone->NextAhead<false>(at, equal, next))
        return next;
    // A copy, as SchStepCopy makes one.
    const ClDocId copy = at;
    return lone->Next(copy, equal);
}

template <bool kStanding>
ClSchStreamOp::FieldStep ClSchStreamOp::NextField(const ClDocId& from, ClDocId& next)
{
    // NextAhead's step from where the leaf stands, with StepFrom's usual
    // answer, a later document, taken at once.
    if (!kStanding && (from.IsUndef() || from != m_current || !m_leafAt.IsUndef()))
        return FieldStep::kNone;
    ClSchStreamOp* lone = m_pFields->GetLoneLeaf();
    ClDocId pos;
    HRESULT hr;
    auto stepLone = [lone](const ClDocId& at, bool equal) __attribute__((always_inline)) {
        return StepLone(lone, at, equal);
    };
    if (!(lone ? m_pFields->StepFieldOn<kStanding>(from, pos, hr, stepLone)
               : m_pFields->StepFieldOn<kStanding>(from, pos, hr)))
        return FieldStep::kNone;
    if (SUCCEEDED(hr) && pos.GetArtId() > from.GetArtId()) {
        Take(pos);
        // Not read back from m_current, written a half at a time: the read
        // would wait for both writes.
        next = pos;
        return FieldStep::kOnward;
    }
    ClDocId asked = from;
    m_pContext->GetOrder().ClearSubPosition(asked);
    TakeAnswer(from, asked, pos, hr, false);
    next = m_current;
    return FieldStep::kOther;
}

ClDocId ClSchStreamOp::Next(const ClDocId& from, bool orEqual)
{
    // A text object's leaf steps by its find, apart: a stream's step does
    // not pay for the registers of that one.
    if (m_pFields)
        return orEqual ? NextOfFields<true>(from) : NextOfFields<false>(from);
    ClDocId next;
    if (NextAhead<false>(from, orEqual, next))
        return next;
    return NextOther(from, orEqual);
}

template <bool kOrEqual>
ClDocId ClSchStreamOp::NextOfFields(const ClDocId& from)
{
    ClDocId next;
    // Mostly it steps on from where it stands. A seek puts its find's step
    // in whole (a subtract seeks its right side at most candidates); a
    // forward step from elsewhere is rare, and calls it, so that the step
    // from where it stands keeps only the registers its own path needs.
    if (!kOrEqual && NextField<false>(from, next) != FieldStep::kNone)
        return next;
    if (NextAhead<kOrEqual>(from, kOrEqual, next))
        return next;
    return NextOther(from, kOrEqual);
}

template ClDocId ClSchStreamOp::NextOfFields<false>(const ClDocId& from);
template ClDocId ClSchStreamOp::NextOfFields<true>(const ClDocId& from);

template <bool kPasses>
ClDocId ClSchStreamOp::NextOverBase(ClSchAndOp& over, const ClDocId& from)
{
    ClDocId next;
    (void)StepOverBase<kPasses, false>(over, from, next);
    return next;
}

template ClDocId ClSchStreamOp::NextOverBase<false>(ClSchAndOp& over, const ClDocId& from);
template ClDocId ClSchStreamOp::NextOverBase<true>(ClSchAndOp& over, const ClDocId& from);

template <bool kPasses, bool kStanding>
bool ClSchStreamOp::StepOverBase(ClSchAndOp& over, const ClDocId& from, ClDocId& next)
{
    if (!kStanding && !over.StandsOverBase(from)) {
        next = over.Next(from, false);
        return false;
    }
    // The AND's short path: this leaf's Next(from, false), its usual step
    // put in.
    ClDocId at;
    FieldStep step = NextField<kStanding>(from, at);
    if (step == FieldStep::kNone)
        at = NextOfFields<false>(from);
    bool passed = true;
    if constexpr (kPasses)
        passed = static_cast<ClSchPassingOp*>(this)->PassOn(at);
    bool held = false;
    next = over.SettleOverBase<true>(at, held);
    return step == FieldStep::kOnward && passed && held;
}

template <bool kPasses>
INT_PTR ClSchStreamOp::NextOverBaseMany(ClSchAndOp& over, ClDocId& last, ClDocId* out, INT_PTR room, bool& ended)
{
    // After a step whose leaf took a later document that the base held
    // (and, for a passing leaf, that passed its check where the leaf
    // stands), the AND, this leaf and its find stand where that step left
    // them, at the position given: the next step need not ask.
    bool standing = false;
    INT_PTR count = 0;
    while (count < room) {
        ClDocId found;
        standing = standing ? StepOverBase<kPasses, true>(over, last, found)
                            : StepOverBase<kPasses, false>(over, last, found);
        last = found;
        if (found.IsUndef() || m_pContext->ShouldStop()) {
            ended = true;
            break;
        }
        out[count++] = found;
    }
    return count;
}

template INT_PTR ClSchStreamOp::NextOverBaseMany<false>(ClSchAndOp& over, ClDocId& last, ClDocId* out, INT_PTR room,
                                                        bool& ended);
template INT_PTR ClSchStreamOp::NextOverBaseMany<true>(ClSchAndOp& over, ClDocId& last, ClDocId* out, INT_PTR room,
                                                       bool& ended);

ClDocId ClSchStreamOp::NextOther(const ClDocId& from, bool orEqual)
{
    return NextBy(from, orEqual, [this](const ClDocId& at, bool equal) { Step(at, equal); });
}

HRESULT ClSchStreamOp::AskFields(ClDocId& pos, bool orEqual)
{
    return AskFieldsHere(pos, orEqual);
}

HRESULT ClSchStreamOp::AskFieldsHere(ClDocId& pos, bool orEqual)
{
    ClSchStreamOp* lone = m_pFields->GetLoneLeaf();
    if (!lone)
        return SchStepCopy(pos, [this, orEqual](ClDocId& copy) { return m_pFields->GetNextFieldForward(copy, orEqual); });
    return m_pFields->StepFieldsForward(pos, orEqual, [lone](const ClDocId& at, bool equal) __attribute__((always_inline)) {
        return StepLone(lone, at, equal);
    });
}
