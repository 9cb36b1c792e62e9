// The process-wide settings: the server-mode flag answers its previous
// value, the temporary folder is a kept copy and reads as null while empty,
// and both flags start at 0; paths combined with a base's configured
// folder.
#include <gtest/gtest.h>

#include <string>

#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/orvparamtestini.h"

TEST(OrvHelpers, FlagsStartAtZeroAndIsapiModeAnswersThePreviousValue)
{
    EXPECT_EQ(_bOrvSystemKey, 0);
    EXPECT_EQ(g_bOvcIsapi, 0);
    EXPECT_EQ(OvcSetIsapiMode(1), 0);
    EXPECT_EQ(g_bOvcIsapi, 1);
    EXPECT_EQ(OvcSetIsapiMode(0), 1);
    EXPECT_EQ(g_bOvcIsapi, 0);
}

TEST(OrvHelpers, TemporaryDirectoryIsACopyAndNullWhileEmpty)
{
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
    std::string path = "C:\\Temp\\run";
    OvcSetTemporaryDirectory(path.c_str());
    path[0] = 'D';  // the caller's text may change afterwards
    EXPECT_STREQ(OvcGetTemporaryDirectory(), "C:\\Temp\\run");
    OvcSetTemporaryDirectory("");
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
    OvcSetTemporaryDirectory(nullptr);
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
}

// OrvCombineDbPath against a base of the process's storage master whose
// "DEFPATH" is C:\Bases\Law; unknown bases and keys only turn "/" into "\".
TEST(OrvCombineDbPath, Cases)
{
    OrvParamTestIni ini("Base", "[Base]\nDBName = Law\nDBID = {11111111-2222-3333-4444-555555555555}\n"
                                "DEFPATH = C:\\Bases\\Law\n");
    ASSERT_NE(ini.Get(), nullptr);
    ClNfStorageMaster master;
    auto* storage = new ClNfStorageInfo(&master);
    master.m_arrStorages.Add(storage);
    auto* base = new ClNfDataBase;
    ClSrvIniSection section;
    ini.Get()->GetCurrentSection(&section);
    ASSERT_EQ(base->Init(&section, ini.Get()), 1);
    storage->m_arrDataBases.Add(base);
    ClNfStorageMaster* previous = ClOrvParam::GetSMaster();
    ClOrvParam::SetSMaster(&master);

    const GUID known = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
    const GUID unknown = {0x99, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    struct Case {
        const GUID* dbid;
        const char* key;
        const char* path;
        const char* subFolder;
        const char* expected;
    };
    const Case cases[] = {
        {&known, "DEFPATH", "docs/a.htm", nullptr, "C:\\Bases\\Law\\docs\\a.htm"},
        {&known, "DEFPATH", "Files/x.gif", "Files", "C:\\Bases\\Law\\Files\\x.gif"},
        {&known, "DEFPATH", "files/x.gif", "Files", "C:\\Bases\\Law\\Files\\files\\x.gif"},  // exact comparison
        {&known, "DEFPATH", "/root.htm", "", "C:\\Bases\\Law\\root.htm"},
        {&known, "NOKEY", "a/b.htm", nullptr, "a\\b.htm"},
        {&unknown, "DEFPATH", "a/b.htm", nullptr, "a\\b.htm"},
    };
    for (const Case& c : cases) {
        CString path = c.path;
        EXPECT_STREQ(OrvCombineDbPath(*c.dbid, c.key, path, c.subFolder), c.expected) << c.path;
    }
    ClOrvParam::SetSMaster(previous);
    ini.Get()->CloseSection(&section);
}
