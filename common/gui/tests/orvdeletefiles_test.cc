// The delete-files dialog's rules without a window: Space over a selection
// (a table of focused checks and selections), and deletion in a temporary
// folder: only checked files go, a long path is never cut to the file
// named by its first 260 characters, and every file that stays is listed,
// in row order, in one message.
#include "common/gui/orvdeletefiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The rows of paths, every one checked.
ClOrvDeleteFilesRows Rows(std::initializer_list<std::string> paths)
{
    CStringArray array;
    for (const std::string& path : paths)
        array.Add(path.c_str());
    return ClOrvDeleteFilesRows(array);
}

std::vector<int> Checks(const ClOrvDeleteFilesRows& rows)
{
    std::vector<int> checks;
    for (int i = 0; i < rows.GetCount(); ++i)
        checks.push_back(rows.IsChecked(i) ? 1 : 0);
    return checks;
}

TEST(DeleteFilesRowsTest, SpaceGivesTheSelectionTheOppositeOfTheFocusedCheck)
{
    struct Case {
        const char* m_what;
        std::vector<int> m_before;
        std::vector<int> m_selected;
        int m_focused;
        BOOL m_handled;
        std::vector<int> m_after;
    };
    const Case cases[] = {
        {"checked focus unchecks the selection", {1, 1, 1, 1}, {0, 2, 3}, 2, TRUE, {0, 1, 0, 0}},
        {"unchecked focus checks the selection", {1, 0, 1, 0}, {0, 1, 3}, 1, TRUE, {1, 1, 1, 1}},
        {"focus outside the selection still decides", {1, 0, 0}, {1, 2}, 0, TRUE, {1, 0, 0}},
        {"no focused row changes nothing", {1, 1}, {0, 1}, -1, FALSE, {1, 1}},
        {"a focus past the rows changes nothing", {1, 1}, {0}, 2, FALSE, {1, 1}},
    };
    for (const Case& c : cases) {
        CStringArray paths;
        for (size_t i = 0; i < c.m_before.size(); ++i)
            paths.Add("f");
        ClOrvDeleteFilesRows rows(paths);
        EXPECT_EQ(Checks(rows), std::vector<int>(c.m_before.size(), 1)) << "every row starts checked";
        for (size_t i = 0; i < c.m_before.size(); ++i)
            rows.SetChecked(static_cast<int>(i), c.m_before[i]);
        EXPECT_EQ(rows.ToggleSelected(c.m_selected, c.m_focused), c.m_handled) << c.m_what;
        EXPECT_EQ(Checks(rows), c.m_after) << c.m_what;
    }
}

class DeleteFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("orvdelete_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Make(const std::string& name)
    {
        const fs::path path = m_dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }

    fs::path m_dir;
};

TEST_F(DeleteFilesTest, OnlyCheckedFilesAreDeleted)
{
    const std::string a = Make("a.txt"), b = Make("b.txt"), c = Make("c.txt");
    ClOrvDeleteFilesRows rows = Rows({a, b, c});
    rows.SetChecked(1, FALSE);
    EXPECT_TRUE(rows.DeleteChecked().empty());
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    EXPECT_FALSE(fs::exists(c));
}

TEST_F(DeleteFilesTest, ALongPathIsNeverCutToAnotherFile)
{
    const std::string folder = std::string(100, 'd') + "/";
    const std::string base = (m_dir / folder).string();
    ASSERT_LT(base.size(), 260u - 20);
    const std::string longPath = Make(folder + std::string(300 - base.size(), 'n'));
    ASSERT_EQ(longPath.size(), 300u);
    const std::string prefix = Make(folder + std::string(260 - base.size(), 'n'));
    ASSERT_EQ(prefix, longPath.substr(0, 260));

    // Windows' file functions refuse a path this long, and so does ours:
    // the file is reported as not deleted, and the file that its first 260
    // characters name is left alone.
    const std::vector<CString> failures = Rows({longPath}).DeleteChecked();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_STREQ(failures[0], longPath.c_str());
    EXPECT_TRUE(fs::exists(prefix));
}

TEST_F(DeleteFilesTest, FilesThatStayAreListedInOneMessage)
{
    const std::string kept = Make("kept.txt");
    const std::string gone = Make("gone.txt");
    const std::string missing = (m_dir / "missing.txt").string();
    const std::string folder = (m_dir / "sub").string();
    fs::create_directories(folder);

    ClOrvDeleteFilesRows rows = Rows({missing, gone, folder, kept});
    rows.SetChecked(3, FALSE);
    const std::vector<CString> failures = rows.DeleteChecked();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_STREQ(failures[0], missing.c_str());
    EXPECT_STREQ(failures[1], folder.c_str());
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(kept));

    EXPECT_STREQ(OrvDeleteFailuresText(failures), ("Не удалось удалить файлы:\n" + missing + "\n" + folder).c_str());
    EXPECT_STREQ(OrvDeleteFailuresText({}), "");
}

}  // namespace
