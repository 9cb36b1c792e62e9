// A drag that another program runs, dropped on a window of this one (run
// under xvfb-run; skipped without one). The other program is this test
// program again, started as a child under the same display, running only
// the child's test: it offers three named formats and starts its drag on a
// press in its window; this process drives the pointer through the X
// server from there to a window with a drop target. The target sees, while
// the drag is over it, the two formats whose names this process knows (and
// not the third), reads one of them then, and at the drop reads both with
// their bytes; the data it kept reads in full after the drag is over, and
// the other program hears the copy taken.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/window.h>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uiwnd.h"


namespace {

const char kFirstName[] = "OrvCFSTR_ObjList";
const char kSecondName[] = "OrvCFSTR_Текст";
const char kChildOnlyName[] = "OrvCFSTR_ChildOnly";
const char kDragChildVariable[] = "ORV_FOREIGN_DRAG_CHILD";
const wxPoint kChildAt(520, 320);  // the child's window on the screen
const wxSize kChildSize(200, 150);

std::vector<BYTE> FirstBytes()
{
    std::vector<BYTE> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 13 + 3);
    bytes[7] = 0;
    return bytes;
}

std::vector<BYTE> SecondBytes()
{
    const char text[] = "Слой\0маска";
    return std::vector<BYTE>(text, text + sizeof text);
}

// Notes what it can read of another program's drag.
class ClReadingTarget : public COleDropTarget {
public:
    ClReadingTarget(CLIPFORMAT first, CLIPFORMAT second, CLIPFORMAT unknown)
        : m_first(first), m_second(second), m_unknown(unknown)
    {
    }
    ~ClReadingTarget() override
    {
        if (m_kept != nullptr)
            m_kept->Release();
    }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        m_offered = {data->IsDataAvailable(m_first) != FALSE, data->IsDataAvailable(m_second) != FALSE,
                     data->IsDataAvailable(m_unknown) != FALSE};
        return DROPEFFECT_COPY;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        if (m_overBytes.empty())
            data->GetData(m_second, &m_overBytes);
        return DROPEFFECT_COPY;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint) override
    {
        m_effect = effect;
        m_kept = data->GetIDataObject(TRUE);
        return data->GetData(m_first, &m_firstBytes);
    }
    CLIPFORMAT m_first, m_second, m_unknown;
    std::vector<bool> m_offered;
    std::vector<BYTE> m_overBytes;
    std::vector<BYTE> m_firstBytes;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
    IDataObject* m_kept = nullptr;
};

}  // namespace

TEST(UiForeignDrag, EveryKnownFormatOfAnotherProgramsDragArrives)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    const CLIPFORMAT first = RegisterClipboardFormat(kFirstName);
    const CLIPFORMAT second = RegisterClipboardFormat(kSecondName);
    const CLIPFORMAT unknown = RegisterClipboardFormat("OrvCFSTR_NotOffered");
    CWnd frame, to;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Приём", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr, 0));
    ASSERT_TRUE(to.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 280, 180}, &frame, 1));
    ASSERT_TRUE(UiTestWaitForSize(to.GetWxWindow(), wxSize(200, 150), 5000));
    ClReadingTarget target(first, second, unknown);
    ASSERT_TRUE(target.Register(&to));

    // The other program, ready when its file says so.
    const std::string out = UiTestFolder() + "/foreign-drag-child.txt";
    std::remove(out.c_str());
    const int child = UiTestStartChild("UiForeignDragChild.*", kDragChildVariable, out);
    ASSERT_GE(child, 0);
    auto childSays = [&out] {
        std::ifstream in(out);
        std::string word;
        in >> word;
        return word;
    };
    ASSERT_TRUE(UiTestRunUntil([&] { return childSays() == "ready"; }, 20000));

    const wxPoint start = kChildAt + wxPoint(kChildSize.x / 2, kChildSize.y / 2);
    const wxPoint end = to.GetWxWindow()->GetScreenPosition() + wxPoint(140, 90);
    wxUIActionSimulator input;
    input.MouseMove(start);
    UiTestRunFor(200);
    input.MouseDown();
    UiTestRunFor(200);
    for (int step = 1; step <= 15; ++step) {
        input.MouseMove(start + (end - start) * step / 15);
        UiTestRunFor(40);
    }
    UiTestRunFor(200);
    input.MouseUp();
    const int status = UiTestWaitChild(child, 20000);

    EXPECT_EQ(target.m_offered, (std::vector<bool>{true, true, false})) << "the names this process knows";
    EXPECT_EQ(target.m_overBytes, SecondBytes()) << "read while the drag was over the window";
    EXPECT_EQ(target.m_effect, DROPEFFECT_COPY);
    EXPECT_EQ(target.m_firstBytes, FirstBytes());
    std::vector<BYTE> later;
    EXPECT_TRUE(DataObjectGetBytes(target.m_kept, second, &later)) << "kept data reads after the drag";
    EXPECT_EQ(later, SecondBytes());
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(childSays(), "copy") << "the other program heard the copy";
    target.Revoke();
    frame.DestroyWindow();
}

// Run only as the child of the test above: offers the three formats and
// drags them when pressed; writes "ready", then the effect its drag got.
TEST(UiForeignDragChild, DragsThreeFormats)
{
    const char* out = std::getenv(kDragChildVariable);
    if (out == nullptr)
        GTEST_SKIP() << "only as a child process";
    ASSERT_TRUE(UiTestStart());
    auto* source = new COleDataSource;
    const std::vector<BYTE> firstBytes = FirstBytes(), secondBytes = SecondBytes();
    source->CacheData(RegisterClipboardFormat(kFirstName), firstBytes.data(), firstBytes.size());
    source->CacheData(RegisterClipboardFormat(kSecondName), secondBytes.data(), secondBytes.size());
    source->CacheData(RegisterClipboardFormat(kChildOnlyName), "x", 1);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Источник", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kChildAt.x, kChildAt.y, kChildSize.x,
                               kChildSize.y, nullptr, 0));
    ASSERT_TRUE(UiTestWaitForSize(frame.GetWxWindow(), wxSize(100, 100), 5000));
    DROPEFFECT effect = 0xFF;
    frame.GetWxWindow()->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) {
        frame.GetWxWindow()->SetFocus();
        effect = UiDoDragDrop(source, DROPEFFECT_COPY);
    });
    UiTestRunFor(300);
    std::ofstream(out) << "ready\n";
    ASSERT_TRUE(UiTestRunUntil([&] { return effect != 0xFF; }, 15000));
    std::ofstream(out) << (effect == DROPEFFECT_COPY ? "copy" : "other") << "\n";
    source->InternalRelease();
    frame.DestroyWindow();
}
