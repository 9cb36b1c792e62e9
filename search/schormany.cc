#include "search/schormany.h"

#include <algorithm>
#include <cstdint>

#include "search/schanswer.h"
#include "search/schqueue.h"
#include "search/schcontext.h"
#include "search/schfinderror.h"

ClSchOrMany::ClSchOrMany(ClSchContext* context, int depth, std::vector<std::unique_ptr<ClSchLeafNode>> operands)
    : ClSchNode(context, FND_OP_OR, depth)
{
    m_bLeastOfOperands = true;
    for (auto& operand : operands)
        m_operands.push_back(operand.release());
}

ClSchOrMany::~ClSchOrMany()
{
    for (ClSchNode* operand : m_operands)
        delete operand;
}

std::vector<std::unique_ptr<ClSchLeafNode>> ClSchOrMany::TakeOperands()
{
    std::vector<std::unique_ptr<ClSchLeafNode>> out;
    for (ClSchNode* operand : m_operands)
        out.emplace_back(static_cast<ClSchLeafNode*>(operand));
    m_operands.clear();
    m_queue.clear();
    m_bQueued = false;
    return out;
}

void ClSchOrMany::Append(int depth, std::vector<std::unique_ptr<ClSchLeafNode>> operands)
{
    for (auto& operand : operands)
        m_operands.push_back(operand.release());
    SetDepth(depth);
    for (ClSchNode* operand : m_operands)
        operand->SetDepth(depth + 1);
    m_queue.clear();
    m_bQueued = false;
}

bool ClSchOrMany::Reset(bool deep)
{
    m_current.SetUndef();
    m_bQueued = false;
    m_nState = 0;
    if (deep)
        for (ClSchNode* operand : m_operands)
            if (!operand->Reset(true))
                return false;
    Combine();
    return true;
}

void ClSchOrMany::Combine()
{
    int state = -1;  // the OR of no operand: nothing matches
    bool enumerates = false;
    for (const ClSchNode* operand : m_operands) {
        int seen = operand->GetState();
        if (!SchIsFinal(seen)) {
            const int at = m_pContext->Compare(m_current, operand->GetCurrent());
            seen = at < 0 ? -2 : at > 0 ? 0 : seen;
        }
        state = SchOrAnswer(state, seen);
        enumerates = enumerates || operand->CanEnumerate();
    }
    m_nState = state;
    m_bCanEnumerate = !SchIsFinal(state) && enumerates;
}

void ClSchOrMany::Step(ClDocId from, bool orEqual)
{
    const ClSchContext& context = *m_pContext;
    // The queue needs positions in a strict order, which only sub-document
    // precision gives (without it a whole document equals each of its
    // fields); from nothing every operand starts over.
    if (context.GetPrecision() && m_bQueued && !from.IsUndef()) {
        StepQueued(from, orEqual);
        return;
    }
    ClDocId least;
    bool enumerates = false;
    for (ClSchNode* operand : m_operands) {
        if (!operand->CanEnumerate())
            continue;
        enumerates = true;
        least = context.GetMinSet(least, operand->GetNextFrom(from, orEqual));
    }
    if (!enumerates) {
        SetError(ClFindError::ERR_OUT_OF_ORDER);
        return;
    }
    m_current = least;
    Combine();
    m_bQueued = false;
    if (!context.GetPrecision() || ShouldStop())
        return;
    m_queue.clear();
    for (ClSchNode* operand : m_operands)
        if (operand->CanEnumerate() && !operand->GetCurrent().IsUndef())
            m_queue.push_back({SchQueueKey(operand->GetCurrent()), static_cast<ClSchLeafNode*>(operand)});
    std::sort(m_queue.begin(), m_queue.end(), Later);
    m_bQueued = true;
}

void ClSchOrMany::StepQueued(ClDocId from, bool orEqual)
{
    const ClSchContext& context = *m_pContext;
    std::vector<Queued>& queue = m_queue;
    // The queue is ordered by position, the least last, so the operands at
    // or before from (those to step) are its tail and the least position
    // after the step is read off the tail again: an operand that stands
    // past from is never looked at. Only a step or a check of the node
    // moves its operands, and a check drops the queue, so the queued
    // positions and states hold between two steps.
    const size_t first = SchQueueTail(queue, SchQueueKey(from));  // the tail to step: [first, size)
    ClDocId least;  // the least position a stepped operand answered
    size_t kept = first;
    for (size_t i = first; i < queue.size(); ++i) {
        Queued entry = queue[i];
        ClSchLeafNode* operand = entry.m_pNode;
        const ClDocId next = operand->StepStream(from, orEqual);
        least = context.GetMinSet(least, next);
        if (next.IsUndef() || !operand->CanEnumerate())
            continue;
        entry.m_key = SchQueueKey(operand->GetCurrent());
        queue[kept++] = entry;
    }
    queue.resize(kept);
    SchRequeue(queue, first, kept);
    if (queue.empty() || ShouldStop()) {
        m_bQueued = false;
        m_current = least;
        Combine();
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
    m_current = context.GetMinSet(least, at);
    m_nState = state;
    m_bCanEnumerate = !SchIsFinal(state);
}

int ClSchOrMany::CheckHere(ClDocId& pos)
{
    const ClSchContext& context = *m_pContext;
    // Every operand is asked about the position the caller asked; the node
    // moves to the least of the positions they move to.
    const ClDocId asked = pos;
    ClDocId least;
    int answer = -1;
    for (ClSchNode* operand : m_operands) {
        ClDocId at = asked;
        const int given = operand->Check(at);
        if (given == 0 || ShouldStop())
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
    m_current = pos = least;
    Combine();
    // The checks moved operands the queue knows by their old positions:
    // the next step builds it again.
    m_bQueued = false;
    return answer;
}
