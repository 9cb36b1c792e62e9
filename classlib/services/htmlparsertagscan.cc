// Scanning tags, comments and skipped elements.
//
// A tag runs from "<" to the first ">" outside a quoted value; a comment
// from "<!--" to the first "-->" (its opening dashes count, so "<!-->" is a
// whole comment). A skipped element (m_SkipTags, or a raw block) runs to its
// matching closing tag, counting nested tags of the same name. Running out
// of input inside any of them fails the read.
#include "classlib/services/htmlparser.h"
#include "classlib/services/htmlparsertables.h"

// Applies the same quote rule as FindTagClose, but on the buffer, asking for each byte before
// reading it. On success *end is one past the ">"; on failure it is not set.
HRESULT ClSfcHTMLParser::FindTagEnd(size_t from, size_t* end)
{
    for (size_t at = from;; ++at) {
        HRESULT hr = NeedByte(at);
        // S_FALSE, the end of the input, counts as an error here because the tag is still open.
        if (hr != S_OK)
            return FAILED(hr) ? hr : E_FAIL;
        const BYTE byte = m_buffer.At(at);
        if (byte == '>') {
            *end = at + 1;
            return S_OK;
        }
        if (byte == '"' || byte == '\'') {
            // The inner loop leaves at on the closing quote, and the outer loop's increment then
            // steps past it.
            for (++at;; ++at) {
                hr = NeedByte(at);
                if (hr != S_OK)
                    return FAILED(hr) ? hr : E_FAIL;
                if (m_buffer.At(at) == byte)
                    break;
            }
        }
    }
}

HRESULT ClSfcHTMLParser::ScanComment()
{
    // The search starts at the first dash of "<!--".
    size_t& scan = m_buffer[ClSfcHtmlBuffer::posScan];
    // With the tag at 10, "<!-->" matches at 12, its first dash, and the scan position becomes 15.
    for (size_t at = m_buffer[ClSfcHtmlBuffer::posTagStart] + 2;; ++at) {
        const HRESULT hr = NeedByte(at + 2);
        if (hr != S_OK)
            return FAILED(hr) ? hr : E_FAIL;
        if (m_buffer.At(at) == '-' && m_buffer.At(at + 1) == '-' && m_buffer.At(at + 2) == '>') {
            scan = at + 3;
            break;
        }
    }
    m_buffer[ClSfcHtmlBuffer::posTagEnd] = scan;
    // This stands in for a tag name, so OnTagScanned handles a comment on the same path as a tag.
    m_strTagName = "!--";
    return S_OK;
}

// Expects posTagStart to be on the "<". The tag's bounds and name are stored before OnTagScanned
// raises events, since callbacks read them through CurrentRange.
HRESULT ClSfcHTMLParser::ScanTag(bool wordBreaking)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    size_t& scan = m_buffer[ClSfcHtmlBuffer::posScan];
    const size_t start = m_buffer[ClSfcHtmlBuffer::posTagStart];
    // Only a real failure stops here. S_FALSE just means that fewer than four bytes are left, as
    // with "<B>" at the end of the input, so it cannot be a comment.
    HRESULT hr = NeedByte(start + 3);
    if (FAILED(hr))
        return hr;
    if (hr == S_OK && m_buffer.At(start + 1) == '!' && m_buffer.At(start + 2) == '-' && m_buffer.At(start + 3) == '-') {
        hr = ScanComment();
        return FAILED(hr) ? hr : OnTagScanned(wordBreaking);
    }

    size_t end = 0;
    hr = FindTagEnd(start + 1, &end);
    if (FAILED(hr))
        return hr;
    const size_t close = end - 1;  // the ">"
    const bool selfClosing = close > start + 1 && m_buffer.At(close - 1) == '/';

    // The name: after leading white space, an optional "/" or "!", then a
    // run of name characters that starts with an alphabetic byte.
    size_t at = start + 1;
    while (at < close && tables.IsWhite(m_buffer.At(at)))
        ++at;
    // The name keeps its leading "/" or "!". If no alphabetic byte follows, nameEnd stays equal to
    // nameStart and the name is empty.
    const size_t nameStart = at;
    if (at < close && (m_buffer.At(at) == '/' || m_buffer.At(at) == '!'))
        ++at;
    size_t nameEnd = nameStart;
    if (at < close && tables.IsAlpha(m_buffer.At(at))) {
        while (at < close && tables.IsNameChar(m_buffer.At(at)))
            ++at;
        nameEnd = at;
    }
    m_strTagName = CString(m_buffer.Ptr(nameStart), static_cast<int>(nameEnd - nameStart));
    // "<BR />" gives "BR/", the same marking TagParse uses.
    if (!m_strTagName.IsEmpty() && selfClosing)
        m_strTagName += '/';
    m_buffer[ClSfcHtmlBuffer::posTagEnd] = end;
    scan = end;
    return OnTagScanned(wordBreaking);
}

HRESULT ClSfcHTMLParser::OnTagScanned(bool wordBreaking)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    // A nameless tag still raises its event, but it neither ends an open word nor starts skipping.
    if (m_strTagName.IsEmpty())
        return RaiseTagEvent() < 0 ? E_FAIL : S_OK;

    // name is a view into upper, so upper must stay unchanged while name is in use. The copy also
    // keeps the opening name for FindCloseTag whatever happens to m_strTagName during events.
    CString upper = m_strTagName;
    upper.MakeUpper();
    const std::string_view name(upper.GetString(), upper.GetLength());
    m_bSkipByTag = tables.IsSkipTag(name);
    // Cleared before the tag event and read only after it, so a value set during the event
    // decides.
    m_bSkipByRaw = false;
    if (tables.IsLeapTag(name))
        m_bLeap = true;
    // A tag ends the open word unless it is inline, tested with and without its slashes: "/B" and
    // "B/" are both also looked up as "B".
    if (wordBreaking && m_bWordOpen) {
        std::string_view bare = name;
        if (bare.front() == '/')
            bare.remove_prefix(1);
        if (!bare.empty() && bare.back() == '/')
            bare.remove_suffix(1);
        if (!tables.IsInlineTag(name) && !tables.IsInlineTag(bare)) {
            // The word event goes out before the tag event, keeping source order, and the flag is
            // cleared first so that the word is not reported twice.
            m_bWordOpen = false;
            if (RaiseEvent(SFC_PARSE_WORD) < 0)
                return E_FAIL;
        }
    }
    if (RaiseTagEvent() < 0)
        return E_FAIL;
    // The flags are copied and reset before FindCloseTag raises another tag event for the closing
    // tag.
    const bool skip = m_bSkipByTag || m_bSkipByRaw;
    m_bSkipByTag = m_bSkipByRaw = false;
    return skip ? FindCloseTag(upper) : S_OK;
}

HRESULT ClSfcHTMLParser::FindCloseTag(const CString& upperName)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    size_t& scan = m_buffer[ClSfcHtmlBuffer::posScan];
    const size_t nameLength = static_cast<size_t>(upperName.GetLength());
    // The opening tag already read counts as 1. One nested tag of the same name makes it 2, its
    // closing tag 1, and the outer closing tag 0.
    int depth = 1;
    for (size_t at = scan;;) {
        HRESULT hr = NeedByte(at);
        if (hr != S_OK)
            return FAILED(hr) ? hr : E_FAIL;
        if (m_buffer.At(at) != '<') {
            ++at;
            continue;
        }
        const size_t start = at;
        size_t name = at + 1;
        // One byte beyond the name is requested as well, because the test below reads it to see
        // whether the name really ends there. A closing tag is one byte longer and asks again.
        hr = NeedByte(name + nameLength);
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE)
            return E_FAIL;  // too short to hold the closing tag
        const bool closing = m_buffer.At(name) == '/';
        if (closing) {
            ++name;
            hr = NeedByte(name + nameLength);
            if (hr != S_OK)
                return FAILED(hr) ? hr : E_FAIL;
        }
        bool match = true;
        for (size_t i = 0; i < nameLength && match; ++i)
            match = FrameworkToUpper(static_cast<char>(m_buffer.At(name + i))) == upperName[static_cast<int>(i)];
        // When PRE is skipped, "<PREFIX" is no match because a name character follows. The search
        // resumes one byte after the "<", so a tag starting right there is still found.
        if (!match || tables.IsNameChar(m_buffer.At(name + nameLength))) {
            at = start + 1;
            continue;
        }
        size_t end = 0;
        hr = FindTagEnd(name + nameLength, &end);
        if (FAILED(hr))
            return hr;
        depth += closing ? -1 : 1;
        if (depth == 0) {
            // The tag positions now describe the closing tag, so the event sees that tag and not
            // the opening one.
            m_buffer[ClSfcHtmlBuffer::posTagStart] = start;
            m_buffer[ClSfcHtmlBuffer::posTagEnd] = end;
            scan = end;
            // The name is taken from the source with its slash and its own letter case. With start
            // at 20, "</pre>" has name at 22, and 22 + 3 - 20 - 1 = 4 characters give "/pre".
            m_strTagName = CString(m_buffer.Ptr(start + 1), static_cast<int>(name + nameLength - start - 1));
            return RaiseTagEvent() < 0 ? E_FAIL : S_OK;
        }
        at = end;
    }
}
