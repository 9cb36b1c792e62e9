// File walks over a real folder tree: files before folders in each folder,
// masks, the callbacks' answers (skip a folder, stop the walk), the
// after-folder callback after each descent, invalid roots, and symbolic
// links: a link back to the root and a link out of the tree are never
// walked, so the walk ends and stays inside. SfcCreateTmpDir names its
// folder with the prefix.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/services/sfcfiles.h"
#include "classlib/services/sfcpath.h"
#include "platform/win/winpath.h"

namespace fs = std::filesystem;

namespace {

// One of these travels through a walk as the user pointer, and the callbacks cast it back. The
// defaults neither skip nor stop: a reported path relative to the root is never empty, so the
// empty m_skipFolder matches no folder.
struct Recorder {
    std::string m_root;  // Windows form with a trailing "\"
    std::vector<std::string> m_events;
    std::string m_skipFolder;
    // The count is raised before it is compared, so the first value tested is 1 and -1 is never
    // reached.
    int m_stopAfterFiles = -1;
    int m_files = 0;

    // The parts are joined without a separator, so the walk must hand over folders ending in "\".
    // With root "R\", folder "R\sub1\" and name "c.txt" the result is "sub1\c.txt"; a path spelled
    // with another root keeps its full text behind "OUTSIDE:" and fails the comparison.
    std::string Relative(LPCSTR folder, const WIN32_FIND_DATAA* data) const
    {
        std::string path = std::string(folder) + data->cFileName;
        return path.compare(0, m_root.size(), m_root) == 0 ? path.substr(m_root.size()) : "OUTSIDE:" + path;
    }
};

SFC_EF_RC OnFile(LPCSTR folder, const WIN32_FIND_DATAA* data, void* user)
{
    auto* r = static_cast<Recorder*>(user);
    r->m_events.push_back("file " + r->Relative(folder, data));
    // The file is recorded before the answer is chosen, so a limit of 3 leaves exactly three files
    // in the list.
    return ++r->m_files == r->m_stopAfterFiles ? SFC_EF_RC_STOP : SFC_EF_RC_CONTINUE;
}

SFC_EF_RC OnFolder(LPCSTR folder, const WIN32_FIND_DATAA* data, void* user)
{
    auto* r = static_cast<Recorder*>(user);
    std::string relative = r->Relative(folder, data);
    r->m_events.push_back("folder " + relative);
    // The event is already in the list here, so a skipped folder still shows up itself, only
    // without contents.
    return relative == r->m_skipFolder ? SFC_EF_RC_SKIP : SFC_EF_RC_CONTINUE;
}

SFC_EF_RC AfterFolder(LPCSTR folder, const WIN32_FIND_DATAA* data, void* user)
{
    auto* r = static_cast<Recorder*>(user);
    r->m_events.push_back("after " + r->Relative(folder, data));
    return SFC_EF_RC_CONTINUE;
}

class SfcEnumerateFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/sfcwalkXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        m_tree = m_base / "tree";
        fs::create_directories(m_tree / "sub1" / "deep");
        fs::create_directories(m_tree / "sub2");
        fs::create_directories(m_base / "outside");
        // The folders must exist by now, because ofstream creates none. The last name climbs out
        // of the tree to fill the folder that the "out" link leads to.
        for (const char* file : {"a.txt", "b.ini", "sub1/c.txt", "sub1/deep/d.txt", "sub2/e.txt", "../outside/x.txt"})
            std::ofstream(m_tree / file) << "x";
        fs::create_directory_symlink(m_tree, m_tree / "loop");
        fs::create_directory_symlink(m_base / "outside", m_tree / "out");
        // Unlike the two folder links, a link to a file is expected in the results, as an ordinary
        // file.
        fs::create_symlink(m_tree / "a.txt", m_tree / "link.txt");
        ASSERT_TRUE(WinPathFromHost(m_tree.string(), &m_winTree));
        m_recorder.m_root = m_winTree + "\\";
    }
    // remove_all deletes links without following them, so the loop does no harm.
    void TearDown() override { fs::remove_all(m_base); }

    fs::path m_base, m_tree;
    std::string m_winTree;
    Recorder m_recorder;
};

}  // namespace

TEST_F(SfcEnumerateFilesTest, WalksFilesThenFoldersAndNeverFollowsLinks)
{
    EXPECT_EQ(SfcEnumerateFilesEx(m_winTree.c_str(), "*", "*.txt", OnFolder, OnFile, AfterFolder, &m_recorder), 1);
    // The whole list is compared, so a walked link would appear as an extra "folder loop" or
    // "folder out". The inner folder's "after" event comes before the outer one's.
    const std::vector<std::string> want = {
        "file a.txt",          "file link.txt",         "folder sub1",     "file sub1\\c.txt",
        "folder sub1\\deep",   "file sub1\\deep\\d.txt", "after sub1\\deep", "after sub1",
        "folder sub2",         "file sub2\\e.txt",      "after sub2",
    };
    EXPECT_EQ(m_recorder.m_events, want);
}

TEST_F(SfcEnumerateFilesTest, SkipAndStop)
{
    m_recorder.m_skipFolder = "sub1";
    // A null folder mask lets every folder through, and skipping still counts as a complete walk
    // (1).
    EXPECT_EQ(SfcEnumerateFiles(m_winTree.c_str(), nullptr, "*.txt", OnFolder, OnFile, &m_recorder), 1);
    EXPECT_EQ(m_recorder.m_events, (std::vector<std::string>{"file a.txt", "file link.txt", "folder sub1",
                                                             "folder sub2", "file sub2\\e.txt"}));

    Recorder stopping;
    stopping.m_root = m_recorder.m_root;
    stopping.m_stopAfterFiles = 3;
    // Without a folder callback, folders would be entered. The third file is link.txt, so the stop
    // comes in the root, before sub1, and turns the result into 0.
    EXPECT_EQ(SfcEnumerateFiles(m_winTree.c_str(), "*", "*", nullptr, OnFile, &stopping), 0);
    EXPECT_EQ(stopping.m_events, (std::vector<std::string>{"file a.txt", "file b.ini", "file link.txt"}));
}

TEST_F(SfcEnumerateFilesTest, FolderMaskAndRootForms)
{
    // Forward slashes, no trailing separator, and a folder mask that only names sub2.
    std::string slashed = m_winTree;
    for (char& ch : slashed)
        ch = ch == '\\' ? '/' : ch;
    // The mask matches sub2 whatever the case. The recorder's root keeps its backslashes, so the
    // events match only if the walk reports folders with backslashes too.
    EXPECT_EQ(SfcEnumerateFiles(slashed.c_str(), "SUB2", "*.ini", OnFolder, OnFile, &m_recorder), 1);
    EXPECT_EQ(m_recorder.m_events, (std::vector<std::string>{"file b.ini", "folder sub2"}));
}

TEST_F(SfcEnumerateFilesTest, InvalidRootsGiveZero)
{
    const std::string missing = m_winTree + "\\missing";
    const std::string file = m_winTree + "\\a.txt";
    // The cast gives all list elements one type; a bare nullptr would stop the list's type from
    // being deduced.
    for (const char* root : {missing.c_str(), file.c_str(), "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(SfcEnumerateFiles(root, "*", "*", OnFolder, OnFile, &m_recorder), 0) << (root ? root : "null");
    EXPECT_TRUE(m_recorder.m_events.empty());
}

TEST(SfcCreateTmpDir, MakesAFolderWithThePrefix)
{
    struct Case { const char* prefix; const char* want; };
    const Case cases[] = {{nullptr, "Sfc"}, {"Orv", "Orv"}};
    for (const Case& c : cases) {
        CString folder;
        ASSERT_EQ(SfcCreateTmpDir(folder, c.prefix), 1);
        CString name(folder);
        // With a trailing separator left on, there would be no last name to take.
        name.TrimRight('\\');
        ClSfcPath(name).GetFileName(name);
        EXPECT_EQ(name.Find(c.want), 0) << folder;
        EXPECT_NE(GetFileAttributesA(folder) & FILE_ATTRIBUTE_DIRECTORY, 0u);
        // Only an empty folder can be removed this way, so this also shows that the new folder
        // holds nothing.
        EXPECT_TRUE(RemoveDirectoryA(folder));
    }
}
