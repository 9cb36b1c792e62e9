#include "search/schormany.h"

#include <algorithm>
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
    std::sort(node.m_queue.begin(), node.m_queue.end(), Later);
    node.m_bQueued = true;
}

void ClSchOrMany::StepQueued(ClSchNode& node, ClDocId from, bool orEqual) const
{
    const ClSchContext& context = *node.m_pContext;
    std::vector<Queued>& queue = node.m_queue;
    // The queue is ordered by position, the least last, so the operands at
    // or before from (those to step) are its tail and the least position
    // after the step is read off the tail again: an operand that stands
    // past from is never looked at. Only a step or a check of the node
    // moves its operands, and a check drops the queue, so the queued
    // positions and states hold between two steps.
    const uint64_t fromKey = KeyOf(from);
    size_t first = queue.size();  // the tail to step: [first, size)
    while (first > 0 && queue[first - 1].m_key <= fromKey)
        --first;
    ClDocId least;  // the least position a stepped operand answered
    size_t kept = first;
    for (size_t i = first; i < queue.size(); ++i) {
        Queued entry = queue[i];
        ClSchNode* operand = entry.m_pNode;
        const ClDocId next = operand->StepStream(from, orEqual);
        least = context.GetMinSet(least, next);
        if (next.IsUndef() || !operand->CanEnumerate())
            continue;
        entry.m_key = KeyOf(operand->GetCurrent());
        queue[kept++] = entry;
    }
    queue.resize(kept);
    // The stepped operands go back into the order, one by one (there are
    // few: the forms of a word seldom share a document), each moving
    // toward the front past the entries it passed: a word step lands near
    // the least end, where a search from the front would look last.
    for (size_t i = first; i < kept; ++i) {
        const Queued entry = queue[i];
        size_t place = i;
        for (; place > 0 && queue[place - 1].m_key < entry.m_key; --place)
            queue[place] = queue[place - 1];
        queue[place] = entry;
    }
    if (queue.empty() || node.ShouldStop()) {
        node.m_bQueued = false;
        node.m_current = least;
        Combine(node);
        return;
    }
    // The node's position is the least of its operands' (of two in one
    // field, the later sub-position); its state the OR of the states of
    // the operands there, every other operand having passed it (-2).
    const uint64_t leastKey = queue.back().m_key;
    ClDocId at;
    int state = -2;
    for (size_t i = queue.size(); i > 0 && queue[i - 1].m_key == leastKey; --i) {
        const ClSchNode* operand = queue[i - 1].m_pNode;
        at = context.GetMinSet(at, operand->GetCurrent());
        state = SchOrAnswer(state, operand->GetState());
    }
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
