// A file replaced whole on the host keeps the permission bits of the file
// it replaces (a user's shared, executable or read-only file stays so),
// and a new name gets 0666 less the umask; the private temporary file's
// 0600 never shows, and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/replacefile.h"

namespace {

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/replaceXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_umask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(m_umask);
        std::filesystem::remove_all(m_folder);
    }
    std::string Path(const char* name) const { return m_folder + "/" + name; }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static mode_t Mode(const std::string& path)
    {
        struct stat st{};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    std::string m_folder;
    mode_t m_umask = 022;
};

TEST_F(ReplaceFileTest, KeepsTheReplacedFilesModeOrGivesANewNameTheUmasksDefault)
{
    const struct {
        const char* what;
        int oldMode;  // -1: no file of that name yet
        mode_t umask;
        mode_t expected;
    } cases[] = {
        {"shared with the group", 0640, 077, 0640},
        {"readable by all", 0644, 077, 0644},
        {"executable", 0755, 022, 0755},
        {"private", 0600, 022, 0600},
        {"read-only", 0444, 022, 0444},
        {"new under 022", -1, 022, 0644},
        {"new under 027", -1, 027, 0640},
        {"new under 077", -1, 077, 0600},
    };
    for (const auto& c : cases) {
        const std::string path = Path("list.ini");
        std::filesystem::remove(path);
        if (c.oldMode >= 0) {
            std::ofstream(path) << "old";
            ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.oldMode)), 0) << c.what;
        }
        ::umask(c.umask);
        ASSERT_EQ(WinReplaceFile(path, "new bytes"), 0) << c.what;
        EXPECT_EQ(Read(path), "new bytes") << c.what;
        EXPECT_EQ(Mode(path), c.expected) << c.what << ": " << std::oct << Mode(path);
        size_t names = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder))
            ++names;
        EXPECT_EQ(names, 1u) << c.what << ": nothing left beside the file";
    }
}

}  // namespace
