/*
 * Keeps the HTML option key under the program's registry root and reads the default character set
 * from it. The writer fills in defaults only when it creates the key itself, and the reader falls
 * back to Windows-1251, so neither depends on the other having run.
 */
#include "htmlview/mshtmlregistry.h"

#include "base/comhelp.h"
#include "platform/win/registry.h"

namespace {

bool g_settingsPending = true;  // GUI thread only

}  // namespace

const std::string& MsHtmlOptionKeyPath()
{
    static std::string path;
    // An empty root is not remembered: the next call asks again, and the path is fixed once a root
    // is there.
    if (path.empty()) {
        const char* root = SrvGetAppRootRegKey();
        if (root && *root)
            path = std::string(root) + "\\Internet Explorer";
    }
    return path;
}

void MsHtmlWriteRegistrySettings()
{
    if (!g_settingsPending || MsHtmlOptionKeyPath().empty())
        return;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, MsHtmlOptionKeyPath().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return;
    // A key that was already there keeps its values; defaults go only into a new one.
    if (disposition == REG_OPENED_EXISTING_KEY) {
        RegCloseKey(key);
        return;
    }
    HKEY international = nullptr;
    if (RegCreateKeyExA(key, "International", 0, nullptr, 0, KEY_WRITE, nullptr, &international, nullptr) ==
        ERROR_SUCCESS) {
        const DWORD autoDetect = 0;
        const BYTE codePage[4] = {0xE3, 0x04, 0x00, 0x00};  // 1251, little-endian
        RegSetValueExA(international, "AutoDetect", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&autoDetect),
                       sizeof(autoDetect));
        RegSetValueExA(international, "Default_CodePage", 0, REG_BINARY, codePage, sizeof(codePage));
        RegCloseKey(international);
    }
    RegCloseKey(key);
    // Cleared only after the key was created here, so an earlier return leaves the next call to
    // try again.
    g_settingsPending = false;
}

std::string MsHtmlDefaultCharset()
{
    UINT codePage = 1251;
    HKEY key = nullptr;
    const std::string path = MsHtmlOptionKeyPath() + "\\International";
    if (!MsHtmlOptionKeyPath().empty() &&
        RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        BYTE data[4] = {};
        DWORD size = sizeof(data);
        DWORD type = 0;
        // Both types are accepted because the four bytes are read alike, lowest first: E3 04 00 00
        // gives 0xE3 + 0x04 * 256 = 1251. A value of another size or type leaves the default.
        if (RegQueryValueExA(key, "Default_CodePage", nullptr, &type, data, &size) == ERROR_SUCCESS &&
            size == sizeof(data) && (type == REG_BINARY || type == REG_DWORD))
            codePage = data[0] | data[1] << 8 | data[2] << 16 | static_cast<UINT>(data[3]) << 24;
        RegCloseKey(key);
    }
    if (codePage == 65001)
        return "utf-8";
    // Only code pages with a "windows-" name pass; 1252 gives "windows-1252", while 866 falls
    // through to "windows-1251".
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
        return "windows-" + std::to_string(codePage);
    return "windows-1251";
}
