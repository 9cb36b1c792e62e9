// Addresses between the system and an engine. The system writes addresses
// as text (Cyrillic folder and file names included); engines carry them as
// URIs, non-ASCII bytes percent-escaped. Only those bytes change form: an
// escape of an ASCII character ("%7B") stays as the page wrote it, since
// the host reads such escapes itself.
//
// The host of a page's address is the name space of the base it comes
// from ("@FILE:C:|...|Files@"), which no URL parser keeps as it stands. In
// the engine's form it is written "ns-" and the lower-case hexadecimal of
// its bytes, a host every parser keeps, so each name space is an origin of
// its own and the host names the base again on the way back.
#pragma once

#include <string>
#include <string_view>

// Every byte from 0x80 up as "%XX" (upper-case hex); the rest unchanged.
std::string HtmlEscapeNonAscii(std::string_view address);
// Every "%XX" whose value is 0x80 or more as that byte; the rest unchanged.
std::string HtmlUnescapeNonAscii(std::string_view address);

// The engine's form of the system's address: non-ASCII text as UTF-8
// escapes, the host of an "orvp" address (any case) written as above.
std::string HtmlEngineAddress(std::string_view address);
// The system's text of an engine's address: the reverse. A host not
// written as above stays as it is.
std::string HtmlSystemAddress(std::string_view uri);
// uri with a host written as above given back as the name space in URI
// form: its non-ASCII text as UTF-8 escapes and '%' as "%25".
std::string HtmlNameSpaceUri(std::string_view uri);

// href made absolute against base (both UTF-8 text, see above); href
// itself when either cannot be read as an address.
std::string HtmlResolveAddress(std::string_view href, std::string_view base);

// The host part of "scheme://host/...": the text after "//" up to the next
// '/', '?' or '#'; empty when the address has no "//" after its scheme.
std::string_view HtmlAddressHost(std::string_view address);
