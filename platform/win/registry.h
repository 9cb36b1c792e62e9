// The registry stand-in: the Windows registry functions the system calls,
// with Windows semantics and return codes, over text files kept one per
// hive (see "platform/win/registrytext.h" for the format and
// "platform/win/registryhive.h" for how files are read and written).
//
// Where the files are: the folder set with RegSetStorageFolder, else the
// environment variable ORV_REGISTRY_DIR, else $XDG_CONFIG_HOME/orv/registry,
// else ~/.config/orv/registry. Host paths.
//
// Behaviour worth knowing:
// - Key and value names compare case-insensitively (Windows-1251). Empty
//   components of a sub-key path ("a\\b", a leading or trailing "\") are
//   ignored; a component longer than 255 bytes is ERROR_INVALID_PARAMETER.
// - Every change is on disk when the call returns; a change that could not
//   be saved returns the save's error and is not kept in memory either.
//   RegFlushKey has nothing left to do.
// - RegDeleteKeyA refuses a key that has sub-keys (ERROR_ACCESS_DENIED), as
//   Windows NT does; a handle to a deleted key answers ERROR_KEY_DELETED.
// - The value "Version" of HKEY_LOCAL_MACHINE\Software\Microsoft\Internet
//   Explorer is answered by the stand-in, never stored: "11.0" (REG_SZ)
//   exactly when our HTML engine is installed on the machine, absent
//   otherwise; the key itself then exists too. "11.0" is the capability
//   level the system's HTML view checks for.
// - Access masks are accepted and not enforced; the registry is the user's.
// - All functions are thread-safe.
#pragma once

#include <string>
#include <vector>

#include "platform/win/hresult.h"
#include "platform/win/types.h"

typedef DWORD REGSAM;
typedef HKEY* PHKEY;

// The predefined keys, with the values Windows gives them.
#define ORV_PREDEFINED_HKEY(v) (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(v))))
#define HKEY_CLASSES_ROOT ORV_PREDEFINED_HKEY(0x80000000)
#define HKEY_CURRENT_USER ORV_PREDEFINED_HKEY(0x80000001)
#define HKEY_LOCAL_MACHINE ORV_PREDEFINED_HKEY(0x80000002)
#define HKEY_USERS ORV_PREDEFINED_HKEY(0x80000003)
#define HKEY_CURRENT_CONFIG ORV_PREDEFINED_HKEY(0x80000005)

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// subKey null or empty opens a new handle to hKey itself.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegOpenKeyA(HKEY hKey, LPCSTR subKey, PHKEY result);
// Creates the missing keys of the path; *disposition (when not null) says
// whether the last one was new. security is ignored.
LONG RegCreateKeyExA(HKEY hKey, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM sam,
                     const void* security, PHKEY result, LPDWORD disposition);
LONG RegCreateKeyA(HKEY hKey, LPCSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY hKey);
LONG RegFlushKey(HKEY hKey);
// Only the local machine (machine null or empty) is reachable: the result
// is the predefined key itself.
LONG RegConnectRegistryA(LPCSTR machine, HKEY hKey, PHKEY result);

// name null or empty is the default value. With data null only the size is
// returned; a buffer smaller than the data gives ERROR_MORE_DATA with the
// needed size in *dataSize.
LONG RegQueryValueExA(HKEY hKey, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueExA(HKEY hKey, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueA(HKEY hKey, LPCSTR name);
// The default value of subKey (hKey itself when null or empty) as text; a
// key without a default value gives "". *dataSize is in bytes with the NUL.
LONG RegQueryValueA(HKEY hKey, LPCSTR subKey, LPSTR data, LONG* dataSize);
// Creates subKey when missing and sets its default value; type must be REG_SZ.
LONG RegSetValueA(HKEY hKey, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize);

// Sub-keys in case-insensitive name order; ERROR_NO_MORE_ITEMS past the
// end. *nameSize is the buffer's size in characters on the way in and the
// name's length without the NUL on the way out.
LONG RegEnumKeyExA(HKEY hKey, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                   LPDWORD classSize, FILETIME* lastWrite);
LONG RegEnumKeyA(HKEY hKey, DWORD index, LPSTR name, DWORD nameSize);
// Values in the order they were first set.
LONG RegEnumValueA(HKEY hKey, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize);
LONG RegDeleteKeyA(HKEY hKey, LPCSTR subKey);

// Points the registry at folder (a host path; empty: back to the default
// place) and forgets everything held in memory, so the next call reads the
// files again. Open handles stay valid and are resolved in the new files.
void RegSetStorageFolder(const std::string& folder);
// The folder in use, as a host path.
std::string RegGetStorageFolder();

// Where to look for the HTML engine's shared object (host folders). Empty
// restores the system's library folders. For tests.
void TestRegSetHtmlEngineFolders(const std::vector<std::string>& folders);
// The version text answered while the engine is installed (empty: "11.0").
// For tests of the callers' version checks.
void TestRegSetHtmlEngineVersion(const std::string& version);
