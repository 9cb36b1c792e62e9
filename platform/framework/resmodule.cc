/*
 * Holds one plain module handle, null until set; a set overwrites it.
 */
#include "platform/framework/resmodule.h"

namespace {

HINSTANCE g_resourceModule = nullptr;

}  // namespace

HINSTANCE AfxGetResourceHandle()
{
    return g_resourceModule;
}

void AfxSetResourceHandle(HINSTANCE module)
{
    g_resourceModule = module;
}
