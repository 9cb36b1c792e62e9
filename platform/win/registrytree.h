// The in-memory tree of one registry hive: keys with sub-keys and values.
//
// Key and value names compare case-insensitively through the Windows-1251
// lower-case table; a key keeps its sub-keys sorted in that order, so that
// enumeration is stable, and its values in the order they were first set.
// The default value has the empty name. Ownership: a key owns its sub-keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

// Longest key name (one component) the registry accepts, as on Windows.
constexpr size_t kRegMaxKeyNameLength = 255;
// Longest value name.
constexpr size_t kRegMaxValueNameLength = 16383;

// <0, 0, >0 as a compares to b, ignoring case (Windows-1251).
int RegCompareNames(std::string_view a, std::string_view b);
inline bool RegNamesEqual(std::string_view a, std::string_view b) { return RegCompareNames(a, b) == 0; }

struct ClRegValue {
    std::string m_name;
    DWORD m_type = 0;
    std::vector<uint8_t> m_data;

    bool operator==(const ClRegValue& other) const = default;
};

class ClRegKey {
public:
    explicit ClRegKey(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    ClRegKey* FindSubKey(std::string_view name) const;
    // The existing sub-key of that name, or a new one.
    ClRegKey* AddSubKey(std::string_view name);
    // False when there is no such sub-key.
    bool RemoveSubKey(std::string_view name);
    const std::vector<std::unique_ptr<ClRegKey>>& SubKeys() const { return m_subKeys; }

    const ClRegValue* FindValue(std::string_view name) const;
    // Replaces the type and data of an existing value (keeping its place and
    // its first spelling) or appends a new one.
    void SetValue(std::string_view name, DWORD type, const uint8_t* data, size_t size);
    bool RemoveValue(std::string_view name);
    const std::vector<ClRegValue>& Values() const { return m_values; }

    // Same names (exact spelling), values and sub-keys, recursively.
    bool SameTree(const ClRegKey& other) const;

private:
    std::string m_name;
    std::vector<std::unique_ptr<ClRegKey>> m_subKeys;
    std::vector<ClRegValue> m_values;
};
