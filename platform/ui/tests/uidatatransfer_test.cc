// Data transfer on a display (run under xvfb-run; skipped without one): a
// data source with a named format and 36 bytes put on the clipboard is
// read back in this process as the source itself, and a child process
// started under the same display (this test program again, running only
// the child's test) reads the same bytes by the format's name while this
// process serves the clipboard; what objects without windows put there
// or empty through OleSetClipboard reaches it; a drag driven through the
// X server from one window to another carries a source to the other
// window's target.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/window.h>

#include "platform/com/oleclipboard.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiwnd.h"
#include "platform/ui/uidataobj.h"


namespace {

const char kFormatName[] = "OrvCFSTR_ObjList";
const char kClipboardChildVariable[] = "ORV_CLIPBOARD_CHILD";

std::vector<BYTE> ThirtySixBytes()
{
    std::vector<BYTE> bytes(36);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 1);
    bytes[5] = 0;  // a zero inside the data travels too
    return bytes;
}

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string text;
    char two[3];
    for (BYTE b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    return text;
}

// A new source offering the 36 bytes under the named format.
COleDataSource* NewThirtySixByteSource(CLIPFORMAT format)
{
    const std::vector<BYTE> bytes = ThirtySixBytes();
    auto* source = new COleDataSource;
    source->CacheData(format, bytes.data(), bytes.size());
    return source;
}

}  // namespace

TEST(UiClipboard, NamedFormatRoundTripsInProcessAndToAnotherProcess)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    const CLIPFORMAT format = RegisterClipboardFormat(kFormatName);
    const std::vector<BYTE> bytes = ThirtySixBytes();
    COleDataSource* source = NewThirtySixByteSource(format);
    ASSERT_TRUE(UiSetClipboard(source));

    COleDataObject here;
    ASSERT_TRUE(here.AttachClipboard());
    EXPECT_EQ(here.GetIDataObject(FALSE), source->GetIDataObject(FALSE));
    std::vector<BYTE> got;
    ASSERT_TRUE(here.GetData(format, &got));
    EXPECT_EQ(got, bytes);

    const std::string out = UiTestFolder() + "/clipboard-child.txt";
    std::remove(out.c_str());
    const int child = UiTestStartChild("UiClipboardChild.*", kClipboardChildVariable, out);
    ASSERT_GE(child, 0);
    // The clipboard's owner answers the child from its event loop.
    const int status = UiTestWaitChild(child, 20000);
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, Hex(bytes));
    source->InternalRelease();
}

// What objects without windows reach (a cut's source emptying the
// clipboard once its items went): the window layer's clipboard behind
// OleSetClipboard, which puts a source there and empties it again.
TEST(UiClipboard, TheObjectsClipboardIsTheWindowLayers)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    const CLIPFORMAT format = RegisterClipboardFormat(kFormatName);
    COleDataSource* source = NewThirtySixByteSource(format);
    ASSERT_EQ(OleSetClipboard(source->GetIDataObject(FALSE)), S_OK);
    {
        COleDataObject put;
        ASSERT_TRUE(put.AttachClipboard());
        EXPECT_EQ(put.GetIDataObject(FALSE), source->GetIDataObject(FALSE));
    }
    EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
    COleDataObject emptied;
    EXPECT_FALSE(emptied.AttachClipboard() && emptied.IsDataAvailable(format));
    // The clipboard let the source go: this is its last reference.
    EXPECT_EQ(source->InternalRelease(), 0u);
}

// Run only as the child of the test above.
TEST(UiClipboardChild, ReadsTheBytesByName)
{
    const char* out = std::getenv(kClipboardChildVariable);
    if (out == nullptr)
        GTEST_SKIP() << "only as a child process";
    ASSERT_TRUE(UiTestStart());
    const CLIPFORMAT format = RegisterClipboardFormat(kFormatName);
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    std::vector<BYTE> got;
    ASSERT_TRUE(data.GetData(format, &got));
    std::ofstream(out) << Hex(got) << "\n";
}

namespace {

// A target window's drop target that takes copies and keeps what it read.
class ClTakingTarget : public COleDropTarget {
public:
    explicit ClTakingTarget(CLIPFORMAT format) : m_format(format) {}
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        ++m_enters;
        return data->IsDataAvailable(m_format) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        return data->IsDataAvailable(m_format) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { ++m_leaves; }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint) override
    {
        m_effect = effect;
        m_data = data->GetIDataObject(FALSE);
        return data->GetData(m_format, &m_bytes);
    }
    CLIPFORMAT m_format;
    int m_enters = 0;
    int m_leaves = 0;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
    IDataObject* m_data = nullptr;
    std::vector<BYTE> m_bytes;
};

}  // namespace

// A drag run by DoDragDrop with the pointer driven through the X server:
// pressed over one window, moved over another that registered a target,
// released there. The target sees the source itself (same process), reads
// its bytes, and the copy it chose is what DoDragDrop answers. The leave
// the toolkit announces before every drop does not reach the target; a
// drag carried over the target and back hears its leave and drops nothing.
TEST(UiDragDrop, ARealDragCarriesTheSourceToAnotherWindow)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    const CLIPFORMAT format = RegisterClipboardFormat(kFormatName);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Перенос", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 220, nullptr, 0));
    CWnd host, from, to;
    ASSERT_TRUE(host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 200}, &frame, 1));
    ASSERT_TRUE(from.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 180, 180}, &host, 2));
    ASSERT_TRUE(to.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{220, 0, 400, 180}, &host, 3));
    ASSERT_TRUE(UiTestWaitForSize(to.GetWxWindow(), wxSize(180, 180), 5000));
    UiTestRunFor(200);

    const std::vector<BYTE> bytes = ThirtySixBytes();
    auto* source = new COleDataSource;
    source->CacheData(format, bytes.data(), bytes.size());
    const wxPoint start = from.GetWxWindow()->GetScreenPosition() + wxPoint(90, 90);
    const wxPoint end = to.GetWxWindow()->GetScreenPosition() + wxPoint(90, 90);

    // Released over the target, or carried over it and back to where it began.
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "over and back" : "dropped");
        ClTakingTarget target(format);
        ASSERT_TRUE(target.Register(&to));
        from.GetWxWindow()->SetFocus();
        const DROPEFFECT effect =
            UiTestDrag(from.GetWxWindow(), start, end, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, back);
        EXPECT_NE(effect, DROPEFFECT(0xFF)) << "the drag ended";

        EXPECT_GE(target.m_enters, 1);
        if (back) {
            EXPECT_EQ(effect, DROPEFFECT_NONE);
            EXPECT_EQ(target.m_leaves, target.m_enters);
            EXPECT_EQ(target.m_data, nullptr);
        } else {
            EXPECT_EQ(effect, DROPEFFECT_COPY);
            EXPECT_EQ(target.m_leaves, 0);
            EXPECT_EQ(target.m_effect, DROPEFFECT_COPY);
            EXPECT_EQ(target.m_data, source->GetIDataObject(FALSE)) << "within the process the source itself arrives";
            EXPECT_EQ(target.m_bytes, bytes);
        }
        target.Revoke();
    }
    source->InternalRelease();
    frame.DestroyWindow();
}
