// Addresses between the system and an engine. The system writes addresses
// as text (Cyrillic folder and file names included); engines carry them as
// URIs, non-ASCII bytes percent-escaped. Only those bytes change form: an
// escape of an ASCII character ("%7B") stays as the page wrote it, since
// the host reads such escapes itself.
#pragma once

#include <string>
#include <string_view>

// Every byte from 0x80 up as "%XX" (upper-case hex); the rest unchanged.
std::string HtmlEscapeNonAscii(std::string_view address);
// Every "%XX" whose value is 0x80 or more as that byte; the rest unchanged.
std::string HtmlUnescapeNonAscii(std::string_view address);

// href made absolute against base (both UTF-8 text, see above); href
// itself when either cannot be read as an address.
std::string HtmlResolveAddress(std::string_view href, std::string_view base);

// The host part of "scheme://host/...": the text after "//" up to the next
// '/', '?' or '#'; empty when the address has no "//" after its scheme.
std::string_view HtmlAddressHost(std::string_view address);
