// The viewer's window-free test bench: viewers made by run-time class and
// initialised on a small configuration, their pages shown by the window-free
// engine (g_lastEngine, the one made last), message boxes recorded, and
// the host's events sink recorded (m_events). TearDown checks that every
// viewer went with its locks, its scheme registration and its references
// to the sink.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/orvparamtestini.h"
#include "htmlview/mshtmlanchormarks.h"
#include "htmlview/mshtmldoc.h"
#include "htmlview/mshtmlengine.h"
#include "htmlview/mshtmlitem.h"
#include "htmlview/tests/mshtmlpagefile.h"
#include "htmlview/tests/mshtmlrecordingevents.h"
#include "platform/framework/olelock.h"
#include "platform/html/htmldomengine.h"
#include "platform/html/htmlserved.h"
#include "platform/ui/uibell.h"
#include "platform/ui/uikeys.h"

// The viewer, remembering the last one made.
class ClTestMsHtmlDoc : public ClMsHtmlDoc {
    DECLARE_DYNCREATE(ClTestMsHtmlDoc)

public:
    ClTestMsHtmlDoc() { s_last = this; }
    static ClTestMsHtmlDoc* s_last;
};

namespace {

ClHtmlDomEngine* g_lastEngine = nullptr;

std::unique_ptr<ClHtmlEngine> MakeDomEngine(CWnd*)
{
    auto engine = std::make_unique<ClHtmlDomEngine>();
    g_lastEngine = engine.get();
    return engine;
}

const MsHtmlEngineMaker kDomEngine{[] { return true; }, MakeDomEngine};

std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT type)
{
    g_boxes.push_back(std::string(text) + "|" + std::to_string(type));
    return IDOK;
}

// A page's bytes with the access mode its Stat reports.
class ClPageStream : public ClStreamMem {
public:
    ClPageStream(std::string bytes, DWORD mode) : m_bytes(std::move(bytes)), m_mode(mode)
    {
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

constexpr const char* kConfiguration =
    "[Viewer]\nName = Просмотр\nObjID = HtmlViewer\nMaster = [Main]\n[Main]\nAnchorHighlight = 0\n";

class MsHtmlDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_locks = AfxOleGetLockCount();
        m_previousMaker = MsHtmlSetEngineMaker(&kDomEngine);
        m_previousHook = SfcSetMessageBoxHook(RecordBox);
        g_boxes.clear();
        m_ini = std::make_unique<OrvParamTestIni>("Viewer", kConfiguration);
        ASSERT_NE(m_ini->Get(), nullptr);
    }
    void TearDown() override
    {
        for (ISrvGuiObj* viewer : m_viewers)
            viewer->Release();
        m_viewers.clear();
        EXPECT_FALSE(HtmlIsOrvpServing());
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
        EXPECT_EQ(m_events.m_refs, 0u);
        SfcSetMessageBoxHook(m_previousHook);
        MsHtmlSetEngineMaker(m_previousMaker);
    }

    // A new viewer (not initialised), released by TearDown.
    ISrvGuiObj* Make()
    {
        ISrvGuiObj* viewer = nullptr;
        EXPECT_EQ(SfcNewInstance(RUNTIME_CLASS(ClTestMsHtmlDoc), nullptr, IID_ISrvGuiObj,
                                 reinterpret_cast<void**>(&viewer), SfcNoInitData(), 0),
                  S_OK);
        m_viewers.push_back(viewer);
        m_docs.push_back(ClTestMsHtmlDoc::s_last);
        return viewer;
    }
    static HRESULT Init(ISrvGuiObj* viewer, ISrvIniData* ini)
    {
        ISrvInitInstance* init = nullptr;
        EXPECT_EQ(viewer->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
        const HRESULT hr = init->Init(reinterpret_cast<LPBYTE>(ini), 0);
        init->Release();
        return hr;
    }
    // A viewer initialised on the configuration, with its browser.
    OrvIHtmlBrowser* MakeBrowser()
    {
        ISrvGuiObj* viewer = Make();
        EXPECT_EQ(Init(viewer, m_ini->Get()), S_OK);
        OrvIHtmlBrowser* browser = nullptr;
        EXPECT_EQ(viewer->QueryInterface(IID_OrvIHtmlBrowser, reinterpret_cast<void**>(&browser)), S_OK);
        browser->Release();  // the viewer's own reference keeps it
        return browser;
    }
    // The C++ object of the viewer made last.
    ClMsHtmlDoc* Doc() const { return m_docs.back(); }
    HRESULT LoadPage(OrvIHtmlBrowser* browser, const char* path, const std::string& page, DWORD mode = 0)
    {
        auto* stream = new ClPageStream(page, mode);
        const HRESULT hr = browser->Load(path, "Ns", stream);
        stream->Release();
        return hr;
    }
    std::string CurrentSection() const
    {
        LPCSTR name = nullptr;
        m_ini->Get()->GetSectionInfo(&name, nullptr);
        return name ? name : "";
    }

    LONG m_locks = 0;
    const MsHtmlEngineMaker* m_previousMaker = nullptr;
    SFC_MESSAGEBOX_HOOK m_previousHook = nullptr;
    std::unique_ptr<OrvParamTestIni> m_ini;
    std::vector<ISrvGuiObj*> m_viewers;
    std::vector<ClMsHtmlDoc*> m_docs;
    ClRecordingEvents m_events;
};

}  // namespace
