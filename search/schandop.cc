#include "search/schandop.h"

#include <type_traits>
#include <typeinfo>

#include "search/schpassingop.h"
#include "search/schwordop.h"

namespace {

bool g_bTestLeapfrogNone = false;

}  // namespace

void ClSchAndOp::TestLeapfrogNone(bool none)
{
    g_bTestLeapfrogNone = none;
}

ClSchAndOp::ClSchAndOp(ClSchContext* context, std::unique_ptr<ClSchOperator> left,
                       std::unique_ptr<ClSchOperator> right, bool leftLeads)
    : ClSchPairOp(context, std::move(left), std::move(right), -1), m_bLeftLeads(leftLeads)
{
    // A word's leaf is a stream of another kind: never the base's.
    auto* rightStream = m_bRightStream ? dynamic_cast<ClSchStreamOp*>(m_pRight.get()) : nullptr;
    if (rightStream && rightStream->IsBase())
        m_pBase = rightStream;
    if (m_bLeftLeads)
        m_pLeadOverBase = m_pBase;
    if (m_pBase && m_bLeftStream)
        m_pCheckingLeft = dynamic_cast<ClSchStreamOp*>(m_pLeft.get());
    if (m_pLeadOverBase && m_pCheckingLeft && m_pCheckingLeft->StepsFields()) {
        m_bFieldsOverBasePass = typeid(*m_pCheckingLeft) == typeid(ClSchPassingOp);
        if (m_bFieldsOverBasePass || typeid(*m_pCheckingLeft) == typeid(ClSchStreamOp))
            m_pFieldsOverBase = m_pCheckingLeft;
    }
    auto* leftWord = m_bLeftStream ? dynamic_cast<ClSchWordOp*>(m_pLeft.get()) : nullptr;
    auto* rightWord = m_bRightStream ? dynamic_cast<ClSchWordOp*>(m_pRight.get()) : nullptr;
    if (leftWord && rightWord) {
        m_pLeftWord = leftWord;
        m_pRightWord = rightWord;
        m_bLeapfrogs = !g_bTestLeapfrogNone && leftWord->GetSteps()->Pairs(rightWord->GetSteps()) == S_OK;
    } else if (m_bLeftLeads && !m_pBase) {
        m_pFollowWord = rightWord;
    }
}

template <class Op>
ClDocId ClSchAndOp::NextOf(Op& op, const ClDocId& from, bool orEqual, bool precise, bool& met)
{
    if constexpr (std::is_same_v<Op, ClSchWordOp>) {
        return op.NextUnder(from, orEqual, [precise] { return precise; }, &met);
    } else {
        const ClDocId at = op.Next(from, orEqual);
        met = !at.IsUndef() && ClDocId::Compare(at, from, precise) == 0;
        return at;
    }
}

template <class Op>
void ClSchAndOp::Step(Op& left, Op& right, ClDocId from, bool orEqual, bool precise)
{
    const bool rightLeads = m_score.RightLeads() && !m_bLeftLeads;
    if constexpr (std::is_same_v<Op, ClSchWordOp>) {
        if (precise && m_bLeapfrogs && Leapfrog(rightLeads, from, orEqual))
            return;
    }
    Op& lead = rightLeads ? right : left;
    Op& follow = rightLeads ? left : right;
    bool met = false;
    Settle(lead, follow, NextOf(lead, from, orEqual, precise, met), precise);
}

template <class Lead, class Follow>
void ClSchAndOp::Settle(Lead& lead, Follow& follow, ClDocId at, bool precise)
{
    if (!at.IsUndef() && ClDocId::Compare(at, follow.GetCurrent(), precise) == 0) {
        m_current = at;
        if (State() > 0)
            return;
    }
    SettleOn(lead, follow, at, precise);
}

template <class Lead, class Follow>
void ClSchAndOp::SettleOn(Lead& lead, Follow& follow, ClDocId at, bool precise)
{
    // A skip that lands where it was aimed counts for the other operand
    // leading.
    auto score = [&](const ClSchOperator& stepped) {
        if (m_bLeftLeads)
            return;
        m_score.Met(&stepped == m_pRight.get());
    };
    // Only a general operand can be the base's leaf.
    constexpr bool kMayBeBase = std::is_same_v<Follow, ClSchOperator>;
    bool met = false;
    for (;;) {
        if (at.IsUndef())
            break;
        const ClDocId pass = at;
        if constexpr (kMayBeBase) {
            if (&follow == m_pBase && m_pBase->NextHeld(pass, at)) {
                score(follow);
                m_current = at;
                return;
            }
        }
        at = NextOf(follow, pass, true, precise, met);
        if (at.IsUndef())
            break;
        if (met) {
            score(follow);
            m_current = at;
            return;
        }
        const ClDocId aim = at;
        at = NextOf(lead, aim, true, precise, met);
        if (at.IsUndef())
            break;
        if (met) {
            score(lead);
            m_current = at;
            return;
        }
    }
    End();
}

bool ClSchAndOp::Leapfrog(bool rightLeads, const ClDocId& from, bool orEqual)
{
    ClSchWordOp* words[2] = {m_pLeftWord, m_pRightWord};
    if (!words[rightLeads]->StepsOnFrom(from, orEqual) || !words[!rightLeads]->StandsOnStream())
        return false;
    ClSchLeapfrog frog;
    frog.m_lead = rightLeads ? 1 : 0;
    frog.m_from = from;
    frog.m_orEqual = orEqual;
    // Where both words take every position, the AND's state is a yes there.
    frog.m_takesMeeting = m_pLeftWord->Takes() && m_pRightWord->Takes();
    frog.m_at[0] = m_pLeftWord->GetStanding();
    frog.m_at[1] = m_pRightWord->GetStanding();
    if (m_pLeftWord->GetSteps()->Leapfrog(m_pRightWord->GetSteps(), &frog) != S_OK)
        return false;
    ClDocId at = frog.m_pos;
    if (frog.m_outcome == ClSchLeapfrog::kAnswered) {
        // The word whose step was handed back takes its answer; after the
        // lead's first step the walk settles as Step's does, after another
        // it goes on as Settle's.
        ClSchWordOp& stepped = *words[frog.m_word];
        ClSchWordOp& other = *words[!frog.m_word];
        bool met = false;
        at = stepped.TakeAnswer(frog.m_pos, frog.m_first ? orEqual : true, frog.m_answer, frog.m_result, &met);
        if (frog.m_first) {
            Settle(stepped, other, at, true);
            return true;
        }
        if (at.IsUndef()) {
            End();
            return true;
        }
        if (!met) {
            SettleOn(stepped, other, at, true);
            return true;
        }
    }
    if (frog.m_word >= 0 && !m_bLeftLeads)
        m_score.Met(frog.m_word == 1);
    m_current = at;
    return true;
}

void ClSchAndOp::SettleApart(const ClDocId& at)
{
    Settle<ClSchOperator, ClSchOperator>(*m_pLeft, *m_pRight, at, m_pContext->GetPrecision());
}

ClDocId ClSchAndOp::Next(const ClDocId& from, bool orEqual)
{
    // A walk mostly steps on from where the AND stands. When the left
    // operand leads over the base, which mostly holds the document it lands
    // on, that is Step's answer without its other cases (SettleOverBase).
    if (!orEqual && StandsOverBase(from)) {
        const ClDocId at = m_pLeft->Next(from, false);
        bool held = false;
        return SettleOverBase<false>(at, held);
    }
    return NextApart(from, orEqual);
}

ClDocId ClSchAndOp::NextApart(const ClDocId& from, bool orEqual)
{
    if (m_pLeftWord)
        return m_pContext->GetPrecision() ? NextOfWords<true>(from, orEqual) : NextOfWords<false>(from, orEqual);
    if (m_pFollowWord)
        return m_pContext->GetPrecision() ? NextLeadingWord<true>(from, orEqual)
                                          : NextLeadingWord<false>(from, orEqual);
    return NextBy(from, orEqual, [this](const ClDocId& at, bool equal) {
        Step<ClSchOperator>(*m_pLeft, *m_pRight, at, equal, m_pContext->GetPrecision());
    });
}

template <bool kPrecise>
ClDocId ClSchAndOp::NextLeadingWord(const ClDocId& from, bool orEqual)
{
    return NextBy(
        from, orEqual,
        [this](const ClDocId& at, bool equal) { Settle(*m_pLeft, *m_pFollowWord, m_pLeft->Next(at, equal), kPrecise); },
        [] { return kPrecise; });
}

template <bool kPrecise>
ClDocId ClSchAndOp::NextOfWords(const ClDocId& from, bool orEqual)
{
    return NextBy(
        from, orEqual, [this](const ClDocId& at, bool equal) { Step(*m_pLeftWord, *m_pRightWord, at, equal, kPrecise); },
        [] { return kPrecise; });
}

bool ClSchAndOp::BaseTakesHere() const
{
    // The leaf's own Takes: the base's leaf is never of another kind.
    return m_pBase && m_pBase->ClSchStreamOp::Takes() && !m_pBase->AtEnd() &&
           ClDocId::Same(m_current, m_pBase->GetCurrent(), m_pContext->GetPrecision());
}

int ClSchAndOp::CheckHere(ClDocId& pos)
{
    int first = 0;
    if (LeftDecides(pos, first))
        return first;
    return CheckRight(pos, first);
}

int ClSchAndOp::CheckRight(ClDocId& pos, int first)
{
    const int second = BaseTakesHere() ? 2 : Answer(m_pRight->Check(m_current));
    if (second == 0 || second == kNeedsTree)
        return second;
    pos = m_current;
    return SchAndAnswer(first, second);
}

int ClSchAndOp::Check(ClDocId& pos)
{
    // A checking walk over the base asks the AND where it stands, with its
    // left operand, a stream leaf, standing there unchecked: neither answers
    // at once (the base takes the position, the leaf has no state there
    // yet), and the leaf's own check is asked straight away.
    if (m_pCheckingLeft && !m_bEnded && !pos.IsUndef() && pos == m_current && !m_pContext->ShouldStop() &&
        m_pCheckingLeft->UncheckedAt(pos) && BaseTakesHere()) {
        int first = m_pCheckingLeft->CheckUnchecked(m_current);
        // The base's state, asked of the leaf's own kind without a call.
        if (LeftAnsweredWith(pos, first, [this] { return m_pBase->ClSchStreamOp::State(); }))
            return first;
        return CheckRight(pos, first);
    }
    // Over the base's leaf that stands with the AND and takes every
    // position (a checking walk over the base), the base's state is a yes
    // and the AND's is the left operand's, without asking the base.
    return CheckBy(
        pos,
        [this] {
            return m_bEnded ? -1 : BaseTakesHere() ? SchAndAnswer(m_pLeft->StateAt(m_current), 2) : State();
        },
        [this](ClDocId& at) { return CheckHere(at); });
}

int ClSchAndOp::CheckStanding(ClDocId& pos)
{
    m_current = pos;
    const int first = LeftStanding(m_current);
    if (first <= 0)
        return first;
    // A stream's yes (2) is the lesser of any two yeses: it is the answer.
    return m_bRightStream ? 2 : SchAndAnswer(first, m_pRight->CheckStanding(m_current));
}
