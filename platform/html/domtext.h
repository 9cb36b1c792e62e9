// Texts at the DOM interfaces: BSTRs (UTF-16) made from and read into the
// UTF-8 the parsers keep.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/ocidl.h"

// A new BSTR holding the text (an empty text gives an empty BSTR, not
// null); null when memory runs out.
BSTR BstrFromUtf8(std::string_view utf8);

// The BSTR's units as UTF-8 (a null BSTR is the empty text).
std::string Utf8FromBstr(BSTR text);

// Sets *out to a new BSTR of the text: S_OK, E_INVALIDARG for a null out,
// E_OUTOFMEMORY.
HRESULT ReturnBstr(BSTR* out, std::string_view utf8);

// Sets *out to a VT_BSTR variant of the text: S_OK, E_INVALIDARG for a null
// out, E_OUTOFMEMORY.
HRESULT ReturnBstrVariant(VARIANT* out, std::string_view utf8);
