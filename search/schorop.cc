#include "search/schorop.h"

#include <algorithm>

#include "search/schqueue.h"

ClSchOrOp::ClSchOrOp(ClSchContext* context, std::vector<std::unique_ptr<ClSchOperator>> operands)
    : ClSchOperator(context), m_operands(std::move(operands))
{
}

bool ClSchOrOp::Rewind()
{
    m_current.SetUndef();
    m_bEnded = false;
    m_bQueued = false;
    m_queue.clear();
    bool rewound = true;
    for (auto& operand : m_operands)
        rewound = operand->Rewind() && rewound;
    return rewound;
}

int ClSchOrOp::State() const
{
    if (m_bEnded)
        return -1;
    int state = -1;  // the OR of no operand: nothing matches
    for (const auto& operand : m_operands)
        state = SchOrAnswer(state, operand->StateAt(m_current));
    return state;
}

void ClSchOrOp::StepAll(const ClDocId& from, bool orEqual)
{
    ClDocId least;
    bool live = false;
    m_queue.clear();
    for (auto& operand : m_operands) {
        if (operand->AtEnd())
            continue;
        const ClDocId next = operand->Next(from, orEqual);
        if (operand->AtEnd())
            continue;
        live = true;
        least = m_pContext->GetMinSet(least, next);
        m_queue.push_back({SchQueueKey(operand->GetCurrent()), operand.get()});
    }
    m_bQueued = m_pContext->GetPrecision();
    if (m_bQueued)
        std::sort(m_queue.begin(), m_queue.end(),
                  [](const Queued& a, const Queued& b) { return a.m_key > b.m_key; });
    if (!live)
        End();
    else
        m_current = least;
}

void ClSchOrOp::StepQueued(const ClDocId& from, uint64_t key, bool orEqual)
{
    // The operands at or before from, the ones to step, are the queue's
    // tail; an operand that stands past from is never looked at.
    const size_t first = SchQueueTail(m_queue, key);  // the tail to step: [first, size)
    ClDocId least;  // the least position a stepped operand answered
    Queued* const queue = m_queue.data();
    const size_t size = m_queue.size();
    size_t kept = first;
    for (size_t i = first; i < size; ++i) {
        ClSchOperator* operand = queue[i].m_pOperand;
        const ClDocId next = operand->Next(from, orEqual);
        if (operand->AtEnd())
            continue;
        least = m_pContext->GetMinSet(least, next);
        queue[kept++] = {SchQueueKey(next), operand};
    }
    Settle(first, kept, least);
}

void ClSchOrOp::Settle(size_t first, size_t kept, const ClDocId& least)
{
    m_queue.resize(kept);
    if (kept == 0) {
        End();
        return;
    }
    SchRequeue(m_queue, first, kept);
    m_current = m_pContext->GetMinSet(least, LeastField(m_queue.data(), kept));
}

void ClSchOrOp::Requeue(Queued* queue, size_t size)
{
    // The stepped operand moves toward the front past those it passed; the
    // least key is then the second's before the step, which it may share.
    const Queued entry = queue[size - 1];
    SchQueueInsert(queue, SchQueuePlace(queue, size - 1, entry.m_key), size - 1, entry);
    m_current = LeastField(queue, size);
}

ClDocId ClSchOrOp::LeastField(const Queued* queue, size_t size) const
{
    // Of the operands in the least field, the later sub-position stands
    // for them all.
    const uint64_t leastKey = queue[size - 1].m_key;
    ClDocId at = queue[size - 1].m_pOperand->GetCurrent();
    for (size_t i = size - 1; i > 0 && queue[i - 1].m_key == leastKey; --i)
        at = m_pContext->GetMin(at, queue[i - 1].m_pOperand->GetCurrent());
    return at;
}

ClDocId ClSchOrOp::Next(const ClDocId& from, bool orEqual)
{
    if (!m_bQueued || from.IsUndef() || m_queue.empty() || !m_pContext->GetPrecision())
        return NextBy(from, orEqual, [this](const ClDocId& at, bool equal) { StepAll(at, equal); });
    // Queued, the OR stands in the field of the queue's last key, and keys
    // order as positions do under precision: the key of from alone says
    // whether to step, and which operands.
    const uint64_t key = SchQueueKey(from);
    Queued* const queue = m_queue.data();
    const size_t size = m_queue.size();
    Queued& last = queue[size - 1];
    if (key < last.m_key)
        return m_current;
    if (orEqual && key == last.m_key)
        return m_pContext->GetMin(from, m_current);
    // Mostly the least operand alone stands at or before from, and stays
    // the least alone after its step (a word's forms seldom share a
    // field): the queue keeps its order, and the OR stands where that
    // operand's step answered (under precision the operand's own position,
    // or with orEqual the later sub-position of it and from). Anything
    // else goes through the whole queue.
    const uint64_t second = size > 1 ? queue[size - 2].m_key : UINT64_MAX;
    if (key >= second) {
        StepQueued(from, key, orEqual);
    } else {
        ClSchOperator& operand = *last.m_pOperand;
        const ClDocId next = operand.Next(from, orEqual);
        if (operand.AtEnd()) {
            Settle(size - 1, size - 1, ClDocId());
        } else {
            last.m_key = SchQueueKey(next);
            if (last.m_key < second) {
                m_current = next;
                return next;
            }
            Requeue(queue, size);
        }
    }
    if (orEqual && !m_current.IsUndef() && SchQueueKey(m_current) == key)
        return m_pContext->GetMin(from, m_current);
    return m_current;
}
