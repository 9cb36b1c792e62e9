// A page's bytes in Windows-1251, as the base keeps them. The charset is
// the one declared (a byte-order mark, the XML declaration's encoding, a
// meta element's charset), else UTF-8 when the bytes are valid UTF-8 with
// some non-ASCII character, else Windows-1251. UTF-8 and ISO-8859-1 pages
// are converted, characters outside Windows-1251 written as decimal
// character references, and the declared charset rewritten to
// "windows-1251" (every meta element's and the XML declaration's); a
// byte-order mark is dropped.
#pragma once

#include <string>
#include <string_view>

// False with why when the page names a charset this does not read or its
// bytes are not valid in its charset.
bool ClPageTo1251(std::string_view page, std::string* out, std::string* why);
