// The one way HTML text becomes a libxml2 document here: the HTML parser in
// recover mode (it repairs what browsers repair), no network, no messages on
// the process's error output.
//
// Encoding: a byte order mark, or a charset named near the start (a meta
// tag), decides; otherwise the text is Windows-1251, the system's code page,
// as the engine took text without a charset. Windows-1251 is read through
// the system's own table (xmlcodepage.h), so byte 0x98 does not end the text.
#pragma once

#include <libxml/tree.h>

#include <cstddef>

// The parsed document, or null when the text holds nothing the parser keeps
// (an empty text) or memory runs out. What the parser repairs is not
// reported: recover mode takes any text.
xmlDocPtr HtmlParseBytes(const char* bytes, size_t length);
