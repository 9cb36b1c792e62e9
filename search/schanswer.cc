#include "search/schanswer.h"

namespace {

// The place of an answer in the order -1 < -2 < 0 < 2 < 1; anything else
// counts as undetermined.
int Rank(int answer)
{
    switch (answer) {
    case -1:
        return 0;
    case -2:
        return 1;
    case 2:
        return 3;
    case 1:
        return 4;
    default:
        return 2;
    }
}

}  // namespace

int SchAndAnswer(int left, int right)
{
    return Rank(left) <= Rank(right) ? (Rank(left) == 2 ? 0 : left) : (Rank(right) == 2 ? 0 : right);
}

int SchOrAnswer(int left, int right)
{
    return Rank(left) >= Rank(right) ? (Rank(left) == 2 ? 0 : left) : (Rank(right) == 2 ? 0 : right);
}

int SchSubAnswer(int left, int right)
{
    return SchAndAnswer(left, -right);
}
