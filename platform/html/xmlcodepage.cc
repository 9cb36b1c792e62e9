#include "platform/html/xmlcodepage.h"

#include <libxml/encoding.h>

#include <cstdint>
#include <mutex>

#include "platform/win/codepage.h"
#include "platform/win/codepage_utf.h"

namespace {

// The bytes a UTF-8 sequence that starts with lead takes.
int SequenceLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// 1251 to UTF-8: as many whole characters as fit in out.
int Cp1251ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (!out || !outlen || !inlen)
        return -1;
    int written = 0;
    int read = 0;
    char bytes[4];
    for (; in && read < *inlen; ++read) {
        const size_t n = EncodeUtf8(Cp1251ToUnicode(in[read]), bytes);
        if (written + static_cast<int>(n) > *outlen)
            break;
        for (size_t i = 0; i < n; ++i)
            out[written++] = static_cast<unsigned char>(bytes[i]);
    }
    *outlen = written;
    *inlen = read;
    return written;
}

// UTF-8 to 1251. A character without a byte (or an invalid sequence) ends
// the call with -2 and the input consumed up to it; a sequence cut off at
// the end of the input waits for the rest.
int Utf8ToCp1251(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (!out || !outlen || !inlen)
        return -1;
    if (!in) {  // the call for a heading: this code page has none
        *outlen = 0;
        *inlen = 0;
        return 0;
    }
    const char* const begin = reinterpret_cast<const char*>(in);
    const char* const limit = begin + *inlen;
    const char* p = begin;
    int written = 0;
    int result = 0;
    while (p < limit && written < *outlen) {
        if (limit - p < SequenceLength(static_cast<unsigned char>(*p)))
            break;
        const ClDecodedChar d = DecodeUtf8(p, limit);
        uint8_t byte = 0;
        if (!d.m_valid || d.m_cp > 0xFFFF || !UnicodeToCp1251(static_cast<WCHAR>(d.m_cp), &byte)) {
            result = -2;
            break;
        }
        out[written++] = byte;
        p += d.m_units;
    }
    *outlen = written;
    *inlen = static_cast<int>(p - begin);
    return result < 0 ? result : written;
}

}  // namespace

void XmlUseOwnCodePages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The new handler is registered by its making; it lives as long as
        // the process and is never freed by a parser that used it.
        xmlNewCharEncodingHandler("WINDOWS-1251", Cp1251ToUtf8, Utf8ToCp1251);
        xmlAddEncodingAlias("WINDOWS-1251", "CP1251");
    });
}
