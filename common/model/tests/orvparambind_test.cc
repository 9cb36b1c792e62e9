// Navigation parameters bound to bases of a storage master (built from a
// small configuration, its storages from the fake storage server file):
// addresses parsed without ini data bind their base first and expand macros
// with the base's (once open, its storage's own view of the configuration)
// or, for an unknown base, the master's configuration, and write the bound
// base's GUID back; document and pilot parameters parsed that way bind
// through their own UpdateParam; a base that numbers none of its own file
// storages streams from the master's; a base that cannot be opened leaves the
// parameter unbound for a retry; name spaces that are no GUID stay unbound;
// a reference base whose storage is not open gives no address, an open one
// (named by its GUID or by the main section) is asked for the document's
// address with its field, then for the whole document, and its answer's id
// is written as its own address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "base/comhelp.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvpilotparam.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/fakefilestorage.h"
#include "common/model/tests/orvparamfakestorage.h"
#include "platform/com/serverfile.h"

namespace {

namespace fs = std::filesystem;

const char* const kOpenBase = "{1111AAAA-0000-0000-0000-000000000001}";
const char* const kFailingBase = "{11111111-0000-0000-0000-000000000002}";
const char* const kUnknownBase = "{11111111-0000-0000-0000-0000000000AA}";

class OrvParamBind : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_wasSilent = SfcSetSilentMode(TRUE);
        m_dir = fs::temp_directory_path() / ("orvparambind_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        const std::string server = (fs::read_symlink("/proc/self/exe").parent_path() / "fakestorage").string();
        CoSetComponentFolders({server});
        const std::string clsid = "CLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3}," + server + "/OrvStore.dll\n";
        std::ofstream(m_dir / "Orv.ini", std::ios::binary)
            << "MainDir = " << m_dir.string() << "\n"
            << "[Root]\n"
               "Where = Master\n"
               "DBID_ExtReffDB = "
            << m_extRefBase
            << "\n"
               "[Root\\Storages\\Good]\n"
            << clsid
            << "Name = Good storage\n"
               "Where = Storage\n"
               "[Root\\Storages\\Good\\Open]\n"
               "DBName = Open\n"
               "DBID = "
            << kOpenBase
            << "\n"
               "[Root\\Storages\\Bad]\n"
            << clsid
            << "Name = Bad storage\n"
               "[Root\\Storages\\Bad\\Failing]\n"
               "DBName = Failing\n"
               "DBID = "
            << kFailingBase << "\nFakeOpen = fail\n";
        const std::string init = "Root," + (m_dir / "Orv.ini").string();
        m_master = std::make_unique<ClNfStorageMaster>(init.c_str());
        ClOrvParam::SetSMaster(m_master.get());
    }
    void TearDown() override
    {
        ClOrvParam::SetSMaster(nullptr);
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }

    // The base that the main section names as the reference base.
    const char* m_extRefBase = kFailingBase;
    std::unique_ptr<ClNfStorageMaster> m_master;
    fs::path m_dir;
    BOOL m_wasSilent = FALSE;
};

TEST_F(OrvParamBind, ParseWithoutIniDataBindsThenExpands)
{
    ASSERT_TRUE(m_master->IsValid());
    struct Case {
        std::string text;
        bool bound;  // a base entry found
        const char* path;
        std::string written;  // the address with the bound parts written back
    };
    const Case cases[] = {
        // The lower-cased GUID comes back as the base writes it.
        {std::string("Orvp://") + kOpenBase + "::<Where>.htm", true, "Storage.htm",
         std::string("orvp://") + kOpenBase + "::Storage.htm"},
        {std::string("Orvp://") + kUnknownBase + "::<Where>.htm", false, "Master.htm",
         "orvp://{11111111-0000-0000-0000-0000000000aa}::Master.htm"},
        {"Orvp://dbid::<Where>.htm", false, "Master.htm", "orvp://dbid::Master.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClOrvParam param;
        ASSERT_EQ(param.Parse(c.text.c_str(), nullptr, nullptr), 1);
        EXPECT_EQ(param.m_pDb != nullptr, c.bound);
        EXPECT_STREQ(param.m_strPath, c.path);
        ASSERT_EQ(param.UpdateUrl(nullptr, ClOrvParam::kAllParts), 1);
        CString text;
        EXPECT_STREQ(param.GetUrl(&text, 1), c.written.c_str());
    }
}

TEST_F(OrvParamBind, ParseBindsThroughTheDerivedParameter)
{
    ClOrvDocParam doc;
    ASSERT_EQ(doc.Parse("Orvp://dbid::<Where>.htm#Part2", nullptr, nullptr), 1);
    EXPECT_EQ(doc.m_dwParamFlags & ClOrvDocParam::kAnchorCopied, ClOrvDocParam::kAnchorCopied);
    EXPECT_STREQ(doc.m_strAnchorCopy, "part2");

    ClOrvPilotParam pilot;
    ASSERT_EQ(pilot.Parse("Orvp://dbid/{a}::Saved/<Where>?LstItem=3 PltCurView=1", nullptr, nullptr), 1);
    EXPECT_EQ(pilot.m_list.m_dwItem, 3u);
    EXPECT_EQ(pilot.m_dwCurView, 1u);
    ASSERT_EQ(pilot.m_tree.m_arrPath.GetSize(), 2);
    EXPECT_EQ(pilot.m_tree.m_arrPath.GetText(1), CString("<where>")) << "bound before the macros are expanded";
    EXPECT_STREQ(pilot.m_strPath, "saved/Master");
}

TEST_F(OrvParamBind, BindingFlagsAndRetry)
{
    ClOrvParam open;
    ASSERT_EQ(open.ClOrvURL::Parse((std::string("Orvp://") + kOpenBase + "/{a}").c_str(), 1), 1);
    ASSERT_EQ(open.UpdateParam(nullptr, ClOrvParam::kAllParts), 1);
    ASSERT_NE(open.m_pDb, nullptr);
    EXPECT_EQ(open.m_dwParamFlags, ClOrvParam::kBaseBound);
    EXPECT_EQ(open.GetIni(), open.m_pDb->GetIni());
    EXPECT_EQ(open.GetDbSection(), &open.m_pDb->m_section);

    // The base's GUID is written back into an address, in its own case.
    ClOrvURL target("Orvp://somewhere/{b}");
    ASSERT_EQ(open.UpdateUrl(&target, ClOrvParam::kBaseBound), 1);
    EXPECT_STREQ(target.m_strNameSpace, kOpenBase);
    ClOrvURL masked("Orvp://somewhere/{b}");
    ASSERT_EQ(open.UpdateUrl(&masked, 0), 1);
    EXPECT_STREQ(masked.m_strNameSpace, "somewhere");

    ClOrvParam unknown;
    ASSERT_EQ(unknown.ClOrvURL::Parse((std::string("Orvp://") + kUnknownBase).c_str(), 1), 1);
    ASSERT_EQ(unknown.UpdateParam(nullptr, ClOrvParam::kAllParts), 1);
    EXPECT_EQ(unknown.m_pDb, nullptr);
    EXPECT_EQ(unknown.m_dwParamFlags, ClOrvParam::kBaseBound);
    EXPECT_EQ(unknown.GetIni(), m_master->GetIni());
    EXPECT_EQ(unknown.GetDbSection(), nullptr);

    ClOrvParam noGuid;
    ASSERT_EQ(noGuid.ClOrvURL::Parse("Orvp://dbid/{a}", 1), 1);
    EXPECT_EQ(noGuid.UpdateParam(nullptr, ClOrvParam::kAllParts), 1);
    EXPECT_EQ(noGuid.m_dwParamFlags, 0u);

    ClOrvParam failing;
    ASSERT_EQ(failing.ClOrvURL::Parse((std::string("Orvp://") + kFailingBase).c_str(), 1), 1);
    EXPECT_EQ(failing.UpdateParam(nullptr, ClOrvParam::kAllParts), 0);
    EXPECT_NE(failing.m_pDb, nullptr);
    EXPECT_EQ(failing.m_dwParamFlags, 0u) << "left unbound for a later try";
    EXPECT_EQ(failing.UpdateParam(nullptr, ClOrvParam::kAllParts), 0);
}

TEST_F(OrvParamBind, MastersFileStorageIsTriedLast)
{
    // The open base numbers none of its own file storages.
    ClFakeFileStorage files;
    files.Add("page.htm", "master's");
    files.AddRef();
    m_master->m_pFileStorage = &files;
    struct Case {
        const char* path;
        const char* contents;  // null: no stream, still result 1
    };
    const Case cases[] = {
        {"page.htm", "master's"},
        {"missing.htm", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ClOrvParam param;
        ASSERT_EQ(param.Parse((std::string("Orvp://") + kOpenBase + "::" + c.path).c_str(), nullptr, nullptr), 1);
        ASSERT_NE(param.m_pDb, nullptr);
        IStream* stream = nullptr;
        CString name;
        ASSERT_EQ(param.GetStream(&stream, &name), 1);
        EXPECT_STREQ(name, "fake");
        if (c.contents) {
            ASSERT_NE(stream, nullptr);
            char buffer[16] = {};
            ULONG count = 0;
            stream->Read(buffer, sizeof buffer - 1, &count);
            EXPECT_STREQ(buffer, c.contents);
            stream->Release();
        } else {
            EXPECT_EQ(stream, nullptr);
        }
    }
    EXPECT_EQ(files.m_openModes, (std::vector<unsigned long>{0x20, 0x20}));
    m_master->m_pFileStorage = nullptr;
    EXPECT_EQ(files.Release(), 1u) << "every reference given back";
}

TEST_F(OrvParamBind, ReferenceBaseMustBeOpen)
{
    GUID base;
    GUID failing;
    ASSERT_EQ(SrvChartoCLSID(kOpenBase, &base), S_OK);
    ASSERT_EQ(SrvChartoCLSID(kFailingBase, &failing), S_OK);
    const GUID none{};
    const ClDocId id(5, 0x00020003);
    CString out;
    // By its GUID, by the main section's key, and a GUID no base has.
    EXPECT_EQ(ClOrvDocParam::GetExtRefUrl(&out, &id, base, failing), nullptr);
    EXPECT_EQ(ClOrvDocParam::GetExtRefUrl(&out, &id, base, none), nullptr);
    GUID unknown;
    ASSERT_EQ(SrvChartoCLSID(kUnknownBase, &unknown), S_OK);
    EXPECT_EQ(ClOrvDocParam::GetExtRefUrl(&out, &id, base, unknown), nullptr);
    EXPECT_EQ(ClOrvDocParam::GetExtRefUrl(nullptr, &id, base, base), nullptr);
}

TEST_F(OrvParamBind, ReferenceBaseFindsTheDocumentByItsAddress)
{
    GUID ref;
    GUID docBase;
    ASSERT_EQ(SrvChartoCLSID(kOpenBase, &ref), S_OK);
    ASSERT_EQ(SrvChartoCLSID(kFailingBase, &docBase), S_OK);
    ClNfDataBase* refDb = m_master->GetDbFromGuid(ref);
    ASSERT_NE(refDb, nullptr);
    ASSERT_EQ(refDb->OpenDb(), 1);
    const std::string field = std::string("Orvp://") + kFailingBase + "::|0x00000005|0x00020000";
    const std::string whole = std::string("Orvp://") + kFailingBase + "::|0x00000005";
    struct Case {
        const char* known;  // the address the reference storage knows; null: none
        const char* result;
        std::string asked;
    };
    const Case cases[] = {
        {field.c_str(), "::|0x0000004D", field + ";"},
        {whole.c_str(), "::|0x0000004D", field + ";" + whole + ";"},
        {nullptr, nullptr, field + ";" + whole + ";"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // The reference base's storage, seen through its configuration.
        OrvFakeStorage storage(refDb->GetIni());
        if (c.known)
            storage.m_names[c.known] = ClDocId(0x4D, 0);
        ISrvIniData* opened = refDb->GetIni();
        opened->AddRef();
        refDb->SetIni(storage.Ini());

        const ClDocId id(5, 0x00020003);
        CString out;
        const LPCSTR result = ClOrvDocParam::GetExtRefUrl(&out, &id, docBase, ref);
        if (c.result)
            EXPECT_STREQ(result, (std::string("Orvp://") + kOpenBase + c.result).c_str());
        else
            EXPECT_EQ(result, nullptr);
        EXPECT_EQ(storage.m_namesAsked, c.asked);

        refDb->SetIni(opened);
        opened->Release();
        EXPECT_EQ(storage.m_refs, 1u);
        EXPECT_EQ(OrvFakeCurObj::s_live, 0);
    }
}

// The main section names the open base as the reference base.
class OrvParamBindExtRef : public OrvParamBind {
protected:
    OrvParamBindExtRef() { m_extRefBase = kOpenBase; }
};

TEST_F(OrvParamBindExtRef, ReferenceBaseFromTheMainSection)
{
    GUID docBase;
    ASSERT_EQ(SrvChartoCLSID(kFailingBase, &docBase), S_OK);
    ClNfDataBase* refDb = m_master->GetExtRefDb(FALSE);
    ASSERT_NE(refDb, nullptr);
    ASSERT_EQ(refDb->OpenDb(), 1);
    OrvFakeStorage storage(refDb->GetIni());
    storage.m_names[std::string("Orvp://") + kFailingBase + "::|0x00000005"] = ClDocId(0x4D, 0x00010000);
    ISrvIniData* opened = refDb->GetIni();
    opened->AddRef();
    refDb->SetIni(storage.Ini());

    const ClDocId id(5, 0);
    CString out;
    EXPECT_STREQ(ClOrvDocParam::GetExtRefUrl(&out, &id, docBase, GUID{}),
                 (std::string("Orvp://") + kOpenBase + "::|0x0000004D|0x00010000").c_str());

    refDb->SetIni(opened);
    opened->Release();
    EXPECT_EQ(OrvFakeCurObj::s_live, 0);
}

}  // namespace
