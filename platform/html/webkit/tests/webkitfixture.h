// The windowed engine's tests' fixture: an engine in a shown frame, its
// sink recording the ready states and followed links, the "orvp" scheme
// served. Where xvfb-run runs the tests (ORV_WEBKIT_REQUIRED) the engine
// must start: no skipping there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "platform/html/htmlserved.h"
#include "platform/html/webkit/htmlwebkit.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"

namespace webkittest {

class RecordingSink : public IHtmlEngineSink {
public:
    void OnReadyState(HtmlReadyState state) override { states.push_back(state); }
    HRESULT OnFollowLink(const std::string& target, const std::string& location) override
    {
        links.push_back(target + "|" + location);
        return S_OK;
    }
    bool OnPageInput(const MSG&) override { return false; }
    bool OnContextMenu() override { return false; }
    bool OnChannelCall(const HtmlChannelCall&, HtmlChannelValue&) override { return false; }

    bool Complete() const { return !states.empty() && states.back() == HtmlReadyState::Complete; }

    std::vector<HtmlReadyState> states;
    std::vector<std::string> links;
};

inline bool EngineRequired()
{
    return std::getenv("ORV_WEBKIT_REQUIRED") != nullptr;
}

class HtmlWebKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UiTestStart()) {
            if (EngineRequired())
                FAIL() << "no display for the engine";
            GTEST_SKIP() << "no display";
        }
        ASSERT_TRUE(HtmlWebKitAvailable());
        m_frame = new wxFrame(nullptr, wxID_ANY, UiText("Страница"), wxPoint(0, 0), wxSize(640, 400));
        m_engine = ClHtmlWebKitEngine::Create(m_frame);
        ASSERT_TRUE(m_engine);
        m_frame->Show();
        m_engine->SetSink(&m_sink);
        HtmlSetOrvpServing(true);
    }

    void TearDown() override
    {
        HtmlSetOrvpServing(false);
        m_engine.reset();
        if (m_frame)
            m_frame->Destroy();
        UiTestRunFor(50);
    }

    // Loads page (the system's text) under address and waits until it is
    // complete.
    void Show(const std::string& address, const std::string& page)
    {
        ASSERT_EQ(m_engine->Load(address, page, "text/html"), S_OK);
        ASSERT_TRUE(UiTestRunUntil([this] { return m_sink.Complete(); }, 30000));
    }

    wxFrame* m_frame = nullptr;
    std::unique_ptr<ClHtmlWebKitEngine> m_engine;
    RecordingSink m_sink;
};

}  // namespace webkittest
