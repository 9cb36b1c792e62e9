// The highlight button of the program itself (run under xvfb-run; skipped
// without a display): orv started on the compiled test base with a query
// file, as an outside caller starts it, lists the found pages in its base
// window; the first is opened with the keys a user presses (Tab to the
// found list, Home, Enter) and shows the found words in the viewer's cyan
// marks. The main toolbar's highlight button shows picture 20 while
// "TextHighlight" is on; a click on the button turns the setting off, the
// button then shows picture 14 and the page its words unmarked; a second
// click brings both back. The button's picture is read from screenshots
// against the program's own picture strip (bitmap 142), the marks by their
// colour; every screenshot after a click shows one change of the picture,
// never a flicker back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/uiaction.h>

#include "shell/tests/window/programrunkit.h"

namespace {

namespace fs = std::filesystem;
using compiledbase::BinDir;

constexpr int kPicture = 36;
// The pictures of the highlight button: on, off; and of its neighbours in
// the bar, the buttons before and after it.
constexpr int kOnPicture = 20;
constexpr int kOffPicture = 14;
constexpr int kPictureBefore = 12;
constexpr int kPictureAfter = 14;
// Buttons are 43 pixels wide, side by side.
constexpr int kButtonStep = 43;

// Picture index of a strip of the main toolbar's pictures beside the
// program: bitmap 142 (normal, the default) or 145 (disabled).
wxImage ToolbarPicture(int index, int bitmap = 142)
{
    const fs::path file = BinDir() / "orv.res" / "bitmap" / (std::to_string(bitmap) + ".png");
    const wxImage strip(wxString::FromUTF8(file.string()));
    return strip.IsOk() ? strip.GetSubImage(wxRect(index * kPicture, 0, kPicture, kPicture)) : wxImage();
}

// Whether screen shows picture with its top left at at: every pixel of the
// picture but the white of its mask, to within a few steps of colour.
bool ShowsPicture(const wxImage& screen, const wxImage& picture, wxPoint at)
{
    if (at.x < 0 || at.y < 0 || at.x + kPicture > screen.GetWidth() || at.y + kPicture > screen.GetHeight())
        return false;
    const unsigned char* shown = screen.GetData();
    const unsigned char* drawn = picture.GetData();
    for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
            const unsigned char* p = drawn + 3 * (y * kPicture + x);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                continue;
            const unsigned char* s = shown + 3 * ((at.y + y) * screen.GetWidth() + at.x + x);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int{p[c]} - int{s[c]}) > 12)
                    return false;
            }
        }
    }
    return true;
}

// The top left of the first place where screen shows picture; (-1, -1) for none.
wxPoint FindPicture(const wxImage& screen, const wxImage& picture)
{
    for (int y = 0; y + kPicture <= screen.GetHeight(); ++y) {
        for (int x = 0; x + kPicture <= screen.GetWidth(); ++x) {
            if (ShowsPicture(screen, picture, wxPoint(x, y)))
                return wxPoint(x, y);
        }
    }
    return wxPoint(-1, -1);
}

// The pixels of the highlight marks' colour, cyan (as scripts/run-query
// counts them).
int MarkedPixels(const wxImage& screen)
{
    int marked = 0;
    const unsigned char* p = screen.GetData();
    for (int i = 0; i < screen.GetWidth() * screen.GetHeight(); ++i, p += 3) {
        if (p[0] < 60 && p[1] > 200 && p[2] > 200)
            ++marked;
    }
    return marked;
}

class HighlightButtonTest : public programrun::Fixture {
protected:
    // A screenshot kept as highlightbutton_<name>.png; empty when none.
    wxImage Shot(const char* name)
    {
        const std::string file = "highlightbutton_" + std::string(name) + ".png";
        return UiTestShot(file.c_str());
    }
    // Waits while the program runs until a screenshot satisfies done, up
    // to seconds.
    template <class Done>
    bool WaitForScreen(const char* name, Done done, int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (true) {
            const wxImage screen = Shot(name);
            if (screen.IsOk() && done(screen))
                return true;
            if (!Running() || std::chrono::steady_clock::now() > end)
                return false;
        }
    }
    // Whether screen shows button picture index, enabled or disabled, at at.
    static bool ShowsButton(const wxImage& screen, int index, wxPoint at)
    {
        return ShowsPicture(screen, ToolbarPicture(index), at) || ShowsPicture(screen, ToolbarPicture(index, 145), at);
    }
    // The highlight button clicked as a user clicks it, the pointer then
    // moved off the bar so that the button shows its normal picture; the
    // screenshots until it shows want, and a few after that, which show
    // want still.
    void ClickAndFollow(int want, const char* name)
    {
        wxUIActionSimulator input;
        input.MouseMove(m_button + wxPoint(kPicture / 2, kPicture / 2));
        UiTestRunFor(100);
        input.MouseClick();
        UiTestRunFor(100);
        input.MouseMove(m_button + wxPoint(kPicture / 2, 200));
        const wxImage picture = ToolbarPicture(want);
        ASSERT_TRUE(WaitForScreen(name, [&](const wxImage& screen) { return ShowsPicture(screen, picture, m_button); },
                                  20))
            << "the button does not show picture " << want;
        for (int shot = 0; shot < 3; ++shot) {
            const wxImage screen = Shot(name);
            ASSERT_TRUE(screen.IsOk());
            EXPECT_TRUE(ShowsPicture(screen, picture, m_button)) << "shot " << shot << " after the change";
        }
    }

    wxPoint m_button{-1, -1};  // the top left of the highlight button's picture on the screen
};

TEST_F(HighlightButtonTest, TheButtonShowsTheSettingAndThePageFollowsIt)
{
    ASSERT_TRUE(ToolbarPicture(kOnPicture).IsOk()) << "no picture strip beside the program";
    WriteQueryFile("руководство", "N");
    Start(QueryFileAddress());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_dir / "result.xml"); }, 60))
        << "no result-set file; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();

    // The main window with its toolbar: the highlight button between its
    // neighbours, showing the setting's "on" picture.
    const wxImage on = ToolbarPicture(kOnPicture);
    ASSERT_TRUE(WaitForScreen(
        "start",
        [&](const wxImage& screen) {
            m_button = FindPicture(screen, on);
            return m_button.x >= 0;
        },
        60))
        << "no button shows picture " << kOnPicture << "; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();
    {
        const wxImage screen = Shot("start");
        EXPECT_TRUE(ShowsButton(screen, kPictureBefore, m_button - wxPoint(kButtonStep, 0)));
        EXPECT_TRUE(ShowsButton(screen, kPictureAfter, m_button + wxPoint(kButtonStep, 0)));
        EXPECT_EQ(MarkedPixels(screen), 0) << "marks before a page is open";
    }

    // The found list fills after the base window shows; the query history's
    // tree has the focus: Tab moves it to the found list, Home chooses the
    // first row and Enter opens it in a document window.
    UiTestRunFor(1000);
    {
        wxUIActionSimulator input;
        for (int key : {WXK_TAB, WXK_HOME, WXK_RETURN}) {
            input.Char(key);
            UiTestRunFor(200);
        }
    }
    ASSERT_TRUE(WaitForScreen("page_on", [](const wxImage& screen) { return MarkedPixels(screen) > 0; }, 60))
        << "the page opened shows no marked word; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();

    // Off: the "off" picture, the page unmarked.
    ASSERT_NO_FATAL_FAILURE(ClickAndFollow(kOffPicture, "off"));
    EXPECT_TRUE(WaitForScreen("page_off", [](const wxImage& screen) { return MarkedPixels(screen) == 0; }, 20))
        << "the page still shows marked words";

    // On again: the "on" picture, the page marked.
    ASSERT_NO_FATAL_FAILURE(ClickAndFollow(kOnPicture, "on"));
    EXPECT_TRUE(WaitForScreen("page_on_again", [](const wxImage& screen) { return MarkedPixels(screen) > 0; }, 20))
        << "the page shows no marked word again";

    EXPECT_EQ(Stop(), 0) << Log();
}

}  // namespace
