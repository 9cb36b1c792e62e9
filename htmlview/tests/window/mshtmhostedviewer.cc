/*
 * Hosts one live viewer for the window tests and records what it reports back. Start makes the
 * host window, the viewer inside it and the link to the events sink, and has to succeed before
 * Show, which loads a page and runs the event loop until the sink counts another completion. The
 * sink and the host window only append to lists and raise counters, which the tests compare
 * afterwards. The sink is a plain member whose Release deletes nothing, so it lives exactly as
 * long as the hosted viewer.
 */
#include "htmlview/tests/window/mshtmhostedviewer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/window.h>

#include "base/comhelp.h"
#include "base/streammem.h"
#include "platform/com/combase.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uikeys.h"

bool MsHtmEngineRequired()
{
    return std::getenv("ORV_WEBKIT_REQUIRED") != nullptr;
}

BEGIN_MESSAGE_MAP(ClHostWnd, CWnd)
ON_MESSAGE(WM_KEYDOWN, OnKeyDownMsg)
END_MESSAGE_MAP()

BOOL ClHostWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F3)
        m_keys.push_back(GetKeyState(VK_CONTROL) < 0 ? "Ctrl+F3" : "F3");
    if (msg->message == WM_RBUTTONDOWN) {
        // Counted before the decision, so a press left to the page is recorded as well.
        ++m_rightPresses;
        return m_takeRightButton;
    }
    return FALSE;
}

LRESULT ClHostWnd::OnKeyDownMsg(WPARAM wParam, LPARAM)
{
    m_sent.push_back(static_cast<UINT>(wParam));
    // Every key is recorded, but only F5 is answered as taken: F5 then F4 leaves both in m_sent
    // and answers 1, then 0.
    return wParam == kVkF5 ? 1 : 0;
}

HRESULT ClRecordingEvents::QueryInterface(REFIID iid, void** out)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_OrvIHtmlBrowserEvents)) {
        *out = this;
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT ClRecordingEvents::OnDocumentComplete()
{
    ++m_completes;
    return S_OK;
}

HRESULT ClRecordingEvents::OnDocumentDeactivate()
{
    ++m_deactivations;
    if (m_onDeactivate)
        m_onDeactivate();
    return S_OK;
}

HRESULT ClRecordingEvents::OnNavigate(LPCSTR address, LPCSTR location, DWORD)
{
    // The bar stays when location is empty, so a link without an anchor ends in "|".
    m_links.push_back(std::string(address) + "|" + location);
    return S_OK;
}

HRESULT ClRecordingEvents::GetStream(LPCSTR, IStream** out)
{
    *out = m_stream;
    if (!m_stream)
        return E_FAIL;
    // The caller gets a reference of its own to release; m_stream itself stays with the test.
    m_stream->AddRef();
    return S_OK;
}

HRESULT ClRecordingEvents::SetParam(LPCSTR name, LPCSTR value, BOOL flag)
{
    m_params.push_back(std::string(name) + "=" + value + " " + std::to_string(flag));
    return S_OK;
}

BOOL ClRecordingEvents::GetParam(LPCSTR name, CString* out)
{
    // Emptied first, so an unknown name leaves no earlier value behind.
    out->Empty();
    if (std::string(name) != "Color")
        return FALSE;
    *out = "красный";
    return TRUE;
}

HRESULT ClRecordingEvents::CloseWindow()
{
    ++m_closes;
    return S_OK;
}

ClHostedViewer::~ClHostedViewer()
{
    // The viewer goes before the window that hosts it. DestroyWindow then ends in PostNcDestroy,
    // which deletes m_host.
    ReleaseViewer();
    if (m_host)
        m_host->DestroyWindow();
}

void ClHostedViewer::ReleaseViewer()
{
    if (m_browser)
        m_browser->Release();
    if (m_viewer)
        m_viewer->Release();
    // Cleared because the destructor calls this again after a test has released the viewer early.
    m_browser = nullptr;
    m_viewer = nullptr;
}

// A failed ASSERT only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE; the
// destructor copes with a half-finished start.
void ClHostedViewer::Start(ISrvIniData* ini, int x)
{
    m_host = new ClHostWnd;
    ASSERT_TRUE(m_host->CreateEx(0, nullptr, "Просмотр", WS_VISIBLE, x, 0, kHostWidth, kHostHeight, nullptr, 0));
    ASSERT_EQ(SrvCreateInstance(kClsidMsHtmlViewer, nullptr, 0, IID_ISrvGuiObj, reinterpret_cast<void**>(&m_viewer),
                                "OrvMsHtm.dll"),
              S_OK);
    ISrvInitInstance* init = nullptr;
    ASSERT_EQ(m_viewer->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
    ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(ini), 0), S_OK);
    init->Release();
    ASSERT_EQ(m_viewer->QueryInterface(IID_OrvIHtmlBrowser, reinterpret_cast<void**>(&m_browser)), S_OK);

    CREATESTRUCT cs{};
    cs.hwndParent = m_host->m_hWnd;
    cs.cx = kHostWidth;
    cs.cy = kHostHeight;
    cs.style = WS_CHILD | WS_VISIBLE;
    HWND gui = m_viewer->CreateGui(&cs);
    ASSERT_NE(gui, nullptr);
    CWnd::FromHandle(gui)->MoveWindow(0, 0, kHostWidth, kHostHeight);
    m_view = CWnd::FromHandle(gui)->GetWxWindow();
    ASSERT_EQ(m_viewer->InitialUpdate(nullptr, 0), S_OK);
    ASSERT_EQ(m_browser->SetEventSink(&m_events), S_OK);
}

namespace {

// A page's bytes, its own (the viewer keeps the stream after Show), with
// the access mode its Stat reports.
class ClModeStream : public ClStreamMem {
public:
    ClModeStream(std::string bytes, DWORD mode) : m_bytes(std::move(bytes)), m_mode(mode)
    {
        // Points at the member's buffer, since the parameter has already been moved from.
        Create(reinterpret_cast<unsigned char*>(m_bytes.data()), static_cast<ULONG>(m_bytes.size()));
    }
    STDMETHOD(Stat)(STATSTG* stat, DWORD) override
    {
        *stat = STATSTG{};
        stat->grfMode = m_mode;
        return S_OK;
    }

private:
    std::string m_bytes;
    DWORD m_mode;
};

}  // namespace

bool ClHostedViewer::Show(const char* path, const char* nameSpace, const std::string& page, DWORD mode)
{
    // Taken before Load, so a completion that arrives during the call still counts.
    const int before = m_events.m_completes;
    auto* stream = new ClModeStream(page, mode);
    const HRESULT hr = m_browser->Load(path, nameSpace, stream);
    stream->Release();
    return hr == S_OK && UiTestRunUntil([&] { return m_events.m_completes > before; }, 30000);
}
