// ClSchAndOp: the positions of both operands. A step leapfrogs them to the
// first position both hold: each in turn skips to at least where the other
// stands, until they meet or one ends (then the AND ends). Of two streams
// the sparser leads: where they meet, the one whose skip landed on the
// other's position is the denser, so the operator counts at each meeting
// which one it was and lets the other lead, as the checking tree's AND
// (search/schand.h) does, so that the two walk alike. An AND over another
// operator keeps its left operand leading: an inner AND's meeting points
// are the sparser side already. A lead that lands where the other operand
// stands, both taking the position (their states), settles there without
// a step of the other. An AND of two words at sub-document precision
// leapfrogs them in the words' own module, one call a step, wherever both
// stand on their streams' answers (ISchWordSteps::Leapfrog), with the
// same steps and answers.
#pragma once

#include <memory>

#include "search/schleadscore.h"
#include "search/schpairop.h"
#include "search/schstreamop.h"

class ClSchWordOp;

class ClSchAndOp : public ClSchPairOp {
public:
    // leftLeads: the left operand always leads (no score is kept); the
    // builder also sets it for an AND with the base, the densest stream.
    ClSchAndOp(ClSchContext* context, std::unique_ptr<ClSchOperator> left, std::unique_ptr<ClSchOperator> right,
               bool leftLeads);

    // Leapfrogs no two words together from now on (false, the default,
    // does where they pair): each word then steps on its own, the tests'
    // oracle of the leapfrog.
    static void TestLeapfrogNone(bool none);

    bool Takes() const override { return m_pLeft->Takes() && m_pRight->Takes(); }
    int State() const override
    {
        return m_bEnded ? -1 : SchAndAnswer(m_pLeft->StateAt(m_current), m_pRight->StateAt(m_current));
    }

    ClDocId Next(const ClDocId& from, bool orEqual) override;
    int Check(ClDocId& pos) override;
    // Both operands stand where the AND does.
    int CheckStanding(ClDocId& pos) override;

    // The left operand when it leads over the base's leaf and is a text
    // object's general or passing leaf (ClSchStreamOp::StepsFields), else
    // null: the find then steps the AND by that leaf's NextOverBase.
    ClSchStreamOp* GetFieldsOverBase() const { return m_pFieldsOverBase; }
    // Whether that leaf is a passing leaf (search/schpassingop.h).
    bool FieldsOverBasePass() const { return m_bFieldsOverBasePass; }
    // Whether Next(from, false) takes its short path over the base: the
    // left operand leads over it, and the AND stands at from.
    bool StandsOverBase(const ClDocId& from) const
    {
        return m_pLeadOverBase && !from.IsUndef() && from == m_current;
    }
    // The short path once the left operand has stepped to at: the base
    // then stands before that document, so the two do not stand together
    // there; mostly it holds the document (held is then set), and at the
    // left one's end it holds nothing. kMadeHere: at was made in registers
    // a half at a time by a step put in whole; it is then neither handed
    // to a call nor read back whole from m_current where held (a whole
    // read of an id written a half at a time waits for both writes).
    // Otherwise at came whole from a call, and the answer is read back.
    template <bool kMadeHere>
    [[gnu::always_inline]] ClDocId SettleOverBase(const ClDocId& at, bool& held)
    {
        held = m_pLeadOverBase->NextHeld(at, m_current);
        if (kMadeHere && held)
            return at;
        if (!held) {
            if (kMadeHere) {
                const ClDocId copy = at;
                SettleApart(copy);
            } else {
                SettleApart(at);
            }
        }
        return m_current;
    }

private:
    // The kind's own step (see Next) over left and right, its operands as
    // Op (an AND of two words knows their kind: their steps are put into
    // its own), made only through Next and put into it whole: a call of
    // its own would cost every found position. precise: the evaluation's
    // precision.
    template <class Op>
    [[gnu::always_inline]] inline void Step(Op& left, Op& right, ClDocId from, bool orEqual, bool precise);
    // Step after the lead's step to at: the follower's steps, and the
    // lead's again, until the two meet or one ends. precise: the
    // evaluation's precision, read once for all of them.
    template <class Lead, class Follow>
    [[gnu::always_inline]] inline void Settle(Lead& lead, Follow& follow, ClDocId at, bool precise);
    // Settle's steps once at does not stand where the follower does: the
    // follower's step from at first.
    template <class Lead, class Follow>
    [[gnu::always_inline]] inline void SettleOn(Lead& lead, Follow& follow, ClDocId at, bool precise);
    // Settle with the left operand leading, as a call of its own: the
    // uncommon end of Next's short path over the base, which stays short.
    [[gnu::noinline]] void SettleApart(const ClDocId& at);
    // op's Next under precise, and in met whether its answer stands at from
    // in the evaluation's order: a word's step is put in whole, reads the
    // precision no more and knows that answer from its own compare.
    template <class Op>
    [[gnu::always_inline]] static inline ClDocId NextOf(Op& op, const ClDocId& from, bool orEqual, bool precise,
                                                        bool& met);
    // Step of two words at sub-document precision leapfrogged in the
    // words' own module in one call (ISchWordSteps::Leapfrog), rightLeads
    // telling the lead, where both stand on their streams' answers and
    // the lead's step is its stream's alone: true when that took the step
    // (an answer handed back is taken here, and the walk goes on as Settle
    // would); false, nothing moved, where Step is to take it.
    [[gnu::always_inline]] inline bool Leapfrog(bool rightLeads, const ClDocId& from, bool orEqual);
    // NextApart of two words under the precision kPrecise, each kind a
    // step of its own with no test of the precision left in it.
    template <bool kPrecise>
    [[gnu::always_inline]] inline ClDocId NextOfWords(const ClDocId& from, bool orEqual);
    // NextApart of a left operand that leads a word, alike.
    template <bool kPrecise>
    [[gnu::always_inline]] inline ClDocId NextLeadingWord(const ClDocId& from, bool orEqual);
    // Next besides its short path over the base: a call of its own, so
    // that the short path does not pay for its registers. NextBy over the
    // step for its operands' kinds (two words, a left operand that leads a
    // word, or any two), each put in whole; over a word, under the
    // precision read once.
    [[gnu::noinline]] ClDocId NextApart(const ClDocId& from, bool orEqual);
    // The kind's own check (see Check), alike.
    [[gnu::always_inline]] inline int CheckHere(ClDocId& pos);
    // CheckHere once the left operand has answered first: the right one's.
    [[gnu::always_inline]] inline int CheckRight(ClDocId& pos, int first);
    // Whether the right operand is the base's leaf that takes every
    // position and stands where the AND does: its state and its check
    // there are a yes (2), known without asking it.
    [[gnu::always_inline]] inline bool BaseTakesHere() const;

    // The right operand when it is the base's leaf: stepped to a document
    // the base holds without asking its object.
    ClSchStreamOp* m_pBase = nullptr;
    // m_pBase when the left operand always leads: Next's short path.
    ClSchStreamOp* m_pLeadOverBase = nullptr;
    // See GetFieldsOverBase and FieldsOverBasePass.
    ClSchStreamOp* m_pFieldsOverBase = nullptr;
    bool m_bFieldsOverBasePass = false;
    // The left operand when it is a general stream leaf over m_pBase: a
    // checking walk over the base asks it straight away (see Check).
    ClSchStreamOp* m_pCheckingLeft = nullptr;
    // The operands when both are words, else null.
    ClSchWordOp* m_pLeftWord = nullptr;
    ClSchWordOp* m_pRightWord = nullptr;
    // Whether the two words' steps leapfrog together (Leapfrog).
    bool m_bLeapfrogs = false;
    // The right operand when it is a word the left one always leads (an
    // AND of three words: the AND of two leads the third), else null.
    ClSchWordOp* m_pFollowWord = nullptr;
    ClSchLeadScore m_score;  // kept over a rewind, as the streams keep their density
    bool m_bLeftLeads;
};
