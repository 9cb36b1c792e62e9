/*
 * Reads a KitCom string by id; the resource folder is worked out on the first call and then
 * reused.
 */
#include "base/srvkitstring.h"

#include "platform/win/module.h"
#include "platform/win/moduleres.h"

int SrvLoadKitString(UINT id, char* buffer, int size)
{
    static const std::string folder = ModuleResourceFolder(ModuleFromAddress(reinterpret_cast<const void*>(&SrvLoadKitString)));
    return LoadFolderString(folder, id, buffer, size);
}
