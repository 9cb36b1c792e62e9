// The storage master built from a configuration (testdata/master/Orv.ini):
// storages, bases, groups, tagged entries, search attributes and
// parameters read through the ini text and through its archive form, a
// saved parameter written to the parameter file when the master goes;
// what is dropped (a base without "DBName", a storage without bases) and
// what makes the master invalid; the monitor file named after the
// computer; group copies that own their own sub-groups; removing bases and
// storages leaves no entry behind in a group.
#include <gtest/gtest.h>

#include "classlib/services/inidata.h"
#include "classlib/services/sfccreate.h"
#include "common/model/tests/storagemastertestkit.h"
#include "platform/framework/archive.h"
#include "platform/framework/cfile.h"

using mastertest::MasterTest;
using mastertest::ReadBytes;

namespace {

// Shortens a GUID to its first three fields and the first and last of its eight final bytes, so
// {11111111-0000-0000-0000-000000000001} reads "11111111-0000-0000-0001". GUIDs that differ only
// in the six bytes between give the same text; use IsEqualGUID where that matters.
std::string GuidText(const GUID& guid)
{
    char text[64];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X", static_cast<unsigned>(guid.Data1), guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[7]);
    return text;
}

// Joins the names in array order with a comma before each name but the first; an empty array gives
// an empty string, which GroupTree shows as "()".
std::string GroupNames(const TFArray<ClNfStorageInfo>& storages)
{
    std::string names;
    for (int i = 0; i < storages.GetCount(); ++i)
        names += (i ? "," : "") + std::string(storages.GetAt(i)->GetName());
    return names;
}

// The master's groups as "id(storages)[sub-groups]".
std::string GroupTree(const ClNfDbGroup& group)
{
    // Recurses into the sub-groups. Brackets are written only where there are some, so a group
    // with neither storages nor sub-groups reads "daily()".
    std::string tree = std::string(group.m_strGroup) + "(" + GroupNames(group.m_arrStorages) + ")";
    if (group.m_arrSubGroups.GetCount()) {
        tree += "[";
        for (int i = 0; i < group.m_arrSubGroups.GetCount(); ++i)
            tree += (i ? " " : "") + GroupTree(*group.m_arrSubGroups.GetAt(i));
        tree += "]";
    }
    return tree;
}

// Compares storages and bases by position, so the order must match as well as the content. The
// function returns void because the ASSERT macros need it; a failed one leaves only this helper,
// and the calling test runs on.
void ExpectSameMaster(const ClNfStorageMaster& a, const ClNfStorageMaster& b)
{
    ASSERT_EQ(a.GetStorageNum(), b.GetStorageNum());
    for (int i = 0; i < a.GetStorageNum(); ++i) {
        const ClNfStorageInfo* sa = a.m_arrStorages.GetAt(i);
        const ClNfStorageInfo* sb = b.m_arrStorages.GetAt(i);
        EXPECT_STREQ(sa->GetName(), sb->GetName());
        // The counts must agree before the loop uses one index for both arrays.
        ASSERT_EQ(sa->m_arrDataBases.GetCount(), sb->m_arrDataBases.GetCount());
        for (int d = 0; d < sa->m_arrDataBases.GetCount(); ++d)
            EXPECT_TRUE(IsEqualGUID(sa->m_arrDataBases.GetAt(d)->m_guidDb, sb->m_arrDataBases.GetAt(d)->m_guidDb));
    }
    EXPECT_EQ(GroupTree(a.m_rootGroup), GroupTree(b.m_rootGroup));
    EXPECT_EQ(a.m_nShownDb, b.m_nShownDb);
}

TEST_F(MasterTest, StoragesAndBasesComeFromTheirSections)
{
    ClNfStorageMaster& master = Build();
    ASSERT_TRUE(master.IsValid());
    EXPECT_EQ(master.GetType(), Q4_TYPE_MASTER);
    EXPECT_STREQ(master.m_strMainIni, MainIni().c_str());
    // StBroken's only base has no "DBName": the storage is dropped.
    EXPECT_EQ(StorageOrder(),
              "Law storage,News storage,Common storage,Storage without configuration,Storage that cannot open");
    // Law storage holds two bases but adds only one here, because its system base is not counted.
    EXPECT_EQ(master.m_nShownDb, 5);
    EXPECT_EQ(master.m_pLastShownDb, Base("Fail"));
    EXPECT_EQ(master.GetConfigPgm(), nullptr);  // OrvCfg.exe does not exist

    ClNfStorageInfo* law = Storage("Law storage");
    ASSERT_NE(law, nullptr);
    EXPECT_EQ(law->GetType(), Q4_TYPE_STORAGE);
    EXPECT_STREQ(law->m_strGroup, "LAW");
    EXPECT_EQ(law->m_arrDataBases.GetCount(), 2);
    EXPECT_EQ(law->m_nShownDb, 1);  // LawSys is a system base
    EXPECT_EQ(law->m_pLastShownDb, Base("Laws"));
    EXPECT_EQ(law->m_pStorage, nullptr);  // not opened before first use
    EXPECT_STREQ(Storage("Common storage")->m_strGroup, "");

    const ClNfDataBase* base = Base("Laws");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetType(), Q4_TYPE_DATABASE);
    EXPECT_EQ(base->m_pStorage, law);
    EXPECT_EQ(GuidText(base->m_guidDb), "11111111-0000-0000-0001");
    EXPECT_STREQ(base->m_strCdTitle, "Law disc");
    EXPECT_STREQ(base->m_strCdLabel, "LAW01");
    EXPECT_STREQ(base->m_strSrcRootDir, "d:\\src");
    EXPECT_EQ(base->m_dwFullCopy, 0x10u);
    EXPECT_EQ(base->m_dwIsSystem, 0u);
    EXPECT_EQ(base->m_dwMode, NF_DB_MODE_EDIT);
    EXPECT_EQ(base->m_nFindClassId, -1);  // read with the search attributes
    // Start addresses keep the keys' order; without keys, the pilot address.
    ASSERT_EQ(base->m_arrStartUrls.GetSize(), 2);
    EXPECT_STREQ(base->m_arrStartUrls[0], "orvp://second");
    EXPECT_STREQ(base->m_arrStartUrls[1], "orvp://first");
    ASSERT_EQ(Base("News")->m_arrStartUrls.GetSize(), 1);
    EXPECT_STREQ(Base("News")->m_arrStartUrls[0], "Orvp://<DbID>/<PilotId>");
    EXPECT_EQ(Base("Law system")->m_dwIsSystem, 1u);
    // Instance numbers grow in order of creation, and a storage gets its number before its bases.
    EXPECT_LT(law->m_nInstance, base->m_nInstance);
}

TEST_F(MasterTest, GroupsShowTheirStoragesWhateverTheCaseOfTheirIds)
{
    ClNfStorageMaster& master = Build();
    ASSERT_TRUE(master.IsValid());
    // 'news' and 'NEWS' land in one group; 'nowhere' and no group land in the root.
    EXPECT_EQ(GroupTree(master.m_rootGroup),
              "(Common storage,Storage without configuration)"
              "[news(News storage,Storage that cannot open)[daily()] law(Law storage)]");
    void* found = nullptr;
    // The upper-case key finds the group that the tree above shows as "daily".
    ASSERT_TRUE(master.m_mapGroups.Lookup("DAILY", found));
    EXPECT_STREQ(static_cast<ClNfDbGroup*>(found)->m_strName, "Daily group");
    ASSERT_TRUE(master.m_mapGroups.Lookup("", found));
    // The empty id leads to the master's own root member, not to a copy of it.
    EXPECT_EQ(found, &master.m_rootGroup);
}

TEST_F(MasterTest, TaggedEntriesOfShownBasesAndTheirPages)
{
    ClNfStorageMaster& master = Build();
    ASSERT_TRUE(master.IsValid());
    // The tag is asked for in lower case here and as "LAWS" in the archive test; both find the
    // same three entries.
    const auto* entries = master.GetTaggedUrls("laws");
    ASSERT_NE(entries, nullptr);
    // Tag1 and TagX of the base, then the page; the page without "Url" and
    // the system base add nothing.
    ASSERT_EQ(entries->GetSize(), 3);
    const char* own = "Orvp://{11111111-0000-0000-0000-000000000001}/{00000000-0000-0000-0000-000000000000}";
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(entries->GetAt(i)->m_strName, "Laws");
        EXPECT_STREQ(entries->GetAt(i)->m_strUrl, own);
    }
    EXPECT_STREQ(entries->GetAt(2)->m_strName, "Page one");
    EXPECT_STREQ(entries->GetAt(2)->m_strUrl, "orvp://page1");
    EXPECT_EQ(master.GetTaggedUrls("none"), nullptr);
}

TEST_F(MasterTest, SearchAttributesAreReadOnceAndRebound)
{
    Build();
    ClNfDataBase* base = Base("Laws");
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->CreateSearchAttribs(), 1);
    // The class id was -1 until this first call read the search attributes.
    EXPECT_EQ(base->m_nFindClassId, 7);
    ASSERT_EQ(base->m_arrAttribs.GetCount(), 2);
    const ClNfAttrib* title = base->m_arrAttribs.GetAt(0);
    EXPECT_EQ(title->GetType(), Q4_TYPE_ATTRIB);
    EXPECT_STREQ(title->GetName(), "Title");
    EXPECT_EQ(title->m_nPriority, 10);
    EXPECT_EQ(title->m_nType, 3);
    EXPECT_EQ(title->m_nVisible, 1);
    EXPECT_STREQ(title->m_pOptions, "whole words");
    EXPECT_EQ(title->m_nIdAttrib, 12);
    EXPECT_EQ(title->m_pOwner, base);
    const ClNfAttrib* date = base->m_arrAttribs.GetAt(1);
    EXPECT_STREQ(date->GetName(), "???");
    EXPECT_STREQ(date->GetComment(), "date of issue");
    EXPECT_EQ(date->m_nPriority, 50);
    EXPECT_STREQ(date->m_pOptions, "");

    // The second call succeeds again but adds no attributes: the count stays at two, and the
    // existing ones are pointed at the ini data the base uses now. Appending instead would give
    // four.
    ASSERT_EQ(base->CreateSearchAttribs(), 1);
    EXPECT_EQ(base->m_arrAttribs.GetCount(), 2);
    EXPECT_EQ(base->m_arrAttribs.GetAt(0)->GetIni(), base->GetIni());
    // A base without "FindAttributes" has none.
    EXPECT_EQ(Base("News")->CreateSearchAttribs(), 0);
}

TEST_F(MasterTest, ParametersAndModeWord)
{
    Build();
    ClNfDataBase* base = Base("Laws");
    ASSERT_NE(base, nullptr);
    CString value;
    // The answer is the text on a hit and null otherwise, so the result has to be checked before
    // it is used.
    EXPECT_STREQ(base->GetParam("Color", value), "red");
    EXPECT_EQ(base->GetParam("Empty", value), nullptr);  // a key without value is no parameter
    EXPECT_EQ(base->GetParam("Size", value), nullptr);

    // With FALSE the value is known to GetParam only: the ini data still answers the default
    // "none" for the prefixed key. With TRUE, as further down, it is also stored there under
    // "_$Par$_" plus the name.
    base->SetParam("Size", "12", FALSE);
    EXPECT_STREQ(base->GetParam("Size", value), "12");
    LPCSTR stored = nullptr;
    ASSERT_EQ(base->GetKeyValue("_$Par$_Size", &stored, "none"), S_OK);
    EXPECT_STREQ(stored, "none");
    base->SetParam("Size", "14", TRUE);
    ASSERT_EQ(base->GetKeyValue("_$Par$_Size", &stored, "none"), S_OK);
    EXPECT_STREQ(stored, "14");

    struct Case {
        DWORD before, mask, bits, after;
    } cases[] = {
        {0x0, 0xFFFFFFFE, 0x1, 0x1},  // sets the edit bit
        {0x3, 0xFFFFFFFE, 0x0, 0x2},  // clears it, keeps the rest
        {0x5, 0xFFFFFFFF, 0x0, 0x5},  // reads only
        {0x5, 0x0, 0x8, 0x8},
    };
    for (const Case& c : cases) {
        base->m_dwMode = c.before;
        // The new word is (old & mask) | bits, and the old word is the answer. For 0x3 with mask
        // 0xFFFFFFFE and bits 0 that leaves 0x2; a full mask with no bits only reads.
        EXPECT_EQ(base->DbMode(c.mask, c.bits), c.before);
        EXPECT_EQ(base->m_dwMode, c.after);
    }
}

TEST_F(MasterTest, ASavedParameterReachesTheParameterFileWhenTheMasterGoes)
{
    const std::string parameters = (m_dir / "Orv.prm").string();
    // The third field of the init string names the parameter file.
    m_master = std::make_unique<ClNfStorageMaster>((InitString() + "," + parameters).c_str());
    ASSERT_TRUE(m_master->IsValid());
    Base("Laws")->SetParam("Size", "14", TRUE);
    // Set without saving, so this one must be absent from the file, while "Size" must be in it.
    Base("News")->SetParam("Kept", "no", FALSE);
    EXPECT_FALSE(mastertest::fs::exists(parameters));
    // The file is written by the master's destructor, so it can be read only after this line; the
    // check before it shows that SetParam itself writes nothing to disk.
    m_master.reset();
    const std::string saved = ReadBytes(parameters);
    EXPECT_NE(saved.find("_$Par$_Size = 14"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Kept"), std::string::npos) << saved;
}

TEST_F(MasterTest, TheArchiveBuildsTheSameMasterAsTheText)
{
    ClNfStorageMaster& fromText = Build();
    ASSERT_TRUE(fromText.IsValid());
    {
        // Reads the same configuration as text and stores it as an archive beside the ini file,
        // under the ini's name plus ".bin", which is where Initialize looks for it.
        ClIniData data;
        ASSERT_EQ(data.Init(InitString().c_str()), S_OK);
        CFile file;
        ASSERT_TRUE(file.Open((MainIni() + ".bin").c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        data.Serialize(ar);
        // Closing writes out what the archive still buffers, and must come before the file goes at
        // the end of the block.
        ar.Close();
    }
    ClNfStorageMaster fromArchive;
    // Fails only for a master that is invalid and yet holds ini data; a master without a
    // configuration has to hold none.
    EXPECT_FALSE(fromArchive.IsValid() == 0 && fromArchive.GetIni() != nullptr);
    // The constructor that takes an init string reads the ini text; a default-constructed master
    // given the same string through Initialize reads the archive.
    fromArchive.Initialize(InitString().c_str());
    ASSERT_TRUE(fromArchive.IsValid());
    ExpectSameMaster(fromText, fromArchive);
    ASSERT_NE(fromArchive.GetTaggedUrls("LAWS"), nullptr);
    EXPECT_EQ(fromArchive.GetTaggedUrls("LAWS")->GetSize(), 3);
}

TEST_F(MasterTest, AMissingOrDamagedArchiveLeavesTheMasterInvalid)
{
    // The length is passed because the second string ends in a zero byte, which a plain C string
    // would lose. The first entry makes an empty file, a different case from the missing file
    // tested below.
    const std::string bytes[] = {"", std::string("\x87\xD6\x12\x00", 4), "not an archive at all"};
    {
        ClNfStorageMaster master;
        // Orv.ini itself exists at this point, so the failure shows that Initialize does not fall
        // back to the text.
        master.Initialize(InitString().c_str());  // no .bin file
        EXPECT_FALSE(master.IsValid());
        EXPECT_EQ(master.GetIni(), nullptr);
    }
    for (const std::string& content : bytes) {
        // The unnamed stream closes at the end of the statement, so the content is on disk before
        // the master reads it. Opening also truncates, and each case replaces the one before.
        std::ofstream(MainIni() + ".bin", std::ios::binary) << content;
        ClNfStorageMaster master;
        master.Initialize(InitString().c_str());
        EXPECT_FALSE(master.IsValid()) << content.size();
        EXPECT_EQ(master.GetStorageNum(), 0);
    }
}

TEST_F(MasterTest, TheMainIniIsTheInitStringsSecondField)
{
    // Adds a blank third field and a fourth one; neither may end up in the path taken from the
    // second field.
    ClNfStorageMaster master((InitString() + ", , macros").c_str());
    ASSERT_TRUE(master.IsValid());
    EXPECT_STREQ(master.m_strMainIni, MainIni().c_str());
    EXPECT_EQ(master.GetStorageNum(), 5);
}

TEST_F(MasterTest, WithoutStoragesTheMasterIsInvalid)
{
    // A readable file that describes no storage. The master must drop its ini data too, not just
    // report itself invalid; the file that does not exist follows below.
    std::ofstream(m_dir / "Bare.ini", std::ios::binary) << "[Root]\nConfigPgm = x\n[Other]\nA = 1\n";
    ClNfStorageMaster master(("Root," + (m_dir / "Bare.ini").string()).c_str());
    EXPECT_FALSE(master.IsValid());
    EXPECT_EQ(master.GetIni(), nullptr);
    ClNfStorageMaster noFile(("Root," + (m_dir / "Missing.ini").string()).c_str());
    EXPECT_FALSE(noFile.IsValid());
}

TEST_F(MasterTest, TheConfigurationProgramIsKeptWhenItExists)
{
    // The file has to exist before Build, which looks for it while constructing the master. Its
    // content does not matter, only its presence.
    std::ofstream(m_dir / "OrvCfg.exe") << "x";
    ClNfStorageMaster& master = Build();
    ASSERT_NE(master.GetConfigPgm(), nullptr);
    EXPECT_EQ(mastertest::fs::path(master.GetConfigPgm()).filename(), "OrvCfg.exe");
}

bool ComputerPC1(CString* out)
{
    *out = "PC1";
    return true;
}
bool UserAlice(CString* out)
{
    *out = "alice";
    return true;
}
bool NoName(CString*)
{
    return false;
}

TEST_F(MasterTest, TheMonitorFileHoldsTheUserWhileTheMasterLives)
{
    const SNfMachineNames names = {&ComputerPC1, &UserAlice};
    // The hook is given the address of a local structure, so the previous one must be put back
    // before this function returns.
    const SNfMachineNames* previous = NfSetMachineNames(&names);
    mastertest::fs::create_directories(m_dir / "mon");
    WriteConfiguration("OrvMonitorDirectory = " + m_dir.string() + "/mon\n");
    const mastertest::fs::path lock = m_dir / "mon" / "PC1.lck";
    {
        ClNfStorageMaster& master = Build();
        ASSERT_TRUE(master.IsValid());
        // The member keeps the path with backslashes, hence the search for its tail; the file
        // itself is reached through the host path in lock.
        EXPECT_TRUE(std::string(master.m_strMonitorFile).find("\\mon\\PC1.lck") != std::string::npos)
            << master.m_strMonitorFile.GetString();
        // Read while the master is still alive: the user's name and a line end must already be in
        // the file, not wait in a buffer.
        EXPECT_EQ(ReadBytes(lock), "alice\r\n");
        m_master.reset();
    }
    EXPECT_FALSE(mastertest::fs::exists(lock));

    // Without a computer name the feature stays off.
    const SNfMachineNames none = {&NoName, &UserAlice};
    // The user name is still available here, so it is the missing computer name alone that turns
    // the feature off.
    NfSetMachineNames(&none);
    EXPECT_TRUE(Build().m_strMonitorFile.IsEmpty());
    EXPECT_EQ(m_master->m_hMonitorFile, INVALID_HANDLE_VALUE);

    // A folder that cannot hold the file leaves the feature off, the master whole.
    NfSetMachineNames(&names);
    // Names a folder below Orv.ini, which is a regular file, so neither the folder nor the lock
    // file can be created.
    WriteConfiguration("OrvMonitorDirectory = " + MainIni() + "/mon\n");
    EXPECT_TRUE(Build().IsValid());
    EXPECT_EQ(m_master->m_hMonitorFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(m_master->GetStorageNum(), 5);
    m_master.reset();
    // The failed attempt must not have replaced the ini file with a folder.
    EXPECT_TRUE(mastertest::fs::is_regular_file(MainIni()));
    NfSetMachineNames(previous);
}

TEST_F(MasterTest, GroupCopiesOwnTheirSubGroups)
{
    ClNfStorageMaster& master = Build();
    // Made on the heap so that it can be deleted while the group assigned from it lives on.
    auto* copy = new ClNfDbGroup(master.m_rootGroup);
    ClNfDbGroup assigned;
    assigned = *copy;
    EXPECT_EQ(GroupTree(*copy), GroupTree(master.m_rootGroup));
    // Different addresses show that the sub-groups were cloned. With shared pointers, deleting the
    // copy would destroy groups that the master and the assigned one still use.
    EXPECT_NE(copy->m_arrSubGroups.GetAt(0), master.m_rootGroup.m_arrSubGroups.GetAt(0));
    EXPECT_NE(assigned.m_arrSubGroups.GetAt(0), copy->m_arrSubGroups.GetAt(0));
    delete copy;  // the master's groups and the assigned copy stay whole
    EXPECT_EQ(GroupTree(assigned), GroupTree(master.m_rootGroup));
    // Assigning a group to itself must not free its sub-groups before copying them.
    assigned = assigned;
    EXPECT_EQ(GroupTree(assigned), GroupTree(master.m_rootGroup));
}

TEST_F(MasterTest, RemovingBasesAndStoragesLeavesNoEntryInAGroup)
{
    ClNfStorageMaster& master = Build();
    ClNfStorageInfo* law = Storage("Law storage");
    // Answers 1 when the base was found and removed, and 0 for a base of another storage, which
    // then stays where it is.
    ASSERT_EQ(law->RemoveDb(Base("Law system")), 1);
    EXPECT_EQ(law->m_arrDataBases.GetCount(), 1);
    EXPECT_EQ(law->RemoveDb(Base("News")), 0);  // not this storage's

    // The only base takes its storage with it, out of its group too.
    Base("News")->Delete();
    EXPECT_EQ(Storage("News storage"), nullptr);
    // Only the storage leaves the group: "news" keeps its other storage and its sub-group "daily".
    EXPECT_EQ(GroupTree(master.m_rootGroup),
              "(Common storage,Storage without configuration)"
              "[news(Storage that cannot open)[daily()] law(Law storage)]");
    // Down from five by the base News alone; the system base removed earlier was never counted.
    EXPECT_EQ(master.m_nShownDb, 4);

    // This storage held the last shown base, "Fail", so the master's pointer has to move back to
    // the last one that remains.
    ASSERT_EQ(master.RemoveStorageInfo(Storage("Storage that cannot open")), 1);
    EXPECT_EQ(master.m_pLastShownDb, Base("NoIni"));
    EXPECT_EQ(master.RemoveStorageInfo(nullptr), 0);
    // A storage that exists but is not in the master's list is refused like null, and still
    // belongs to this function.
    ClNfStorageInfo stranger;
    EXPECT_EQ(master.RemoveStorageInfo(&stranger), 0);
    EXPECT_EQ(StorageOrder(), "Law storage,Common storage,Storage without configuration");
}

}  // namespace
