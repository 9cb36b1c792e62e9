// What the viewer server file's window tests share: the viewer made by
// class id from the server file as the program makes it, in a host window
// of its own, with a recording events sink.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/orvhtmlbrowser.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiwnd.h"

class wxWindow;

// {0A15AF70-19A5-11D3-9244-00605203251D}
constexpr CLSID kClsidMsHtmlViewer = {0x0A15AF70, 0x19A5, 0x11D3, {0x92, 0x44, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};

constexpr int kHostWidth = 640;
constexpr int kHostHeight = 400;
constexpr UINT kVkF5 = 0x74;

// Where xvfb-run runs the tests the engine must start: no skipping there.
bool MsHtmEngineRequired();

// The host's window: it records the key presses (F3) and right button
// presses offered to its pre-translation, and takes F5 sent to it
// (answering 1) and the right button when told to.
class ClHostWnd : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override { delete this; }
    LRESULT OnKeyDownMsg(WPARAM wParam, LPARAM);

    std::vector<std::string> m_keys;
    std::vector<UINT> m_sent;
    int m_rightPresses = 0;
    bool m_takeRightButton = false;

    DECLARE_MESSAGE_MAP()
};

class ClRecordingEvents : public OrvIHtmlBrowserEvents {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(OnDocumentComplete)() override;
    STDMETHOD(OnDocumentDeactivate)() override;
    STDMETHOD(Reserved5)() override { return S_OK; }
    STDMETHOD(OnNavigate)(LPCSTR address, LPCSTR location, DWORD) override;
    STDMETHOD(GetStream)(LPCSTR, IStream** out) override;
    STDMETHOD(Reserved8)() override { return S_OK; }
    STDMETHOD(Reserved9)(void*, void*) override { return S_OK; }
    // Parameters: "Color" is "красный"; what is set is recorded.
    STDMETHOD(SetParam)(LPCSTR name, LPCSTR value, BOOL flag) override;
    STDMETHOD_(BOOL, GetParam)(LPCSTR name, CString* out) override;
    STDMETHOD(CloseWindow)() override;
    STDMETHOD(OnAnchorClick)(LPCSTR name) override
    {
        m_anchors.push_back(name);
        return S_OK;
    }

    ULONG m_refs = 0;
    int m_completes = 0;
    int m_deactivations = 0;
    std::vector<std::string> m_links;
    std::vector<std::string> m_params;  // "name=value flag"
    std::vector<std::string> m_anchors;  // names of clicked anchor marks
    int m_closes = 0;
    std::function<void()> m_onDeactivate;
    IStream* m_stream = nullptr;  // what GetStream gives (not owned)
};

// One viewer of the server file in a host window of its own at x.
struct ClHostedViewer {
    ClHostWnd* m_host = nullptr;
    ISrvGuiObj* m_viewer = nullptr;
    OrvIHtmlBrowser* m_browser = nullptr;
    wxWindow* m_view = nullptr;
    ClRecordingEvents m_events;

    ~ClHostedViewer();
    void ReleaseViewer();
    void Start(ISrvIniData* ini, int x);
    // Shows page (Windows-1251 bytes) from a stream opened with mode and
    // waits until it is complete.
    bool Show(const char* path, const char* nameSpace, const std::string& page, DWORD mode = 0);
};

// The window tests of the viewer: a display (or skipped where the engine
// is not required) and a configuration with the viewer's section.
class MsHtmWebKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UiTestStart()) {
            if (MsHtmEngineRequired())
                FAIL() << "no display for the engine";
            GTEST_SKIP() << "no display";
        }
        m_ini = std::make_unique<OrvParamTestIni>("Viewer", "[Viewer]\nName = Просмотр\n");
    }
    void TearDown() override { UiTestRunFor(50); }

    std::unique_ptr<OrvParamTestIni> m_ini;
};
