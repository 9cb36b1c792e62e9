// AddStringToFile over the in-memory test environment: texts appended to
// an existing or a new file; a file that cannot be opened, and a write that
// fails, show one box through the hook with the OEM path converted (at most
// 255 characters), the readable caption, the warning icon and task-modal,
// and give -2.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "base/appendtext.h"
#include "base/srvbox.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"

namespace {

struct ShownBox {
    HWND m_owner;
    std::string m_text;
    std::string m_caption;
    UINT m_type;
};
// The hook is a plain function and cannot capture the fixture, so it reaches the running test's
// list through this pointer.
std::vector<ShownBox>* g_boxes = nullptr;

int RecordBox(HWND owner, const char* text, const char* caption, UINT type)
{
    g_boxes->push_back({owner, text, caption, type});
    return 1;
}

class AppendTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        ASSERT_TRUE(m_env.PutFile("/d/log.txt", "one\n"));
        g_boxes = &m_boxes;
        m_previousHook = SrvSetMessageBoxHook(RecordBox);
    }
    void TearDown() override
    {
        // The hook goes back first, so that RecordBox cannot be called once g_boxes is null.
        SrvSetMessageBoxHook(m_previousHook);
        g_boxes = nullptr;
        m_scope.reset();
        ResetDriveMap();
    }

    std::string Bytes(const std::string& host)
    {
        std::string bytes;
        EXPECT_TRUE(m_env.GetFile(host, &bytes)) << host;
        return bytes;
    }

    // The ASSERT leaves only this helper when the count is wrong, which keeps m_boxes[0] from
    // being read in an empty list; the calling test goes on.
    void ExpectOneBoxShowing(const std::string& text)
    {
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].m_owner, nullptr);
        EXPECT_EQ(m_boxes[0].m_text, text);
        EXPECT_EQ(m_boxes[0].m_caption, "Ошибка в функции AddFileToFile( DestFile ...)");
        EXPECT_EQ(m_boxes[0].m_type, 0x2030u);  // MB_ICONWARNING | MB_TASKMODAL
    }

    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
    std::vector<ShownBox> m_boxes;
    SRV_MESSAGEBOX_HOOK m_previousHook = nullptr;
};

}  // namespace

TEST_F(AppendTextTest, AppendsToExistingAndNewFiles)
{
    EXPECT_EQ(AddStringToFile("C:\\d\\log.txt", "two\n"), 1);
    // Other separators and another case must reach the same file: the text below holds all three
    // parts in order.
    EXPECT_EQ(AddStringToFile("c:/D/LOG.TXT", "three"), 1);
    EXPECT_EQ(Bytes("/d/log.txt"), "one\ntwo\nthree");
    EXPECT_EQ(AddStringToFile("C:\\d\\new.txt", "текст"), 1);
    EXPECT_EQ(Bytes("/d/new.txt"), "текст");
    // A null text counts as success and adds nothing.
    EXPECT_EQ(AddStringToFile("C:\\d\\log.txt", nullptr), 1);
    EXPECT_EQ(Bytes("/d/log.txt"), "one\ntwo\nthree");
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AppendTextTest, FailedOpenShowsTheOemPathConverted)
{
    // "\x8F\xA0\xAF\xAA\xA0" is "Папка" in code page 866.
    EXPECT_EQ(AddStringToFile("C:\\nodir\\\x8F\xA0\xAF\xAA\xA0.txt", "x"), -2);
    ExpectOneBoxShowing("C:\\nodir\\Папка.txt");
}

TEST_F(AppendTextTest, LongPathsAreShownCut)
{
    std::string path = "C:\\nodir\\" + std::string(300, 'a');
    EXPECT_EQ(AddStringToFile(path.c_str(), "x"), -2);
    // The path has 9 + 300 = 309 characters; the box shows the first 255, that is the folder part
    // and 246 letters.
    ExpectOneBoxShowing(path.substr(0, 255));
}

TEST_F(AppendTextTest, FailedWriteIsNoSuccess)
{
    // The file exists and opens, so the failure comes from the write itself. It gives the same box
    // and -2 as a failed open, and the file keeps its old line.
    m_env.FailCall(kTestOpWrite, 1, EIO);
    EXPECT_EQ(AddStringToFile("C:\\d\\log.txt", "two\n"), -2);
    ExpectOneBoxShowing("C:\\d\\log.txt");
    EXPECT_EQ(Bytes("/d/log.txt"), "one\n");
}

TEST_F(AppendTextTest, NullPathShowsAnEmptyPath)
{
    // A null path is treated like a file that cannot be opened, with an empty text in the box.
    EXPECT_EQ(AddStringToFile(nullptr, "x"), -2);
    ExpectOneBoxShowing("");
}
