/*
 * Carries the viewer's callbacks from the embedded BrowserEvents part to the document that owns
 * the sink. A forwarding method recovers the sink through pThis, tests m_pOwner and only then
 * calls the document. Parameter calls take a detour through the sink's own virtual SetParam and
 * GetParam, so a derived sink can change both. GetStream collects the owner's stream and name
 * space and leaves the rest to the static ResolveStream, which needs no sink.
 */
#include "common/gui/orvhtmbrowsersink.h"

#include "common/gui/orvguihtm.h"
#include "common/model/namespacetable.h"
#include "common/model/orvurl.h"
#include "platform/framework/olelock.h"
#include "contracts/tavinterfaces.h"

BEGIN_INTERFACE_MAP(ClOrvHtmBrowserSink, CCmdTarget)
    INTERFACE_PART(ClOrvHtmBrowserSink, IID_OrvIHtmlBrowserEvents, BrowserEvents)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvHtmBrowserSink, BrowserEvents)

namespace {

// The open mode the viewer's streams are asked with.
constexpr unsigned long kStreamMode = 0x20;

}  // namespace

ClOrvHtmBrowserSink::ClOrvHtmBrowserSink(ClOrvGuiHtm* owner) : m_pOwner(owner)
{
    // Paired with the unlock in the destructor; the two must stay balanced.
    AfxOleLockApp();
}

ClOrvHtmBrowserSink::~ClOrvHtmBrowserSink()
{
    // The owner may hold another sink by now; the comparison keeps this one from clearing that
    // pointer.
    if (m_pOwner && m_pOwner->m_pSink == this)
        m_pOwner->m_pSink = nullptr;
    AfxOleUnlockApp();
}

void ClOrvHtmBrowserSink::SetParam(LPCSTR name, LPCSTR value, BOOL flag)
{
    if (m_pOwner)
        m_pOwner->SetParam(name, value, flag);
}

LPCSTR ClOrvHtmBrowserSink::GetParam(LPCSTR name, CString* out)
{
    return m_pOwner && out ? m_pOwner->GetParam(name, *out) : nullptr;
}

HRESULT ClOrvHtmBrowserSink::ResolveStream(LPCSTR address, IStream* outStream, LPCSTR ownNameSpace, IStream** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // S_OK comes back even when there is no stream, so a caller has to test *out as well as the
    // result.
    if (!address) {
        if (outStream) {
            outStream->AddRef();
            *out = outStream;
        }
        return S_OK;
    }
    ClOrvURL url;
    if (!url.Parse(address, 0))
        return E_FAIL;
    // With own name space "docs", an address that names none is looked up under "docs", while one
    // that names "lib" is looked up under "lib".
    const CString nameSpace = url.m_strNameSpace.IsEmpty() ? CString(ownNameSpace ? ownNameSpace : "")
                                                           : url.m_strNameSpace;
    IUnknown* registered = nullptr;
    if (FAILED(OvcNameSpaceTable.Get(nameSpace, &registered)) || !registered)
        return E_FAIL;
    TavFileStorage* storage = nullptr;
    HRESULT hr = registered->QueryInterface(IID_TavFileStorage, reinterpret_cast<void**>(&storage));
    // The table's reference is given back whether or not the query succeeded; from here the
    // storage pointer's own reference keeps the object alive.
    registered->Release();
    if (FAILED(hr) || !storage)
        return E_FAIL;
    hr = storage->OpenStream(url.m_strPath, kStreamMode, out);
    storage->Release();
    // A stream left behind by a failed open is released here, since a caller that sees the failure
    // would not do it.
    if (FAILED(hr) && *out) {
        (*out)->Release();
        *out = nullptr;
    }
    return hr;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::OnDocumentComplete()
{
    METHOD_PROLOGUE(ClOrvHtmBrowserSink, BrowserEvents)
    if (pThis->m_pOwner)
        pThis->m_pOwner->OnDocumentComplete();
    return S_OK;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::OnDocumentDeactivate()
{
    METHOD_PROLOGUE(ClOrvHtmBrowserSink, BrowserEvents)
    if (pThis->m_pOwner)
        pThis->m_pOwner->OnDocumentDeactivate();
    return S_OK;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::Reserved5()
{
    return S_OK;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::OnNavigate(LPCSTR address, LPCSTR location, DWORD flags)
{
    // A negative result means the host did not take the link, so without an owner the navigation
    // stays with the viewer.
    METHOD_PROLOGUE(ClOrvHtmBrowserSink, BrowserEvents)
    return pThis->m_pOwner ? pThis->m_pOwner->OnNavigate(address, location, flags) : E_FAIL;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::GetStream(LPCSTR address, IStream** out)
{
    METHOD_PROLOGUE(ClOrvHtmBrowserSink, BrowserEvents)
    if (!pThis->m_pOwner) {
        // Cleared so that the viewer does not mistake an old pointer for a stream.
        if (out)
            *out = nullptr;
        return E_FAIL;
    }
    const CString nameSpace = pThis->m_pOwner->GetNameSpace();
    return ResolveStream(address, pThis->m_pOwner->GetOutStream(), nameSpace, out);
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::Reserved8()
{
    return S_OK;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::Reserved9(void*, void*)
{
    return S_OK;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::SetParam(LPCSTR name, LPCSTR value, BOOL flag)
{
    METHOD_PROLOGUE(ClOrvHtmBrowserSink, BrowserEvents)
    pThis->SetParam(name, value, flag);
    return S_OK;
}

BOOL ClOrvHtmBrowserSink::XBrowserEvents::GetParam(LPCSTR name, CString* out)
{
    // An unknown name leaves empty text in place of the caller's old value. The returned pointer
    // is only tested for null; the text itself travels in out.
    METHOD_PROLOGUE(ClOrvHtmBrowserSink, BrowserEvents)
    if (out)
        out->Empty();
    return pThis->GetParam(name, out) != nullptr;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::CloseWindow()
{
    METHOD_PROLOGUE(ClOrvHtmBrowserSink, BrowserEvents)
    if (pThis->m_pOwner)
        pThis->m_pOwner->CloseWindow();
    return S_OK;
}

HRESULT ClOrvHtmBrowserSink::XBrowserEvents::OnAnchorClick(LPCSTR name)
{
    METHOD_PROLOGUE(ClOrvHtmBrowserSink, BrowserEvents)
    return pThis->m_pOwner ? pThis->m_pOwner->OnAnchorClick(name) : E_FAIL;
}
