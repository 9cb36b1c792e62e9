/*
 * Resolves a path with WinResolvePath and converts the UTF-8 result to ANSI, or copies the input
 * when that fails.
 */
#include "classlib/services/sfcdisplaypath.h"

#include <string>

#include "platform/win/codepage.h"
#include "platform/win/winpath.h"

CString SfcDisplayPath(LPCSTR path)
{
    if (!path)
        return CString();
    std::string host;
    if (!*path || WinResolvePath(path, &host) != 0)
        return CString(path);
    return CString(Utf8ToAnsi(host).c_str());
}
