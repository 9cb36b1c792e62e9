// lanfopen over the in-memory test environment, whose clock moves only when
// someone sleeps (so a busy wait would never end): a file held by another
// thread is opened once that thread lets go after the first failed attempt;
// a file held for good gives 10 traced failures a second apart; a missing
// file fails at once; the traces name the share flag, count attempts from
// 0 and carry the padded error texts; without a trace hook nothing is
// traced and opening still works.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/lanfopen.h"
#include "base/tracehook.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"
#include "platform/win/timeapi.h"

namespace {

// The lines traced while a test runs, and what to do on the first failure.
struct TraceRecord {
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::function<void()> m_onFirstFailure;
};
TraceRecord* g_record = nullptr;

void RecordLine(const char* line)
{
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> lock(g_record->m_mutex);
        g_record->m_lines.push_back(line);
        if (std::strstr(line, " - error ") && g_record->m_onFirstFailure)
            action = std::exchange(g_record->m_onFirstFailure, nullptr);
    }
    if (action)
        action();
}

class LanfopenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        ASSERT_TRUE(m_env.PutFile("/d/f.txt", "abc"));
        g_record = &m_record;
        m_previousHook = SrvSetTraceHook(RecordLine);
    }
    void TearDown() override
    {
        SrvSetTraceHook(m_previousHook);
        g_record = nullptr;
        m_scope.reset();
        ResetDriveMap();
    }

    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
    TraceRecord m_record;
    SRV_TRACE_HOOK m_previousHook = nullptr;
};

// A thread that holds the file under SH_DENYRW until told to let go.
class Holder {
public:
    explicit Holder(const char* path)
        : m_thread([this, path] {
              FILE* held = SrvOpenCrtStream(path, "r", SH_DENYRW, nullptr);
              std::unique_lock<std::mutex> lock(m_mutex);
              m_state = held ? kHeld : kFailed;
              m_changed.notify_all();
              m_changed.wait(lock, [this] { return m_state == kLetGo; });
              if (held)
                  std::fclose(held);
              m_state = kReleased;
              m_changed.notify_all();
          })
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != kStarting; });
    }
    ~Holder()
    {
        LetGo();
        m_thread.join();
    }
    bool Holds()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_state == kHeld;
    }
    // Returns once the file is closed.
    void LetGo()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_state == kHeld || m_state == kFailed)
            m_state = kLetGo;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_state == kReleased; });
    }

private:
    enum State { kStarting, kHeld, kFailed, kLetGo, kReleased };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = kStarting;
    std::thread m_thread;
};

}  // namespace

TEST_F(LanfopenTest, RetriesUntilAnotherThreadLetsGo)
{
    Holder holder("C:\\d\\f.txt");
    ASSERT_TRUE(holder.Holds());
    m_record.m_onFirstFailure = [&holder] { holder.LetGo(); };
    FILE* stream = lanfopen("C:\\d\\f.txt", "r", SH_DENYWR);
    ASSERT_NE(stream, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, stream), 3u);
    EXPECT_STREQ(text, "abc");
    std::fclose(stream);
    const std::vector<std::string> want = {
        "C:\\d\\f.txt - r - SH_DENYWR - попытка 0 - error 5  Permission denied        ",
        "C:\\d\\f.txt - r - SH_DENYWR - попытка 1 - Ok",
    };
    EXPECT_EQ(m_record.m_lines, want);
}

TEST_F(LanfopenTest, GivesUpAfterTenAttemptsASecondApart)
{
    Holder holder("C:\\d\\f.txt");
    ASSERT_TRUE(holder.Holds());
    DWORD began = GetTickCount();
    EXPECT_EQ(lanfopen("C:\\d\\f.txt", "a", kSrvPlainOpen), nullptr);
    EXPECT_EQ(GetTickCount() - began, 9000u);  // the test clock moves only by the waits
    ASSERT_EQ(m_record.m_lines.size(), 10u);
    EXPECT_EQ(m_record.m_lines.front(), "C:\\d\\f.txt - a - simple - попытка 0 - error 5  Permission denied        ");
    EXPECT_EQ(m_record.m_lines.back(), "C:\\d\\f.txt - a - simple - попытка 9 - error 5  Permission denied        ");
}

TEST_F(LanfopenTest, MissingFileFailsAtOnce)
{
    DWORD began = GetTickCount();
    EXPECT_EQ(lanfopen("C:\\d\\missing.txt", "r", SH_DENYNONE), nullptr);
    EXPECT_EQ(GetTickCount(), began);
    const std::vector<std::string> want = {
        "C:\\d\\missing.txt - r - SH_DENYNONE - попытка 0 - error 2  File not found           ",
    };
    EXPECT_EQ(m_record.m_lines, want);
    EXPECT_EQ(lanfopen(nullptr, "r", SH_DENYNONE), nullptr);
    EXPECT_EQ(lanfopen("C:\\d\\f.txt", nullptr, SH_DENYNONE), nullptr);
}

TEST_F(LanfopenTest, OpensWithoutATraceHook)
{
    SrvSetTraceHook(nullptr);
    FILE* stream = lanfopen("C:\\d\\new.txt", "w", SH_DENYRW);
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    EXPECT_TRUE(m_record.m_lines.empty());
}

TEST(LanfopenTables, ShareNames)
{
    struct Case { int flag; const char* name; };
    const Case cases[] = {
        {SH_COMPAT, "SH_COMPAT"}, {SH_DENYRW, "SH_DENYRW"},     {SH_DENYWR, "SH_DENYWR"}, {SH_DENYRD, "SH_DENYRD"},
        {SH_DENYNONE, "SH_DENYNONE"}, {kSrvPlainOpen, "simple"}, {0x50, "SH_COMPAT"},     {-2, "SH_COMPAT"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(LanfopenShareName(c.flag), c.name) << c.flag;
}

TEST(LanfopenTables, ErrorTexts)
{
    struct Case { int error; const char* text; };
    const Case cases[] = {
        {0, " Error 0                  "},
        {2, " File not found           "},
        {9, " Invalid memory block address "},  // padded to 30
        {22, " Cross-device link        "},
        {23, ""}, {32, ""},
        {36, " Locking violation        "},
        {37, ""}, {39, ""},
        {40, " OK "},
        {41, ""}, {-1, ""},  // outside the table
    };
    for (const Case& c : cases)
        EXPECT_STREQ(LanfopenErrorText(c.error), c.text) << c.error;
    for (int i = 0; i < kLanfopenErrorCount; ++i) {
        size_t length = std::strlen(LanfopenErrorText(i));
        EXPECT_TRUE(length == 0 || length == 26 || (i == 9 && length == 30) || (i == 40 && length == 4)) << i;
    }
}
