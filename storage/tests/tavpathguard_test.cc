// The path guard on the real file system (links need it): a root folder in
// a temporary folder with a file, a sub-folder written in other letter
// cases, links inside and out of the root, and a file beside the root.
// Each relative path is either refused or resolved to the entry inside the
// root it names.
#include "storage/objects/tavpathguard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/win/winpath.h"
#include "recdb/tests/containerkit.h"

namespace {

TEST(TavPathGuard, RefusesWhatLeavesTheRootAndResolvesTheRest)
{
    containertest::TempFolder tmp;
    const std::string root = tmp.Path() + "root";
    std::filesystem::create_directories(root + "/Sub");
    containertest::WriteHostFile(root + "/a.htm", {'a'});
    containertest::WriteHostFile(root + "/Sub/B.htm", {'b'});
    containertest::WriteHostFile(tmp.Path() + "outside.htm", {'o'});
    ASSERT_EQ(symlink("../outside.htm", (root + "/out.htm").c_str()), 0);
    ASSERT_EQ(symlink(tmp.Path().c_str(), (root + "/outdir").c_str()), 0);
    ASSERT_EQ(symlink("Sub/B.htm", (root + "/in.htm").c_str()), 0);
    std::string winRoot;
    ASSERT_TRUE(WinPathFromHost(root, &winRoot));
    const std::string real = std::filesystem::canonical(root).string();
    const std::string outside = std::filesystem::canonical(tmp.Path() + "outside.htm").string();

    struct Case {
        std::string relative;
        const char* host;  // below the root; null: refused
    };
    const Case cases[] = {
        {"a.htm", "/a.htm"},
        {"sub\\b.HTM", "/Sub/B.htm"},
        {"Sub/../a.htm", "/a.htm"},
        {"in.htm", "/Sub/B.htm"},
        {"../outside.htm", nullptr},
        {"Sub\\..\\..\\outside.htm", nullptr},
        {outside, nullptr},
        {"\\outside.htm", nullptr},
        {"C:\\outside.htm", nullptr},
        {"c:a.htm", nullptr},
        {"out.htm", nullptr},
        {"outdir\\outside.htm", nullptr},
        {"missing.htm", nullptr},
        {"", nullptr},
    };
    for (const bool closed : {false, true}) {
        const std::string given = closed ? winRoot + "\\" : winRoot;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.relative + (closed ? " (root with its separator)" : ""));
            TAV_GUARDED_PATH out;
            ASSERT_EQ(TavGuardPath(given.c_str(), c.relative.c_str(), &out), c.host != nullptr);
            if (!c.host)
                continue;
            EXPECT_EQ(out.m_hostPath, real + c.host);
            std::string back;
            ASSERT_EQ(WinResolvePath(out.m_winPath, &back), 0u);
            EXPECT_EQ(back, real + c.host);
        }
    }
}

}  // namespace
