// The window layer as its installer wires it into KitCom and the class
// library (run under xvfb-run; skipped without a display): KitCom's box
// shows the Russian buttons in their places and times out with the given
// answer or answers the button pressed; the class library's box puts the
// application's name in for a null caption; image lists and icons load
// from a resource module beside the program with RGB(0, 128, 128)
// transparent; overlays and state images compose with an item's image
// into one picture; object icons come as new copies; text reaches the
// clipboard; child windows are measured and moved in their parents' area;
// a thread message posted from another thread reaches the
// application on the GUI thread. A screenshot of a box goes to
// $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include "base/debwin.h"
#include "base/debwinbox.h"
#include "base/comhelp.h"
#include "base/ui/uimsgbox.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvobjidicon.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiwnd.h"
#include "platform/ui/tests/uitestkit.h"

namespace {

bool g_windowReady = false;

// Runs action once, a little after the next modal loop has shown its window.
void AfterShown(std::function<void()> action)
{
    // Allocated with new because this function returns before the timer fires. It has to be called
    // before the box is opened, as the call that opens the box blocks.
    auto* timer = new wxTimer();
    timer->Bind(wxEVT_TIMER, [timer, action](wxTimerEvent&) {
        action();
        timer->Stop();
        // The timer may not be deleted inside its own handler, so the deletion is queued for a
        // later turn of the event loop.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(500);
}

ClUiMessageDialog* ShownDialog()
{
    for (wxWindow* top : wxTopLevelWindows) {
        // A closed dialog can stay in the toolkit's list for a while; IsModal passes over it and
        // finds the one now running.
        if (auto* dialog = dynamic_cast<ClUiMessageDialog*>(top); dialog != nullptr && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

// Marks a case that is answered with the Esc key and has no button to look up.
constexpr int kEscape = -1;

void Press(ClUiMessageDialog* dialog, int buttonId)
{
    // The ASSERTs leave only this function, so the box stays open when its button is not found.
    ASSERT_NE(dialog, nullptr);
    wxButton* button = dialog->Button(buttonId);
    ASSERT_NE(button, nullptr);
    // The click is built and handed to the button's own handler, so it needs neither the mouse nor
    // the focus.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

class UiWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_windowReady = UiTestStart();
    }
    void SetUp() override
    {
        if (!g_windowReady)
            GTEST_SKIP() << "no display";
    }
};

}  // namespace

TEST_F(UiWindowTest, BoxTimesOutWithTheGivenAnswer)
{
    // Shows that the checks in the lambda ran to the end. If the box had closed before the timer
    // fired, they would be missed in silence.
    bool inspected = false;
    AfterShown([&inspected] {
        ClUiMessageDialog* dialog = ShownDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTitle(), UiText("Вопрос"));
        wxButton* yes = dialog->Button(kBoxButtonFirst);
        wxButton* middle = dialog->Button(kBoxButtonMiddle);
        wxButton* no = dialog->Button(kBoxButtonLast);
        ASSERT_TRUE(yes && middle && no);
        EXPECT_EQ(yes->GetLabel(), UiText("Да"));
        EXPECT_EQ(no->GetLabel(), UiText("Нет"));
        EXPECT_TRUE(yes->IsShown());
        EXPECT_FALSE(middle->IsShown());
        // Places are given in dialog units, which depend on the font, so they are converted by the
        // dialog itself before comparing.
        EXPECT_EQ(yes->GetPosition(), dialog->ConvertDialogToPixels(wxPoint(42, 60))) << "template places";
        EXPECT_EQ(no->GetPosition(), dialog->ConvertDialogToPixels(wxPoint(115, 60)));
        UiTestScreenshot("messagebox.png");
        inspected = true;
    });
    // Style 0x4 is Yes/No and 0x20 the question icon. Those buttons answer 6 and 7 in Win32, so a
    // 2 can only be the answer given for the time-out.
    EXPECT_EQ(MessageBoxX(nullptr, "Удалить выбранные документы?", "Вопрос", 0x4 | 0x20, 2, 2), 2);
    EXPECT_TRUE(inspected);
}

TEST_F(UiWindowTest, BoxAnswersTheButtonPressed)
{
    // The answers are the Win32 button codes. In a Yes/No/Cancel box (0x3) the middle button is
    // No, 7; in Abort/Retry/Ignore (0x2) the last is Ignore, 5. Esc gives 2 in an OK box and 7,
    // No, in a Yes/No box.
    const struct {
        UINT m_style;
        int m_button;
        int m_answer;
    } cases[] = {{0x3, kBoxButtonMiddle, 7}, {0x2, kBoxButtonLast, 5}, {0x0, kBoxButtonFirst, 1},
                 {0x0, kEscape, 2}, {0x4, kEscape, 7}};  // Esc answers as the last button
    for (const auto& c : cases) {
        AfterShown([&c] {
            if (c.m_button != kEscape) {
                Press(ShownDialog(), c.m_button);
                return;
            }
            // wxWidgets offers a key to the dialog as a char hook before the focused control gets
            // it, so the event goes straight to the dialog.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            ShownDialog()->GetEventHandler()->ProcessEvent(escape);
        });
        EXPECT_EQ(MessageBoxX(nullptr, "Текст", "Заголовок", c.m_style, 0, 0), c.m_answer) << c.m_style;
    }
}

TEST_F(UiWindowTest, ClassLibraryBoxTakesTheApplicationName)
{
    wxString title;
    AfterShown([&title] {
        // Copied now, because the dialog is gone when SfcMessageBox returns.
        title = ShownDialog()->GetTitle();
        Press(ShownDialog(), kBoxButtonLast);
    });
    EXPECT_EQ(SfcMessageBox(nullptr, "Текст", nullptr, 0x1), 2);
    EXPECT_EQ(title, wxTheApp->GetAppDisplayName());
    // In silent mode the call answers 0 without a box. No AfterShown is set up for it, so a box
    // that did appear would have nobody to press its button.
    SfcSetSilentMode(TRUE);
    EXPECT_EQ(SfcMessageBox(nullptr, "Текст", nullptr, 0x1), 0);
    // The setting outlives the call, so leaving it on would silence the boxes of later tests.
    SfcSetSilentMode(FALSE);
}

TEST_F(UiWindowTest, ImageListsAndIconsFromAResourceModule)
{
    HIMAGELIST whole = SrvImageList_Create("OrvUiTestRes.dll,#130");
    ASSERT_NE(whole, nullptr);
    wxImageList* list = UiImageListOf(whole);
    EXPECT_EQ(list->GetImageCount(), 3);
    EXPECT_EQ(list->GetSize(), wxSize(16, 16));
    const wxImage first = list->GetBitmap(0).ConvertToImage();
    // The corner pixel has the background colour, while (6, 6) lies inside the drawn part.
    EXPECT_TRUE(first.IsTransparent(0, 0)) << "RGB(0, 128, 128) is transparent";
    EXPECT_FALSE(first.IsTransparent(6, 6));
    EXPECT_EQ(first.GetRed(6, 6), 200);

    // The numbers after the id say how to cut the picture, the first being the width of one image.
    // The strip is 3 x 16 = 48 pixels wide, so a width of 24 gives 2 images below.
    HIMAGELIST part = SrvImageList_Create("OrvUiTestRes.dll,#130,16,1,2");
    EXPECT_EQ(UiImageListOf(part)->GetImageCount(), 2);
    HIMAGELIST wide = SrvImageList_Create("OrvUiTestRes.dll,#130,24");
    EXPECT_EQ(UiImageListOf(wide)->GetImageCount(), 2);
    // Adds to the list passed first and returns that same handle. The 2 images there and 3 from
    // whole make 5; the count of -1 takes nothing from part.
    EXPECT_EQ(SrvImageList_Combination(wide, whole, 0, 3, part, 0, -1), wide);
    EXPECT_EQ(UiImageListOf(wide)->GetImageCount(), 5) << "16-pixel images scaled into a 24-pixel list";
    // Three ways to fail: no such module, no such id, and a name that exists in the module as an
    // icon, not as an image list.
    for (const char* missing : {"NoSuchModule.dll,#130", "OrvUiTestRes.dll,#131", "OrvUiTestRes.dll,APP"})
        EXPECT_EQ(SrvImageList_Create(missing), nullptr) << missing;
    for (HIMAGELIST* handle : {&whole, &part, &wide})
        SrvImageList_Release(handle);
    EXPECT_EQ(UiImageListCount(whole), 0);

    HICON named = SfcLoadIcon("OrvUiTestRes.dll,app");
    EXPECT_NE(named, nullptr) << "resource names ignore case";
    // Index 2 is the last of the three images, so index 3 below finds nothing.
    HICON piece = SfcLoadIcon("OrvUiTestRes.dll,#130,16,2");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(UiIconOf(piece).GetWidth(), 16);
    EXPECT_EQ(SfcLoadIcon("OrvUiTestRes.dll,#130,16,3"), nullptr);
    EXPECT_EQ(SfcLoadIcon("OrvUiTestRes.dll,#999"), nullptr);

    // Object icons: each copy is a handle of its own.
    HICON loaded = SfcObjLoadIcon("OrvUiTestRes.dll,APP");
    HICON copy1 = SfcObjCopyIcon(loaded);
    HICON copy2 = SfcObjCopyIcon(loaded);
    ASSERT_TRUE(loaded && copy1 && copy2);
    EXPECT_NE(copy1, copy2);
    SfcObjDestroyIcon(copy1);
    EXPECT_TRUE(UiIconOf(copy2).IsOk()) << "destroying one copy leaves the other";
    EXPECT_FALSE(UiIconOf(copy1).IsOk());
    // copy1 is left out because it was destroyed above; each handle is given back once.
    for (HICON icon : {named, piece, loaded, copy2})
        SfcObjDestroyIcon(icon);
}

TEST_F(UiWindowTest, OverlaysAndStateImagesComposeIntoOnePicture)
{
    HIMAGELIST list = SrvImageList_Create("OrvUiTestRes.dll,#130");
    // A second list from the same resource, so that the overlay set on the first does not touch it
    // and each is released by itself.
    HIMAGELIST states = SrvImageList_Create("OrvUiTestRes.dll,#130");
    ASSERT_TRUE(list && states);
    EXPECT_TRUE(SrvImageList_SetOverlayImage(list, 1, 1));
    // The list holds images 0 to 2, so 3 and -1 name none. Overlay 0 stands for no overlay, and 16
    // does not fit the four bits Win32 has for the number.
    for (auto [image, overlay] : {std::pair{3, 1}, {-1, 1}, {1, 0}, {1, 16}})
        EXPECT_FALSE(SrvImageList_SetOverlayImage(list, image, overlay)) << image << " " << overlay;
    EXPECT_EQ(UiImageListOverlayImage(list, 1), 1);
    EXPECT_EQ(UiImageListOverlayImage(list, 2), -1);

    // Where the overlay is opaque it shows; where it is clear the image does.
    const wxImage under = UiImageListOf(list)->GetBitmap(0).ConvertToImage();
    const wxImage over = UiImageListOf(list)->GetBitmap(1).ConvertToImage();
    const wxImage both = UiImageListCompose(list, 0, 1).ConvertToImage();
    ASSERT_EQ(both.GetSize(), wxSize(16, 16));
    int shown = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // top is whichever picture should be visible at this pixel. Where that one is clear
            // too, there is no colour to compare.
            const wxImage& top = over.IsTransparent(x, y) ? under : over;
            shown += !over.IsTransparent(x, y);
            if (!top.IsTransparent(x, y)) {
                EXPECT_EQ(both.GetRed(x, y), top.GetRed(x, y)) << x << "," << y;
            }
        }
    }
    // Without a single opaque overlay pixel, the loop would have compared the image only with
    // itself.
    EXPECT_GT(shown, 0);
    EXPECT_EQ(UiImageListCompose(list, 0, 2).ConvertToImage().GetRed(6, 6), under.GetRed(6, 6)) << "no such overlay";

    // A state image goes to the left: image 2 of the state list; a
    // negative one leaves its room blank; without a list, the state image
    // is the whole picture.
    const wxImage withState = UiImageListCompose(list, 0, 0, states, 2).ConvertToImage();
    // The state image's 16 pixels and the item's 16 make 32, so the item's pixel (6, 6) is found
    // at x = 22.
    ASSERT_EQ(withState.GetSize(), wxSize(32, 16));
    const wxImage state = UiImageListOf(states)->GetBitmap(2).ConvertToImage();
    EXPECT_EQ(withState.GetRed(6, 6), state.GetRed(6, 6));
    EXPECT_EQ(withState.GetRed(16 + 6, 6), under.GetRed(6, 6));
    EXPECT_TRUE(UiImageListCompose(list, 0, 0, states, -1).ConvertToImage().IsTransparent(6, 6));
    const wxImage stateOnly = UiImageListCompose(nullptr, -1, 0, states, 2).ConvertToImage();
    ASSERT_EQ(stateOnly.GetSize(), wxSize(16, 16));
    EXPECT_EQ(stateOnly.GetRed(6, 6), state.GetRed(6, 6));
    // The list has no image 3, and the result is an invalid bitmap instead of a blank one.
    EXPECT_FALSE(UiImageListCompose(list, 3, 0).IsOk());

    SrvImageList_Release(&list);
    EXPECT_EQ(UiImageListOverlayImage(list, 1), -1) << "a destroyed list has no overlays";
    SrvImageList_Release(&states);
}

TEST_F(UiWindowTest, TextGoesToTheClipboard)
{
    ASSERT_EQ(SrvTextToClipboard("Текст для буфера"), 1);
    // The toolkit's clipboard has to be opened before it is read, and closed again so that others
    // can use it.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), UiText("Текст для буфера"));
    EXPECT_EQ(SrvTextToClipboard(nullptr), 0);
}

TEST_F(UiWindowTest, ChildWindowsAreMeasuredAndMovedInTheirParentsArea)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame", wxDefaultPosition, wxSize(400, 300));
    auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    // Placed inside the panel and away from its corner, so that a position measured from the wrong
    // origin would differ from the expected one.
    auto* inner = new wxPanel(panel, wxID_ANY, wxPoint(5, 6), wxSize(50, 40));
    RECT rect{};
    ASSERT_TRUE(SfcGetWindowRect(UiHandle(inner), TRUE, &rect));
    // With TRUE the answer is the window's own client area, which starts at (0, 0) and not at its
    // place (5, 6) in the panel.
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, inner->GetClientSize().GetWidth());
    EXPECT_EQ(rect.bottom, inner->GetClientSize().GetHeight());
    // Holds edges, not a size: the width is 70 - 10 = 60 and the height 52 - 12 = 40.
    const RECT moved{10, 12, 70, 52};
    ASSERT_TRUE(SfcMoveWindow(UiHandle(inner), &moved, FALSE));
    EXPECT_EQ(inner->GetPosition(), wxPoint(10, 12));
    EXPECT_EQ(inner->GetSize(), wxSize(60, 40));
    SfcUpdateWindow(UiHandle(inner));
    int local = 0;
    EXPECT_FALSE(SfcGetWindowRect(reinterpret_cast<HWND>(&local), FALSE, &rect)) << "not a window of ours";
    EXPECT_FALSE(SfcMoveWindow(reinterpret_cast<HWND>(&local), &moved, FALSE));
    frame->Destroy();
    // Destroy only marks a top-level window for deletion; the event loop carries it out.
    UiTestRunFor(50);
}

TEST_F(UiWindowTest, ThreadMessagesReachTheApplication)
{
    std::vector<UINT> received;
    // Kept in a variable because Unbind has to be given the very same object that Bind was. The
    // list needs no lock, since the handler is expected to run on the GUI thread only.
    auto record = [&received](ClUiMessageEvent& event) {
        EXPECT_TRUE(wxThread::IsMain());
        received.push_back(event.Message());
        event.Skip();
    };
    wxTheApp->Bind(ORV_EVT_MESSAGE, record);
    std::thread poster([] { EXPECT_TRUE(SfcPostThreadMessage(WM_USER, 0, 0)); });
    // After the join the message is certainly posted, but it is delivered only when the loop runs
    // on this thread.
    poster.join();
    UiTestRunFor(100);
    // The handler refers to locals of this test, so it has to be removed before they go.
    wxTheApp->Unbind(ORV_EVT_MESSAGE, record);
    EXPECT_EQ(received, std::vector<UINT>{WM_USER});
}

