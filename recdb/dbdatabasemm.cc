// MM: the page-cache size and the error hook, adapted to the page cache's
// hook, which receives the data file itself.
#include "recdb/dbdatabasemm.h"

#include "recdb/container.h"
#include "recdb/pagecache.h"

namespace {

MM::ErrorHook g_hook = nullptr;
DB_DATA_FILE* g_reporting = nullptr;  // the file of the hook call in progress
uint32_t g_handle = 0;                // its handle; a new one for every call

int CallHook(DB_DATA_FILE* file)
{
    if (!g_hook)
        return 0;
    if (++g_handle == 0)
        g_handle = 1;
    g_reporting = file;
    const int answer = g_hook(g_handle);
    g_reporting = nullptr;
    return answer;
}

DB_DATA_FILE* Reporting(uint32_t handle)
{
    return handle != 0 && handle == g_handle ? g_reporting : nullptr;
}

}  // namespace

int MM::SetSizeCache(uint16_t pages) { return MmSetCacheSize(pages) ? 1 : 0; }

void MM::MmSetErrorHook(ErrorHook hook)
{
    g_hook = hook;
    ::MmSetErrorHook(hook ? CallHook : nullptr);
}

const char* MM::MmErrorHookGetFileName(uint32_t handle)
{
    DB_DATA_FILE* file = Reporting(handle);
    return file ? file->GetName() : nullptr;
}

int32_t MM::MmErrorHookGetParam(uint32_t handle)
{
    DB_DATA_FILE* file = Reporting(handle);
    return file ? static_cast<int32_t>(file->GetParam()) : 0;
}
