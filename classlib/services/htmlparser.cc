// ClSfcHTMLParser: creation, initialisation and the interface map.
#include "classlib/services/htmlparser.h"

#include "classlib/services/htmlparserregistration.h"
#include "classlib/services/htmlparsertables.h"
#include "platform/framework/olelock.h"

ORV_DEFINE_GUID(IID_IParseText, 0x327735C2, 0x1850, 0x11D3, 0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93);

IMPLEMENT_DYNCREATE(ClSfcHTMLParser, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSfcHTMLParser, CCmdTarget)
    INTERFACE_PART(ClSfcHTMLParser, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSfcHTMLParser, IID_IParseText, ParseText)
    INTERFACE_PART(ClSfcHTMLParser, IID_IStream, Stream)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSfcHTMLParser, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSfcHTMLParser, ParseText)
IMPLEMENT_INTERFACE_UNKNOWN(ClSfcHTMLParser, Stream)

ClSfcHTMLParser::ClSfcHTMLParser()
{
    AfxOleLockApp();
    PrepareTables();
}

ClSfcHTMLParser::~ClSfcHTMLParser()
{
    if (m_pInput)
        m_pInput->Release();
    AfxOleUnlockApp();
}

HRESULT ClSfcHTMLParser::PrepareTables()
{
    ClSfcHtmlTables::Get();
    return S_OK;
}

long ClSfcHTMLParser::InitObj(unsigned char* data, int length)
{
    // The byte pointer carries the stream interface itself, not text, and length is not looked at.
    IStream* input = reinterpret_cast<IStream*>(data);
    // A walk holds pointers into the registrations, so initialising from inside a callback is
    // refused before the list is cleared.
    if (!input || m_nWalkDepth)
        return E_FAIL;
    // Taken before the old input is released: given the same stream again, releasing first could
    // destroy it.
    input->AddRef();
    if (m_pInput)
        m_pInput->Release();
    m_pInput = input;
    // On failure the new input is already held, while the registrations and the scan state are
    // still the old ones.
    if (!m_buffer.Reset())
        return E_FAIL;
    m_registrations.clear();
    m_bTagsOnly = false;
    ResetScanState();
    return S_OK;
}

HRESULT ClSfcHTMLParser::XInitInstance::Init(LPBYTE data, int length)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, InitInstance)
    return pThis->InitObj(data, length);
}
