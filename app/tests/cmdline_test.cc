// The command line as a table: the address and its own-name prefix, the
// switches with values (first -RegIni and -TmpDir winning without consuming
// a second value, the last -RegKey winning, a trailing switch ignored), the
// flags, and switches compared with case.
#include <gtest/gtest.h>

#include "app/orvcmdline.h"

namespace {

TEST(OrvCmdLine, Table)
{
    struct {
        std::vector<std::string> m_args;
        const char* m_address;
        const char* m_regIni;
        const char* m_tmpDir;
        const char* m_regKey;
    } const cases[] = {
        {{}, "", "", "", "Software\\Z9\\orv"},
        {{"-RegIni", "a.ini", "-RegIni", "b.ini"}, "b.ini", "a.ini", "", "Software\\Z9\\orv"},
        {{"Orv-orvp://x"}, "orvp://x", "", "", "Software\\Z9\\orv"},
        {{"orv-orvp://x"}, "orvp://x", "", "", "Software\\Z9\\orv"},
        {{"ORV-orvp://x", "second"}, "orvp://x", "", "", "Software\\Z9\\orv"},
        {{"orvp://x-orv-"}, "orvp://x-orv-", "", "", "Software\\Z9\\orv"},
        {{"orv"}, "orv", "", "", "Software\\Z9\\orv"},
        {{"-RegIni"}, "", "", "", "Software\\Z9\\orv"},
        {{"x", "-TmpDir"}, "x", "", "", "Software\\Z9\\orv"},
        {{"-regini", "a.ini"}, "a.ini", "", "", "Software\\Z9\\orv"},
        {{"-RegKey", "one", "-RegKey", "two"}, "", "", "", "Software\\Z9\\two"},
        {{"-RegKey", "one", "-RegKey"}, "", "", "", "Software\\Z9\\one"},
        {{"-TmpDir", "/t1", "-TmpDir", "/t2"}, "/t2", "", "/t1", "Software\\Z9\\orv"},
        {{"-Unknown", "addr"}, "addr", "", "", "Software\\Z9\\orv"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.m_args)
            shown += arg + " ";
        SCOPED_TRACE(shown);
        ClOrvCmdLine line;
        // The default key is set before reading, and -RegKey replaces its last part only: "two"
        // turns Software\Z9\orv into Software\Z9\two.
        line.m_regKey = "Software\\Z9\\orv";
        OrvReadCommandLine(c.m_args, "orv", &line);
        EXPECT_EQ(line.m_address, c.m_address);
        EXPECT_EQ(line.m_regIni, c.m_regIni);
        EXPECT_EQ(line.m_tmpDir, c.m_tmpDir);
        EXPECT_EQ(line.m_regKey, c.m_regKey);
        // The temporary registry mode follows from a folder being given; a trailing -TmpDir
        // without a value leaves it off.
        EXPECT_EQ(line.m_bTmpRegMode, line.m_tmpDir.size() > 0);
    }
}

TEST(OrvCmdLine, Flags)
{
    ClOrvCmdLine line;
    OrvReadCommandLine({"-NotDelTmpDir", "-NotDelTmpReg", "-NotSplash", "-Hidden"}, "orv", &line);
    EXPECT_FALSE(line.m_bDelTmpDir);
    EXPECT_FALSE(line.m_bDelTmpReg);
    EXPECT_FALSE(line.m_bSplash);
    EXPECT_TRUE(line.m_bHidden);

    // Switches in the wrong case leave the defaults, splash on and not hidden, and are not taken
    // for an address although they match no switch.
    ClOrvCmdLine lower;
    OrvReadCommandLine({"-notsplash", "-hidden"}, "orv", &lower);
    EXPECT_TRUE(lower.m_bSplash);
    EXPECT_FALSE(lower.m_bHidden);
    EXPECT_TRUE(lower.m_address.empty());
}

}  // namespace
