// The one way HTML text becomes a libxml2 document here: the HTML parser in
// recover mode (it repairs what browsers repair), no network, no messages on
// the process's error output.
//
// Encoding: a byte order mark, or a charset named near the start (a meta
// tag), decides; otherwise the text is Windows-1251, the system's code page,
// as the engine took text without a charset.
#pragma once

#include <libxml/tree.h>

#include <cstddef>

// The parsed document, or null when the text holds nothing the parser keeps
// (an empty text) or memory runs out.
xmlDocPtr HtmlParseBytes(const char* bytes, size_t length);
