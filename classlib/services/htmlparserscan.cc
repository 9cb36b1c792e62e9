// Scanning words and character references.
//
// Word rules:
//   - a letter or digit (or a reference to one) starts a word; the number
//     grows by 1, or by 201 when a block tag came since the previous word;
//   - a single joiner between letters is kept ("-" for the long dashes,
//     nothing for the soft hyphen 0xAD); a second joiner in a row, or any
//     other byte, ends the word; a trailing joiner is not part of it;
//   - a line break after a pending "-" is passed over and the "-" becomes
//     0xAD, so a word hyphenated across lines is one word;
//   - a tag inside a word ends it unless it is an inline tag (m_Tags).
#include "classlib/services/htmlparser.h"
#include "classlib/services/htmlparsertables.h"

namespace {
constexpr BYTE kSoftHyphen = 0xAD;
constexpr ULONG kLeapStep = 201;

bool IsHexDigit(BYTE byte)
{
    return (ClSfcHtmlTables::Get().WordClass(byte) & (SFC_WORD_DIGIT | SFC_WORD_HEX_LETTER)) != 0;
}
}  // namespace

HRESULT ClSfcHTMLParser::NeedByte(size_t position)
{
    while (position >= m_buffer.DataEnd()) {
        if (m_bExhausted)
            return S_FALSE;
        const HRESULT hr = m_buffer.ReadNext(m_pInput, &m_bExhausted);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

void ClSfcHTMLParser::UpdateEmitLimit()
{
    size_t limit = m_buffer[ClSfcHtmlBuffer::posScan];
    for (size_t pending : m_buffer.Pending()) {
        if (pending != SFC_HTML_NOPOS) {
            limit = std::min(limit, pending);
            break;
        }
    }
    m_buffer[ClSfcHtmlBuffer::posEmitLimit] = limit;
}

HRESULT ClSfcHTMLParser::ScanBlock()
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    size_t& scan = m_buffer[ClSfcHtmlBuffer::posScan];
    HRESULT hr = S_OK;
    for (bool passed = false;;) {
        hr = NeedByte(scan);
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE) {
            // Every block must be closed by the end of the input.
            if (!m_buffer.Pending().empty())
                return E_FAIL;
            m_bScanDone = true;
            break;
        }
        const BYTE byte = m_buffer.At(scan);
        const bool wordStart = !m_bTagsOnly && (tables.WordClass(byte) & SFC_WORD_ALNUM);
        const bool unit = wordStart || byte == '<' || (!m_bTagsOnly && byte == '&');
        if (!unit) {
            ++scan;  // a run of other bytes is passed over in one unit
            passed = true;
            continue;
        }
        if (passed)
            break;
        if (wordStart) {
            m_buffer[ClSfcHtmlBuffer::posWordStart] = scan;
            ++scan;
            hr = ScanWord(byte);
        } else if (byte == '&') {
            size_t cursor = scan + 1;
            BYTE decoded = 0;
            hr = ScanSym(&cursor, &decoded);
            if (SUCCEEDED(hr) && (tables.WordClass(decoded) & SFC_WORD_ALNUM)) {
                m_buffer[ClSfcHtmlBuffer::posWordStart] = scan;
                scan = cursor;
                hr = ScanWord(decoded);
            } else {
                scan = cursor;
            }
        } else {
            m_buffer[ClSfcHtmlBuffer::posTagStart] = scan;
            ++scan;
            hr = ScanTag(false);
        }
        break;
    }
    if (SUCCEEDED(hr))
        UpdateEmitLimit();
    return hr;
}

HRESULT ClSfcHTMLParser::ScanWord(BYTE first)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    size_t& scan = m_buffer[ClSfcHtmlBuffer::posScan];
    m_nWordNum += m_bLeap ? kLeapStep : 1;
    m_bLeap = false;
    m_bWordOpen = true;
    m_strWord = CString(static_cast<char>(first));
    m_buffer[ClSfcHtmlBuffer::posWordEnd] = scan;
    bool joinerPending = false;
    BYTE joinerByte = 0;
    for (;;) {
        HRESULT hr = NeedByte(scan);
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE)
            break;
        const BYTE raw = m_buffer.At(scan);
        size_t next = scan + 1;
        BYTE byte = raw;
        if (raw == '&') {
            hr = ScanSym(&next, &byte);
            if (FAILED(hr))
                return hr;
        }
        const WORD wordClass = tables.WordClass(byte);
        if (wordClass & SFC_WORD_ALNUM) {
            if (joinerPending && joinerByte)
                m_strWord += static_cast<char>(joinerByte);
            joinerPending = false;
            m_strWord += static_cast<char>(byte);
            scan = next;
            m_buffer[ClSfcHtmlBuffer::posWordEnd] = scan;
        } else if (wordClass & SFC_WORD_JOINER) {
            if (joinerPending)
                break;
            joinerPending = true;
            joinerByte = (wordClass & SFC_WORD_DROPPED_JOINER) ? 0 : (byte == 0x96 || byte == 0x97) ? '-' : byte;
            scan = next;
        } else if (raw == '<') {
            // Tags inside the word, one after another.
            do {
                m_buffer[ClSfcHtmlBuffer::posTagStart] = scan;
                ++scan;
                hr = ScanTag(true);
                if (FAILED(hr))
                    return hr;
                if (!m_bWordOpen)
                    return S_OK;
                hr = NeedByte(scan);
                if (FAILED(hr))
                    return hr;
            } while (hr == S_OK && m_buffer.At(scan) == '<');
        } else if ((raw == '\r' || raw == '\n') && joinerPending) {
            if (joinerByte == '-')
                joinerByte = kSoftHyphen;
            ++scan;
        } else {
            break;
        }
    }
    if (!m_bWordOpen)
        return S_OK;
    m_bWordOpen = false;
    return RaiseEvent(SFC_PARSE_WORD) < 0 ? E_FAIL : S_OK;
}

HRESULT ClSfcHTMLParser::ScanSym(size_t* cursor, BYTE* result)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    *result = 0;
    HRESULT hr = NeedByte(*cursor);
    if (hr != S_OK)
        return SUCCEEDED(hr) ? S_OK : hr;
    size_t at = *cursor;
    const BYTE first = m_buffer.At(at);
    DWORD value = 0;
    bool found = false;
    if (first == '#') {
        ++at;
        bool hex = false;
        hr = NeedByte(at);
        if (FAILED(hr))
            return hr;
        if (hr == S_OK && (m_buffer.At(at) == 'x' || m_buffer.At(at) == 'X')) {
            hex = true;
            ++at;
        }
        for (;; ++at) {
            hr = NeedByte(at);
            if (FAILED(hr))
                return hr;
            if (hr == S_FALSE)
                break;
            const BYTE byte = m_buffer.At(at);
            if (hex ? !IsHexDigit(byte) : !(tables.WordClass(byte) & SFC_WORD_DIGIT)) {
                if (!hex && (tables.WordClass(byte) & SFC_WORD_LETTER))
                    return E_FAIL;  // "&#12a": a letter inside a decimal reference
                break;
            }
            const DWORD digit = byte <= '9' ? byte - '0' : (byte | 0x20) - 'a' + 10;
            // Saturates: a value past 0xFFFF names no byte of the code page.
            value = std::min<DWORD>(value * (hex ? 16 : 10) + digit, 0x10000);
        }
        found = tables.ByCodePoint(value, result);
    } else if (tables.WordClass(first) & SFC_WORD_LETTER) {
        std::string name;
        for (;; ++at) {
            hr = NeedByte(at);
            if (FAILED(hr))
                return hr;
            if (hr == S_FALSE || !(tables.WordClass(m_buffer.At(at)) & SFC_WORD_ALNUM))
                break;
            if (name.size() < 64)
                name += static_cast<char>(m_buffer.At(at));
        }
        found = tables.ByName(name, result);
    } else {
        return S_OK;  // no reference: only the "&" is passed over
    }
    hr = NeedByte(at);
    if (FAILED(hr))
        return hr;
    if (hr == S_OK && m_buffer.At(at) == ';')
        ++at;
    if (!found)
        *result = 0;
    *cursor = at;
    return S_OK;
}
