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
    // The type leads in decimal, so the same bytes stored as REG_DWORD and as REG_BINARY compare
    // unequal.
    return std::to_string(type) + ":" + std::string(reinterpret_cast<const char*>(data), size);
}

// The engine's character set as the user's key says.
TEST(MsHtmlRegistry, DefaultCharsetFromTheKey)
{
    // The storage folder is a process-wide setting, so it is remembered here and put back at the
    // end for the tests that follow.
    const std::string previous = RegGetStorageFolder();
    const fs::path folder = fs::temp_directory_path() / "mshtmlregistry_charset_test";
    // Keys left by an interrupted run would otherwise be read as this run's.
    fs::remove_all(folder);
    RegSetStorageFolder(folder.string());
    // Must come before MsHtmlOptionKeyPath is called, since that path is built under this root.
    ASSERT_EQ(SrvSetAppRootRegKey("Software\\OrvViewerTest"), 1);
    const std::string international = MsHtmlOptionKeyPath() + "\\International";
    struct Case {
        DWORD type;
        std::string bytes;
        const char* charset;
    };
    // The bytes are little-endian: E4 04 is 0x04E4, which is 1252, and E9 FD is 0xFDE9, which is
    // 65001, UTF-8. Binary and DWORD values both count if four bytes long; the REG_SZ row has that
    // length and is turned down for its type.
    const Case cases[] = {
        {REG_BINARY, std::string("\xE4\x04\0\0", 4), "windows-1252"},
        {REG_DWORD, std::string("\x6A\x03\0\0", 4), "windows-874"},
        {REG_BINARY, std::string("\xE9\xFD\0\0", 4), "utf-8"},
        {REG_BINARY, std::string("\x62\x03\0\0", 4), "windows-1251"},  // 866: not offered
        {REG_BINARY, std::string("\xE4\x04", 2), "windows-1251"},        // too short
        {REG_SZ, std::string("1252", 4), "windows-1251"},
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, international.c_str(), &key), ERROR_SUCCESS);
        RegSetValueExA(key, "Default_CodePage", 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                       static_cast<DWORD>(c.bytes.size()));
        RegCloseKey(key);
        // The rows expect different answers within one process, so the character set has to be
        // read from the key on each call.
        EXPECT_EQ(MsHtmlDefaultCharset(), c.charset) << c.charset;
    }
    ASSERT_EQ(SrvRecursiveDeleteKey(HKEY_CURRENT_USER, MsHtmlOptionKeyPath().c_str()), ERROR_SUCCESS);
    EXPECT_EQ(MsHtmlDefaultCharset(), "windows-1251");

    RegSetStorageFolder(previous);
    fs::remove_all(folder);
}

// The steps depend on their order, because the settings are written once per process. A test that
// called MsHtmlWriteRegistrySettings earlier with no key present would use up that one write and
// make the middle step fail.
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
    // One differs from the zero that the settings would write, so an overwritten value would show.
    const DWORD one = 1;
    RegSetValueExA(key, "AutoDetect", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
    RegCloseKey(key);
    MsHtmlWriteRegistrySettings();
    EXPECT_EQ(International("AutoDetect"), std::to_string(REG_DWORD) + ":" + std::string("\x01\0\0\0", 4));
    EXPECT_EQ(International("Default_CodePage"), "<none>");
    EXPECT_EQ(MsHtmlDefaultCharset(), "windows-1251");

    // The next viewer finds no key: it is written.
    ASSERT_EQ(SrvRecursiveDeleteKey(HKEY_CURRENT_USER, MsHtmlOptionKeyPath().c_str()), ERROR_SUCCESS);
    MsHtmlWriteRegistrySettings();
    EXPECT_EQ(International("AutoDetect"), std::to_string(REG_DWORD) + ":" + std::string("\0\0\0\0", 4));
    // E3 04 is 0x04E3, which is 1251, stored as binary and not as a DWORD.
    EXPECT_EQ(International("Default_CodePage"), std::to_string(REG_BINARY) + ":" + std::string("\xE3\x04\0\0", 4));
    EXPECT_EQ(MsHtmlDefaultCharset(), "windows-1251");

    // Written once per process.
    ASSERT_EQ(SrvRecursiveDeleteKey(HKEY_CURRENT_USER, MsHtmlOptionKeyPath().c_str()), ERROR_SUCCESS);
    MsHtmlWriteRegistrySettings();
    // The key is missing again, yet this call leaves it so: the earlier write still counts after
    // its key is deleted.
    EXPECT_EQ(International("AutoDetect"), "<none>");

    RegSetStorageFolder(previous);
    fs::remove_all(folder);
}

}  // namespace
