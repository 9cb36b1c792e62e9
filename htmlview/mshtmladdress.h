// The address a viewer's main document is shown under, and the type it is
// announced with. Relative addresses of the page resolve against it, so
// its pictures and linked pages are asked for in the same name space.
#pragma once

#include <string>

// "Orvp://" + name space + "/", then path when it is not null; backslashes
// become slashes before the first '#' or '?'.
std::string MsHtmlDisplayName(const char* path, const char* nameSpace);

// "text/html" when the address's extension (from its last '.') begins with
// ".htm" in any case; otherwise empty, and the engine decides.
std::string MsHtmlContentType(const std::string& displayName);
