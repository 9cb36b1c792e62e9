/*
 * Names a file's document by the type its name suggests; a name of unknown type gets the prefix, a
 * null one yields an empty string.
 */
#include "storage/objects/tavdocname.h"

#include <string_view>

#include "platform/win/codepage.h"
#include "platform/win/mimetype.h"

CString BuildDocName(const char* name)
{
    if (!name)
        return CString();
    const char* type = FindMimeFromName(name);
    if (type && Cp1251EqualNoCase(std::string_view(type).substr(0, 5), "text/"))
        return CString(name);
    return CString("/<ExtId>/<StoragePath>::|") + name;
}
