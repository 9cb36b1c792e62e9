/*
 * Resolves the module from the address of its own function, needing no stored handle.
 */
#include "guiobjects/guiobjresources.h"

#include "platform/win/module.h"

HINSTANCE GuiObjResourceModule()
{
    return ModuleFromAddress(reinterpret_cast<const void*>(&GuiObjResourceModule));
}
