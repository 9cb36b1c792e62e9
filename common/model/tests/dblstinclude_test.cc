// A copied base's include in a base registry file, in the in-memory test
// environment: which lines count as the base already listed, the line
// appended with CR LF (and a line end first where the last line had none),
// a read-only file made writable, and a missing file's message.
#include <gtest/gtest.h>

#include <string>

#include "classlib/services/tests/boxdouble.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"
#include "common/model/dblstinclude.h"

namespace {

TEST(DbListIncludeText, WhichLinesNameTheBase)
{
    struct Case {
        const char* m_text;
        bool m_listed;
    };
    // Letter case, blanks around the equals sign, an earlier section and a trailing comment do not
    // matter. The letters St and the whole path do: Db.ini.old only begins with the wanted name,
    // and a closing bracket on the next line does not complete the entry.
    const Case cases[] = {
        {"#include = [St,Db\\Db.ini]\r\n", true},
        {"#include = [st,DB\\db.INI]", true},
        {"[Other]\r\n#include=[sT,db\\db.ini] ; base\r\n", true},
        {"#include = [St,Db\\Db.ini.old]\r\n", false},
        {"#include = [St,Db\\Db.ini\r\n]\r\n", false},
        {"#include = [Gr,Db\\Db.ini]\r\n", false},
        {"[x] [St,Db\\Db.ini]\r\n", false},  // only the first '[' of a line counts
        {"#include = [St,\r\n", false},
        {"", false},
        {"[", false},
    };
    for (const Case& c : cases) {
        const std::string text = c.m_text;
        EXPECT_EQ(OrvDbListHasInclude(text.data(), text.data() + text.size(), "Db\\Db.ini"), c.m_listed) << text;
    }
}

class DbListIncludeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
    }
    // The test environment keeps under /d what the code under test opens as C:\d. A missing file
    // fails the test here and gives an empty text.
    std::string Text()
    {
        std::string text;
        EXPECT_TRUE(m_env.GetFile("/d/OrvDbLst.ini", &text));
        return text;
    }

    // m_scope is given a pointer to m_env, and members are destroyed in reverse order, so m_env
    // must stay declared before it.
    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
    ClScriptedBoxes m_boxes;
};

TEST_F(DbListIncludeTest, AppendsWithLineEnds)
{
    struct Case {
        const char* m_before;
        const char* m_after;
    };
    const Case cases[] = {
        {"#include = [St,Db1\\Db1.ini]\r\n",
         "#include = [St,Db1\\Db1.ini]\r\n#include = [St,Db\\Db.ini]\r\n"},
        {"#include = [St,Db1\\Db1.ini]",
         "#include = [St,Db1\\Db1.ini]\r\n#include = [St,Db\\Db.ini]\r\n"},
        {"", "#include = [St,Db\\Db.ini]\r\n"},
        {"#include = [ST,DB\\DB.INI]", "#include = [ST,DB\\DB.INI]"},
    };
    // Each case starts from its own text. The last one returns TRUE with the file unchanged, so
    // the result says that the base is listed, not that a line was written.
    for (const Case& c : cases) {
        m_env.PutFile("/d/OrvDbLst.ini", c.m_before);
        EXPECT_TRUE(OrvIncludeInDbList("C:\\d\\OrvDbLst.ini", "Db\\Db.ini", nullptr));
        EXPECT_EQ(Text(), c.m_after) << c.m_before;
    }
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

TEST_F(DbListIncludeTest, AReadOnlyFileIsMadeWritable)
{
    m_env.PutFile("/d/OrvDbLst.ini", "");
    ASSERT_EQ(m_env.SetReadOnly("/d/OrvDbLst.ini", true), 0);
    EXPECT_TRUE(OrvIncludeInDbList("C:\\d\\OrvDbLst.ini", "Db\\Db.ini", nullptr));
    EXPECT_EQ(Text(), "#include = [St,Db\\Db.ini]\r\n");
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

TEST_F(DbListIncludeTest, AMissingFileIsNotMade)
{
    // Each test gets a new m_env and nothing is put into it here, so the file does not exist. The
    // call must report that and must not create the file.
    EXPECT_FALSE(OrvIncludeInDbList("C:\\d\\OrvDbLst.ini", "Db\\Db.ini", nullptr));
    std::string text;
    EXPECT_FALSE(m_env.GetFile("/d/OrvDbLst.ini", &text));
    // An ASSERT, because the checks after it read m_calls[0].
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка открытия\rFile: C:\\d\\OrvDbLst.ini\rError 3");
    EXPECT_EQ(m_boxes.m_calls[0].m_type, MB_ICONERROR);
}

}  // namespace
