/*
 * Finds the library's module from the address of this very function.
 */
#include "classlib/ui/kitresources.h"

#include "platform/win/module.h"

HINSTANCE SfcKitResourceModule()
{
    return ModuleFromAddress(reinterpret_cast<const void*>(&SfcKitResourceModule));
}
