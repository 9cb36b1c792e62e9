/*
 * Finds the library's module from a function's own address and builds image lists from the bitmaps
 * that belong to it.
 */
#include "common/gui/orvcomguiresources.h"

#include <string>

#include "platform/win/module.h"

HINSTANCE OrvComGuiResourceModule()
{
    return ModuleFromAddress(reinterpret_cast<const void*>(&OrvComGuiResourceModule));
}

HIMAGELIST OrvComGuiImageList(UINT id)
{
    char path[1024];
    const HMODULE self = OrvComGuiResourceModule();
    if (!self || GetModuleFileNameA(self, path, sizeof path) == 0)
        return nullptr;
    // The bitmap is named by module path and number: id 29441 ends the name in ",#29441".
    return SrvImageList_Create((std::string(path) + ",#" + std::to_string(id)).c_str());
}
