#include "search/schormany.h"

#include <cstdint>

#include "search/schanswer.h"
#include "search/schcontext.h"
#include "search/schfinderror.h"
#include "search/schoperation.h"

const ClSchOrMany& ClSchOrMany::Instance()
{
    static const ClSchOrMany instance;
    return instance;
}

void ClSchOrMany::Combine(ClSchNode& node) const
{
    const ClSchContext& context = *node.m_pContext;
    int state = -1;  // the OR of no operand: nothing matches
    bool enumerates = false;
    for (const ClSchNode* operand : node.m_operands) {
        state = SchOrAnswer(state, ClSchOperation::StateAt(*operand, node.m_current, context));
        enumerates = enumerates || operand->CanEnumerate();
    }
    node.m_nState = state;
    node.m_bCanEnumerate = !SchIsFinal(state) && enumerates;
}

void ClSchOrMany::Step(ClSchNode& node, ClDocId from, bool orEqual) const
{
    const ClSchContext& context = *node.m_pContext;
    // The queue needs positions in a strict order, which only sub-document
    // precision gives (without it a whole document equals each of its
    // fields); from nothing every operand starts over.
    if (context.m_bPrecision && node.m_bQueued && !from.IsUndef()) {
        StepQueued(node, from, orEqual);
        return;
    }
    ClDocId least;
    bool enumerates = false;
    for (ClSchNode* operand : node.m_operands) {
        if (!operand->CanEnumerate())
            continue;
        enumerates = true;
        least = context.GetMinSet(least, ClSchOr::Next(*operand, from, orEqual));
    }
    if (!enumerates) {
        node.SetError(ClFindError::ERR_OUT_OF_ORDER);
        return;
    }
    node.m_current = least;
    Combine(node);
    node.m_bQueued = false;
    if (!context.m_bPrecision || node.ShouldStop())
        return;
    node.m_queue.clear();
    for (ClSchNode* operand : node.m_operands)
        if (operand->CanEnumerate() && !operand->GetCurrent().IsUndef())
            node.m_queue.push_back({KeyOf(operand->GetCurrent()), operand});
    node.m_bQueued = true;
}

void ClSchOrMany::StepQueued(ClSchNode& node, ClDocId from, bool orEqual) const
{
    const ClSchContext& context = *node.m_pContext;
    std::vector<Queued>& queue = node.m_queue;
    // One pass over the queued operands: those at or before from step on
    // (the others stand past from and keep their positions), those that
    // can no longer enumerate leave, and the least position among the
    // rest is found on the way with the states of the operands there.
    // Comparing the numbers of a few dozen operands in a row costs less
    // than keeping them ordered.
    const uint64_t fromKey = KeyOf(from);
    ClDocId least;  // the least position a stepped operand answered
    uint64_t leastKey = UINT64_MAX;
    ClDocId at;     // the least position among the queued operands
    int state = -2;
    size_t kept = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        Queued entry = queue[i];
        ClSchNode* operand = entry.m_pNode;
        if (!operand->CanEnumerate())
            continue;
        if (fromKey >= entry.m_key) {
            const ClDocId next = operand->GetNext(from, orEqual);
            least = context.GetMinSet(least, next);
            if (next.IsUndef() || !operand->CanEnumerate())
                continue;
            entry.m_key = KeyOf(operand->GetCurrent());
        }
        queue[kept++] = entry;
        // Every other operand has passed the least position (-2).
        if (entry.m_key < leastKey) {
            leastKey = entry.m_key;
            at = operand->GetCurrent();
            state = SchOrAnswer(-2, operand->GetState());
        } else if (entry.m_key == leastKey) {
            at = context.GetMinSet(at, operand->GetCurrent());
            state = SchOrAnswer(state, operand->GetState());
        }
    }
    queue.resize(kept);
    if (queue.empty() || node.ShouldStop()) {
        node.m_bQueued = false;
        node.m_current = least;
        Combine(node);
        return;
    }
    // The node's position is the least of its operands' (of two in one
    // field, the later sub-position); its state the OR of the states of
    // the operands there.
    node.m_current = context.GetMinSet(least, at);
    node.m_nState = state;
    node.m_bCanEnumerate = !SchIsFinal(state);
}

int ClSchOrMany::Check(ClSchNode& node, ClDocId& pos) const
{
    const ClSchContext& context = *node.m_pContext;
    // Every operand is asked about the position the caller asked; the node
    // moves to the least of the positions they move to.
    const ClDocId asked = pos;
    ClDocId least;
    int answer = -1;
    for (ClSchNode* operand : node.m_operands) {
        ClDocId at = asked;
        const int given = operand->Check(at);
        if (given == 0 || node.ShouldStop())
            return 0;
        least = context.GetMinSet(at, least);
        answer = SchOrAnswer(answer, given);
        if (operand->GetState() == 1) {
            answer = 1;  // a constant match decides for good
            break;
        }
        if (given > 0)
            break;
    }
    node.m_current = pos = least;
    Combine(node);
    // The checks moved operands the queue knows by their old positions:
    // the next step builds it again.
    node.m_bQueued = false;
    return answer;
}
