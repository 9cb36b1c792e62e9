/*
 * Reads two start settings, each from one source: the registry, or an ini file when one is named.
 * Both readers report whether the value was there, and Read puts a default made from the
 * executable's folder in place of an absent one. Nothing is written back.
 */
#include "app/orvstartvalues.h"

#include <cstring>
#include <vector>

#include "platform/win/profile.h"
#include "platform/win/registry.h"

namespace {

// What the ini read gives back for a missing value.
constexpr char kAbsent[] = "***###***###";
// A longer ini value is cut to 4095 characters and the terminator.
constexpr DWORD kIniBufferSize = 4096;

bool FromRegistry(const std::string& regKey, const char* name, std::string* value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, regKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    bool found = false;
    // The first query gets only type and size; the second fetches the data.
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // Registry strings may be stored without a terminator. The extra zero byte ends the text
        // in that case, and assign stops at the first zero.
        std::vector<BYTE> data(size + 1, 0);
        // The type is tested again because the value can change between the two queries.
        if (RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS && type == REG_SZ) {
            value->assign(reinterpret_cast<const char*>(data.data()));
            found = true;
        }
    }
    RegCloseKey(key);
    return found;
}

bool FromIni(const std::string& regIni, const std::string& regKey, const char* name, std::string* value)
{
    std::vector<char> buffer(kIniBufferSize);
    const std::string section = "HKLM\\" + regKey;
    // The whole key name is part of the section, as in [HKLM\Software\Z9\orv]. A missing file,
    // section or name gives back kAbsent alike.
    GetPrivateProfileStringA(section.c_str(), name, kAbsent, buffer.data(), kIniBufferSize, regIni.c_str());
    if (std::strcmp(buffer.data(), kAbsent) == 0)
        return false;
    value->assign(buffer.data());
    return true;
}

std::string Read(const std::string& regKey, const std::string& regIni, const char* name, std::string fallback)
{
    std::string value;
    // With an ini file named, the registry is not consulted, even for a value the file lacks.
    const bool found = regIni.empty() ? FromRegistry(regKey, name, &value) : FromIni(regIni, regKey, name, &value);
    // A value that is present but empty is kept; only an absent one takes the fallback.
    return found ? value : fallback;
}

}  // namespace

ClOrvStartValues OrvReadStartValues(const std::string& regKey, const std::string& regIni,
                                    const std::string& exeFolder)
{
    const std::string& f = exeFolder;
    ClOrvStartValues values;
    values.m_image = Read(regKey, regIni, "Image", f + "\\Ver100b\\OrvGui.dll");
    // For the folder "C:\w\bin" this gives
    // "Orv,C:\w\bin\Orv.ini,C:\w\bin\Orv.prm,StpSrc=C:\w\bin|StpLbl=*".
    values.m_iniData =
        Read(regKey, regIni, "IniData", "Orv," + f + "\\Orv.ini," + f + "\\Orv.prm,StpSrc=" + f + "|StpLbl=*");
    return values;
}
