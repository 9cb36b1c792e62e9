// ClOrvParamQuery: query values read, written and escaped.
#include "common/model/orvparamquery.h"

#include <cstdio>
#include <cstring>

#include "classlib/services/strlists.h"
#include "common/model/orvurl.h"

namespace {

struct Escape {
    char ch;
    const char* text;
};
// The characters that an address's decoding and splitting would take, and
// the escape character itself.
constexpr char kEscape = '@';
constexpr Escape kEscapes[] = {{'@', "@40"}, {'%', "@25"}, {'#', "@23"}, {'?', "@3F"}, {'&', "@26"}};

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
        const Escape* escape = nullptr;
        for (const Escape& e : kEscapes)
            if (*p == e.ch)
                escape = &e;
        if (escape)
            out += escape->text;
        else
            out += *p;
    }
    return out;
}

CString ClOrvParamQuery::DecodeValue(LPCSTR value)
{
    CString out;
    for (const char* p = value ? value : ""; *p; ++p) {
        const Escape* escape = nullptr;
        if (*p == kEscape)
            for (const Escape& e : kEscapes)
                if (p[1] && p[2] && p[1] == e.text[1] && (p[2] | 0x20) == (e.text[2] | 0x20))
                    escape = &e;
        if (escape) {
            out += escape->ch;
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}
