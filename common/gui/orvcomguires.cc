/*
 * Finds the library's module from the address of its own function.
 */
#include "common/gui/orvcomguires.h"

#include "platform/win/module.h"

HINSTANCE OrvComGuiResourceModule()
{
    return ModuleFromAddress(reinterpret_cast<const void*>(&OrvComGuiResourceModule));
}
