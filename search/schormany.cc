#include "search/schormany.h"

#include <algorithm>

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
    // The heap needs positions in a strict order, which only sub-document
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
    std::make_heap(node.m_queue.begin(), node.m_queue.end(), Later{});
    node.m_bQueued = true;
}

void ClSchOrMany::StepQueued(ClSchNode& node, ClDocId from, bool orEqual) const
{
    const ClSchContext& context = *node.m_pContext;
    std::vector<Queued>& queue = node.m_queue;
    const Later later;
    // The operands at or before from (and those that can no longer
    // enumerate) leave the heap for its tail; the others stand past from
    // and keep their positions.
    const uint64_t fromKey = KeyOf(from);
    size_t live = queue.size();
    while (live > 0 && (fromKey >= queue[0].m_key || !queue[0].m_pNode->CanEnumerate())) {
        std::pop_heap(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(live), later);
        --live;
    }
    ClDocId least;
    size_t kept = live;
    for (size_t i = live; i < queue.size(); ++i) {
        ClSchNode* operand = queue[i].m_pNode;
        if (!operand->CanEnumerate())
            continue;
        const ClDocId next = operand->GetNext(from, orEqual);
        least = context.GetMinSet(least, next);
        if (!next.IsUndef() && operand->CanEnumerate()) {
            queue[kept++] = {KeyOf(operand->GetCurrent()), operand};
            std::push_heap(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(kept), later);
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
    // the operands there, every other one having passed it (-2).
    node.m_current = context.GetMinSet(least, queue[0].m_pNode->GetCurrent());
    int state = -2;
    Gather(node, 0, queue[0].m_key, state);
    node.m_nState = state;
    node.m_bCanEnumerate = !SchIsFinal(state);
}

void ClSchOrMany::Gather(ClSchNode& node, size_t at, uint64_t key, int& state) const
{
    const std::vector<Queued>& queue = node.m_queue;
    if (at >= queue.size() || queue[at].m_key != key)
        return;  // past the end, or its whole sub-heap stands further on
    const ClSchNode& operand = *queue[at].m_pNode;
    if (operand.CanEnumerate()) {
        node.m_current = node.m_pContext->GetMinSet(node.m_current, operand.GetCurrent());
        state = SchOrAnswer(state, operand.GetState());
    }
    Gather(node, 2 * at + 1, key, state);
    Gather(node, 2 * at + 2, key, state);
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
    // The checks moved operands the heap knows by their old positions: the
    // next step builds it again.
    node.m_bQueued = false;
    return answer;
}
