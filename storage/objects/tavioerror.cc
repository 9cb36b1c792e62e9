/*
 * Keeps one callback pointer and turns its answer for a failed transfer into repeat or give up.
 */
#include "storage/objects/tavioerror.h"

#include "engine/store/accessdocbase.h"

namespace {

TAV_IOERROR_CALLBACK g_ioErrorCallback = nullptr;

}  // namespace

void TavSetIoErrorCallback(TAV_IOERROR_CALLBACK callback)
{
    g_ioErrorCallback = callback;
}

int TavIoErrorHook(uint32_t handle)
{
    if (!g_ioErrorCallback)
        return 0;
    const int answer = g_ioErrorCallback(ACCESS_DOC_BASE::MmErrorHookGetFileName(handle),
                                         ACCESS_DOC_BASE::MmErrorHookGetParam(handle));
    // Any other answer, such as 2 or -1, gives up.
    return answer == 1 ? 1 : 0;
}
