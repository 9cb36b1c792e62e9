// The address a viewer's main document is shown under, and the type it is
// announced with. Relative addresses of the page resolve against it, so
// its pictures and linked pages are asked for in the same name space.
#pragma once

#include <string>

// "Orvp://" + name space + "/", then path when it is not null; backslashes
// become slashes before the first '#' or '?'.
std::string MsHtmlDisplayName(const char* path, const char* nameSpace);

// The type a page is announced with: "text/html" when its bytes read as a
// page (whatever its name: no extension, ".shtml", ".asp"); otherwise the
// type of its name's extension (the query and fragment left out), also
// "text/html" for any extension beginning with ".htm"; otherwise
// "text/plain", so that the engine always shows something.
std::string MsHtmlContentType(const std::string& displayName, const std::string& bytes);
