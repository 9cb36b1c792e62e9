// Mapped base files through the OS seam: views of whole files with what the
// registry keeps of them, two views of one file, unmapping only what was
// mapped, read and write access with their sharing, files that cannot be
// mapped, the retry after giving back the address-space reservation, the
// label of a file on a CD drive, and disc titles.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "classlib/services/sfcdrivevolume.h"
#include "common/model/mapfile.h"
#include "common/model/mapfileregistry.h"
#include "common/model/mapfilereserve.h"
#include "common/model/tests/mapfiletestutil.h"
#include "platform/win/drives.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/testenv.h"

namespace {

// Checks mapping and unmapping from the caller's side: the bytes seen through a view, the error
// left by a failure, and what the registry holds before and after. Tests on this fixture use real
// files in a temporary folder, passed to OvcMapFile by their Windows names. The MapFileInTestEnv
// tests put a ClTestEnv in place of the current environment instead, which lets them make a
// mapping call fail on demand. Environment, drive map and label hook are shared state, so a test
// that changes one puts it back at its end.
class MapFileTest : public ::testing::Test {
protected:
    ClMapTempFolder m_folder;
};

TEST_F(MapFileTest, MapsWholeFileAndReportsWhatTheRegistryKeeps)
{
    const std::string name = ClMapTempFolder::WinName(m_folder.Write("words.idx", "index bytes"));
    DWORD size = 0;
    SOvcMappedFile record = {};
    auto* view = static_cast<const char*>(OvcMapFile(name.c_str(), GENERIC_READ, &size, &record));
    ASSERT_NE(view, nullptr) << GetLastError();
    // "index bytes" is 5 + 1 + 5 = 11 characters; the size counts file bytes only, with no
    // terminator.
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(std::string(view, size), "index bytes");
    EXPECT_EQ(std::string(record.m_path), name);
    EXPECT_NE(record.m_file, nullptr);
    EXPECT_NE(record.m_mapping, nullptr);
    EXPECT_EQ(record.m_volumeLabel, nullptr);  // not on a CD
    // An address in the middle must find the view, so the lookup goes by range and not by base
    // alone. After unmapping, the same address serves only as a search value and is not read.
    EXPECT_NE(OvcFindViewHolding(view + 5), nullptr);
    EXPECT_EQ(OvcUnmapFile(view), TRUE);
    EXPECT_EQ(OvcFindViewHolding(view + 5), nullptr);
}

TEST_F(MapFileTest, TwoViewsOfOneFileAreRegisteredApart)
{
    const std::string name = ClMapTempFolder::WinName(m_folder.Write("twice.dat", "0123456789"));
    // Other views may already be registered in this process, so the counts below are taken
    // relative to this one.
    const size_t before = OvcRegisteredViewCount();
    auto* first = static_cast<const char*>(OvcMapFile(name.c_str(), GENERIC_READ, nullptr, nullptr));
    auto* second = static_cast<const char*>(OvcMapFile(name.c_str(), GENERIC_READ, nullptr, nullptr));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Different base addresses are what let OvcUnmapFile, which gets only an address, tell the two
    // views apart.
    EXPECT_NE(first, second);
    EXPECT_EQ(OvcRegisteredViewCount(), before + 2);

    EXPECT_EQ(OvcUnmapFile(first), TRUE);
    EXPECT_EQ(OvcRegisteredViewCount(), before + 1);
    // Reading through the second view shows that it does not depend on the first one's mapping.
    EXPECT_EQ(std::string(second, 10), "0123456789");
    EXPECT_EQ(OvcUnmapFile(first), FALSE);  // already gone
    EXPECT_EQ(OvcUnmapFile(second), TRUE);
    EXPECT_EQ(OvcRegisteredViewCount(), before);
}

TEST_F(MapFileTest, UnmapOfAnAddressNotMappedChangesNothing)
{
    const std::string name = ClMapTempFolder::WinName(m_folder.Write("kept.dat", "abc"));
    auto* view = static_cast<const char*>(OvcMapFile(name.c_str(), GENERIC_READ, nullptr, nullptr));
    ASSERT_NE(view, nullptr);
    int local = 0;
    // The address of a local variable was never a view's base, so it must be refused without
    // touching the view that is mapped.
    EXPECT_EQ(OvcUnmapFile(&local), FALSE);
    EXPECT_EQ(OvcUnmapFile(nullptr), FALSE);
    EXPECT_EQ(OvcUnmapFile(view + 1), FALSE);  // inside a view, but not its base
    EXPECT_EQ(std::string(view, 3), "abc");
    EXPECT_EQ(OvcUnmapFile(view), TRUE);
}

TEST_F(MapFileTest, FilesThatCannotBeMappedFailWithTheirError)
{
    // An empty file exists and opens, but Windows cannot map zero bytes, hence ERROR_FILE_INVALID
    // rather than a not-found error.
    m_folder.Write("empty.dat", "");
    std::filesystem::create_directory(m_folder.Host() + "/folder");
    const std::string win = ClMapTempFolder::WinName(m_folder.Host());
    const struct {
        const char* m_name;
        DWORD m_error;
    } cases[] = {
        {"\\missing.dat", ERROR_FILE_NOT_FOUND},
        {"\\empty.dat", ERROR_FILE_INVALID},
        {"\\folder", ERROR_ACCESS_DENIED},
    };
    const size_t before = OvcRegisteredViewCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        // 77 is a marker: a failed call must leave the caller's size as it was.
        DWORD size = 77;
        // Cleared so that the code checked below comes from this call and not from the case
        // before.
        SetLastError(0);
        EXPECT_EQ(OvcMapFile((win + c.m_name).c_str(), GENERIC_READ, &size, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), c.m_error);
        EXPECT_EQ(size, 77u);
    }
    EXPECT_EQ(OvcMapFile(nullptr, GENERIC_READ, nullptr, nullptr), nullptr);
    // None of the failures may leave an entry behind in the registry.
    EXPECT_EQ(OvcRegisteredViewCount(), before);
}

TEST_F(MapFileTest, WriteAccessWritesTheFileAndSharesNothing)
{
    const std::string host = m_folder.Write("store.dat", "aaaa");
    const std::string name = ClMapTempFolder::WinName(host);
    auto* view = static_cast<char*>(OvcMapFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, nullptr, nullptr));
    ASSERT_NE(view, nullptr);
    // Copies two bytes without the terminator, so "aaaa" becomes "abca" and the last byte stays.
    std::memcpy(view + 1, "bc", 2);
    // Opened without sharing: no second view of either kind.
    EXPECT_EQ(OvcMapFile(name.c_str(), GENERIC_READ, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(OvcUnmapFile(view), TRUE);
    // Read back through the host path after unmapping, so this checks the file itself and not the
    // view.
    EXPECT_EQ(ReadHost(host), "abca");

    // A read-only view shares reading only.
    auto* reading = OvcMapFile(name.c_str(), GENERIC_READ, nullptr, nullptr);
    ASSERT_NE(reading, nullptr);
    // The reading view lets others read but not write, so a request for write access is refused
    // even though the file is already open.
    EXPECT_EQ(OvcMapFile(name.c_str(), GENERIC_WRITE, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(OvcUnmapFile(reading), TRUE);
}

TEST(MapFileInTestEnv, WriteAccessReachesTheFileWhenUnmapped)
{
    ClTestEnv env;
    // From here C:\base\data.dat names the file /base/data.dat inside env, not one on the host.
    ClOsEnv* previous = ClOsEnv::SetCurrent(&env);
    ASSERT_TRUE(env.PutFile("/base/data.dat", "12345"));
    auto* view = static_cast<char*>(OvcMapFile("C:\\base\\data.dat", GENERIC_WRITE, nullptr, nullptr));
    ASSERT_NE(view, nullptr);
    // Only the first byte changes, so "12345" must come back as "92345". GENERIC_WRITE alone is
    // enough to get a view that can be written.
    view[0] = '9';
    EXPECT_EQ(OvcUnmapFile(view), TRUE);
    std::string bytes;
    EXPECT_TRUE(env.GetFile("/base/data.dat", &bytes));
    EXPECT_EQ(bytes, "92345");
    // env is a local object, so the previous environment has to be current again before it goes
    // out of scope.
    ClOsEnv::SetCurrent(previous);
}

TEST(MapFileInTestEnv, ShortMemoryGivesBackTheReservationAndTriesOnce)
{
    ClTestEnv env;
    ClOsEnv* previous = ClOsEnv::SetCurrent(&env);
    ASSERT_TRUE(env.PutFile("/base/words.dat", "w"));

    // Without a reservation the shortage is the answer.
    ASSERT_EQ(OvcMapReserveVirtualSpace(0), 1);
    // Makes the first mapping call from here on fail; ENOMEM reaches the caller as
    // ERROR_NOT_ENOUGH_MEMORY.
    env.FailCall(kTestOpMap, 1, ENOMEM);
    EXPECT_EQ(OvcMapFile("C:\\base\\words.dat", GENERIC_READ, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);

    // With one, it is given back and the second try succeeds.
    ASSERT_EQ(OvcMapReserveVirtualSpace(1), 1);
    env.FailCall(kTestOpMap, 1, ENOMEM);
    LPVOID view = OvcMapFile("C:\\base\\words.dat", GENERIC_READ, nullptr, nullptr);
    EXPECT_NE(view, nullptr);
    // The released reservation shows that the view came from the retry, not from a first try that
    // happened to succeed.
    EXPECT_FALSE(OvcIsVirtualSpaceReserved());
    EXPECT_EQ(OvcUnmapFile(view), TRUE);

    // A shortage that stays fails after the one retry.
    ASSERT_EQ(OvcMapReserveVirtualSpace(1), 1);
    // The last argument keeps the fault in force, so the retry meets the same shortage as the
    // first try.
    env.FailCall(kTestOpMap, 1, ENOMEM, true);
    EXPECT_EQ(OvcMapFile("C:\\base\\words.dat", GENERIC_READ, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    env.ClearFault();
    ClOsEnv::SetCurrent(previous);
}

// Answers with one fixed label for whatever drive is asked about, so the test needs no real disc.
BOOL LabelOrvDisc(LPCSTR, CString* label)
{
    *label = "ORVDISC";
    return TRUE;
}

TEST_F(MapFileTest, FileOnACdKeepsTheVolumeLabel)
{
    std::filesystem::create_directory(m_folder.Host() + "/cd");
    m_folder.Write("cd/base.idx", "on the disc");
    // Makes the host folder appear as drive Q: of CD type, which is what causes a volume label to
    // be recorded.
    ASSERT_TRUE(SetDriveMapping("Q:", m_folder.Host() + "/cd", DRIVE_CDROM));
    SFC_VOLUMELABEL_HOOK previous = SfcSetVolumeLabelHook(&LabelOrvDisc);
    SOvcMappedFile record = {};
    // The name differs in case from base.idx on the host and must still open; the record then
    // shows the drive letter in upper case.
    LPVOID view = OvcMapFile("q:\\BASE.IDX", GENERIC_READ, nullptr, &record);
    ASSERT_NE(view, nullptr) << GetLastError();
    ASSERT_NE(record.m_volumeLabel, nullptr);
    EXPECT_STREQ(record.m_volumeLabel, "ORVDISC");
    EXPECT_STREQ(record.m_path, "Q:\\BASE.IDX");
    EXPECT_EQ(OvcUnmapFile(view), TRUE);
    SfcSetVolumeLabelHook(previous);
    ResetDriveMap();
}

// The label is the key and the title its value: storing under "LAWS" again replaces issue 1 with
// issue 2, and an unknown label gives null.
TEST(OvcStoreCDTitle, StoresAndReplacesTitlesByLabel)
{
    EXPECT_EQ(OvcFindCDTitle("NOSUCHDISC"), nullptr);
    EXPECT_EQ(OvcStoreCDTitle("Законы, выпуск 1", "LAWS"), TRUE);
    EXPECT_STREQ(OvcFindCDTitle("LAWS"), "Законы, выпуск 1");
    EXPECT_EQ(OvcStoreCDTitle("Законы, выпуск 2", "LAWS"), TRUE);
    EXPECT_STREQ(OvcFindCDTitle("LAWS"), "Законы, выпуск 2");
}

}  // namespace
