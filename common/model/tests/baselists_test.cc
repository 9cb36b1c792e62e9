// Operations on the built storage master: moving bases and groups, the
// list files OrvDbLst.ini and OrvDbGrp.ini written exactly (CRLF; a base
// outside the main ini's folder keeps its full path), the exchange with
// the previous lists that leaves them intact when the disc is full or a
// rename fails, base lookups by main-section key, the master's file
// storage registered by its name, base dates from the fake server's base
// parameters (also for opened bases), and idle steps.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <ctime>

#include "common/model/namespacetable.h"
#include "common/model/tests/storagemastertestkit.h"
#include "base/comhelp.h"
#include "platform/win/testenv.h"
#include "contracts/tavinterfaces.h"

using mastertest::MasterTest;
using mastertest::ReadBytes;

namespace {

const char kListText[] =
    "#include = [St,Bases\\Law\\Law.ini]\r\n"
    "#include = [St,d:\\Other\\News\\News.ini]\r\n"
    "#include = [St,Bases\\Common\\Common.ini]\r\n"
    "#include = [St,Bases\\NoIni\\NoIni.ini]\r\n"
    "#include = [St,Bases\\Fail\\Fail.ini]\r\n";

const char kGroupText[] =
    "[Groups\\news]\r\nName = News group\r\nGroup = news\r\n\r\n"
    "[Groups\\news\\daily]\r\nName = Daily group\r\nGroup = daily\r\n\r\n"
    "[Groups\\law]\r\nName = Law group\r\nGroup = law\r\n\r\n";

// Local midnight of a day, as the dates give it.
LONG Midnight(int day, int month, int year)
{
    std::tm tm{};
    tm.tm_mday = day;
    tm.tm_mon = month - 1;
    tm.tm_year = year - 1900;
    return static_cast<LONG>(std::mktime(&tm));
}

class BaseListTest : public MasterTest {
protected:
    void SetUp() override
    {
        MasterTest::SetUp();
        ASSERT_TRUE(Build().IsValid());
    }
    std::string ListFile(const char* name) const { return ReadBytes(m_dir / name); }
    bool Exists(const char* name) const { return mastertest::fs::exists(m_dir / name); }
    std::string Groups(const TFArray<ClNfDbGroup>& groups) const
    {
        std::string ids;
        for (int i = 0; i < groups.GetCount(); ++i)
            ids += (i ? "," : "") + std::string(groups.GetAt(i)->m_strGroup);
        return ids;
    }
};

TEST_F(BaseListTest, MovingABaseMovesItsStorage)
{
    // Storages A B C D (and E): the Part of the list the user sees.
    const std::string start = "Law storage,News storage,Common storage,Storage without configuration,"
                              "Storage that cannot open";
    struct Case {
        const char* base;
        const char* other;  // null: to the front
        int result;
        const char* order;
    } cases[] = {
        {"NoIni", "News", 1,
         "Law storage,Storage without configuration,News storage,Common storage,Storage that cannot open"},
        {"Laws", "Common", 1,
         "News storage,Common storage,Law storage,Storage without configuration,Storage that cannot open"},
        {"NoIni", nullptr, 1,
         "Storage without configuration,Law storage,News storage,Common storage,Storage that cannot open"},
        {"Law system", "Laws", 1, start.c_str()},  // same storage: nothing moves
        {"Laws", "Laws", 1, start.c_str()},
    };
    for (const Case& c : cases) {
        Build();
        EXPECT_EQ(m_master->MoveDbAfter(Base(c.base), c.other ? Base(c.other) : nullptr), c.result) << c.base;
        EXPECT_EQ(StorageOrder(), c.order) << c.base;
    }
    ClNfDataBase stranger;
    EXPECT_EQ(m_master->MoveDbAfter(&stranger, nullptr), 0);
    EXPECT_EQ(m_master->MoveDbAfter(Base("Laws"), &stranger), 0);
    EXPECT_EQ(m_master->MoveDbAfter(nullptr, nullptr), 0);
    EXPECT_EQ(StorageOrder(), start);
    // Groups keep their lists.
    EXPECT_EQ(m_master->MoveDbAfter(Base("Fail"), Base("News")), 1);
    EXPECT_STREQ(m_master->m_rootGroup.m_arrSubGroups.GetAt(0)->m_arrStorages.GetAt(0)->GetName(), "News storage");
}

TEST_F(BaseListTest, GroupsMoveOnlyAmongTheirSiblings)
{
    ClNfStorageMaster& master = *m_master;
    TFArray<ClNfDbGroup>& top = master.m_rootGroup.m_arrSubGroups;
    ClNfDbGroup* news = top.GetAt(0);
    ClNfDbGroup* law = top.GetAt(1);
    ClNfDbGroup* daily = news->m_arrSubGroups.GetAt(0);
    EXPECT_EQ(master.MoveGroupAfter(law, news), 1);
    EXPECT_EQ(Groups(top), "law,news");
    EXPECT_EQ(master.MoveGroupAfter(law, news), 1);  // toward the back: after it
    EXPECT_EQ(Groups(top), "news,law");
    EXPECT_EQ(master.MoveGroupAfter(law, nullptr), 1);
    EXPECT_EQ(Groups(top), "law,news");
    EXPECT_EQ(master.MoveGroupAfter(daily, nullptr), 1);  // found one level down
    EXPECT_EQ(Groups(news->m_arrSubGroups), "daily");
    EXPECT_EQ(master.MoveGroupAfter(daily, law), 0);  // not a sibling
    EXPECT_EQ(master.MoveGroupAfter(law, daily), 0);
    ClNfDbGroup stranger;
    EXPECT_EQ(master.MoveGroupAfter(&stranger, nullptr), 0);
    EXPECT_EQ(Groups(top), "law,news");
}

TEST_F(BaseListTest, TheListFilesAreWrittenExactly)
{
    ASSERT_FALSE(Exists("OrvDbLst.ini"));
    ASSERT_EQ(m_master->SaveDbList(), 1);
    EXPECT_EQ(ListFile("OrvDbLst.ini"), kListText);
    EXPECT_EQ(ListFile("OrvDbGrp.ini"), kGroupText);
    for (const char* left : {"OrvDbLst.tmp.ini", "OrvDbGrp.tmp.ini", "OrvDbLst.bak.ini", "OrvDbGrp.bak.ini"})
        EXPECT_FALSE(Exists(left)) << left;

    // A second save replaces the lists with the new order.
    ClNfDbGroup* law = m_master->m_rootGroup.m_arrSubGroups.GetAt(1);
    ASSERT_EQ(m_master->MoveGroupAfter(law, nullptr), 1);
    ASSERT_EQ(m_master->MoveDbAfter(Base("Fail"), nullptr), 1);
    ASSERT_EQ(m_master->SaveDbList(), 1);
    EXPECT_EQ(ListFile("OrvDbLst.ini"),
              "#include = [St,Bases\\Fail\\Fail.ini]\r\n"
              "#include = [St,Bases\\Law\\Law.ini]\r\n"
              "#include = [St,d:\\Other\\News\\News.ini]\r\n"
              "#include = [St,Bases\\Common\\Common.ini]\r\n"
              "#include = [St,Bases\\NoIni\\NoIni.ini]\r\n");
    EXPECT_EQ(ListFile("OrvDbGrp.ini"),
              "[Groups\\law]\r\nName = Law group\r\nGroup = law\r\n\r\n"
              "[Groups\\news]\r\nName = News group\r\nGroup = news\r\n\r\n"
              "[Groups\\news\\daily]\r\nName = Daily group\r\nGroup = daily\r\n\r\n");
    EXPECT_FALSE(Exists("OrvDbLst.bak.ini"));
}

// The include path is relative only to the main ini's own folder, matched
// in full form (ignoring case, the kind of separator, the drive of a path
// given without one and dots); any other base keeps its path as written,
// so that it is still found at the next start.
TEST_F(BaseListTest, OnlyBasesBelowTheMainFolderAreWrittenRelative)
{
    std::string folder = m_dir.string();
    std::string upper = folder;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string backslashed = folder;
    for (char& c : backslashed)
        c = c == '/' ? '\\' : c;
    const std::string parent = folder.substr(0, folder.rfind('/'));
    const std::string parentBackslashed = backslashed.substr(0, backslashed.rfind('\\'));
    const struct {
        std::string root;
        std::string line;
    } cases[] = {
        {upper + "/Bases/Law", "Bases\\Law\\Law.ini"},
        {backslashed + "\\Bases\\Law", "Bases\\Law\\Law.ini"},
        {folder + "/Law", "Law\\Law.ini"},
        {"C:" + backslashed + "\\Bases\\Law", "Bases\\Law\\Law.ini"},  // the same folder with its drive
        {folder + "/Bases/../Law", "Law\\Law.ini"},
        {folder + "X/Bases/Law", backslashed + "X\\Bases\\Law\\Law.ini"},  // a sibling sharing the name's start
        {parent + "/Law", parentBackslashed + "\\Law\\Law.ini"},  // above the main folder
        {"c:/Orv/Bases/Law", "c:\\Orv\\Bases\\Law\\Law.ini"},
    };
    ClNfDataBase* laws = Base("Laws");
    for (const auto& c : cases) {
        {
            IniSectionGuard keep(laws->GetIni());
            ASSERT_EQ(laws->SelectOwnSection(), S_OK);
            ASSERT_TRUE(SUCCEEDED(laws->GetIni()->SetKeyValue("DbRootPath", c.root.c_str(), FALSE, FALSE)));
        }
        ASSERT_EQ(m_master->SaveDbList(), 1) << c.root;
        const std::string list = ListFile("OrvDbLst.ini");
        EXPECT_EQ(list.substr(0, list.find("\r\n")), "#include = [St," + c.line + "]") << c.root;
    }
}

TEST_F(BaseListTest, ABaseWithoutRootPathStopsTheSave)
{
    std::ofstream(m_dir / "OrvDbLst.ini", std::ios::binary) << "old list";
    ClNfDataBase* common = Base("Common");
    {
        IniSectionGuard keep(common->GetIni());
        ASSERT_EQ(common->SelectOwnSection(), S_OK);
        ASSERT_TRUE(SUCCEEDED(common->GetIni()->SetKeyValue("DbRootPath", "", FALSE, FALSE)));
    }
    EXPECT_EQ(m_master->SaveDbList(), 0);
    EXPECT_EQ(ListFile("OrvDbLst.ini"), "old list");
    EXPECT_FALSE(Exists("OrvDbGrp.ini"));
    EXPECT_FALSE(Exists("OrvDbLst.tmp.ini"));
    EXPECT_FALSE(Exists("OrvDbGrp.tmp.ini"));
}

TEST_F(BaseListTest, AFullDiscOrAFailedRenameLeavesTheOldLists)
{
    const std::string list = (m_dir / "OrvDbLst.ini").string();
    const std::string groups = (m_dir / "OrvDbGrp.ini").string();
    struct Case {
        const char* what;
        unsigned ops;
        uint64_t nth;
        int err;
    } cases[] = {
        {"the group list's write", kTestOpWrite, 1, ENOSPC},
        {"the storage list's write", kTestOpWrite, 2, ENOSPC},
        {"the storage list's flush", kTestOpSync, 2, EIO},
        {"the storage list's old text put aside", kTestOpRename, 1, EACCES},
        {"the storage list's new text put in place", kTestOpRename, 2, EACCES},
        {"the group list's new text put in place", kTestOpRename, 4, EACCES},
    };
    for (const Case& c : cases) {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_TRUE(env.PutFile(list, "old list"));
        ASSERT_TRUE(env.PutFile(groups, "old groups"));
        env.FailCall(c.ops, c.nth, c.err);
        EXPECT_EQ(m_master->SaveDbList(), 0) << c.what;
        std::string text;
        EXPECT_TRUE(env.GetFile(list, &text) && text == "old list") << c.what << ": " << text;
        EXPECT_TRUE(env.GetFile(groups, &text) && text == "old groups") << c.what << ": " << text;
        for (const char* left : {"OrvDbLst.tmp.ini", "OrvDbGrp.tmp.ini", "OrvDbLst.bak.ini", "OrvDbGrp.bak.ini"})
            EXPECT_FALSE(env.GetFile((m_dir / left).string(), &text)) << c.what << ": " << left;
    }
    // Without faults the same environment takes the new lists.
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ASSERT_TRUE(env.PutFile(list, "old list"));
    ASSERT_EQ(m_master->SaveDbList(), 1);
    std::string text;
    EXPECT_TRUE(env.GetFile(list, &text) && text == kListText);
    EXPECT_TRUE(env.GetFile(groups, &text) && text == kGroupText);
}

TEST_F(BaseListTest, BasesFoundByMainSectionKeys)
{
    EXPECT_EQ(m_master->GetCommonDb(FALSE), Base("Common"));
    EXPECT_EQ(m_master->GetExtRefDb(FALSE), nullptr);  // no base has that GUID
    EXPECT_EQ(m_master->GetDb("ConfigPgm", FALSE), nullptr);  // not GUID text
    EXPECT_EQ(m_master->GetDb("NoSuchKey", FALSE), nullptr);
    GUID guid{};
    ASSERT_EQ(SrvChartoCLSID("{11111111-0000-0000-0000-000000000004}", &guid), S_OK);
    EXPECT_EQ(m_master->GetDbFromGuid(guid), Base("News"));
    EXPECT_EQ(m_master->GetDbFromIni(Base("News")->GetIni()), Base("Laws"));  // all share one ini data
    EXPECT_EQ(m_master->GetDbFromIni(nullptr), nullptr);

    void* storage = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_master->GetStorageInterface(m_master->GetStorageNum(), &storage), E_FAIL);
    EXPECT_EQ(storage, nullptr);
    EXPECT_EQ(m_master->GetStorageInterface(-1, &storage), E_FAIL);

    TavFileStorage* files = reinterpret_cast<TavFileStorage*>(1);
    EXPECT_EQ(m_master->GetFileStorage(&files), E_FAIL);  // its section names no object
    EXPECT_EQ(files, nullptr);
}

TEST_F(MasterTest, TheMasterFileStorageIsMadeOnceAndRegisteredByItsName)
{
    // A configuration whose "_MasterFileStorage" names section, in a file of that name.
    auto configure = [this](const std::string& section) {
        const std::string server = ",<CommonComponentPath>\\OrvStore.dll\n";
        const mastertest::fs::path file = m_dir / (section + ".ini");
        std::ofstream(file, std::ios::binary)
            << "CommonComponentPath = " << mastertest::FakeServerDir().string() << "\n"
            << "[Root]\n_MasterFileStorage = [" << section << "]\n"
            << "[Root\\Storages\\St]\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3}" << server
            << "[Root\\Storages\\St\\B]\nDBName = B\n"
            << "[MasterFiles]\nCLSID = {3C5D2A42-7E0B-4F19-A6C2-5B8E1D04F7A3}" << server
            << "FakeName = @@FILE:master\n"  // "@" escapes in ini text
            << "[Nameless]\nCLSID = {3C5D2A42-7E0B-4F19-A6C2-5B8E1D04F7A3}" << server;
        return "Root," + file.string();
    };
    const std::string init = configure("MasterFiles");
    auto first = std::make_unique<ClNfStorageMaster>(init.c_str());
    ASSERT_TRUE(first->IsValid());
    TavFileStorage* files = nullptr;
    ASSERT_EQ(first->GetFileStorage(&files), S_OK);
    ASSERT_NE(files, nullptr);
    TavFileStorage* again = nullptr;
    ASSERT_EQ(first->GetFileStorage(&again), S_OK);
    EXPECT_EQ(again, files);
    again->Release();
    IUnknown* registered = nullptr;
    ASSERT_EQ(OvcNameSpaceTable.Get("@FILE:master", &registered), S_OK);
    EXPECT_EQ(registered, static_cast<IUnknown*>(files));
    registered->Release();

    // A second storage of the same name does not replace the first there.
    ClNfStorageMaster second(init.c_str());
    TavFileStorage* other = nullptr;
    ASSERT_EQ(second.GetFileStorage(&other), S_OK);
    EXPECT_NE(other, files);
    ASSERT_EQ(OvcNameSpaceTable.Get("@FILE:master", &registered), S_OK);
    EXPECT_EQ(registered, static_cast<IUnknown*>(files));
    registered->Release();
    other->Release();
    files->Release();
    first.reset();
    EXPECT_EQ(OvcNameSpaceTable.UnRegister("@FILE:master"), S_OK);  // the name outlives the master

    // A storage without a name is no success, yet the object stays in out
    // and the master keeps it.
    ClNfStorageMaster nameless(configure("Nameless").c_str());
    TavFileStorage* made = nullptr;
    EXPECT_EQ(nameless.CreateFileStorage(&made), E_FAIL);
    ASSERT_NE(made, nullptr);
    made->Release();
    ASSERT_EQ(nameless.GetFileStorage(&made), S_OK);
    made->Release();
}

TEST_F(BaseListTest, DatesOfEveryBaseButTheCommonOne)
{
    SDbDate* dates = nullptr;
    ASSERT_EQ(m_master->GetDbDates(&dates), 5);
    ASSERT_NE(dates, nullptr);
    const struct {
        const char* base;
        LONG date;
    } expected[] = {
        {"Laws", Midnight(15, 3, 2001)},
        {"Law system", 0},  // the year 1900 is no date
        {"News", Midnight(31, 12, 1999)},
        {"NoIni", 0},       // the server cannot read it: no date, not the previous base's
        {"Fail", 0},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(IsEqualGUID(dates[i].m_guidDb, Base(expected[i].base)->m_guidDb)) << i;
        EXPECT_EQ(dates[i].m_date, expected[i].date) << expected[i].base;
    }
    delete[] dates;
}

TEST_F(BaseListTest, AnOpenedBaseKeepsItsDate)
{
    // Opened, the Law storage's bases read through the storage's own
    // configuration; their dates still come from their own sections.
    void* storage = nullptr;
    ASSERT_EQ(m_master->GetStorageInterface(0, &storage), S_OK);
    static_cast<TavStorage*>(storage)->Release();
    SDbDate* dates = nullptr;
    ASSERT_EQ(m_master->GetDbDates(&dates), 5);
    EXPECT_EQ(dates[0].m_date, Midnight(15, 3, 2001));
    EXPECT_EQ(dates[2].m_date, Midnight(31, 12, 1999));
    delete[] dates;
}

TEST_F(BaseListTest, WithoutTheServerThereAreNoDates)
{
    CoSetComponentFolders({});  // the server file may no longer load
    SDbDate* dates = reinterpret_cast<SDbDate*>(1);
    EXPECT_EQ(m_master->GetDbDates(&dates), 0);
    EXPECT_EQ(dates, nullptr);
}

TEST_F(BaseListTest, IdleReachesOnlyOpenedStorages)
{
    EXPECT_EQ(m_master->OnIdle(1), 1);
    EXPECT_EQ(mastertest::ServerLog().idleCalls, 0);
    void* storage = nullptr;
    ASSERT_EQ(m_master->GetStorageInterface(0, &storage), S_OK);
    static_cast<TavStorage*>(storage)->Release();
    EXPECT_EQ(m_master->OnIdle(2), 1);
    EXPECT_EQ(mastertest::ServerLog().idleCalls, 1);
}

}  // namespace
