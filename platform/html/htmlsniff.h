// Whether bytes read as an HTML page, judged as browsers judge a file of
// no known type: after leading white space (and a UTF-8 byte order mark),
// a comment or one of the tags a page begins with, in any case, the tag's
// name ended by a blank or '>'. Pages of bases come under any name (no
// extension, ".shtml", ".asp"), so a viewer asks this before the name.
#pragma once

#include <string_view>

bool HtmlLooksLikePage(std::string_view bytes);
