// Loading a search from an XML query file (testdata/queryfile) copied into
// the "queries" folder of a base's root folder: which element the query
// is restored from, the settings each file sets, the files it may ask for
// by the navigation's origin, the path rule, and the two messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/sfcxml.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/orvparamtestbase.h"
#include "common/model/tests/orvparamtestini.h"
#include "common/model/docid.h"
#include "common/model/tsinquiry.h"
#include "shell/find/findqueryfiles.h"
#include "shell/find/findqueryload.h"
#include "shell/app/guinavorigin.h"

namespace {

namespace fs = std::filesystem;

// Runs query files through the loader against a real folder tree and checks three results: the
// calls on a recording target, the option values and the message boxes. The fixture makes a fresh
// base folder, describes it in an ini text and installs its own storage master, so an address
// naming this id leads to that folder. The id therefore stands both in the ini's DBID and in the
// namespace of the addresses, and the two must agree. Later tests go through ClOrvFindQueryFiles
// and the navigation guard instead.
constexpr char kBaseId[] = "{11111111-2222-3333-4444-555555555555}";

// Without ORV_TEST_SRCDIR the fixtures are looked for under the current directory.
fs::path QueryFixtures()
{
    const char* root = std::getenv("ORV_TEST_SRCDIR");
    return fs::path(root != nullptr ? root : ".") / "testdata" / "queryfile";
}

// Records what loading asks of the search document.
class ClRecordingTarget : public OrvIQueryFileTarget {
public:
    // The element's name is noted before the scripted result is returned, so a test can tell a
    // restore that failed from one that was not tried.
    HRESULT RestoreQuery(IXMLDOMNode* query) override
    {
        CString name;
        SfcXmlGetNodeName(query, &name);
        m_restored = name.GetString();
        return m_restoreResult;
    }
    void WriteDictionaries(const std::vector<SOrvDictRequest>& requests) override
    {
        // One text per request, as id|name|formatted|file. A request without a name keeps its
        // empty place, as in "12||0|dates.xml".
        for (const SOrvDictRequest& request : requests)
            m_dicts.push_back(std::to_string(request.m_lId) + "|" + request.m_strName.GetString() + "|" +
                              std::to_string(request.m_bFormatted) + "|" + request.m_strFile.GetString());
    }
    void ReadSelection(const std::vector<CString>& ids) override
    {
        // Set apart from the list, so a call with no ids still differs from no call. The ids stay
        // text: "0x10" is compared as written, not as 16.
        m_selectionRead = true;
        for (const CString& id : ids)
            m_selection.push_back(id.GetString());
    }

    HRESULT m_restoreResult = S_OK;
    std::string m_restored;
    std::vector<std::string> m_dicts;
    bool m_selectionRead = false;
    std::vector<std::string> m_selection;
};

// One base whose "DbRootPath" is a fresh folder holding the fixtures in "queries".
class QueryLoad : public ::testing::Test {
protected:
    // The folder tree comes first, then the base read from the ini, and last the global storage
    // master, which is swapped only once m_master holds the base.
    void SetUp() override
    {
        m_root = m_dir / "root";
        fs::create_directories(m_root / "queries");
        for (const auto& entry : fs::directory_iterator(QueryFixtures()))
            fs::copy_file(entry.path(), m_root / "queries" / entry.path().filename());
        ASSERT_NE(m_ini.Get(), nullptr);
        ASSERT_EQ(OrvParamTestAddBase(m_master, m_ini.Get()), 1);
        m_previous = ClOrvParam::GetSMaster();
        ClOrvParam::SetSMaster(&m_master);
        // The configuration is read quietly; the load's messages must show.
        m_wasSilent = SfcSetSilentMode(FALSE);
    }
    // m_master is a member and dies with the fixture after this, so the global pointer has to be
    // put back here. The folder is removed last.
    void TearDown() override
    {
        SfcSetSilentMode(m_wasSilent);
        ClOrvParam::SetSMaster(m_previous);
        fs::remove_all(m_dir);
    }

    // Static and given the folder, because it runs in the initializer of m_ini, before SetUp. The
    // "root" folder it names does not exist yet at that point; SetUp creates it.
    static std::string IniText(const fs::path& dir)
    {
        return std::string("[Base]\nDBName = Law\nDBID = ") + kBaseId + "\nDbRootPath = " + (dir / "root").string() +
               "\n";
    }

    static ClOrvURL Address(const std::string& path, const std::string& query)
    {
        ClOrvURL address;
        address.m_strProtocol = "OrvP";
        address.m_strNameSpace = kBaseId;
        address.m_strPath = path.c_str();
        address.m_strQuery = query.c_str();
        return address;
    }
    // Results gather in m_target and m_options, so a test that loads more than once resets both in
    // between.
    bool Load(const std::string& path, const std::string& query, bool outside)
    {
        return OrvLoadQueryFile(Address(path, query), outside, &m_target, &m_options);
    }

    // The process id keeps parallel runs apart and the counter keeps tests of one process apart:
    // process 4321 gets findquery_4321_1, then findquery_4321_2.
    static fs::path FreshDir()
    {
        static int counter = 0;
        const fs::path dir =
            fs::temp_directory_path() / ("findquery_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(dir);
        return dir;
    }

    // Must stay declared before m_ini, whose initializer reads it; members are initialized in
    // declaration order.
    fs::path m_dir = FreshDir();
    OrvParamTestIni m_ini{"Base", IniText(m_dir)};
    fs::path m_root;
    ClNfStorageMaster m_master;
    ClNfStorageMaster* m_previous = nullptr;
    BOOL m_wasSilent = FALSE;
    ClRecordingTarget m_target;
    SOrvQueryOptions m_options;
};

TEST_F(QueryLoad, FilesSetTheirQueryAndSettings)
{
    // One row per load. The four numbers are compared with the options after the load, and the
    // lists with what the target recorded.
    struct Case {
        const char* file;
        const char* query;
        bool outside;
        const char* restored;  // "" : nothing restored
        int automatic, report, navigator, formatted;
        const char* resultSet;
        std::vector<std::string> dicts;
        bool selectionRead;
        std::vector<std::string> selection;
    };
    const Case cases[] = {
        // Any VER but "1.1": the root is the query; QUERY, RESULTSETFILE and GETDICT mean nothing.
        {"v10_with_query.xml", "", true, "OrvFind", 1, 0, 1, 0, "", {}, false, {}},
        {"v11_flags.xml", "", true, "QUERY", 1, 0, 0, 1, "out\\result.xml",
         {"7|Kind|1|kinds.xml", "12||0|dates.xml"}, true, {"5", "0x10"}},
        // Only "Y" and "N" count, and only their first character.
        {"v11_lower_flags.xml", "", true, "query", 0, 1, 1, 0, "result.xml", {}, false, {}},
        // An address's search=" keeps the automatic search off and the report on.
        {"v11_flags.xml", "search=\"no\"", true, "QUERY", 0, 1, 0, 1, "out\\result.xml",
         {"7|Kind|1|kinds.xml", "12||0|dates.xml"}, true, {"5", "0x10"}},
        // Dictionaries are written at load time, even without a query.
        {"v11_no_query.xml", "", true, "", 0, 1, 1, 0, "", {"0|Kind|0|kinds.xml"}, false, {}},
        // From inside: no files, the query still restored.
        {"v11_flags.xml", "", false, "QUERY", 1, 0, 0, 0, "", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.query + (c.outside ? " outside" : " inside"));
        // Options and recordings from the row before would otherwise show up in this one.
        m_target = ClRecordingTarget();
        m_options = SOrvQueryOptions();
        ClScriptedBoxes boxes;
        // The expected return value comes from the row itself: a load succeeds exactly when a
        // query was restored, so v11_no_query.xml, with an empty name, must return false even
        // though it writes a dictionary.
        EXPECT_EQ(Load(std::string("queries\\") + c.file, c.query, c.outside), *c.restored != '\0');
        EXPECT_TRUE(boxes.m_calls.empty());
        EXPECT_EQ(m_target.m_restored, c.restored);
        EXPECT_EQ(m_options.m_bAutomatic, c.automatic);
        EXPECT_EQ(m_options.m_bReportNotFound, c.report);
        EXPECT_EQ(m_options.m_bOpenNavigator, c.navigator);
        EXPECT_EQ(m_options.m_bFormattedResultSet, c.formatted);
        EXPECT_STREQ(m_options.m_strResultSetFile, c.resultSet);
        EXPECT_EQ(m_target.m_dicts, c.dicts);
        EXPECT_EQ(m_target.m_selectionRead, c.selectionRead);
        EXPECT_EQ(m_target.m_selection, c.selection);
    }
}

// The same file sets automatic to 1 and the report to 0 when its restore succeeds. Here the target
// is still asked, as the recorded name shows, but the options keep their starting 0 and 1.
TEST_F(QueryLoad, AFailedRestoreLeavesTheSettings)
{
    m_target.m_restoreResult = E_FAIL;
    EXPECT_FALSE(Load("queries/v11_flags.xml", "", true));
    EXPECT_EQ(m_target.m_restored, "QUERY");
    EXPECT_EQ(m_options.m_bAutomatic, 0);
    EXPECT_EQ(m_options.m_bReportNotFound, 1);
}

TEST_F(QueryLoad, FilesThatCannotBeUsedShowTheirMessage)
{
    const std::string open = "Ошибка открытия файла: \"";
    const std::string format = "Ошибка xml формата в файле: \"";
    struct Case {
        std::string path;
        bool outside;
        std::string message;
    };
    // A copy of a good query file is put beside the root folder, so the refusals below come from
    // where the file lies and not from its content or absence.
    fs::create_directories(m_dir / "etc");
    fs::copy_file(m_root / "queries" / "v11_flags.xml", m_dir / "etc" / "x.xml");
    // The last two rows show how a path is resolved before it is reported. From root/queries, two
    // ".." steps lead to the test folder, so the message names etc/x.xml there. An absolute path
    // from inside is hung below the root instead, and the message names that longer path. A
    // broken.xml gets the opening message, while the format message is for foo_root.xml.
    const Case cases[] = {
        {"queries\\missing.xml", true, open + (m_root / "queries" / "missing.xml").string() + "\""},
        {"queries\\broken.xml", true, open + (m_root / "queries" / "broken.xml").string() + "\""},
        {"queries\\foo_root.xml", true, format + (m_root / "queries" / "foo_root.xml").string() + "\""},
        // A link may not leave the base's root folder, by ".." or by an absolute path.
        {"queries\\..\\..\\etc\\x.xml", false, open + (m_dir / "etc" / "x.xml").string() + "\""},
        {(m_dir / "etc" / "x.xml").string(), false,
         open + (m_root / (m_dir / "etc" / "x.xml").relative_path()).string() + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_target = ClRecordingTarget();
        m_options = SOrvQueryOptions();
        ClScriptedBoxes boxes;
        EXPECT_FALSE(Load(c.path, "", c.outside));
        // Fatal, because the next lines index the first call.
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, c.message);
        EXPECT_EQ(boxes.m_calls[0].m_caption, "Результаты поиска");
        EXPECT_EQ(boxes.m_calls[0].m_type, 48u);
        EXPECT_EQ(m_target.m_restored, "");
        EXPECT_TRUE(m_target.m_dicts.empty());
    }
}

// The counterpart of the last row above: the same kind of absolute path, outside the root, is
// opened as given when the caller is outside.
TEST_F(QueryLoad, AnOutsideCallerMayNameAFileAnywhere)
{
    fs::create_directories(m_dir / "elsewhere");
    const fs::path file = m_dir / "elsewhere" / "q.xml";
    fs::copy_file(m_root / "queries" / "v11_flags.xml", file);
    ClScriptedBoxes boxes;
    EXPECT_TRUE(Load(file.string(), "", true));
    EXPECT_TRUE(boxes.m_calls.empty());
    EXPECT_EQ(m_target.m_restored, "QUERY");
    EXPECT_STREQ(m_options.m_strResultSetFile, "out\\result.xml");
}

// The search document's side: the file restores its inquiry, and its
// result-set file is written only when an outside caller named it.
TEST_F(QueryLoad, TheSearchDocumentWritesTheResultSetAnOutsideFileNamed)
{
    // Lies in the test folder, so TearDown removes it with the rest.
    const fs::path result = m_dir / "result.xml";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the loads below read it.
    std::ofstream(m_root / "queries" / "to_file.xml")
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
        << "<OrvFind VER=\"1.1\"><QUERY HIDDEN=\"Y\" SEARCH=\"Y\"><FINDNAME>Мой запрос</FINDNAME>"
        << "<RESULTSETFILE>" << result.string() << "</RESULTSETFILE></QUERY></OrvFind>";
    // SetUp added one base to the master, and the inquiry is built over the first storage there.
    TSInquiry inquiry(m_master.m_arrStorages.GetAt(0));
    ClDocIdArr none;
    ClDocIdArr found;
    found.Add(ClDocId(7, 0));

    ClOrvFindQueryFiles inside;
    EXPECT_TRUE(inside.Load(Address("queries\\to_file.xml", ""), false, &inquiry));
    EXPECT_STREQ(inquiry.GetRootDump()->GetName(), "Мой запрос");
    EXPECT_EQ(inside.GetOptions().m_bAutomatic, 1);
    EXPECT_FALSE(inside.HasResultSetFile());
    // From inside, the file name in the query is not taken over: the call reports S_FALSE and
    // creates nothing, although the query itself was restored.
    EXPECT_EQ(inside.WriteResultSet("", none), S_FALSE);
    EXPECT_FALSE(fs::exists(result));

    ClOrvFindQueryFiles outside;
    EXPECT_TRUE(outside.Load(Address("queries\\to_file.xml", ""), true, &inquiry));
    EXPECT_EQ(outside.GetOptions().m_bOpenNavigator, 0);
    // An empty result still counts as written: the call returns 1 and leaves a file of zero bytes.
    EXPECT_EQ(outside.WriteResultSet("", none), 1);
    EXPECT_TRUE(fs::exists(result));
    EXPECT_EQ(fs::file_size(result), 0u);
    // A storage that cannot be had: nothing written over the file.
    std::ofstream(result) << "kept";
    // This time there is an id to write, but the address leads to no storage. The call must fail
    // before the file is opened for writing, or the word put there would be lost.
    EXPECT_EQ(outside.WriteResultSet("OrvP://x", found), E_FAIL);
    std::ifstream in(result);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
}

// Each guard puts back the state it found, so the answers run false, true, false, true, false as
// the scopes open and close.
TEST(NavigationOrigin, OutsideOnlyWhileTheGuardLivesAndInsideNests)
{
    EXPECT_FALSE(GuiIsOutsideNavigation());
    {
        ClGuiNavigationOrigin outside(true);
        EXPECT_TRUE(GuiIsOutsideNavigation());
        {
            ClGuiNavigationOrigin inside(false);
            EXPECT_FALSE(GuiIsOutsideNavigation());
        }
        EXPECT_TRUE(GuiIsOutsideNavigation());
    }
    EXPECT_FALSE(GuiIsOutsideNavigation());
}

}  // namespace
