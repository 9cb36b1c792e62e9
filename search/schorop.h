// ClSchOrOp: the positions of any of its operands (two or more). An
// operand is stepped only when it stands at or before the position asked;
// the OR stands on the least of its operands' positions, and ends when all
// of them have ended.
//
// With sub-document precision the operands that have not ended are queued
// by position, the least last, so a step looks only at those at or before
// the position asked, not at every form of a word or every word of a
// template. Without it positions are not in a strict order (a whole
// document equals each of its fields), and every step looks at them all.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "search/schoperator.h"

class ClSchOrOp : public ClSchOperator {
public:
    ClSchOrOp(ClSchContext* context, std::vector<std::unique_ptr<ClSchOperator>> operands);

    bool Rewind() override;
    bool HasOr() const override { return true; }
    int State() const override;

    ClDocId Next(const ClDocId& from, bool orEqual) override;
    // A checking walk of an OR is the tree's (see search/find.h).
    int Check(ClDocId& pos) override
    {
        return CheckBy(pos, [this] { return State(); }, [](ClDocId& /*at*/) { return kNeedsTree; });
    }

private:
    struct Queued {
        uint64_t m_key;  // the operand's position as one number
        ClSchOperator* m_pOperand;
    };
    // A step that looks at every operand (and, precise, queues them).
    void StepAll(const ClDocId& from, bool orEqual);
    // A step of the queued operands at or before from (key: its key).
    void StepQueued(const ClDocId& from, uint64_t key, bool orEqual);
    // After a step of the queue's entries from first on: those up to kept
    // stand where their steps left them (the others ended), least the least
    // position their steps answered. Puts them back into order and the OR
    // where the least of them stands, or ends it.
    void Settle(size_t first, size_t kept, const ClDocId& least);
    // Settle for the least of the queue's size entries alone, stepped to
    // the second least's field or past it, where it still stands.
    void Requeue(Queued* queue, size_t size);
    // Where the operands in the least field of the queue's size entries
    // stand, as one position: the later sub-position of theirs.
    ClDocId LeastField(const Queued* queue, size_t size) const;

    std::vector<std::unique_ptr<ClSchOperator>> m_operands;
    std::vector<Queued> m_queue;  // the later position first
    bool m_bQueued = false;       // false: no step since the rewind
};
