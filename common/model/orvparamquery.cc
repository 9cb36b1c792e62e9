// ClOrvParamQuery: query values read, written and escaped.
#include "common/model/orvparamquery.h"

#include <cstdio>
#include <cstring>

#include "classlib/services/strlists.h"
#include "common/model/orvurl.h"
#include "platform/win/hexdigit.h"

namespace {

constexpr char kEscape = '@';

// The characters that an address's decoding, splitting or trimming would
// take, and the escape character itself.
bool NeedsEscape(unsigned char ch)
{
    return ch < 0x20 || ch == kEscape || ch == '%' || ch == '#' || ch == '?' || ch == '&';
}

// A ':' followed by another would be taken for the object-path separator,
// which an address looks for anywhere in its text; a single ':' is safe
// and stays readable ("c:\dir", "http://host").
bool FormsSeparator(const char* p)
{
    return p[0] == ':' && p[1] == ':';
}

// What DecodeValue turns back: the escapes EncodeValue writes.
bool IsEscaped(unsigned char ch)
{
    return ch == ':' || NeedsEscape(ch);
}

}  // namespace

int ClOrvParamQuery::Read(const ClOrvURL& url)
{
    return m_list.Create(url.m_strQuery.GetString(), TRUE) ? 1 : 0;
}

int ClOrvParamQuery::GetValue(LPCSTR key, CString& value) const
{
    CString raw;
    if (!m_list.GetParamValue(key, raw) || raw.IsEmpty()) {
        value.Empty();
        return 0;
    }
    value = DecodeValue(raw.GetString());
    return 1;
}

int ClOrvParamQuery::HasKey(LPCSTR key) const
{
    CString raw;
    return m_list.GetParamValue(key, raw);
}

int ClOrvParamQuery::GetNumber(LPCSTR key, DWORD& number) const
{
    CString value;
    if (!GetValue(key, value))
        return 0;
    number = SfcReadNumber(value.GetString());
    return 1;
}

void ClOrvParamQuery::SetValue(LPCSTR key, LPCSTR value)
{
    m_list.SetParam(key, EncodeValue(value).GetString());
}

void ClOrvParamQuery::SetNumber(LPCSTR key, DWORD number)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(number));
    m_list.SetParam(key, text);
}

void ClOrvParamQuery::WriteTo(ClOrvURL& url) const
{
    CString query;
    m_list.Combination(&query);
    url.m_strQuery = query;
}

CString ClOrvParamQuery::EncodeValue(LPCSTR value)
{
    CString out;
    for (const char* p = value ? value : ""; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        if (NeedsEscape(ch) || FormsSeparator(p))
            out.AppendFormat("%c%02X", kEscape, ch);
        else
            out += *p;
    }
    return out;
}

CString ClOrvParamQuery::DecodeValue(LPCSTR value)
{
    CString out;
    for (const char* p = value ? value : ""; *p; ++p) {
        if (*p == kEscape && HexDigitValue(p[1]) >= 0 && HexDigitValue(p[2]) >= 0) {
            const auto ch = static_cast<unsigned char>(HexDigitValue(p[1]) * 16 + HexDigitValue(p[2]));
            // Only the form EncodeValue writes; any other stays as it is.
            if (ch && IsEscaped(ch)) {
                out += static_cast<char>(ch);
                p += 2;
                continue;
            }
        }
        out += *p;
    }
    return out;
}
