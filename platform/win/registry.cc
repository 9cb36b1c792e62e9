// The registry functions over the hive files: handles, path walking and the
// Windows return codes.
#include "platform/win/registry.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/registryhive.h"
#include "platform/win/registryprobe.h"

namespace {

// These values index m_hives, so its initialisers must stay in this order, with kHiveCount last.
enum ClHiveIndex { kHkcr, kHkcu, kHklm, kHku, kHkcc, kHiveCount };

// The key whose "Version" value the stand-in answers, below HKEY_LOCAL_MACHINE.
const char* const kEnginePath[] = {"Software", "Microsoft", "Internet Explorer"};
const char kEngineValue[] = "Version";
const char kEngineVersion[] = "11.0";

// What a handle stands for: a hive and a key path below its root.
struct ClOpenKey {
    // A handle keeps names and no pointer into the tree, so it stays usable when the hive is read
    // again.
    int m_hive = 0;
    std::vector<std::string> m_path;
};

// The state shared by the registry functions. Helpers that take a ClRegistry& expect the caller to
// hold m_lock already and do not take it themselves.
struct ClRegistry {
    std::mutex m_lock;
    std::string m_folder;  // empty until first needed or after a reset to the default
    ClRegHive m_hives[kHiveCount] = {ClRegHive("HKEY_CLASSES_ROOT"), ClRegHive("HKEY_CURRENT_USER"),
                                     ClRegHive("HKEY_LOCAL_MACHINE"), ClRegHive("HKEY_USERS"),
                                     ClRegHive("HKEY_CURRENT_CONFIG")};
    std::map<uintptr_t, ClOpenKey> m_handles;
    // Grows by 4 with each handle (0x1000, 0x1004, ...) and does not go back when one is closed,
    // so a closed handle is not soon mistaken for a new one.
    uintptr_t m_nextHandle = 0x1000;
    std::string m_engineVersion = kEngineVersion;  // with its NUL when copied out
};

ClRegistry& Registry()
{
    // Built on first use, which the language makes thread-safe, so calls from other static
    // initialisers work too.
    static ClRegistry registry;
    return registry;
}

std::string DefaultFolder()
{
    // A variable that is set but empty counts as unset. With only XDG_CONFIG_HOME=/tmp/c the
    // folder is /tmp/c/orv/registry; HOME is the last resort.
    if (const char* dir = std::getenv("ORV_REGISTRY_DIR"); dir != nullptr && *dir != 0)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0)
        return std::string(config) + "/orv/registry";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/orv/registry";
}

const std::string& Folder(ClRegistry& reg)
{
    // The environment is read once and the answer kept. Later changes to it take effect only after
    // the folder has been reset to empty.
    if (reg.m_folder.empty())
        reg.m_folder = DefaultFolder();
    return reg.m_folder;
}

int PredefinedHive(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return kHkcr;
    if (key == HKEY_CURRENT_USER)
        return kHkcu;
    if (key == HKEY_LOCAL_MACHINE)
        return kHklm;
    if (key == HKEY_USERS)
        return kHku;
    if (key == HKEY_CURRENT_CONFIG)
        return kHkcc;
    return -1;
}

DWORD ResolveHandle(ClRegistry& reg, HKEY key, ClOpenKey* open)
{
    // Predefined keys come first and need no entry in the handle map; they stand for the hive's
    // root, an empty path. For other handles the caller gets a copy, so appending a subkey path
    // does not change the stored handle.
    int hive = PredefinedHive(key);
    if (hive >= 0) {
        *open = {hive, {}};
        return ERROR_SUCCESS;
    }
    auto it = reg.m_handles.find(reinterpret_cast<uintptr_t>(key));
    if (it == reg.m_handles.end())
        return ERROR_INVALID_HANDLE;
    *open = it->second;
    return ERROR_SUCCESS;
}

// Appends the components of subKey (null: none) to path.
DWORD AppendPath(LPCSTR subKey, std::vector<std::string>* path)
{
    if (subKey == nullptr)
        return ERROR_SUCCESS;
    for (const char* p = subKey; *p != 0;) {
        const char* end = std::strchr(p, '\\');
        size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        // Components before the overlong one have already been appended, so path must not be used
        // after a failure.
        if (length > kRegMaxKeyNameLength)
            return ERROR_INVALID_PARAMETER;
        if (length > 0)
            path->emplace_back(p, length);
        p += length;
        if (*p == '\\')
            ++p;
    }
    return ERROR_SUCCESS;
}

bool IsEnginePath(const ClOpenKey& open)
{
    // Only a key at exactly this depth matches, neither its parents nor its subkeys.
    if (open.m_hive != kHklm || open.m_path.size() != std::size(kEnginePath))
        return false;
    for (size_t i = 0; i < open.m_path.size(); ++i)
        if (!RegNamesEqual(open.m_path[i], kEnginePath[i]))
            return false;
    return true;
}

// The hive's tree, current with its file.
DWORD RefreshHive(ClRegistry& reg, int hive, ClRegKey** root)
{
    // Done on each access through a handle, so key pointers belong to one call under the lock and
    // must not be kept for the next.
    DWORD err = reg.m_hives[hive].Refresh(Folder(reg));
    if (err != ERROR_SUCCESS)
        return err;
    *root = &reg.m_hives[hive].Root();
    if (hive == kHklm && RegHtmlEngineInstalled()) {
        // The engine's key exists while the engine does; it is written only
        // along with some other change of the hive, and holds nothing stored.
        ClRegKey* key = *root;
        for (const char* name : kEnginePath)
            key = key->AddSubKey(name);
    }
    return ERROR_SUCCESS;
}

// The key at path, or null.
ClRegKey* Walk(ClRegKey* root, const std::vector<std::string>& path, size_t count)
{
    ClRegKey* key = root;
    // count lets a caller stop early, for example at the parent with size - 1. A count of 0 gives
    // the root, and a missing component ends the walk with null.
    for (size_t i = 0; i < count && key != nullptr; ++i)
        key = key->FindSubKey(path[i]);
    return key;
}

// The key a handle stands for: ERROR_KEY_DELETED when it no longer exists.
DWORD OpenHandleKey(ClRegistry& reg, HKEY hKey, ClOpenKey* open, ClRegKey** key)
{
    // The handle is checked before its hive is loaded, so an invalid one costs no file access. As
    // the key is found by path, a handle works again once its deleted key has been recreated.
    DWORD err = ResolveHandle(reg, hKey, open);
    ClRegKey* root = nullptr;
    if (err == ERROR_SUCCESS)
        err = RefreshHive(reg, open->m_hive, &root);
    if (err != ERROR_SUCCESS)
        return err;
    *key = Walk(root, open->m_path, open->m_path.size());
    return *key != nullptr ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

HKEY NewHandle(ClRegistry& reg, ClOpenKey open)
{
    uintptr_t value = reg.m_nextHandle;
    reg.m_nextHandle += 4;
    reg.m_handles.emplace(value, std::move(open));
    return reinterpret_cast<HKEY>(value);
}

DWORD Save(ClRegistry& reg, int hive) { return reg.m_hives[hive].Save(Folder(reg)); }

// Forgets every hive's tree, so that each is read again when next needed.
void DropHives(ClRegistry& reg)
{
    // The handle map is left alone: handles hold paths, which are looked up in whatever tree is
    // read next.
    for (ClRegHive& hive : reg.m_hives)
        hive.Drop();
}

// One call's hold on the registry: its lock, the key hKey stands for, and
// that key's path with subKey's components appended. m_err tells whether
// the key exists and subKey is well formed; the rest is valid only when it
// is ERROR_SUCCESS.
struct ClLockedKey {
    // The mutex is not recursive, so a function must not call another registry function that locks
    // while it holds one of these.
    explicit ClLockedKey(HKEY hKey, LPCSTR subKey = nullptr) : m_reg(Registry()), m_guard(m_reg.m_lock)
    {
        // m_key is found before subKey is appended, so m_key stays the handle's key while
        // m_open.m_path names the full target, which may not exist yet.
        m_err = OpenHandleKey(m_reg, hKey, &m_open, &m_key);
        if (m_err == ERROR_SUCCESS)
            m_err = AppendPath(subKey, &m_open.m_path);
    }

    // Usable only after m_err came out as ERROR_SUCCESS, since the constructor has then loaded
    // this hive.
    ClRegKey* HiveRoot() { return &m_reg.m_hives[m_open.m_hive].Root(); }
    DWORD SaveHive() { return Save(m_reg, m_open.m_hive); }

    ClRegistry& m_reg;
    // Must stay declared after m_reg: members are initialised in declaration order, and the guard
    // takes its mutex through that reference.
    std::lock_guard<std::mutex> m_guard;
    ClOpenKey m_open;
    ClRegKey* m_key = nullptr;  // the handle's own key, without subKey
    DWORD m_err = ERROR_SUCCESS;
};

// Copies bytes into a caller's buffer with the Windows size protocol.
DWORD CopyOut(const uint8_t* bytes, DWORD size, LPBYTE data, LPDWORD dataSize)
{
    // With both pointers null the caller asks only whether the value exists, or for its type.
    if (dataSize == nullptr)
        return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    // Saved before *dataSize is overwritten with the size needed. For 5 bytes and room for 3, the
    // caller gets ERROR_MORE_DATA, *dataSize becomes 5 and nothing is copied.
    DWORD room = *dataSize;
    *dataSize = size;
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (room < size)
        return ERROR_MORE_DATA;
    // Empty data may come with a null pointer, which memcpy must not be given.
    if (size > 0)
        std::memcpy(data, bytes, size);
    return ERROR_SUCCESS;
}

// A name into a character buffer: *nameSize counts characters with the NUL
// on the way in and without it on the way out.
DWORD CopyName(const std::string& text, LPSTR name, LPDWORD nameSize)
{
    if (name == nullptr || nameSize == nullptr)
        return ERROR_INVALID_PARAMETER;
    // Room for the NUL is required: "abc" needs *nameSize of at least 4 and comes back with 3.
    // When it is too small, *nameSize keeps its old value and does not report the size needed.
    if (*nameSize <= text.size())
        return ERROR_MORE_DATA;
    std::memcpy(name, text.c_str(), text.size() + 1);
    *nameSize = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

LONG OpenOrCreate(HKEY hKey, LPCSTR subKey, bool create, PHKEY result, LPDWORD disposition)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    ClLockedKey locked(hKey, subKey);
    if (locked.m_err != ERROR_SUCCESS)
        return static_cast<LONG>(locked.m_err);
    bool created = false;
    // The walk starts at the hive's root because the path already holds the handle's own
    // components followed by those of subKey.
    ClRegKey* target = locked.HiveRoot();
    for (const std::string& name : locked.m_open.m_path) {
        ClRegKey* next = target->FindSubKey(name);
        if (next == nullptr) {
            if (!create)
                return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
            next = target->AddSubKey(name);
            // One missing component is enough to report a new key, so creating A\B\C where A
            // exists gives REG_CREATED_NEW_KEY.
            created = true;
        }
        target = next;
    }
    // Opening, or creating what already exists, does not write the hive file. The handle is made
    // only after a successful save, so on failure *result stays null.
    if (created) {
        DWORD err = locked.SaveHive();
        if (err != ERROR_SUCCESS)
            return static_cast<LONG>(err);
    }
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(locked.m_reg, std::move(locked.m_open));
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR subKey, DWORD options, REGSAM sam, PHKEY result)
{
    // options and sam are ignored: a handle carries no access rights, and one opened for reading
    // can also write.
    return OpenOrCreate(hKey, subKey, false, result, nullptr);
}

LONG RegOpenKeyA(HKEY hKey, LPCSTR subKey, PHKEY result) { return OpenOrCreate(hKey, subKey, false, result, nullptr); }

LONG RegCreateKeyExA(HKEY hKey, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM sam,
                     const void* security, PHKEY result, LPDWORD disposition)
{
    // Class, options, access rights and security are not used; only the path and the two outputs
    // count.
    return OpenOrCreate(hKey, subKey, true, result, disposition);
}

LONG RegCreateKeyA(HKEY hKey, LPCSTR subKey, PHKEY result) { return OpenOrCreate(hKey, subKey, true, result, nullptr); }

LONG RegCloseKey(HKEY hKey)
{
    // Predefined keys are never in the handle map, so closing one succeeds and changes nothing.
    if (PredefinedHive(hKey) >= 0)
        return ERROR_SUCCESS;
    ClRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.m_lock);
    // The entry is erased, so closing the same handle twice gives ERROR_INVALID_HANDLE the second
    // time.
    return reg.m_handles.erase(reinterpret_cast<uintptr_t>(hKey)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY hKey)
{
    ClRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.m_lock);
    ClOpenKey open;
    // There is nothing left to write, as the functions that change a hive save it before they
    // return. Only the handle is checked, not whether its key still exists.
    return static_cast<LONG>(ResolveHandle(reg, hKey, &open));
}

LONG RegConnectRegistryA(LPCSTR machine, HKEY hKey, PHKEY result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // Only the local machine is served, named by null or an empty string.
    if (machine != nullptr && *machine != 0)
        return ERROR_BAD_NETPATH;
    // The predefined handle itself is passed back, so no map entry is made and closing the result
    // needs no cleanup.
    if (PredefinedHive(hKey) < 0)
        return ERROR_INVALID_HANDLE;
    *result = hKey;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    ClLockedKey locked(hKey);
    if (locked.m_err != ERROR_SUCCESS)
        return static_cast<LONG>(locked.m_err);
    std::string_view valueName = name != nullptr ? name : "";
    // Tested before the stored values, so a "Version" value stored in this key is never returned,
    // whether the engine is installed or not.
    if (IsEnginePath(locked.m_open) && RegNamesEqual(valueName, kEngineValue)) {
        if (!RegHtmlEngineInstalled())
            return ERROR_FILE_NOT_FOUND;
        // Set before the data is copied, so the caller learns the type even when the buffer is too
        // small.
        if (type != nullptr)
            *type = REG_SZ;
        const std::string& version = locked.m_reg.m_engineVersion;
        // The added 1 counts the NUL, so "11.0" takes 5 bytes.
        return static_cast<LONG>(CopyOut(reinterpret_cast<const uint8_t*>(version.c_str()),
                                         static_cast<DWORD>(version.size() + 1), data, dataSize));
    }
    const ClRegValue* value = locked.m_key->FindValue(valueName);
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    if (type != nullptr)
        *type = value->m_type;
    return static_cast<LONG>(CopyOut(value->m_data.data(), static_cast<DWORD>(value->m_data.size()), data, dataSize));
}

LONG RegSetValueExA(HKEY hKey, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize)
{
    if (data == nullptr && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    // A null name means the key's default value, which is kept under the empty name. The other
    // value functions treat null the same way.
    std::string_view valueName = name != nullptr ? name : "";
    if (valueName.size() > kRegMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    ClLockedKey locked(hKey);
    if (locked.m_err != ERROR_SUCCESS)
        return static_cast<LONG>(locked.m_err);
    // m_key is the handle's own key, found afresh under the lock, so the change applies to the
    // hive's current content before it is saved.
    locked.m_key->SetValue(valueName, type, data, dataSize);
    return static_cast<LONG>(locked.SaveHive());
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR name)
{
    ClLockedKey locked(hKey);
    if (locked.m_err != ERROR_SUCCESS)
        return static_cast<LONG>(locked.m_err);
    if (!locked.m_key->RemoveValue(name != nullptr ? name : ""))
        return ERROR_FILE_NOT_FOUND;
    return static_cast<LONG>(locked.SaveHive());
}

LONG RegQueryValueA(HKEY hKey, LPCSTR subKey, LPSTR data, LONG* dataSize)
{
    HKEY key = hKey;
    // Without a subkey the caller's handle is used directly; key differs from hKey only when one
    // was opened here. The open, query and close each take the lock separately, so another thread
    // may change the registry in between.
    if (subKey != nullptr && *subKey != 0) {
        LONG err = RegOpenKeyExA(hKey, subKey, 0, KEY_QUERY_VALUE, &key);
        if (err != ERROR_SUCCESS)
            return err;
    }
    DWORD type = REG_NONE;
    DWORD size = dataSize != nullptr ? static_cast<DWORD>(*dataSize) : 0;
    LONG err = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(data),
                                dataSize != nullptr ? &size : nullptr);
    if (err == ERROR_FILE_NOT_FOUND) {
        // A key without a default value reads as an empty text.
        static const char kEmpty[] = "";
        size = dataSize != nullptr ? static_cast<DWORD>(*dataSize) : 0;
        // The 1 is the NUL of the empty text, so the caller needs room for one byte and gets
        // *dataSize 1.
        err = static_cast<LONG>(CopyOut(reinterpret_cast<const uint8_t*>(kEmpty), 1, reinterpret_cast<LPBYTE>(data),
                                        dataSize != nullptr ? &size : nullptr));
    } else if (err == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) {
        // The type is known only after the query, so the data may already have been copied when
        // this error is returned.
        err = ERROR_INVALID_DATA;
    }
    if (dataSize != nullptr)
        *dataSize = static_cast<LONG>(size);
    // Closes only the handle opened above, never the one the caller owns.
    if (key != hKey)
        RegCloseKey(key);
    return err;
}

LONG RegSetValueA(HKEY hKey, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize)
{
    if (type != REG_SZ || data == nullptr)
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    // A null or empty subKey still yields a new handle, to hKey's own key, so closing it below
    // does not touch the caller's.
    LONG err = RegCreateKeyA(hKey, subKey, &key);
    if (err != ERROR_SUCCESS)
        return err;
    // dataSize is not used: the length comes from the text and includes its NUL, so "abc" is
    // stored as 4 bytes.
    err = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                         static_cast<DWORD>(std::strlen(data) + 1));
    RegCloseKey(key);
    return err;
}

LONG RegEnumKeyExA(HKEY hKey, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                   LPDWORD classSize, FILETIME* lastWrite)
{
    ClLockedKey locked(hKey);
    if (locked.m_err != ERROR_SUCCESS)
        return static_cast<LONG>(locked.m_err);
    // This is how a caller counting up from 0 learns that the list has ended. The index applies to
    // the list as it is now, so changes between calls may skip or repeat names.
    if (index >= locked.m_key->SubKeys().size())
        return ERROR_NO_MORE_ITEMS;
    DWORD err = CopyName(locked.m_key->SubKeys()[index]->Name(), name, nameSize);
    if (err != ERROR_SUCCESS)
        return static_cast<LONG>(err);
    // Keys have no class and no stored time here.
    if (keyClass != nullptr && classSize != nullptr && *classSize > 0)
        keyClass[0] = 0;
    if (classSize != nullptr)
        *classSize = 0;
    if (lastWrite != nullptr)
        *lastWrite = {0, 0};
    return ERROR_SUCCESS;
}

LONG RegEnumKeyA(HKEY hKey, DWORD index, LPSTR name, DWORD nameSize)
{
    // nameSize is this function's own copy, so the length written back to it does not reach the
    // caller.
    return RegEnumKeyExA(hKey, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY hKey, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize)
{
    ClLockedKey locked(hKey);
    if (locked.m_err != ERROR_SUCCESS)
        return static_cast<LONG>(locked.m_err);
    if (index >= locked.m_key->Values().size())
        return ERROR_NO_MORE_ITEMS;
    const ClRegValue& value = locked.m_key->Values()[index];
    // A name that does not fit ends the call before type and data are touched. If only the data
    // does not fit, the name and type are already filled in along with ERROR_MORE_DATA.
    DWORD err = CopyName(value.m_name, name, nameSize);
    if (err != ERROR_SUCCESS)
        return static_cast<LONG>(err);
    if (type != nullptr)
        *type = value.m_type;
    return static_cast<LONG>(CopyOut(value.m_data.data(), static_cast<DWORD>(value.m_data.size()), data, dataSize));
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR subKey)
{
    if (subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    ClLockedKey locked(hKey, subKey);
    if (locked.m_err != ERROR_SUCCESS)
        return static_cast<LONG>(locked.m_err);
    const std::vector<std::string>& path = locked.m_open.m_path;
    // An empty subKey adds nothing to the path, so on an ordinary handle it deletes the handle's
    // own key; the path is empty only for a root.
    if (path.empty())
        return ERROR_ACCESS_DENIED;  // a hive's root cannot be deleted
    // Removal goes through the parent, so the walk stops one short: for A\B\C it ends at B, and C
    // is then looked up there.
    ClRegKey* parent = Walk(locked.HiveRoot(), path, path.size() - 1);
    ClRegKey* target = parent != nullptr ? parent->FindSubKey(path.back()) : nullptr;
    if (target == nullptr)
        return ERROR_FILE_NOT_FOUND;
    // Deletion is not recursive; the caller must remove the subkeys first. Values do not prevent
    // it.
    if (!target->SubKeys().empty())
        return ERROR_ACCESS_DENIED;
    parent->RemoveSubKey(path.back());
    return static_cast<LONG>(locked.SaveHive());
}

void RegSetStorageFolder(const std::string& folder)
{
    ClRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.m_lock);
    // An empty folder brings back the default on next use. The hives must be dropped as well, or
    // trees read from the old folder would be saved into the new one.
    reg.m_folder = folder;
    DropHives(reg);
}

std::string RegGetStorageFolder()
{
    ClRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.m_lock);
    // Returned by value: the copy is made while the lock is still held, so a later folder change
    // cannot affect it.
    return Folder(reg);
}

void TestRegSetHtmlEngineFolders(const std::vector<std::string>& folders)
{
    RegSetHtmlEngineFolders(folders);
    ClRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.m_lock);
    // Engine keys are added to the loaded tree itself, so without this they would remain there
    // after the engine is gone.
    DropHives(reg);
}

void TestRegSetHtmlEngineVersion(const std::string& version)
{
    ClRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.m_lock);
    // No hive needs dropping, because the version is read from this field at each query and is not
    // part of the tree. An empty version restores the built-in one.
    reg.m_engineVersion = version.empty() ? kEngineVersion : version;
}
