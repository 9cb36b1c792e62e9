// Self-registration, the application's registry root and the browser
// version check.
#include <cstring>
#include <string>
#include <vector>

#include "base/comhelp.h"
#include "platform/win/module.h"

namespace {

constexpr size_t kAppRootCapacity = 513;  // 512 characters and the NUL
// SrvGetAppRootRegKey returns a pointer to this array, so a text obtained earlier changes when the
// key is set again. Empty until the first successful set.
char g_appRootRegKey[kAppRootCapacity] = "";

// Creates HKEY_CLASSES_ROOT\key[\subKey] and sets its default value when
// value is not null; the first registry error, or ERROR_SUCCESS.
LONG SetClassesKeyAndValue(const char* key, const char* subKey, const char* value)
{
    // A null key becomes an error code, which Note can record like any registry failure.
    if (key == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::string path = key;
    if (subKey != nullptr)
        path.append("\\").append(subKey);
    HKEY created = nullptr;
    // An existing key is opened instead of created, and missing parent keys are created on the
    // way, so registering again simply overwrites the values.
    LONG err = RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, &created, nullptr);
    if (err != ERROR_SUCCESS)
        return err;
    // A null value leaves an existing default value as it is. The size passed for a REG_SZ counts
    // the NUL.
    if (value != nullptr)
        err = RegSetValueExA(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                             static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(created);
    return err;
}

// Keeps the first failure.
void Note(LONG err, LONG* first)
{
    if (*first == ERROR_SUCCESS)
        *first = err;
}

// Version components: digits separated by '.'; false when text is not one.
bool ParseVersion(const char* text, std::vector<uint64_t>* parts)
{
    parts->clear();
    const char* p = text;
    while (true) {
        // Every component must begin with a digit, which refuses "", ".5", "4..7" and "4.".
        if (*p < '0' || *p > '9')
            return false;
        uint64_t v = 0;
        // Growth stops once v has reached 10^12, so a long run of digits cannot overflow and wrap
        // to a small number. All digits are still consumed, and the component stays below 10^13.
        for (; *p >= '0' && *p <= '9'; ++p)
            v = v < 1000000000000ull ? v * 10 + static_cast<uint64_t>(*p - '0') : v;  // large stays large
        parts->push_back(v);
        if (*p == 0)
            return true;
        if (*p++ != '.')
            return false;
    }
}

// <0, 0, >0; missing components count as 0.
int CompareVersions(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    // Runs to the end of the longer list: "4.71.1712" against 4.71 is decided in the third round,
    // 1712 against 0, while "4.71.0" equals 4.71.
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        uint64_t x = i < a.size() ? a[i] : 0;
        uint64_t y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace

int SrvSetRegKeyAndValue(const char* key, const char* subKey, const char* value)
{
    return SetClassesKeyAndValue(key, subKey, value) == ERROR_SUCCESS ? 1 : 0;
}

HRESULT SrvRegisterServer(HINSTANCE module, const GUID& clsid, const char* description,
                          const char* versionIndependentProgId, const char* progId)
{
    // Checked before the first write, so a missing ProgID leaves the registry unchanged.
    if (versionIndependentProgId == nullptr || progId == nullptr)
        return E_INVALIDARG;
    char modulePath[1024];
    if (GetModuleFileNameA(module, modulePath, sizeof(modulePath)) == 0)
        return HRESULT_FROM_WIN32(GetLastError());
    char id[39];
    SrvCLSIDtoChar(clsid, id, sizeof(id));
    std::string clsidKey = std::string("CLSID\\") + id;

    // Stays ERROR_SUCCESS until a write fails; Note then keeps that code while the remaining
    // writes are still tried.
    LONG first = ERROR_SUCCESS;
    Note(SetClassesKeyAndValue(clsidKey.c_str(), nullptr, description), &first);
    Note(SetClassesKeyAndValue(clsidKey.c_str(), "InprocServer32", modulePath), &first);
    Note(SetClassesKeyAndValue(clsidKey.c_str(), "ProgID", progId), &first);
    Note(SetClassesKeyAndValue(clsidKey.c_str(), "VersionIndependentProgID", versionIndependentProgId), &first);
    Note(SetClassesKeyAndValue(versionIndependentProgId, nullptr, description), &first);
    Note(SetClassesKeyAndValue(versionIndependentProgId, "CLSID", id), &first);
    Note(SetClassesKeyAndValue(versionIndependentProgId, "CurVer", progId), &first);
    Note(SetClassesKeyAndValue(progId, nullptr, description), &first);
    Note(SetClassesKeyAndValue(progId, "CLSID", id), &first);
    // ERROR_SUCCESS maps to S_OK; access denied (5), for example, becomes 0x80070005.
    return HRESULT_FROM_WIN32(static_cast<DWORD>(first));
}

HRESULT SrvUnregisterServer(const GUID& clsid, const char* versionIndependentProgId, const char* progId)
{
    char id[39];
    SrvCLSIDtoChar(clsid, id, sizeof(id));
    // The results of the three deletions are dropped, so a key that is already gone does not keep
    // the others from being removed.
    SrvRecursiveDeleteKey(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + id).c_str());
    if (versionIndependentProgId != nullptr)
        SrvRecursiveDeleteKey(HKEY_CLASSES_ROOT, versionIndependentProgId);
    if (progId != nullptr)
        SrvRecursiveDeleteKey(HKEY_CLASSES_ROOT, progId);
    return S_OK;
}

LONG SrvRecursiveDeleteKey(HKEY parent, const char* subKey)
{
    HKEY key = nullptr;
    LONG err = RegOpenKeyExA(parent, subKey, 0, KEY_ALL_ACCESS, &key);
    if (err != ERROR_SUCCESS)
        return err;
    // Always the first sub-key: each one is gone before the next is asked for.
    while (true) {
        // A registry key name has at most 255 characters, so the NUL always fits.
        char name[256];
        // Set anew in each round, because the call replaces the capacity with the length of the
        // name it found.
        DWORD size = sizeof(name);
        err = RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (err == ERROR_NO_MORE_ITEMS)
            break;
        if (err == ERROR_SUCCESS)
            err = SrvRecursiveDeleteKey(key, name);
        // Any failure must end the loop: a sub-key that could not be deleted would stay at index 0
        // and be returned again without end.
        if (err != ERROR_SUCCESS) {
            RegCloseKey(key);
            return err;
        }
    }
    RegCloseKey(key);
    // The key must have no sub-keys left at this point, as RegDeleteKeyA refuses to delete one
    // that has. The handle opened above is closed first.
    return RegDeleteKeyA(parent, subKey);
}

int SrvSetAppRootRegKey(const char* key)
{
    // 512 characters pass and 513 are refused, since the NUL takes the last byte. A refused key
    // leaves the earlier one in place.
    if (key == nullptr || std::strlen(key) >= kAppRootCapacity)
        return 0;
    std::strcpy(g_appRootRegKey, key);
    return 1;
}

const char* SrvGetAppRootRegKey() { return g_appRootRegKey; }

int SrvIsExplorer40()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return 0;
    char version[256];
    // One byte is held back: size comes back as 255 at most, so the NUL written at version[size]
    // stays inside the array.
    DWORD size = sizeof(version) - 1;
    DWORD type = REG_NONE;
    LONG err = RegQueryValueExA(key, "Version", nullptr, &type, reinterpret_cast<BYTE*>(version), &size);
    RegCloseKey(key);
    if (err != ERROR_SUCCESS || type != REG_SZ)
        return 0;
    version[size] = 0;  // a stored text need not end in a NUL
    std::vector<uint64_t> found;
    if (!ParseVersion(version, &found))
        return 0;
    // Missing trailing components count as 0 and each component is compared as a number: "4.8"
    // gives 0 because 8 is below 71, and "5" gives 1.
    return CompareVersions(found, {4, 71}) >= 0 ? 1 : 0;
}
