// The version of a Windows executable from tiny images built here: the
// four numbers of 32-bit and 64-bit images, through a file of the OS seam,
// and no version for every cut of a good image, for broken offsets and for
// files that are no image.
#include <gtest/gtest.h>

#include "platform/win/drives.h"
#include "platform/win/peversion.h"
#include "platform/win/testenv.h"
#include "platform/win/tests/pebuilder.h"

namespace {

bool Version(const std::string& image, uint32_t* ms, uint32_t* ls)
{
    return WinPeFileVersion(reinterpret_cast<const uint8_t*>(image.data()), image.size(), ms, ls);
}

TEST(PeVersion, ReadsTheFixedFileVersion)
{
    for (bool wide : {false, true}) {
        uint32_t ms = 0, ls = 0;
        ASSERT_TRUE(Version(petest::BuildPe(0x00020003, 0x00040005, wide), &ms, &ls)) << wide;
        EXPECT_EQ(ms, 0x00020003u);
        EXPECT_EQ(ls, 0x00040005u);
    }
}

TEST(PeVersion, EveryCutImageHasNone)
{
    const std::string image = petest::BuildPe(1, 2);
    uint32_t ms = 0, ls = 0;
    for (size_t size = 0; size < image.size(); ++size) {
        // An exact-size copy, so that the sanitizer sees a read past the end.
        const std::string cut = image.substr(0, size);
        EXPECT_FALSE(Version(cut, &ms, &ls)) << size;
    }
}

TEST(PeVersion, BrokenHeadersHaveNone)
{
    struct Case {
        const char* m_what;
        size_t m_at;
        uint32_t m_value;
        size_t m_at2 = 0;  // a second change, where not 0
        uint32_t m_value2 = 0;
    };
    const Case cases[] = {
        {"no MZ", 0, 0},
        {"PE header outside the file", 0x3C, 0xFFFFFFF0},
        {"unknown optional header", 0x58, 0x30B},
        {"too few data directories", 0x58 + 0x5C, 2},
        {"resource directory in no section", 0x58 + 0x60 + 16, 0x9000},
        {"resource size past the section", 0x58 + 0x60 + 20, 0x10000},
        {"no version type", petest::kResourceFile + 0x10, 3},
        {"type entry naming data", petest::kResourceFile + 0x14, 0x18},
        {"sub-directory outside the block", petest::kResourceFile + 0x14, 0x80FFFFFF},
        {"entry count past the block", petest::kResourceFile + 0x0C, 0xFFFF0000, petest::kResourceFile + 0x10, 3},
        {"data outside the section", petest::kResourceFile + 0x48, 0x7FFFFFFF},
        {"data too short", petest::kResourceFile + 0x4C, 40},
        {"another key", petest::kResourceFile + 0x58 + 6, 'X'},
        {"bad signature", petest::kResourceFile + 0x58 + 40, 0xFEEF04BC},
    };
    for (const Case& c : cases) {
        std::string image = petest::BuildPe(1, 2);
        petest::Put32(image, c.m_at, c.m_value);
        if (c.m_at2 != 0)
            petest::Put32(image, c.m_at2, c.m_value2);
        uint32_t ms = 0, ls = 0;
        EXPECT_FALSE(Version(image, &ms, &ls)) << c.m_what;
    }
}

TEST(PeVersion, ReadsAFile)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ResetDriveMap();
    env.PutFile("/bin/a.exe", petest::BuildPe(0x00070008, 0x00090000));
    env.PutFile("/bin/empty.exe", "");
    env.PutFile("/bin/text.exe", "MZ but no image");
    uint32_t ms = 0, ls = 0;
    EXPECT_TRUE(WinFileVersion("C:\\BIN\\A.EXE", &ms, &ls));
    EXPECT_EQ(ms, 0x00070008u);
    EXPECT_EQ(ls, 0x00090000u);
    for (const char* none : {"C:\\bin\\empty.exe", "C:\\bin\\text.exe", "C:\\bin\\missing.exe", "C:\\bin"})
        EXPECT_FALSE(WinFileVersion(none, &ms, &ls)) << none;
}

}  // namespace
