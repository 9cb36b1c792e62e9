#include "platform/win/heapmin.h"

#include <malloc.h>

bool WinHeapMin()
{
    if (mallinfo2().fordblks <= kWinHeapMinFree)
        return false;
    return malloc_trim(0) != 0;
}
