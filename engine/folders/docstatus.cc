/*
 * Turns status bits into small ranks, so that subtracting them cannot overflow: 32 against 8 gives
 * 3 - 4 = -1.
 */
#include "engine/folders/docstatus.h"

int GetOrderDocStatus(uint32_t status)
{
    switch (status) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 32:
        return 3;
    case 8:
        return 4;
    case 16:
        return 5;
    default:
        return 6;
    }
}

int CompareDocStatus(uint32_t a, uint32_t b)
{
    return GetOrderDocStatus(a) - GetOrderDocStatus(b);
}
