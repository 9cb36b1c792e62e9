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

void ClSchOrOp::Step(ClDocId from, bool orEqual)
{
    if (!m_bQueued || from.IsUndef() || !m_pContext->GetPrecision()) {
        StepAll(from, orEqual);
        return;
    }
    std::vector<Queued>& queue = m_queue;
    // The operands at or before from, the ones to step, are the queue's
    // tail; an operand that stands past from is never looked at.
    const size_t first = SchQueueTail(queue, SchQueueKey(from));  // the tail to step: [first, size)
    ClDocId least;  // the least position a stepped operand answered
    size_t kept = first;
    for (size_t i = first; i < queue.size(); ++i) {
        Queued entry = queue[i];
        const ClDocId next = entry.m_pOperand->Next(from, orEqual);
        if (entry.m_pOperand->AtEnd())
            continue;
        least = m_pContext->GetMinSet(least, next);
        entry.m_key = SchQueueKey(entry.m_pOperand->GetCurrent());
        queue[kept++] = entry;
    }
    // Mostly one operand steps, and stays the least alone (a word's forms
    // seldom share a field): the queue keeps its order, and the OR stands
    // where that operand does.
    if (kept == first + 1 && kept == queue.size() && (first == 0 || queue[first - 1].m_key > queue[first].m_key)) {
        m_current = m_pContext->GetMinSet(least, queue[first].m_pOperand->GetCurrent());
        return;
    }
    queue.resize(kept);
    SchRequeue(queue, first, kept);
    if (queue.empty()) {
        End();
        return;
    }
    // Of the operands in the least field, the later sub-position stands
    // for them all.
    const uint64_t leastKey = queue.back().m_key;
    ClDocId at;
    for (size_t i = queue.size(); i > 0 && queue[i - 1].m_key == leastKey; --i)
        at = m_pContext->GetMinSet(at, queue[i - 1].m_pOperand->GetCurrent());
    m_current = m_pContext->GetMinSet(least, at);
}

ClDocId ClSchOrOp::Next(const ClDocId& from, bool orEqual)
{
    return NextBy(from, orEqual, [this](const ClDocId& at, bool equal) { Step(at, equal); });
}
