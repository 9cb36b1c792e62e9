// The option key's settings: an existing key is left untouched with its
// "International" values (and the next viewer looks again); a missing one
// is created with the Windows-1251 settings, once per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/comhelp.h"
#include "htmlview/mshtmlregistry.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;

// The bytes of value in the option key's "International", or "<none>".
std::string International(const char* value)
{
    HKEY key = nullptr;
    const std::string path = MsHtmlOptionKeyPath() + "\\International";
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<none>";
    BYTE data[16] = {};
    DWORD size = sizeof(data);
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, value, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return "<none>";
    return std::to_string(type) + ":" + std::string(reinterpret_cast<const char*>(data), size);
}

TEST(MsHtmlRegistry, ExistingKeyKeptMissingKeyWrittenOnce)
{
    const std::string previous = RegGetStorageFolder();
    const fs::path folder = fs::temp_directory_path() / "mshtmlregistry_test";
    fs::remove_all(folder);
    RegSetStorageFolder(folder.string());
    ASSERT_EQ(SrvSetAppRootRegKey("Software\\OrvViewerTest"), 1);
    ASSERT_EQ(MsHtmlOptionKeyPath(), "Software\\OrvViewerTest\\Internet Explorer");

    // A key the user already has: nothing changes.
    HKEY key = nullptr;
    const std::string international = MsHtmlOptionKeyPath() + "\\International";
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, international.c_str(), &key), ERROR_SUCCESS);
    const DWORD one = 1;
    RegSetValueExA(key, "AutoDetect", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
    RegCloseKey(key);
    MsHtmlWriteRegistrySettings();
    EXPECT_EQ(International("AutoDetect"), std::to_string(REG_DWORD) + ":" + std::string("\x01\0\0\0", 4));
    EXPECT_EQ(International("Default_CodePage"), "<none>");

    // The next viewer finds no key: it is written.
    ASSERT_EQ(SrvRecursiveDeleteKey(HKEY_CURRENT_USER, MsHtmlOptionKeyPath().c_str()), ERROR_SUCCESS);
    MsHtmlWriteRegistrySettings();
    EXPECT_EQ(International("AutoDetect"), std::to_string(REG_DWORD) + ":" + std::string("\0\0\0\0", 4));
    EXPECT_EQ(International("Default_CodePage"), std::to_string(REG_BINARY) + ":" + std::string("\xE3\x04\0\0", 4));

    // Written once per process.
    ASSERT_EQ(SrvRecursiveDeleteKey(HKEY_CURRENT_USER, MsHtmlOptionKeyPath().c_str()), ERROR_SUCCESS);
    MsHtmlWriteRegistrySettings();
    EXPECT_EQ(International("AutoDetect"), "<none>");

    RegSetStorageFolder(previous);
    fs::remove_all(folder);
}

}  // namespace
