// The names derived from the executable's path, the registry key's limits,
// and the two start values: defaults from the executable folder, a
// registry value counting only as a string, and the -RegIni file's section
// "HKLM\<key>" with a missing value taking the default.
#include <gtest/gtest.h>

#include <cstring>

#include "app/orvnames.h"
#include "app/orvstartvalues.h"
#include "app/tests/apptestkit.h"
#include "platform/win/registry.h"

namespace {

TEST(OrvNames, FromTheExecutablePath)
{
    // The base name loses only what follows its last dot, so "Orv.x.exe" gives "Orv.x", while the
    // dot in the folder "a.b" stays. Forward slashes come back as backslashes, and a name without
    // an extension is kept whole.
    struct {
        const char* m_path;
        const char* m_folder;
        const char* m_base;
    } const cases[] = {
        {"C:\\w\\bin\\orv", "C:\\w\\bin", "orv"},
        {"C:/w/bin/Orv.exe", "C:\\w\\bin", "Orv"},
        {"C:\\w\\a.b\\Orv.x.exe", "C:\\w\\a.b", "Orv.x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_path);
        const ClOrvNames names = OrvNamesFromPath(c.m_path);
        EXPECT_EQ(names.m_exeFolder, c.m_folder);
        EXPECT_EQ(names.m_baseName, c.m_base);
        EXPECT_EQ(names.m_regKey, std::string("Software\\Z9\\") + c.m_base);
        EXPECT_EQ(names.m_tmpRegKey, std::string("Software\\Z9_Temp_") + c.m_base);
    }
}

TEST(OrvNames, RegistryKeyLimits)
{
    EXPECT_TRUE(OrvRegKeyUsable("Software\\Z9\\orv"));
    // The limit applies to one key name between backslashes, not to the whole path: 255 characters
    // after the last backslash pass, 256 fail.
    EXPECT_TRUE(OrvRegKeyUsable("Software\\Z9\\" + std::string(255, 'k')));
    EXPECT_FALSE(OrvRegKeyUsable("Software\\Z9\\" + std::string(256, 'k')));
    // The prefix counts here, as no backslash follows it: "Z9_Temp_" is 8 characters, and 8 + 250
    // = 258 exceeds 255.
    EXPECT_FALSE(OrvRegKeyUsable("Software\\Z9_Temp_" + std::string(250, 'k')));
    EXPECT_FALSE(OrvRegKeyUsable(""));
}

class OrvStartValuesTest : public ::testing::Test {
protected:
    // Creates the key or opens the existing one, so repeated calls in a test add values to the
    // same key.
    void SetValue(const char* name, DWORD type, const std::string& data)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Z9\\orv", &key), ERROR_SUCCESS);
        // A REG_SZ size includes the terminating null; other types pass exactly the bytes given.
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>(type == REG_SZ ? data.size() + 1 : data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    ClAppTestFolder m_folder;
};

// The empty ini path selects the registry. This test sets nothing there, so it needs a key without
// values left by other tests.
TEST_F(OrvStartValuesTest, DefaultsFromTheExecutableFolder)
{
    const ClOrvStartValues values = OrvReadStartValues("Software\\Z9\\orv", "", "C:\\w\\bin");
    EXPECT_EQ(values.m_image, "C:\\w\\bin\\Ver100b\\OrvGui.dll");
    EXPECT_EQ(values.m_iniData, "Orv,C:\\w\\bin\\Orv.ini,C:\\w\\bin\\Orv.prm,StpSrc=C:\\w\\bin|StpLbl=*");
}

TEST_F(OrvStartValuesTest, RegistryStringsOnly)
{
    // The explicit length 4 keeps the zero bytes, which would otherwise end the string after the
    // first byte. Each value is judged alone: Image falls back to its default while IniData is
    // still taken.
    SetValue("Image", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    SetValue("IniData", REG_SZ, "Main,C:\\c\\main.ini");
    const ClOrvStartValues values = OrvReadStartValues("Software\\Z9\\orv", "", "C:\\w");
    EXPECT_EQ(values.m_image, "C:\\w\\Ver100b\\OrvGui.dll");
    EXPECT_EQ(values.m_iniData, "Main,C:\\c\\main.ini");
}

TEST_F(OrvStartValuesTest, IniFileInsteadOfTheRegistry)
{
    // Must not show up in the result: with an ini file given, a value missing there takes the
    // default, not the registry's.
    SetValue("IniData", REG_SZ, "from the registry");
    // IniData stands under another section, so it counts as missing for this key.
    m_folder.Write("start.ini", "[HKLM\\Software\\Z9\\orv]\nImage=C:\\g\\Gui.dll\n[Other]\nIniData=x\n");
    const ClOrvStartValues values = OrvReadStartValues("Software\\Z9\\orv", m_folder.File("start.ini"), "C:\\w");
    EXPECT_EQ(values.m_image, "C:\\g\\Gui.dll");
    EXPECT_EQ(values.m_iniData, "Orv,C:\\w\\Orv.ini,C:\\w\\Orv.prm,StpSrc=C:\\w|StpLbl=*");

    // A missing file leaves both defaults.
    const ClOrvStartValues none = OrvReadStartValues("Software\\Z9\\orv", m_folder.File("none.ini"), "C:\\w");
    EXPECT_EQ(none.m_image, "C:\\w\\Ver100b\\OrvGui.dll");
}

}  // namespace
