// A guarded read of mapped views ("common/model/inpage.h") over any
// callable: false when an in-page error made it give up. The callable must
// own nothing that needs destroying and be restartable, as a Retry runs it
// again from the start.
#pragma once

#include "common/model/inpage.h"

template <class F>
bool GuardedRead(F& read)
{
    return OvcGuardedRead([](void* context) { (*static_cast<F*>(context))(); }, &read) != FALSE;
}
