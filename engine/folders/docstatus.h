// The order in which the statuses of reference records sort.
#pragma once

#include <cstdint>

// 1 for status 2, 2 for 4, 3 for 32, 4 for 8, 5 for 16, 6 for any other.
int GetOrderDocStatus(uint32_t status);
// The difference of the two orders: below 0 when a sorts first.
int CompareDocStatus(uint32_t a, uint32_t b);
