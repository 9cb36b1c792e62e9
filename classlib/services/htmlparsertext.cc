// Reading and rewriting the current unit from inside a callback.
#include <cstring>

#include "classlib/services/htmlparser.h"
#include "classlib/services/htmlparserregistration.h"

// Gives the current unit as a half-open range of buffer positions. GetText, the inserts and
// Replace all depend on it, and E_NOTIMPL tells them that there is no such range now.
HRESULT ClSfcHTMLParser::CurrentRange(size_t* from, size_t* to) const
{
    if (!m_pCurrent)
        return E_NOTIMPL;
    switch (m_pCurrent->m_nKind) {
    case SFC_PARSE_WORD:
        *from = m_buffer[ClSfcHtmlBuffer::posWordStart];
        *to = m_buffer[ClSfcHtmlBuffer::posWordEnd];
        break;
    case SFC_PARSE_TAG:
    case SFC_PARSE_TAG_IN_COMMENT:
        *from = m_buffer[ClSfcHtmlBuffer::posTagStart];
        *to = m_buffer[ClSfcHtmlBuffer::posTagEnd];
        break;
    // A block runs from its recorded start up to the tag now being handled, which is not included.
    // m_itPending is read only while the block is open.
    case SFC_PARSE_BLOCK:
    case SFC_PARSE_RAW_BLOCK:
        if (!m_pCurrent->m_bOpen)
            return E_NOTIMPL;
        *from = *m_pCurrent->m_itPending;
        *to = m_buffer[ClSfcHtmlBuffer::posTagStart];
        break;
    // The start and end events own no text; InsertBefore and InsertAfter deal with them before
    // asking for a range.
    default:
        return E_NOTIMPL;
    }
    // A range that a rewrite swallowed is gone.
    if (*from == SFC_HTML_NOPOS || *to == SFC_HTML_NOPOS || *from > *to || *from < m_buffer.Base())
        return E_NOTIMPL;
    return S_OK;
}

// A text that does not fit is cut and still returns S_OK, so callers compare needed with size. A
// length of 5 with size 4 copies 3 characters and a zero and reports 6.
HRESULT ClSfcHTMLParser::CopyOut(const char* text, size_t length, char* buffer, ULONG size, ULONG* needed)
{
    if (needed)
        *needed = static_cast<ULONG>(length + 1);
    // Returning before the pointer check lets a caller ask for the length with a null buffer, and
    // it keeps size - 1 below from wrapping around.
    if (size == 0)
        return S_OK;
    if (!buffer)
        return E_POINTER;
    const size_t copied = std::min<size_t>(length, size - 1);
    std::memcpy(buffer, text, copied);
    buffer[copied] = 0;
    return S_OK;
}

// An insertion is a replacement of the empty range at position.
HRESULT ClSfcHTMLParser::InsertAt(size_t position, LPCSTR text)
{
    if (!text)
        return E_INVALIDARG;
    return m_buffer.Replace(position, position, text, std::strlen(text));
}

// Returns the unit's bytes as they stand in the buffer, whereas GetWord returns the text held in
// m_strWord.
HRESULT ClSfcHTMLParser::XParseText::GetText(char* buffer, ULONG size, ULONG* needed)
{
    // METHOD_PROLOGUE sets pThis to the parser object that contains this nested interface object.
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    size_t from = 0, to = 0;
    const HRESULT hr = pThis->CurrentRange(&from, &to);
    if (FAILED(hr))
        return hr;
    return CopyOut(pThis->m_buffer.Ptr(from), to - from, buffer, size, needed);
}

HRESULT ClSfcHTMLParser::XParseText::GetWord(char* buffer, ULONG size, ULONG* needed)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    if (!pThis->m_pCurrent || pThis->m_pCurrent->m_nKind != SFC_PARSE_WORD)
        return E_NOTIMPL;
    const CString& word = pThis->m_strWord;
    return CopyOut(word.GetString(), static_cast<size_t>(word.GetLength()), buffer, size, needed);
}

// Needs no current unit, unlike the other readers here.
HRESULT ClSfcHTMLParser::XParseText::GetNum(ULONG* number)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    if (!number)
        return E_POINTER;
    *number = pThis->m_nWordNum;
    return S_OK;
}

// The start event inserts at the front of the held data. For the end event CurrentRange has no
// range, so the call gives E_NOTIMPL.
HRESULT ClSfcHTMLParser::XParseText::InsertBefore(LPCSTR text)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    if (!pThis->m_pCurrent)
        return E_NOTIMPL;
    const ULONG kind = pThis->m_pCurrent->m_nKind;
    if (kind == SFC_PARSE_START)
        return pThis->InsertAt(pThis->m_buffer.Base(), text);
    size_t from = 0, to = 0;
    const HRESULT hr = pThis->CurrentRange(&from, &to);
    return FAILED(hr) ? hr : pThis->InsertAt(from, text);
}

// Mirrors InsertBefore, with the end event as the special case. For a block the text lands before
// the closing tag, inside the block.
HRESULT ClSfcHTMLParser::XParseText::InsertAfter(LPCSTR text)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    if (!pThis->m_pCurrent)
        return E_NOTIMPL;
    const ULONG kind = pThis->m_pCurrent->m_nKind;
    if (kind == SFC_PARSE_END)
        return pThis->InsertAt(pThis->m_buffer.DataEnd(), text);
    size_t from = 0, to = 0;
    const HRESULT hr = pThis->CurrentRange(&from, &to);
    return FAILED(hr) ? hr : pThis->InsertAt(to, text);
}

// An empty text deletes the unit; a null one is refused before the range is looked up.
HRESULT ClSfcHTMLParser::XParseText::Replace(LPCSTR text)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    if (!text)
        return E_INVALIDARG;
    size_t from = 0, to = 0;
    const HRESULT hr = pThis->CurrentRange(&from, &to);
    return FAILED(hr) ? hr : pThis->m_buffer.Replace(from, to, text, std::strlen(text));
}

// Changes one flag and no positions, so it works with or without a current unit; EnableWords
// reverses it.
HRESULT ClSfcHTMLParser::XParseText::DisableWords()
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    pThis->m_bTagsOnly = true;
    return S_OK;
}

HRESULT ClSfcHTMLParser::XParseText::EnableWords()
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    pThis->m_bTagsOnly = false;
    return S_OK;
}
