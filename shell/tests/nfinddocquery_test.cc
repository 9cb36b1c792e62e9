// The search document opened on a query file: the same file, loaded during
// a navigation from outside the program, sets the search's options and has
// its result-set file written when the search ends; loaded from a link
// (a navigation from inside), it still sets the automatic search but its
// result-set file is neither kept nor written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/model/storagemaster.h"
#include "common/model/tests/orvparamtestbase.h"
#include "common/model/tests/orvparamtestini.h"
#include "shell/app/guinavorigin.h"
#include "shell/find/nfinddoc.h"
#include "shell/find/orvfindparam.h"
#include "shell/tests/findsearchfakes.h"

using namespace searchtest;

namespace {

namespace fs = std::filesystem;

constexpr char kBaseId[] = "{11111111-2222-3333-4444-555555555555}";

class ClQueryFindDoc : public ClNFindDoc {
public:
    using ClNFindDoc::LoadQueryFile;
    using ClNFindDoc::WriteResultSet;
};

// The process id keeps parallel runs apart and the counter keeps the tests of one process apart,
// so the first call in process 42 gives nfinddocquery_42_1.
fs::path FreshDir()
{
    static int counter = 0;
    const fs::path dir =
        fs::temp_directory_path() / ("nfinddocquery_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    fs::create_directories(dir);
    return dir;
}

class NFindDocQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(m_ini.Get(), nullptr);
        ASSERT_EQ(OrvParamTestAddBase(m_master, m_ini.Get()), 1);
        m_previous = ClOrvParam::GetSMaster();
        // The storage master is shared state, so the old one is kept for TearDown. The query file
        // is found through this one: kBaseId names the base, whose DbRootPath is m_dir, and q.xml
        // is the path below it.
        ClOrvParam::SetSMaster(&m_master);
        std::ofstream(m_dir / "q.xml") << "<OrvFind VER=\"1.1\"><QUERY SEARCH=\"Y\" HIDDEN=\"Y\"><RESULTSETFILE>"
                                       << m_result.string() << "</RESULTSETFILE></QUERY></OrvFind>";
        m_doc = new ClQueryFindDoc;
        m_doc->TestSetInquiry(new ClFormInquiry({}, &m_find, &m_view, &m_names, &m_storage),
                              std::chrono::steady_clock::now);
        m_param.m_strNameSpace = kBaseId;
        m_param.m_strPath = "q.xml";
    }
    void TearDown() override
    {
        // The document goes while the fakes and the master still exist. The old master is put back
        // before m_master is destroyed with the fixture.
        delete m_doc;
        ClOrvParam::SetSMaster(m_previous);
        fs::remove_all(m_dir);
    }

    // Members are initialised in the order declared: m_result and m_ini use m_dir and must stay
    // below it.
    fs::path m_dir = FreshDir();
    fs::path m_result = m_dir / "result.xml";
    OrvParamTestIni m_ini{"Base", std::string("[Base]\nDBName = Law\nDBID = ") + kBaseId +
                                      "\nDbRootPath = " + m_dir.string() + "\n"};
    ClNfStorageMaster m_master;
    ClNfStorageMaster* m_previous = nullptr;
    ClScriptedFind m_find;
    ClHistoryView m_view;
    ClFakeNameAttr m_names;
    ClFakeStorage m_storage;
    ClOrvFindParam m_param;
    ClQueryFindDoc* m_doc = nullptr;
};

TEST_F(NFindDocQueryTest, AnOutsideNavigationWritesTheResultSetFile)
{
    {
        // The origin object lives only for the loading. WriteResultSet runs after it is gone, so
        // whether a file is written is settled when the query is read, by keeping its path or
        // leaving it out.
        ClGuiNavigationOrigin outside(true);
        m_doc->LoadQueryFile(&m_param);
    }
    EXPECT_EQ(m_doc->Search().Options().m_bAutomatic, 1);
    EXPECT_EQ(m_doc->Search().Options().m_bOpenNavigator, 0);
    EXPECT_STREQ(m_doc->Search().Options().m_strResultSetFile, m_result.string().c_str());
    // Nothing found: the empty file.
    EXPECT_EQ(m_doc->WriteResultSet(""), 1);
    // Asserted because file_size throws when the file does not exist.
    ASSERT_TRUE(fs::exists(m_result));
    EXPECT_EQ(fs::file_size(m_result), 0u);
}

TEST_F(NFindDocQueryTest, ALinkStillSearchesButWritesNoFile)
{
    m_doc->LoadQueryFile(&m_param);
    EXPECT_EQ(m_doc->Search().Options().m_bAutomatic, 1);
    EXPECT_TRUE(m_doc->Search().Options().m_strResultSetFile.IsEmpty());
    // The answer is 1 even with no path, the same as when the file was written, so the disk has to
    // be checked as well.
    EXPECT_EQ(m_doc->WriteResultSet(""), 1);
    EXPECT_FALSE(fs::exists(m_result));
}

}  // namespace
