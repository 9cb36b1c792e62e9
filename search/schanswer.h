// How the answers of two operands combine (the answer values are listed in
// search/schinterfaces.h). In the order -1 < -2 < 0 < 2 < 1 an AND is the
// lesser of the two answers, an OR the greater, and a SUB (left and not
// right) the AND of the left answer with the right one negated.
#pragma once

int SchAndAnswer(int left, int right);
int SchOrAnswer(int left, int right);
int SchSubAnswer(int left, int right);

// An odd answer (1, -1) is final: it no longer depends on the position.
inline bool SchIsFinal(int answer)
{
    return (answer & 1) != 0;
}
