// In-page errors: a real file mapped through the POSIX seam and cut short
// (ftruncate) under a guarded read. Each answer of the I/O error box is
// scripted: Ignore and Abort give the read up (Abort once for the whole
// process, with the quit message posted), Retry reads again after the file
// is restored; a file on a CD asks for the disc first, and asks the user
// when the disc is in but the page still fails. The filter passes on
// everything that is no in-page error of a registered view, and a SIGBUS
// that no guarded read of a registered view can take still ends the
// process. CoordUnpack2 yields nothing from a view that lost its pages.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcdrivevolume.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/sfcdevicedoubles.h"
#include "common/model/coordpack.h"
#include "common/model/inpage.h"
#include "common/model/mapfile.h"
#include "common/model/tests/mapfiletestutil.h"
#include "platform/win/drives.h"
#include "platform/win/fileapi.h"

namespace {

const size_t kPage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));

// Boxes answered from a script; before each answer an optional action runs
// (the user putting the file back before choosing Retry).
class ClActingBoxes {
public:
    explicit ClActingBoxes(std::vector<int> answers, std::function<void()> action = {})
        : m_answers(std::move(answers)), m_action(std::move(action))
    {
        s_current = this;
        m_previous = SfcSetMessageBoxHook(&ClActingBoxes::Show);
    }
    ~ClActingBoxes()
    {
        SfcSetMessageBoxHook(m_previous);
        s_current = nullptr;
    }
    std::vector<ClBoxCall> m_calls;

private:
    static int Show(HWND, LPCSTR text, LPCSTR caption, UINT type)
    {
        ClActingBoxes* self = s_current;
        self->m_calls.push_back({text, caption ? caption : "<null>", type});
        if (self->m_action)
            self->m_action();
        const size_t at = self->m_calls.size() - 1;
        return at < self->m_answers.size() ? self->m_answers[at] : IDABORT;
    }
    static inline ClActingBoxes* s_current = nullptr;
    std::vector<int> m_answers;
    std::function<void()> m_action;
    SFC_MESSAGEBOX_HOOK m_previous;
};

struct ClByteRead {
    const volatile BYTE* m_at;
    BYTE m_value = 0;
};

void ReadByte(void* context)
{
    auto* read = static_cast<ClByteRead*>(context);
    read->m_value = *read->m_at;
}

// A file of three pages, each byte (offset % 251), mapped through OvcMapFile.
class InPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < 3 * kPage; ++i)
            m_bytes.push_back(static_cast<char>(i % 251));
        MapAs(m_folder.Write("words.dat", m_bytes));
    }
    void TearDown() override
    {
        if (m_view)
            OvcUnmapFile(m_view);
        TestResetInPageAbort();
    }
    void MapAs(const std::string& host)
    {
        m_host = host;
        m_name = ClMapTempFolder::WinName(host);
        m_view = static_cast<const BYTE*>(OvcMapFile(m_name.c_str(), GENERIC_READ, nullptr, nullptr));
        ASSERT_NE(m_view, nullptr);
    }
    // The file loses its last two pages.
    void Cut() { ASSERT_EQ(::truncate(m_host.c_str(), static_cast<off_t>(kPage)), 0); }
    void Restore() { m_folder.Write(m_host.substr(m_folder.Host().size() + 1), m_bytes); }
    // A guarded read of a byte of the third page.
    BOOL ReadLastPage(BYTE* value)
    {
        ClByteRead read{m_view + 2 * kPage + 7};
        const BOOL done = OvcGuardedRead(&ReadByte, &read);
        *value = read.m_value;
        return done;
    }
    // The box names the file by its host path, not by the Windows name it
    // was mapped under.
    std::string BoxText() const { return m_host + "\n\n" + "Ошибка ввода/вывда -- файл недоступен"; }

    ClMapTempFolder m_folder;
    std::string m_bytes;
    std::string m_host;
    std::string m_name;
    const BYTE* m_view = nullptr;
};

TEST_F(InPageTest, IgnoreGivesTheReadUp)
{
    ClScriptedBoxes boxes(IDIGNORE);
    BYTE value = 0;
    EXPECT_EQ(ReadLastPage(&value), TRUE);  // intact so far: no box
    EXPECT_EQ(value, (2 * kPage + 7) % 251);
    EXPECT_TRUE(boxes.m_calls.empty());

    Cut();
    EXPECT_EQ(ReadLastPage(&value), FALSE);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, BoxText());
    EXPECT_EQ(boxes.m_calls[0].m_caption, "Orv I/O Error");
    EXPECT_EQ(boxes.m_calls[0].m_type, MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION);
    // The page that is left still reads under the guard.
    ClByteRead first{m_view + 3};
    EXPECT_EQ(OvcGuardedRead(&ReadByte, &first), TRUE);
    EXPECT_EQ(first.m_value, 3);
}

TEST_F(InPageTest, RetryReadsAgainOnceTheFileIsBack)
{
    ClActingBoxes boxes({IDRETRY}, [this] { Restore(); });
    Cut();
    BYTE value = 0;
    EXPECT_EQ(ReadLastPage(&value), TRUE);
    EXPECT_EQ(value, (2 * kPage + 7) % 251);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, BoxText());
}

TEST_F(InPageTest, RetryAsksAgainWhileTheFileIsStillShort)
{
    ClActingBoxes boxes({IDRETRY, IDRETRY, IDIGNORE});
    Cut();
    BYTE value = 0;
    EXPECT_EQ(ReadLastPage(&value), FALSE);
    EXPECT_EQ(boxes.m_calls.size(), 3u);
}

TEST_F(InPageTest, AbortGivesUpForTheWholeProcessAndPostsQuit)
{
    ClRecordingThreadPost posted;
    ClScriptedBoxes boxes(IDABORT);
    Cut();
    BYTE value = 0;
    EXPECT_EQ(ReadLastPage(&value), FALSE);
    EXPECT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(posted.m_messages, std::vector<UINT>{0x0012});  // WM_QUIT

    // Every later in-page error gives up without a question.
    EXPECT_EQ(ReadLastPage(&value), FALSE);
    EXPECT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(posted.m_messages.size(), 1u);

    TestResetInPageAbort();
    boxes.m_answer = IDIGNORE;
    EXPECT_EQ(ReadLastPage(&value), FALSE);
    EXPECT_EQ(boxes.m_calls.size(), 2u);
}

TEST_F(InPageTest, SilentModeGivesUpWithoutABox)
{
    ClScriptedBoxes boxes(IDRETRY);
    const BOOL wasSilent = SfcSetSilentMode(TRUE);
    Cut();
    BYTE value = 0;
    EXPECT_EQ(ReadLastPage(&value), FALSE);
    EXPECT_TRUE(boxes.m_calls.empty());
    SfcSetSilentMode(wasSilent);
}

TEST_F(InPageTest, FilterPassesOnAllButInPageErrorsOfViews)
{
    ClScriptedBoxes boxes(IDRETRY);
    int local = 0;
    const struct {
        const char* m_name;
        DWORD m_code;
        DWORD m_flags;
        DWORD m_parameters;
        const void* m_address;
        LONG m_answer;
    } cases[] = {
        {"access violation", 0xC0000005, 0, 2, m_view, EXCEPTION_CONTINUE_SEARCH},
        {"cannot continue", EXCEPTION_IN_PAGE_ERROR, EXCEPTION_NONCONTINUABLE, 2, m_view, EXCEPTION_CONTINUE_SEARCH},
        {"one parameter", EXCEPTION_IN_PAGE_ERROR, 0, 1, m_view, EXCEPTION_CONTINUE_SEARCH},
        {"not in a view", EXCEPTION_IN_PAGE_ERROR, 0, 2, &local, EXCEPTION_CONTINUE_SEARCH},
        {"past the view's last page", EXCEPTION_IN_PAGE_ERROR, 0, 2, m_view + 3 * kPage, EXCEPTION_CONTINUE_SEARCH},
        {"in the view", EXCEPTION_IN_PAGE_ERROR, 0, 2, m_view + kPage, EXCEPTION_CONTINUE_EXECUTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        EXCEPTION_RECORD record = {};
        record.ExceptionCode = c.m_code;
        record.ExceptionFlags = c.m_flags;
        record.NumberParameters = c.m_parameters;
        record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(c.m_address);
        EXCEPTION_POINTERS pointers = {&record, nullptr};
        EXPECT_EQ(OvcOnPageException(&pointers), c.m_answer);
    }
    EXPECT_EQ(boxes.m_calls.size(), 1u);  // asked for the one in the view only
    EXPECT_EQ(OvcOnPageException(nullptr), EXCEPTION_CONTINUE_SEARCH);
    EXCEPTION_POINTERS empty = {nullptr, nullptr};
    EXPECT_EQ(OvcOnPageException(&empty), EXCEPTION_CONTINUE_SEARCH);
}

TEST_F(InPageTest, CoordUnpack2YieldsNothingFromALostPage)
{
    const std::vector<DWORD> coords = {5, 300, 70000, 70001};
    BYTE* packed = nullptr;
    const DWORD size = CoordPack2(static_cast<DWORD>(coords.size()), coords.data(), &packed);
    m_bytes.replace(2 * kPage, size, reinterpret_cast<const char*>(packed), size);
    std::free(packed);
    OvcUnmapFile(m_view);
    MapAs(m_folder.Write("coords.dat", m_bytes));

    Cut();
    DWORD* buffer = nullptr;
    DWORD capacity = 0;
    DWORD consumed = 99;
    {
        ClScriptedBoxes boxes(IDIGNORE);
        EXPECT_EQ(CoordUnpack2(m_view + 2 * kPage, kPage, &buffer, &capacity, &consumed), 0u);
        EXPECT_EQ(consumed, 0u);
        EXPECT_EQ(boxes.m_calls.size(), 1u);
    }
    {
        ClActingBoxes boxes({IDRETRY}, [this] { Restore(); });
        EXPECT_EQ(CoordUnpack2(m_view + 2 * kPage, kPage, &buffer, &capacity, &consumed), 4u);
        EXPECT_EQ(consumed, size);
        EXPECT_EQ(std::vector<DWORD>(buffer, buffer + 4), coords);
    }
    std::free(buffer);
}

// The disc of the CD drive: out until the user puts it back.
bool g_discIn = true;
BOOL DiscLabel(LPCSTR, CString* label)
{
    *label = g_discIn ? "ORVDISC" : "";
    return g_discIn ? TRUE : FALSE;
}

TEST_F(InPageTest, FileOnACdAsksForTheDiscAndReadsAgain)
{
    std::filesystem::create_directory(m_folder.Host() + "/cd");
    ASSERT_TRUE(SetDriveMapping("Q:", m_folder.Host() + "/cd", DRIVE_CDROM));
    SFC_VOLUMELABEL_HOOK previousLabels = SfcSetVolumeLabelHook(&DiscLabel);
    g_discIn = true;
    OvcUnmapFile(m_view);
    MapAs(m_folder.Write("cd/words.dat", m_bytes));
    OvcStoreCDTitle("Законы", "ORVDISC");

    g_discIn = false;  // the disc goes away
    Cut();
    ClActingBoxes boxes({IDOK}, [this] {
        Restore();
        g_discIn = true;
    });
    BYTE value = 0;
    EXPECT_EQ(ReadLastPage(&value), TRUE);
    EXPECT_EQ(value, (2 * kPage + 7) % 251);
    ASSERT_EQ(boxes.m_calls.size(), 1u);  // the disc question, no I/O error box
    EXPECT_EQ(boxes.m_calls[0].m_text, "Вставьте в устройство Q:\\ компакт диск\r\n\"Законы\"");

    // Refusing to insert it leads to the I/O error box.
    g_discIn = false;
    Cut();
    ClActingBoxes refusing({IDCANCEL, IDIGNORE});
    EXPECT_EQ(ReadLastPage(&value), FALSE);
    ASSERT_EQ(refusing.m_calls.size(), 2u);
    EXPECT_EQ(refusing.m_calls[1].m_caption, "Orv I/O Error");

    // The disc is in and the file there, yet the page stays unreadable (a
    // damaged disc): after one more try the user is asked, not the disc
    // checked again for ever.
    g_discIn = true;
    ClActingBoxes damaged({IDRETRY, IDIGNORE});
    EXPECT_EQ(ReadLastPage(&value), FALSE);
    ASSERT_EQ(damaged.m_calls.size(), 2u);
    EXPECT_EQ(damaged.m_calls[0].m_caption, "Orv I/O Error");
    EXPECT_EQ(damaged.m_calls[1].m_caption, "Orv I/O Error");

    SfcSetVolumeLabelHook(previousLabels);
    ResetDriveMap();
}

using InPageDeathTest = InPageTest;

// A SIGBUS that no guarded read takes goes to the disposition found when the
// handler was installed: the default (the process is killed by the signal),
// or in a sanitizer build the address sanitizer's handler, which reports it
// and exits with 1, or aborts when told to abort on errors.
bool EndedByUntakenSigbus(int status)
{
#if defined(__SANITIZE_ADDRESS__)
    return (WIFEXITED(status) && WEXITSTATUS(status) == 1) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
#else
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS;
#endif
}
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kUntakenSigbusReport = "AddressSanitizer: BUS";
#else
constexpr const char* kUntakenSigbusReport = "";
#endif

TEST_F(InPageDeathTest, FaultOutsideAGuardedReadEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Cut();
            std::exit(m_view[2 * kPage]);
        },
        EndedByUntakenSigbus, kUntakenSigbusReport);
}

TEST_F(InPageDeathTest, FaultOutsideTheViewsEndsTheProcessEvenWhenGuarded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int fd = ::open(m_host.c_str(), O_RDONLY);
            void* raw = ::mmap(nullptr, 3 * kPage, PROT_READ, MAP_SHARED, fd, 0);
            Cut();
            ClScriptedBoxes boxes(IDIGNORE);
            ClByteRead read{static_cast<const BYTE*>(raw) + 2 * kPage};
            OvcGuardedRead(&ReadByte, &read);
            std::exit(0);
        },
        EndedByUntakenSigbus, kUntakenSigbusReport);
}

}  // namespace
