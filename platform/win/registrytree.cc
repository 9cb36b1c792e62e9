// The in-memory tree of one registry hive.
#include "platform/win/registrytree.h"

#include <algorithm>

#include "platform/win/codepage.h"

// Folds both names byte by byte and lets the first difference decide; RegNamesEqual and the
// sub-key order both rest on this one result.
int RegCompareNames(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast to an unsigned byte keeps codes from 0x80 up, where Windows-1251 has its
        // Cyrillic letters, from turning negative when char is signed.
        int ca = Cp1251FoldCase(static_cast<uint8_t>(a[i]));
        int cb = Cp1251FoldCase(static_cast<uint8_t>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With the common part equal the shorter name comes first: "Run" before "RunOnce".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// The first sub-key not ordered before name.
auto LowerBound(const std::vector<std::unique_ptr<ClRegKey>>& keys, std::string_view name)
{
    return std::lower_bound(keys.begin(), keys.end(), name, [](const std::unique_ptr<ClRegKey>& key,
                                                                std::string_view n) {
        return RegCompareNames(key->Name(), n) < 0;
    });
}

}  // namespace

ClRegKey* ClRegKey::FindSubKey(std::string_view name) const
{
    // The binary search needs m_subKeys sorted by RegCompareNames. It yields only the first key
    // not before name, so equality still has to be tested.
    auto it = LowerBound(m_subKeys, name);
    return it != m_subKeys.end() && RegNamesEqual((*it)->Name(), name) ? it->get() : nullptr;
}

ClRegKey* ClRegKey::AddSubKey(std::string_view name)
{
    auto it = LowerBound(m_subKeys, name);
    if (it != m_subKeys.end() && RegNamesEqual((*it)->Name(), name))
        return it->get();
    // Inserting at the bound keeps the order: "b" goes between "A" and "C". The vector moves only
    // the owning pointers, so ClRegKey pointers handed out earlier stay valid.
    return m_subKeys.insert(it, std::make_unique<ClRegKey>(std::string(name)))->get();
}

bool ClRegKey::RemoveSubKey(std::string_view name)
{
    auto it = LowerBound(m_subKeys, name);
    if (it == m_subKeys.end() || !RegNamesEqual((*it)->Name(), name))
        return false;
    // Destroys the key with its whole subtree; pointers into it dangle afterwards.
    m_subKeys.erase(it);
    return true;
}

const ClRegValue* ClRegKey::FindValue(std::string_view name) const
{
    for (const ClRegValue& value : m_values)
        if (RegNamesEqual(value.m_name, name))
            return &value;
    return nullptr;
}

void ClRegKey::SetValue(std::string_view name, DWORD type, const uint8_t* data, size_t size)
{
    ClRegValue* target = const_cast<ClRegValue*>(FindValue(name));
    if (target == nullptr) {
        // Appending may move the values, which invalidates pointers from an earlier FindValue.
        m_values.push_back({std::string(name), 0, {}});
        target = &m_values.back();
    }
    target->m_type = type;
    target->m_data.assign(data, data + size);
}

bool ClRegKey::RemoveValue(std::string_view name)
{
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (RegNamesEqual(it->m_name, name)) {
            m_values.erase(it);
            return true;
        }
    }
    return false;
}

bool ClRegKey::SameTree(const ClRegKey& other) const
{
    // Values compare in their stored order, so the same values set in another order make the trees
    // differ.
    if (m_name != other.m_name || m_values != other.m_values || m_subKeys.size() != other.m_subKeys.size())
        return false;
    for (size_t i = 0; i < m_subKeys.size(); ++i)
        if (!m_subKeys[i]->SameTree(*other.m_subKeys[i]))
            return false;
    return true;
}
