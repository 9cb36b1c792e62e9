/*
 * Finds the module that holds this code from a function's address and builds the comma-separated
 * source string that the image list loader takes.
 */
#include "shell/app/guiresources.h"

#include <string>

#include "platform/win/module.h"

HINSTANCE GuiResourceModule()
{
    return ModuleFromAddress(reinterpret_cast<const void*>(&GuiResourceModule));
}

HIMAGELIST GuiImageList(UINT id, int width)
{
    char path[1024];
    const HMODULE self = GuiResourceModule();
    if (!self || GetModuleFileNameA(self, path, sizeof path) == 0)
        return nullptr;
    // Id 12 at width 16 gives "<module path>,#12,16".
    return SrvImageList_Create((std::string(path) + ",#" + std::to_string(id) + "," + std::to_string(width)).c_str());
}
