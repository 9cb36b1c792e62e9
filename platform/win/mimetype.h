// The content type of a file judged from its name alone: the one table of
// extensions the whole system asks, wherever it must tell HTML and other
// text files from pictures and everything else without reading the file
// (the title of a page, the name a file gets as a document of a base, the
// type an address is served with). Any thread.
#pragma once

#include <string_view>

// The MIME type of name ("text/html", "text/plain", "image/png", ...) by
// the extension after its last '.', without regard to case; null when the
// name has no extension (no '.', or a '\' or '/' after the last one) or
// the extension is not in the table.
const char* FindMimeFromName(std::string_view name);
