/*
 * Keeps a name with one of the listed extensions unchanged and puts a storage prefix before any
 * other, while null gives an empty string.
 */
#include "storage/tavdocname.h"

#include <cstring>
#include <string_view>

#include "platform/win/codepage.h"

namespace {

// The extensions whose files are of a "text/" type by their name alone.
bool IsTextByName(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    // In "a.txt/b" the last dot sits in a folder name, so there is no extension.
    if (!dot || std::strpbrk(dot, "\\/"))
        return false;
    static const char* const kText[] = {"htm", "html", "shtml", "txt", "css", "xml"};
    for (const char* extension : kText) {
        if (Cp1251EqualNoCase(std::string_view(dot + 1), extension))
            return true;
    }
    return false;
}

}  // namespace

CString TavBuildDocName(const char* name)
{
    if (!name)
        return CString();
    if (IsTextByName(name))
        return CString(name);
    return CString("/<ExtId>/<StoragePath>::|") + name;
}
