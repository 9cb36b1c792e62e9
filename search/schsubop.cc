/*
 * Walks the left operand for candidates and strikes out those the right operand holds. Next and
 * Check pass this kind's Step and CheckHere to NextBy and CheckBy as lambdas; CheckStanding
 * answers for a candidate the left operand already stands on. The right operand keeps its place
 * between candidates and is stepped on only when it has to catch up.
 */
#include "search/schsubop.h"

#include "search/schstreamop.h"

namespace {

// op as a leaf that steps as its stream's own find, or null.
ClSchStreamOp* FieldsLeaf(ClSchOperator* op, bool stream)
{
    auto* leaf = stream ? dynamic_cast<ClSchStreamOp*>(op) : nullptr;
    return leaf && leaf->StepsFields() ? leaf : nullptr;
}

}  // namespace

// The leaf pointers are read from the base's members, as left and right have been moved from by
// then.
ClSchSubOp::ClSchSubOp(ClSchContext* context, std::unique_ptr<ClSchOperator> left,
                       std::unique_ptr<ClSchOperator> right)
    : ClSchPairOp(context, std::move(left), std::move(right), 1),
      m_pLeftFields(FieldsLeaf(m_pLeft.get(), m_bLeftStream)), m_pRightFields(FieldsLeaf(m_pRight.get(), m_bRightStream))
{
}

void ClSchSubOp::Step(ClDocId from, bool orEqual)
{
    if (m_pLeftFields)
        m_current = orEqual ? m_pLeftFields->NextOfFields<true>(from) : m_pLeftFields->NextOfFields<false>(from);
    else
        m_current = m_pLeft->Next(from, orEqual);
    if (m_current.IsUndef())
        End();
}

ClDocId ClSchSubOp::Next(const ClDocId& from, bool orEqual)
{
    return NextBy(from, orEqual, [this](const ClDocId& at, bool equal) { Step(at, equal); });
}

int ClSchSubOp::CheckHere(ClDocId& pos)
{
    int first = 0;
    if (LeftDecides(pos, first))
        return first;
    // With candidate 7 and a right operand that steps to 9, the answer is 2 without a check of the
    // right one.
    if (!m_pRight->AtEnd()) {
        const ClDocId next = m_pRight->Next(pos, true);
        if (m_pContext->ShouldStop())
            return 0;
        if (m_pContext->Compare(next, m_current) != 0)
            return 2;
    }
    const int second = Answer(m_pRight->Check(pos));
    if (second == 0 || second == kNeedsTree)
        return second;
    // The right operand's check takes pos by reference and may move it, so the candidate is put
    // back.
    pos = m_current;
    return SchSubAnswer(first, second);
}

int ClSchSubOp::Check(ClDocId& pos)
{
    return CheckBy(pos, [this] { return ClSchSubOp::State(); }, [this](ClDocId& at) { return CheckHere(at); });
}

int ClSchSubOp::CheckStanding(ClDocId& pos)
{
    m_current = pos;
    const int first = LeftStanding(m_current);
    // A right operand at its end takes nothing away.
    if (first <= 0 || m_pRight->AtEnd())
        return first;
    // Mostly the right operand stands past pos already.
    const int order = m_pContext->Compare(pos, m_pRight->GetCurrent());
    if (order < 0)
        return 2;
    // Where it stands already its step to pos would answer at once, unmoved.
    if (order == 0)
        return m_pContext->ShouldStop() ? 0 : SchSubAnswer(first, RightStanding(pos));
    return CheckRightStanding(pos, first);
}

int ClSchSubOp::CheckRightStanding(ClDocId& pos, int first)
{
    const ClDocId next = m_pRightFields ? m_pRightFields->NextOfFields<true>(pos) : m_pRight->Next(pos, true);
    // Asked before next is compared: an answer cut short by a stop must not count as the right
    // operand missing pos.
    if (m_pContext->ShouldStop())
        return 0;
    if (m_pContext->Compare(next, m_current) != 0)
        return 2;
    return SchSubAnswer(first, RightStanding(pos));
}
