// How the answers of two operands combine (the answer values are listed in
// contracts/schinterfaces.h). In the order -1 < -2 < 0 < 2 < 1 an AND is the
// lesser of the two answers, an OR the greater, and a SUB (left and not
// right) the AND of the left answer with the right one negated. Inline:
// every step of the evaluation combines.
#pragma once

// The place of an answer in the order -1 < -2 < 0 < 2 < 1; anything else
// counts as undetermined.
inline int SchAnswerRank(int answer)
{
    // By a table, not by cases: every step of a check ranks a few answers.
    static constexpr signed char kRanks[] = {1, 0, 2, 4, 3};  // -2, -1, 0, 1, 2
    const unsigned index = static_cast<unsigned>(answer) + 2u;
    return index < 5u ? kRanks[index] : 2;
}

inline int SchAndAnswer(int left, int right)
{
    const int l = SchAnswerRank(left);
    const int r = SchAnswerRank(right);
    return l <= r ? (l == 2 ? 0 : left) : (r == 2 ? 0 : right);
}

inline int SchOrAnswer(int left, int right)
{
    const int l = SchAnswerRank(left);
    const int r = SchAnswerRank(right);
    return l >= r ? (l == 2 ? 0 : left) : (r == 2 ? 0 : right);
}

inline int SchSubAnswer(int left, int right)
{
    return SchAndAnswer(left, -right);
}

// An odd answer (1, -1) is final: it no longer depends on the position.
inline bool SchIsFinal(int answer)
{
    return (answer & 1) != 0;
}
