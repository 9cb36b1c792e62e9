// The one way XML text becomes a libxml2 document here: no network, no DTD
// loading, no entity expansion (so external entities and DTDs are never
// fetched), no messages on the process's error output; namespace errors
// count as failures; white-space-only texts are dropped (see xmldom.h).
// Windows-1251 is read through the system's own table (xmlcodepage.h).
#pragma once

#include <libxml/tree.h>

#include <string>

#include "platform/win/types.h"

// How a load ended: code 0 when it parsed; otherwise a negative code
// (0xC00C0000 with the parser's error number in the low 16 bits, or the
// HRESULT of a failed read), the reason and the 1-based line and column
// where the parser stopped (0 when unknown).
struct XmlParseOutcome {
    LONG code = 0;
    std::string reason;
    LONG line = 0;
    LONG position = 0;
};

// Parses length bytes at bytes. The encoding comes from the text (byte
// order mark, declaration, else UTF-8) unless utf8 says the bytes are UTF-8
// whatever the declaration claims. Null with the outcome filled on failure,
// from the first error the parser reported.
xmlDocPtr XmlParseBytes(const char* bytes, size_t length, bool utf8, XmlParseOutcome* outcome);

// The outcome of a load that failed before parsing (hr: the read's error).
XmlParseOutcome XmlReadFailure(HRESULT hr, const char* reason);
