// The tooltip on a display (run under xvfb-run; skipped without one): the
// shown tool's text becomes its owner's tip, broken at blanks into lines
// that fit the maximum tip width when one is set, and whole without one;
// the work area's width is what a full-screen window gets.
#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/tooltip.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimetrics.h"
#include "platform/ui/uitooltip.h"

namespace {

TEST(UiToolTip, TipLinesFitTheMaximumWidth)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Tips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 320, 220}));
    wxWindow* owner = frame->GetWxWindow();
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(frame));
    tip.Activate(TRUE);
    const char text[] = "Подсказка из многих слов, которая не помещается в одну узкую строку";
    auto show = [&](UINT_PTR id) {
        TOOLINFO tool{sizeof(TOOLINFO), 0, frame->m_hWnd, id, {}, static_cast<LPSTR>(std::malloc(sizeof(text)))};
        std::memcpy(tool.lpszText, text, sizeof(text));
        tip.SetCurrentTool(&tool);
        return owner->GetToolTipText();
    };

    EXPECT_EQ(tip.GetMaxTipWidth(), -1);
    EXPECT_EQ(show(1), UiText(text));
    EXPECT_EQ(tip.SetMaxTipWidth(120), -1);
    const wxString wrapped = show(2);
    EXPECT_NE(wrapped.Find('\n'), wxNOT_FOUND);
    for (const wxString& line : wxSplit(wrapped, '\n'))
        EXPECT_LE(owner->GetTextExtent(line).x, 120) << line.utf8_str().data();

    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), wxDisplay(0u).GetClientArea().width);
    EXPECT_GT(GetSystemMetrics(SM_CXFULLSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(0), 0);
    frame->DestroyWindow();
    UiTestRunFor(20);
}

}  // namespace
