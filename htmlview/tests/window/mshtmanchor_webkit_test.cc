// Marks of named anchors on WebKit through the server file, switched by
// the storage master's "AnchorHighlight": a named anchor gets the magenta
// arrow in the room on its left and, when wider than 40 pixels, the green
// bracket under its text; an anchor with a link target gets neither; the
// pointer over the arrow makes the hot look (a screenshot is kept); a real
// press and release over the arrow, or a press on the text released over
// the arrow, report the anchor's name to the host, a press over the arrow
// released outside the anchor reports nothing;
// switching the marks off leaves the page's DOM as it was (the page's own
// script compares it), and on again marks it anew.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/window.h>

#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "htmlview/tests/window/mshtmhostedviewer.h"
#include "platform/ui/tests/uitestkit.h"

namespace {

// Three anchors at fixed places: a wide named one at the top, an empty
// named one 100 pixels down, a named link 200 pixels down. The page's
// title says whether its body and head are as they were at load.
const std::string kAnchorPage =
    "<html><head><title>начало</title></head><body style=\"margin:0;font-size:30px\">"
    "<div style=\"position:absolute;left:0;top:0\"><a name=\"Широкий\">Широкий раздел</a></div>"
    "<div style=\"position:absolute;left:0;top:100px\"><a name=\"Пустой\"></a></div>"
    "<div style=\"position:absolute;left:0;top:200px\"><a name=\"Ссылка\" href=\"x.htm\">Ссылка</a></div>"
    "<script>"
    "var original = document.body.innerHTML + document.head.innerHTML.replace(/<title>.*<\\/title>/, '');"
    "new MutationObserver(function () {"
    " var now = document.body.innerHTML + document.head.innerHTML.replace(/<title>.*<\\/title>/, '');"
    " document.title = now === original ? 'как было' : 'изменено';"
    "}).observe(document.body, {subtree: true, childList: true, attributes: true, characterData: true});"
    "</script></body></html>";

bool Magenta(int r, int g, int b)
{
    return r > 200 && g < 80 && b > 200;
}

bool Green(int r, int g, int b)
{
    return r < 80 && g > 150 && b < 80;
}

bool Red(int r, int g, int b)
{
    return r > 200 && g < 80 && b < 80;
}

bool LightYellow(int r, int g, int b)
{
    return r > 235 && g > 235 && b > 160 && b < 190;
}

class MsHtmAnchorWebKit : public MsHtmWebKit {
protected:
    void SetUp() override
    {
        MsHtmWebKit::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_config = std::make_unique<OrvParamTestIni>(
            "Viewer", "[Viewer]\nName = Просмотр\nMaster = [Main]\n[Main]\nAnchorHighlight = 1\n");
        ASSERT_EQ(m_config->Get()->GetSection("Master", &m_main), S_OK);
        m_master.Init(&m_main, m_config->Get());
        m_previousMaster = ClOrvParam::GetSMaster();
        ClOrvParam::SetSMaster(&m_master);
    }
    void TearDown() override
    {
        if (m_config) {
            ClOrvParam::SetSMaster(m_previousMaster);
            m_config->Get()->CloseSection(&m_main);
        }
        MsHtmWebKit::TearDown();
    }
    void SetMode(const char* value)
    {
        IniSectionGuard guard(m_config->Get());
        m_config->Get()->SetSection(&m_main);
        m_config->Get()->SetKeyValue("AnchorHighlight", value, FALSE, FALSE);
    }
    static bool TitleIs(ClHostedViewer& hosted, const char* wanted)
    {
        CString title;
        return UiTestRunUntil(
            [&] { return SUCCEEDED(hosted.m_browser->GetTitle(&title)) && title == wanted; }, 5000);
    }

    std::unique_ptr<OrvParamTestIni> m_config;
    ClSrvIniSection m_main;
    ClNfStorageMaster m_master;
    ClNfStorageMaster* m_previousMaster = nullptr;
};

TEST_F(MsHtmAnchorWebKit, NamedAnchorsAreMarkedAndTheMarksGoAgain)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_config->Get(), 0));
    ASSERT_TRUE(UiTestWaitForSize(hosted.m_view, wxSize(kHostWidth / 2, kHostHeight / 2), 10000));
    ASSERT_TRUE(hosted.Show("стр.htm", "База", kAnchorPage));
    ASSERT_TRUE(TitleIs(hosted, "изменено"));
    UiTestRunFor(300);

    const wxPoint origin = hosted.m_view->GetScreenPosition();
    const wxRect wideIcon(origin, wxSize(20, 20));
    const wxRect wideText(origin + wxPoint(21, 0), wxSize(200, 50));
    const wxRect emptyMark(origin + wxPoint(0, 100), wxSize(60, 40));
    const wxRect linked(origin + wxPoint(0, 200), wxSize(300, 50));
    const wxImage marked = UiTestShot("htmlview_anchor_marks.png");
    EXPECT_TRUE(UiTestAnyPixel(marked, wideIcon, Magenta));
    EXPECT_TRUE(UiTestAnyPixel(marked, wideText, Green));
    EXPECT_TRUE(UiTestAnyPixel(marked, emptyMark, Magenta));
    EXPECT_FALSE(UiTestAnyPixel(marked, emptyMark, Green));  // 20 pixels wide: no bracket
    EXPECT_FALSE(UiTestAnyPixel(marked, linked, Magenta));
    EXPECT_FALSE(UiTestAnyPixel(marked, linked, Green));

    // The pointer over the wide anchor's arrow.
    wxUIActionSimulator input;
    input.MouseMove(origin + wxPoint(8, 8));
    UiTestRunFor(300);
    input.MouseMove(origin + wxPoint(10, 10));
    UiTestRunFor(300);
    const wxImage hot = UiTestShot("htmlview_anchor_marks_hot.png");
    EXPECT_TRUE(UiTestAnyPixel(hot, wideIcon, Red));
    EXPECT_FALSE(UiTestAnyPixel(hot, wideIcon, Magenta));
    EXPECT_TRUE(UiTestAnyPixel(hot, wideText, LightYellow));
    EXPECT_TRUE(UiTestAnyPixel(hot, emptyMark, Magenta));  // the other stays normal

    // Clicks: over the arrow; from the text onto the arrow; from the
    // arrow out of the anchor (nothing).
    auto drag = [&](wxPoint via, wxPoint to) {
        input.MouseDown();
        UiTestRunFor(100);
        input.MouseMove(origin + via);
        UiTestRunFor(50);
        input.MouseMove(origin + to);
        UiTestRunFor(100);
        input.MouseUp();
    };
    input.MouseDown();
    input.MouseUp();
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_events.m_anchors.size() == 1; }, 5000));
    input.MouseMove(origin + wxPoint(120, 15));
    UiTestRunFor(100);
    drag(wxPoint(60, 12), wxPoint(10, 10));
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_events.m_anchors.size() == 2; }, 5000));
    drag(wxPoint(200, 300), wxPoint(400, 300));
    UiTestRunFor(500);
    EXPECT_EQ(hosted.m_events.m_anchors, (std::vector<std::string>{"Широкий", "Широкий"}));
    EXPECT_TRUE(hosted.m_events.m_links.empty());

    SetMode("0");
    EXPECT_TRUE(TitleIs(hosted, "как было"));
    UiTestRunFor(200);
    const wxImage plain = UiTestShot("htmlview_anchor_marks_off.png");
    EXPECT_FALSE(UiTestAnyPixel(plain, wideIcon, Magenta));
    EXPECT_FALSE(UiTestAnyPixel(plain, wideText, Green));

    SetMode("1");
    EXPECT_TRUE(TitleIs(hosted, "изменено"));
}

}  // namespace
