// The parser's static text helpers: references, percent escapes, white
// space, escaping and word splitting.
#include <cstring>
#include <string>

#include "classlib/services/htmlparser.h"
#include "classlib/services/htmlparsertables.h"
#include "platform/win/hexdigit.h"

namespace {

// The percent pass; out may equal in (it never runs ahead of in).
void PercentDecode(char* out, const char* in)
{
    // The write position never passes the read position, since an escape turns three bytes into
    // one and other bytes are copied one for one. UrlDecode relies on this when it passes the same
    // buffer twice.
    while (*in) {
        if (*in != '%') {
            *out++ = *in++;
            continue;
        }
        // The tests run left to right so that nothing after the NUL is read: in[2] is looked at
        // only when in[1] is a hexadecimal digit. Bytes copied with a broken escape are not looked
        // at again, so "%%41" stays "%%41" instead of becoming "%A".
        if (!in[1]) {
            *out++ = *in++;
        } else if (HexDigitValue(in[1]) < 0 || !in[2]) {
            // "%" with a non-hexadecimal byte, or an escape cut by the end.
            *out++ = in[0];
            *out++ = in[1];
            in += 2;
        } else if (HexDigitValue(in[2]) < 0) {
            *out++ = in[0];
            *out++ = in[1];
            *out++ = in[2];
            in += 3;
        } else {
            *out++ = static_cast<char>(HexDigitValue(in[1]) * 16 + HexDigitValue(in[2]));
            in += 3;
        }
    }
    *out = 0;
}

// Empty pieces are kept: "a--b" split at "-" adds "a", "" and "b". A text without the separator is
// added whole, as one piece.
void AddSplit(const std::string& text, char separator, CStringArray& parts)
{
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        // On the last piece at is npos, and substr cuts the huge count down to the end of the
        // text.
        parts.Add(CString(text.substr(start, at - start).c_str()));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
}

}  // namespace

// Expects the cursor just after "&". Returns 0 and leaves the cursor alone when the text has no
// reference form; else moves it past ";" and returns the byte, or "*" for an unknown name or
// number. Unlike ScanSym it insists on the ";" and takes no hexadecimal form.
BYTE ClSfcHTMLParser::GetSym(const char** cursor)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    const char* at = *cursor;
    BYTE byte = 0;
    bool found = false;
    if (*at == '#') {
        ++at;
        const char* digits = at;
        DWORD value = 0;
        // Stopping at 0x10000 keeps a long number from wrapping round to a valid code point.
        // "#1040;" gives 0xC0, while "#99999999;" ends as "*".
        while (*at >= '0' && *at <= '9')
            value = std::min<DWORD>(value * 10 + static_cast<DWORD>(*at++ - '0'), 0x10000);
        if (at == digits || *at != ';')
            return 0;
        // The table does have an entry for code point 0, but a result of 0 tells the caller there
        // was no reference, so "#0;" is made to give "*".
        found = value != 0 && tables.ByCodePoint(value, &byte);
    } else if (tables.WordClass(static_cast<BYTE>(*at)) & SFC_WORD_LETTER) {
        const char* name = at;
        // The NUL has word class 0, so this stops at the end of the text.
        while (tables.WordClass(static_cast<BYTE>(*at)) & SFC_WORD_ALNUM)
            ++at;
        if (*at != ';')
            return 0;
        found = tables.ByName(std::string_view(name, static_cast<size_t>(at - name)), &byte);
    } else {
        return 0;
    }
    *cursor = at + 1;
    return found ? byte : static_cast<BYTE>('*');
}


// One pass, and its output is not decoded again: "&amp;lt;" becomes "&lt;". A reference shrinks to
// one byte, so out may be the same buffer as in.
void ClSfcHTMLParser::HtmlDecode(char* out, const char* in)
{
    PrepareTables();
    while (*in) {
        if (*in == '&') {
            const char* cursor = in + 1;
            const BYTE byte = GetSym(&cursor);
            if (byte) {
                *out++ = static_cast<char>(byte);
                in = cursor;
                continue;
            }
        }
        *out++ = *in++;
    }
    *out = 0;
}

// Works in place. A leading run of white bytes shrinks to one blank; a run at the very end
// disappears.
void ClSfcHTMLParser::RemoveDoubleSpaces(char* text, int skipTags)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    char* out = text;
    char* runBlank = nullptr;  // the blank written for the current run
    for (const char* in = text; *in;) {
        // runBlank is not cleared by a tag, so white space on both sides of it counts as one run:
        // "a <b> c" becomes "a <b>c". An unclosed "<" protects the rest of the text.
        if (skipTags && *in == '<') {
            const char* close = std::strchr(in, '>');
            const size_t length = close ? static_cast<size_t>(close - in + 1) : std::strlen(in);
            std::memmove(out, in, length);
            out += length;
            in += length;
            continue;
        }
        if (tables.IsWhite(static_cast<BYTE>(*in))) {
            if (!runBlank) {
                runBlank = out;
                *out++ = ' ';
            }
            ++in;
            continue;
        }
        runBlank = nullptr;
        *out++ = *in++;
    }
    // The blank goes only if it is the last byte written; in "a <b>" the tag follows it and it
    // stays.
    if (runBlank && runBlank == out - 1)
        --out;
    *out = 0;
}

// Existing references are coded again, "&lt;" becoming "&amp;lt;", so one HtmlDecode restores the
// text.
void ClSfcHTMLParser::CodeStr(CString& text)
{
    CString coded;
    for (const char* at = text.GetString(); *at; ++at) {
        switch (*at) {
        case '\t': coded += "&#09;"; break;
        case '\n': coded += "&#10;"; break;
        case '\r': coded += "&#13;"; break;
        case '"': coded += "&quot;"; break;
        case '&': coded += "&amp;"; break;
        case '<': coded += "&lt;"; break;
        case '>': coded += "&gt;"; break;
        default: coded += *at; break;
        }
    }
    text = coded;
}

HRESULT ClSfcHTMLParser::UrlDecode(char* out, const char* in, int referencesFirst)
{
    // With the flag, "&#37;41" becomes "%41" and then "A". Without it references are not decoded
    // at all, neither before nor after the percent pass.
    if (referencesFirst) {
        HtmlDecode(out, in);
        PercentDecode(out, out);
    } else {
        PercentDecode(out, in);
    }
    return S_OK;
}

HRESULT ClSfcHTMLParser::GetText(IParseText* parser, CString& text)
{
    // The first call only asks for the size, which counts the NUL. If it fails, text keeps its old
    // value; if the second fails, text ends up empty.
    ULONG needed = 0;
    HRESULT hr = parser->GetText(nullptr, 0, &needed);
    if (FAILED(hr))
        return hr;
    char* buffer = text.GetBuffer(static_cast<int>(needed));
    hr = parser->GetText(buffer, needed, nullptr);
    // -1 makes CString measure the length up to the NUL.
    text.ReleaseBuffer(FAILED(hr) ? 0 : -1);
    return hr;
}

// Appends to parts without clearing it: first the whole word, then each "/" piece followed by its
// own "-" pieces. "a-b/c" gives "a-b/c", "a-b", "a", "b", "c". A null word adds one empty string.
HRESULT ClSfcHTMLParser::SplitWord(char* word, CStringArray& parts)
{
    const std::string whole = word ? word : "";
    parts.Add(CString(whole.c_str()));
    if (whole.find('/') != std::string::npos) {
        size_t start = 0;
        for (;;) {
            const size_t at = whole.find('/', start);
            const std::string part = whole.substr(start, at - start);
            parts.Add(CString(part.c_str()));
            // AddSplit would add a piece without "-" a second time, hence the test.
            if (part.find('-') != std::string::npos)
                AddSplit(part, '-', parts);
            if (at == std::string::npos)
                break;
            start = at + 1;
        }
    } else if (whole.find('-') != std::string::npos) {
        AddSplit(whole, '-', parts);
    }
    return S_OK;
}
