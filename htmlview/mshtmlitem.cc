#include "htmlview/mshtmlitem.h"

#include "htmlview/mshtmldoc.h"
#include "htmlview/mshtmlengine.h"
#include "htmlview/mshtmlregistry.h"
#include "platform/ui/uiwinapp.h"

ClMsHtmlDocObjectItem::~ClMsHtmlDocObjectItem()
{
    ReleaseConnections();
}

HRESULT ClMsHtmlDocObjectItem::CreateEngine(CWnd* parent)
{
    if (m_engine)
        return S_OK;
    m_engine = MsHtmlMakeEngine(parent);
    if (!m_engine)
        return E_FAIL;
    m_engine->SetSink(this);
    m_engine->SetDefaultCharset(MsHtmlDefaultCharset());
    return S_OK;
}

HRESULT ClMsHtmlDocObjectItem::SetEventSink(OrvIHtmlBrowserEvents* sink)
{
    if (!sink)
        return E_FAIL;
    sink->AddRef();
    if (m_pEvents)
        m_pEvents->Release();
    m_pEvents = sink;
    return S_OK;
}

HRESULT ClMsHtmlDocObjectItem::LoadDocument(const std::string& address, const std::string& bytes,
                                            const std::string& contentType)
{
    if (!m_engine)
        return E_FAIL;
    m_bWatchReady = m_pEvents != nullptr;
    return m_engine->Load(address, bytes, contentType);
}

void ClMsHtmlDocObjectItem::ReleaseConnections()
{
    if (m_engine)
        m_engine->SetSink(nullptr);
    m_engine.reset();
    if (m_pEvents) {
        OrvIHtmlBrowserEvents* held = m_pEvents;
        m_pEvents = nullptr;
        held->Release();
    }
}

void ClMsHtmlDocObjectItem::OnReadyState(HtmlReadyState state)
{
    if (!m_bWatchReady)
        return;
    if (state == HtmlReadyState::Interactive) {
        // Command states follow the partly loaded page.
        if (CWinApp* app = AfxGetApp())
            app->OnIdle(0);
        return;
    }
    m_pDoc->OnDocumentComplete();
    if (m_pEvents)
        m_pEvents->OnDocumentComplete();
}

HRESULT ClMsHtmlDocObjectItem::OnFollowLink(const std::string& target, const std::string& location)
{
    return m_pDoc->Navigate(target, location, 0);
}

bool ClMsHtmlDocObjectItem::OnKeyDown(const MSG& msg)
{
    return m_pDoc->OnPageKey(msg);
}
