/*
 * Reads a whole served file into memory for the engines, leaving the lookup to MsHtmlOrvpStart.
 */
#include "htmlview/mshtmlorvpfile.h"

#include "base/tracehook.h"
#include "htmlview/mshtmlprotocol.h"
#include "platform/html/htmlsniff.h"

bool MsHtmlOrvpReadFile(const std::string& address, std::string& bytes, std::string& contentType)
{
    ClMsHtmlOrvpAnswer answer;
    const HRESULT hr = MsHtmlOrvpStart(address, answer);
    if (FAILED(hr))
        SrvTraceF("Orvp %s: 0x%08X %u %s", address.c_str(), static_cast<unsigned>(hr),
                  static_cast<unsigned>(answer.m_code), answer.m_text);
    // S_FALSE leaves here too, without a trace line; the caller's strings are still untouched.
    if (hr != S_OK)
        return false;
    bytes.clear();
    bytes.reserve(answer.m_size);
    char buffer[16384];
    ULONG got = 0;
    // The size only reserves memory; the loop runs until a read gives nothing. The answer releases
    // the stream on return.
    while (SUCCEEDED(answer.m_stream->Read(buffer, sizeof buffer, &got)) && got > 0)
        bytes.append(buffer, got);
    // A frame's page under a name of no known type is still a page.
    contentType = answer.m_contentType.empty() && HtmlLooksLikePage(bytes) ? "text/html" : answer.m_contentType;
    return true;
}
