#include "htmlview/mshtmlregistry.h"

#include "base/comhelp.h"
#include "platform/win/registry.h"

namespace {

bool g_settingsPending = true;  // GUI thread only

}  // namespace

const std::string& MsHtmlOptionKeyPath()
{
    static std::string path;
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
    g_settingsPending = false;
}
