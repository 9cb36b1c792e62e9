// The program's scheme answered without a window: the address of a page's
// picture, style sheet or frame to a stream of the base's file storage
// registered under the address's name space, and a page's relative address
// resolved against the page's own.
//
// Addresses come from pages, so a path is refused (code 4) when, decoded
// and with its "." and ".." elements collapsed, it still climbs above the
// storage's root, is absolute or holds a zero byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/objidl.h"

// How one address was answered.
//   S_OK:    m_stream (an owned reference) holds m_size bytes.
//   S_FALSE: not scheme ":" "//" name space "/" path; nothing to report.
//   E_FAIL:  m_code and m_text say why (2 no name space, 3 name space not
//            registered, 4 no stream, 5 no statistics).
struct ClMsHtmlOrvpAnswer {
    ClMsHtmlOrvpAnswer() = default;
    ~ClMsHtmlOrvpAnswer();
    ClMsHtmlOrvpAnswer(const ClMsHtmlOrvpAnswer&) = delete;
    ClMsHtmlOrvpAnswer& operator=(const ClMsHtmlOrvpAnswer&) = delete;

    HRESULT m_hr = S_FALSE;
    DWORD m_code = 0;
    const char* m_text = "";
    IStream* m_stream = nullptr;
    uint32_t m_size = 0;      // low 32 bits of the stream's size
    std::string m_contentType;  // guessed from the address; empty: unknown
};

// Answers address (as the engine asks for it: non-ASCII bytes as percent
// escapes of UTF-8) into answer, which must be fresh. Returns answer.m_hr.
HRESULT MsHtmlOrvpStart(std::string_view address, ClMsHtmlOrvpAnswer& answer);

// The content type of a file named by address (the system's table of
// types by name); empty for a name it does not know (the engine decides).
std::string MsHtmlOrvpContentType(std::string_view address);

// relative resolved against base, both object addresses of the system's
// text; backslashes of the resolved path become slashes. False when either
// is not an address: the engine's own combining applies.
bool MsHtmlOrvpCombineUrl(const char* base, const char* relative, std::string* out);
