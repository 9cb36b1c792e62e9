/*
 * Owns the HTML engine of one document, holds a reference to the host's event sink and carries
 * events between them. CreateEngine must succeed before LoadDocument can; from then on the engine
 * calls back through this object, which passes ready states, links, keys and script calls to the
 * document or the host. ReleaseConnections takes it all apart and also runs from the destructor.
 */
#include "htmlview/mshtmlitem.h"

#include "classlib/ui/clframewnd.h"
#include "common/model/orvhelpers.h"
#include "htmlview/mshtmlanchormarks.h"
#include "htmlview/mshtmldoc.h"
#include "htmlview/mshtmlengine.h"
#include "htmlview/mshtmlexternal.h"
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
    // Referenced before the old sink is released, so setting the same sink again cannot destroy
    // it.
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
    // Set before Load, so that a ready state reported from within Load is already judged by it. A
    // page loaded without a sink reports no completion, not even to the document.
    m_bWatchReady = m_pEvents != nullptr;
    return m_engine->Load(address, bytes, contentType);
}

HRESULT ClMsHtmlDocObjectItem::IsDirty()
{
    if (!m_engine || !m_engine->HasDocument())
        return E_FAIL;
    return m_engine->IsDirty();
}

HRESULT ClMsHtmlDocObjectItem::SaveToStream(IStream* stream)
{
    if (!stream || !m_engine || !m_engine->HasDocument())
        return E_FAIL;
    std::string html;
    // Fetched before the stream is touched, so a failure here leaves the stream's old content
    // whole.
    HRESULT hr = m_engine->GetSource(html);
    if (FAILED(hr))
        return hr;
    const LARGE_INTEGER start{};
    const ULARGE_INTEGER empty{};
    // Rewound and cut to nothing first; otherwise a shorter page would leave the tail of a longer
    // one behind it.
    if (FAILED(hr = stream->Seek(start, STREAM_SEEK_SET, nullptr)) || FAILED(hr = stream->SetSize(empty)))
        return hr;
    ULONG written = 0;
    hr = stream->Write(html.data(), static_cast<ULONG>(html.size()), &written);
    if (FAILED(hr))
        return hr;
    // A stream may take fewer bytes without failing. That must not reach MarkSaved, or unsaved
    // changes would count as saved.
    if (written != html.size())
        return STG_E_MEDIUMFULL;
    return m_engine->MarkSaved();
}

void ClMsHtmlDocObjectItem::DeactivateUI()
{
    if (!m_bUIActive)
        return;
    // Cleared first: whatever the host does in its answer (a question to
    // the user) finds the page deactivated already.
    m_bUIActive = false;
    // The extra reference keeps the sink alive through the call, even if the host replaces it in
    // its answer.
    if (OrvIHtmlBrowserEvents* events = m_pEvents) {
        events->AddRef();
        events->OnDocumentDeactivate();
        events->Release();
    }
}

void ClMsHtmlDocObjectItem::ReleaseConnections()
{
    m_bUIActive = false;
    // Detached before it is destroyed, so the engine cannot call back into an item being taken
    // apart.
    if (m_engine)
        m_engine->SetSink(nullptr);
    m_engine.reset();
    if (m_pEvents) {
        // The member is cleared before Release, so code that runs during the release finds no sink
        // here.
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
    // Any state but Interactive counts as complete. The document goes first, so its own work on
    // the finished page precedes the host's.
    m_pDoc->OnDocumentComplete();
    if (m_pEvents)
        m_pEvents->OnDocumentComplete();
}

HRESULT ClMsHtmlDocObjectItem::OnFollowLink(const std::string& target, const std::string& location)
{
    return m_pDoc->Navigate(target, location, 0);
}

bool ClMsHtmlDocObjectItem::OnPageInput(const MSG& msg)
{
    return m_pDoc->OnPageKey(msg);
}

bool ClMsHtmlDocObjectItem::OnContextMenu()
{
    return _bOrvSystemKey != 0;
}

bool ClMsHtmlDocObjectItem::OnChannelCall(const HtmlChannelCall& call, HtmlChannelValue& answer)
{
    // The anchor marks' own member, not one of window.external's.
    if (call.m_member == kMsHtmlAnchorClickMember) {
        m_pDoc->OnAnchorClick(call.Arg(0));
        answer = HtmlChannelValue::Bool(true);
        return true;
    }
    // The Save dialog's loop may see the host drop its sink meanwhile.
    OrvIHtmlBrowserEvents* events = m_pEvents;
    if (events)
        events->AddRef();
    const bool known = ClMsHtmlExternal(events, m_pDoc->GetFrame()).Call(call, answer);
    if (events)
        events->Release();
    return known;
}
