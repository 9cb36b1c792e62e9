// Profile files: reading keys, key lists and section lists with the
// buffer rules (cut, never overrun; size 1 gives an empty text), checking
// and changing keys, and writing back through the five-file cache. A
// written file keeps its unchanged keys, its "#default" and "#include"
// lines and leaves out what the include merged in: the oracle is a fresh
// parse of the written file. The cache is seen from outside: a cached file
// does not see later changes on disk, and the sixth file pushes out the
// record in the last slot, writing it first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcprofile.h"

namespace fs = std::filesystem;

namespace {

const char kMainText[] =
    "top = t\n"
    "[General]\n"
    "Name = Value ; a comment\n"
    "Quoted = \"a;b\"\n"
    "Macro = <top>x\n"
    "Broken = <nokey>\n"
    "[General\\Sub]\n"
    "Deep = d\n"
    "[Other]\n"
    "#default = fallback\n"
    "Kept = 1\n"
    "#include = [Shared,shared.ini]\n";

const char kSharedText[] =
    "[Shared]\n"
    "FromShared = s\n";

class SfcProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_wasSilent = SfcSetSilentMode(TRUE);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("sfcprofile_") + info->name() + "_" +
                                             std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        Write("main.ini", kMainText);
        Write("shared.ini", kSharedText);
    }
    void TearDown() override
    {
        for (const std::string& file : m_used)
            SfcFlushProfileFile(file.c_str());
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The file's path as the profile functions take it; remembered for TearDown.
    const char* File(const std::string& name)
    {
        m_used.push_back((m_dir / name).string());
        return m_used.back().c_str();
    }
    std::string Get(const char* section, const char* key, const std::string& file)
    {
        char buffer[256];
        int failed = -1;
        SfcGetProfileString(section, key, "", buffer, sizeof buffer, File(file), &failed);
        return failed == 0 ? std::string(buffer) : std::string("<failed>");
    }

    fs::path m_dir;
    std::vector<std::string> m_used{};
    BOOL m_wasSilent = FALSE;
};

TEST_F(SfcProfileTest, ReadsKeysWithDefaultsAndCuts)
{
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        int size;
        const char* text;
        int result;
        int failed;
    } cases[] = {
        {"General", "Name", "def", 64, "Value", 5, 0},
        {"general", "NAME", "def", 64, "Value", 5, 0},
        {"General", "Quoted", "def", 64, "a;b", 3, 0},
        {"General", "Macro", "def", 64, "tx", 2, 0},
        {"General/Sub", "Deep", "def", 64, "d", 1, 0},
        {"General\\Sub", "Deep", "def", 64, "d", 1, 0},
        {"General", "Missing", "def", 64, "def", 3, 0},
        {"Nowhere", "Name", "def", 64, "def", 3, 0},
        {"Nowhere", "Name", nullptr, 64, "", 0, 0},
        {"General", "Name", "def", 3, "Va", 2, 0},
        {"General", "Name", "def", 1, "", 0, 0},
        // A value that cannot be expanded: the default, result 0, flagged.
        {"General", "Broken", "def", 64, "def", 0, 1},
    };
    for (const Case& c : cases) {
        char buffer[64];
        memset(buffer, 'x', sizeof buffer);
        int failed = -1;
        EXPECT_EQ(SfcGetProfileString(c.section, c.key, c.defaultValue, buffer, c.size, File("main.ini"), &failed),
                  c.result)
            << c.section << ":" << c.key << " size " << c.size;
        EXPECT_STREQ(buffer, c.text) << c.section << ":" << c.key << " size " << c.size;
        EXPECT_EQ(failed, c.failed) << c.section << ":" << c.key;
        if (c.size < 64) {
            EXPECT_EQ(buffer[c.size], 'x') << "written past the buffer";
        }
    }
}

TEST_F(SfcProfileTest, MissingFileFlagsAndLeavesTheBufferAlone)
{
    char buffer[8] = "keep";
    int failed = 0;
    EXPECT_EQ(SfcGetProfileString("General", "Name", "def", buffer, sizeof buffer, File("absent.ini"), &failed), 0);
    EXPECT_EQ(failed, 1);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(SfcCheckProfileKey("General", nullptr, File("absent.ini")), 0);
}

// Lists are names with terminators and one more terminator; the result is
// the position of the last name's terminator, and a list that does not fit
// is cut at size - 2.
TEST_F(SfcProfileTest, KeyAndSectionListsInBuffers)
{
    struct Case {
        const char* section;
        int size;
        std::string list;  // the bytes up to and including the final terminator
        int result;
    } cases[] = {
        {"General", 64, std::string("Name\0Quoted\0Macro\0Broken\0\0", 26), 24},
        {"General", 10, std::string("Name\0Quo\0\0", 10), 8},
        {"General", 2, std::string("\0\0", 2), 0},
        {"General", 1, std::string("\0", 1), 0},
        {"Nowhere", 64, std::string("\0", 1), 0},
        {nullptr, 64, std::string("General\0Other\0\0", 15), 13},
        {nullptr, 9, std::string("General\0\0", 9), 7},
    };
    for (const Case& c : cases) {
        char buffer[64];
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(SfcGetProfileString(c.section, nullptr, "", buffer, c.size, File("main.ini"), nullptr), c.result)
            << (c.section ? c.section : "(top)") << " size " << c.size;
        EXPECT_EQ(std::string(buffer, c.list.size()), c.list) << (c.section ? c.section : "(top)") << " size " << c.size;
        if (c.size < 64) {
            EXPECT_EQ(buffer[c.size], 'x') << "written past the buffer";
        }
    }
}

TEST_F(SfcProfileTest, CheckKeyAndSectionKeysWithPrefix)
{
    const char* file = File("main.ini");
    EXPECT_EQ(SfcCheckProfileKey("General", nullptr, file), 1);
    EXPECT_EQ(SfcCheckProfileKey("General", "quoted", file), 1);
    EXPECT_EQ(SfcCheckProfileKey("General", "Deep", file), 0);
    EXPECT_EQ(SfcCheckProfileKey("General\\Sub", "Deep", file), 1);
    EXPECT_EQ(SfcCheckProfileKey("Other", "FromShared", file), 1);  // merged in by the include
    EXPECT_EQ(SfcCheckProfileKey("Nowhere", nullptr, file), 0);

    LPCSTR* names = nullptr;
    ASSERT_EQ(SfcGetProfileSectionKeys("General", "n", &names, file), 1);
    EXPECT_STREQ(names[0], "Name");
    ASSERT_EQ(SfcGetProfileSectionKeys("General", "", &names, file), 4);
    EXPECT_STREQ(names[3], "Broken");
    EXPECT_EQ(SfcGetProfileSectionKeys("General", nullptr, &names, file), 0);
    EXPECT_EQ(SfcGetProfileSectionKeys(nullptr, "", &names, file), 0);
    EXPECT_EQ(SfcGetProfileSectionKeys("General", "", nullptr, file), 0);
    EXPECT_EQ(SfcGetProfileSectionKeys("Nowhere", "", &names, file), 0);
}

TEST_F(SfcProfileTest, WritingBackKeepsTheWholeFileButNotWhatWasIncluded)
{
    const char* file = File("main.ini");
    EXPECT_EQ(SfcWriteProfileString("General", "Name", "Changed", file), 1);
    EXPECT_EQ(SfcWriteProfileString("General", "Absent", "x", file), 0);  // only existing keys change
    EXPECT_EQ(SfcWriteProfileString("Nowhere", "Name", "x", file), 0);
    EXPECT_EQ(SfcWriteProfileString("General", "Name", nullptr, file), 0);
    EXPECT_EQ(Read("main.ini"), kMainText);  // nothing written yet

    EXPECT_EQ(SfcWriteProfileString(nullptr, nullptr, nullptr, file), 1);
    const std::string written = Read("main.ini");
    EXPECT_NE(written.find("#include"), std::string::npos) << written;
    EXPECT_NE(written.find("#default"), std::string::npos) << written;
    EXPECT_EQ(written.find("FromShared"), std::string::npos) << written;

    // A fresh parse of the written file gives every key back.
    ASSERT_TRUE(SfcFlushProfileFile(file));
    EXPECT_EQ(Get("General", "Name", "main.ini"), "Changed");
    EXPECT_EQ(Get("General", "Macro", "main.ini"), "tx");
    EXPECT_EQ(Get("General", "Quoted", "main.ini"), "a;b");
    EXPECT_EQ(Get("General\\Sub", "Deep", "main.ini"), "d");
    EXPECT_EQ(Get("Other", "Kept", "main.ini"), "1");
    EXPECT_EQ(Get("Other", "FromShared", "main.ini"), "s");
    char list[64];
    EXPECT_EQ(SfcGetProfileString(nullptr, nullptr, "", list, sizeof list, file, nullptr), 13);
    EXPECT_EQ(Read("shared.ini"), kSharedText);
}

TEST_F(SfcProfileTest, ValueThatWouldReadBackAsAReferenceIsRefused)
{
    const char* file = File("main.ini");
    EXPECT_EQ(SfcWriteProfileString("General", "Name", "[Other:Kept]", file), 0);
    EXPECT_EQ(Get("General", "Name", "main.ini"), "Value");
    // Texts with a role are escaped on output and read back as they were set.
    EXPECT_EQ(SfcWriteProfileString("General", "Name", "a;b <c> @d", file), 1);
    ASSERT_TRUE(SfcFlushProfileFile(file));
    EXPECT_EQ(Get("General", "Name", "main.ini"), "a;b <c> @d");
}

TEST_F(SfcProfileTest, CachedFileIgnoresDiskChangesUntilFlushed)
{
    EXPECT_EQ(Get("General", "Name", "main.ini"), "Value");
    Write("main.ini", "[General]\nName = Other\n");
    EXPECT_EQ(Get("General", "Name", "main.ini"), "Value");
    EXPECT_TRUE(SfcFlushProfileFile(File("main.ini")));  // unchanged: nothing written
    EXPECT_EQ(Read("main.ini"), "[General]\nName = Other\n");
    EXPECT_EQ(Get("General", "Name", "main.ini"), "Other");
    EXPECT_TRUE(SfcFlushProfileFile(File("never-loaded.ini")));
}

TEST_F(SfcProfileTest, SixthFilePushesOutTheLastSlotWritingItFirst)
{
    const std::vector<std::string> names = {"a.ini", "b.ini", "c.ini", "d.ini", "e.ini", "f.ini"};
    for (const std::string& name : names)
        Write(name, "[S]\nK = old\n");
    // Loads a..e into the five slots, each changed. Loading into slot 3 or
    // 4 moves the record to the front: the slots end as e, d, a, b, c.
    for (size_t i = 0; i < 5; ++i)
        ASSERT_EQ(SfcWriteProfileString("S", "K", "new", File(names[i])), 1) << names[i];
    for (const std::string& name : names)
        EXPECT_EQ(Read(name), "[S]\nK = old\n") << name;

    EXPECT_EQ(Get("S", "K", "f.ini"), "old");
    for (const std::string& name : names) {
        bool pushedOut = name == "c.ini";
        EXPECT_EQ(Read(name).find("new") != std::string::npos, pushedOut) << name;
    }
    // The others were still cached with their change.
    EXPECT_EQ(Get("S", "K", "a.ini"), "new");
}

TEST_F(SfcProfileTest, FailedWriteBackKeepsTheChangedCopy)
{
    const char* file = File("main.ini");
    ASSERT_EQ(SfcWriteProfileString("General", "Name", "Changed", file), 1);
    fs::remove(m_dir / "main.ini");
    fs::create_directory(m_dir / "main.ini");  // the file cannot be written now
    EXPECT_FALSE(SfcFlushProfileFile(file));
    EXPECT_EQ(SfcWriteProfileString(nullptr, nullptr, nullptr, file), 0);
    EXPECT_EQ(Get("General", "Name", "main.ini"), "Changed");

    fs::remove(m_dir / "main.ini");
    EXPECT_TRUE(SfcFlushProfileFile(file));
    EXPECT_EQ(Get("General", "Name", "main.ini"), "Changed");
}

}  // namespace
