// The parser's IStream: reading emits the rewritten text unit by unit;
// Seek to the start rewinds; nothing else is offered.
//
// Read loop:
//   1. the start event, once after initialisation or rewinding;
//   2. the end event, once, when the whole input is scanned and emitted up
//      to its end (text it inserts at the end is emitted too);
//   3. bytes from the output cursor up to the emit limit go out;
//   4. otherwise the next unit is scanned, which moves the emit limit.
#include <cstring>

#include "classlib/services/htmlparser.h"
#include "classlib/services/htmlparserregistration.h"

HRESULT ClSfcHTMLParser::Fail()
{
    m_hrFailed = E_FAIL;
    return E_FAIL;
}

void ClSfcHTMLParser::ResetScanState()
{
    m_strWord.Empty();
    m_strTagName.Empty();
    m_nWordNum = 0;
    m_hrFailed = S_OK;
    m_bStartPending = true;
    m_bExhausted = m_bScanDone = m_bEndRaised = false;
    m_bSkipByTag = m_bSkipByRaw = m_bLeap = m_bWordOpen = false;
    m_pCurrent = nullptr;
}

HRESULT ClSfcHTMLParser::Rewind()
{
    const HRESULT hr = m_pInput->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr))
        return hr;
    if (!m_buffer.Reset())
        return E_OUTOFMEMORY;
    for (auto& registration : m_registrations) {
        registration->m_bOpen = false;
        registration->m_nDepth = 0;
    }
    ResetScanState();
    return S_OK;
}

HRESULT ClSfcHTMLParser::Read(char* buffer, ULONG count, ULONG* read)
{
    if (!buffer || !read)
        return STG_E_INVALIDPOINTER;
    *read = 0;
    if (!m_pInput || m_nWalkDepth)
        return E_UNEXPECTED;
    if (FAILED(m_hrFailed))
        return m_hrFailed;
    if (!count)
        return S_FALSE;
    if (m_bStartPending) {
        if (RaiseEvent(SFC_PARSE_START) < 0)
            return Fail();
        m_bStartPending = false;
    }
    ULONG done = 0;
    for (;;) {
        const size_t dataEnd = m_buffer.DataEnd();
        if (!m_bEndRaised && m_bScanDone && m_buffer[ClSfcHtmlBuffer::posEmitLimit] >= dataEnd) {
            if (RaiseEvent(SFC_PARSE_END) < 0)
                return Fail();
            m_bEndRaised = true;
            m_buffer[ClSfcHtmlBuffer::posEmitLimit] = m_buffer.DataEnd();
        }
        size_t& output = m_buffer[ClSfcHtmlBuffer::posOutput];
        const size_t stop = std::min(m_buffer[ClSfcHtmlBuffer::posEmitLimit], m_buffer.DataEnd());
        if (output < stop && done < count) {
            const size_t step = std::min<size_t>(stop - output, count - done);
            std::memcpy(buffer + done, m_buffer.Ptr(output), step);
            output += step;
            done += static_cast<ULONG>(step);
        }
        *read = done;
        if (done == count)
            return S_OK;
        if (m_bEndRaised && output >= stop)
            return done ? S_OK : S_FALSE;
        if (!m_bScanDone && FAILED(ScanBlock()))
            return Fail();
    }
}

HRESULT ClSfcHTMLParser::XStream::Read(void* buffer, ULONG count, ULONG* read)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, Stream)
    return pThis->Read(static_cast<char*>(buffer), count, read);
}

HRESULT ClSfcHTMLParser::XStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, Stream)
    if (move.QuadPart != 0 || origin != STREAM_SEEK_SET)
        return E_NOTIMPL;
    if (!pThis->m_pInput || pThis->m_nWalkDepth)
        return E_UNEXPECTED;
    const HRESULT hr = pThis->Rewind();
    if (FAILED(hr))
        return hr;
    if (newPosition)
        newPosition->QuadPart = 0;
    return S_OK;
}
