/*
 * Keeps an array of separately allocated C strings, newest at index 0, and exchanges it with one
 * ini section. Load fills the array from the back in key order, AddString works at the front and
 * sets the changed mark, and Save writes only while that mark is set. Only the first m_nCount
 * slots hold valid pointers, so loops must stop at the count.
 */
#include "classlib/ui/csearchparam.h"

#include <climits>
#include <cstring>
#include <set>

#include "classlib/services/srvinidata.h"
#include "classlib/services/strlists.h"

namespace {

constexpr const char* kCountKey = "StringNum";
constexpr const char* kStringPrefix = "String";

char* Copy(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    auto* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// The index i of a key named exactly as "String%i" names it (decimal, no
// sign, no leading zero), or -1. The listing matched the prefix already,
// ignoring case as key lookups do.
long long KeyIndex(const char* name)
{
    const char* digits = name + std::strlen(kStringPrefix);
    // Rejects an empty rest, a sign and a leading zero: "String0" gives 0, while "String07" and
    // "StringNum" give -1.
    if (*digits < '0' || *digits > '9' || (digits[0] == '0' && digits[1] != '\0'))
        return -1;
    long long index = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        index = index * 10 + (*p - '0');
        // Tested after each digit, so index cannot overflow however long the name is, and Load can
        // cast the result to int.
        if (index > INT_MAX)
            return -1;
    }
    return index;
}

}  // namespace

CSearchParam::CSearchParam(const char* name)
    : m_strName(name != nullptr ? name : "Error"), m_ppStrings(new char*[kFirstCapacity])
{
}

CSearchParam::~CSearchParam()
{
    Reset();
    delete[] m_ppStrings;
}

void CSearchParam::Reset()
{
    if (m_bOwnsStrings) {
        for (int i = 0; i < m_nCount; ++i)
            delete[] m_ppStrings[i];
    }
    // The array itself stays allocated, so the capacity reached so far is kept.
    m_nCount = 0;
    m_bChanged = FALSE;
}

void CSearchParam::Grow()
{
    if (m_nCount < m_nCapacity)
        return;
    // Capacities run 8, 14, 23 and so on.
    const int capacity = m_nCapacity * 3 / 2 + 2;
    auto** strings = new char*[capacity];
    std::memcpy(strings, m_ppStrings, sizeof(char*) * static_cast<size_t>(m_nCount));
    delete[] m_ppStrings;
    m_ppStrings = strings;
    m_nCapacity = capacity;
}

void CSearchParam::Append(const char* text)
{
    Grow();
    m_ppStrings[m_nCount++] = Copy(text);
}

void CSearchParam::InsertFront(char* text)
{
    Grow();
    std::memmove(m_ppStrings + 1, m_ppStrings, sizeof(char*) * static_cast<size_t>(m_nCount));
    m_ppStrings[0] = text;
    ++m_nCount;
}

BOOL CSearchParam::AddString(const char* text)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    m_bChanged = TRUE;
    // The position is 1-based: for 3, slots 0 and 1 shift up by one over slot 2, whose pointer was
    // saved first and then goes to slot 0. No text is copied or freed here.
    if (const int found = IsStrExist(text); found > 0) {
        char* moved = m_ppStrings[found - 1];
        std::memmove(m_ppStrings + 1, m_ppStrings, sizeof(char*) * static_cast<size_t>(found - 1));
        m_ppStrings[0] = moved;
        return TRUE;
    }
    InsertFront(Copy(text));
    return TRUE;
}

int CSearchParam::IsStrExist(const char* text) const
{
    if (text == nullptr)
        return 0;
    for (int i = 0; i < m_nCount; ++i) {
        if (std::strcmp(m_ppStrings[i], text) == 0)
            return i + 1;
    }
    return 0;
}

char* CSearchParam::GetItem(int index) const
{
    return index >= 0 && index < m_nCount ? m_ppStrings[index] : nullptr;
}

BOOL CSearchParam::Load(ISrvIniData* ini)
{
    Reset();
    if (ini == nullptr)
        return FALSE;
    IniSectionGuard guard(ini);
    if (FAILED(ini->ResetSection()) || FAILED(ini->SetSubSection(m_strName)))
        return FALSE;
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue(kCountKey, &value, "")) || value == nullptr)
        return FALSE;
    const DWORD count = SfcReadNumber(value);

    // The indices of the keys present below the count, ascending: the
    // same texts in the same order as a walk over every index would
    // find, without walking up to a count a file may set to 4294967295.
    std::set<long long> indices;
    LPCSTR* names = nullptr;
    int named = 0;
    // With a count of 3 and the keys String0, String2 and String7, only 0 and 2 get in; the set
    // also sorts them and merges repeats.
    if (count > 0 && SUCCEEDED(ini->GetSectionKeys(&names, &named, kStringPrefix))) {
        for (int i = 0; i < named; ++i) {
            if (const long long index = KeyIndex(names[i]); index >= 0 && index < static_cast<long long>(count))
                indices.insert(index);
        }
    }
    for (const long long index : indices) {
        CString key;
        key.Format("%s%i", kStringPrefix, static_cast<int>(index));
        LPCSTR text = nullptr;
        // Skipped texts leave no gap: String0 and String2 become items 0 and 1.
        if (SUCCEEDED(ini->GetKeyValue(key, &text, "")) && text != nullptr && *text != '\0' && !IsStrExist(text))
            Append(text);
    }
    // Depends on the count alone, so it is TRUE even when no text was appended.
    return count > 0 ? TRUE : FALSE;
}

BOOL CSearchParam::Save(ISrvIniData* ini)
{
    if (!m_bChanged)
        return TRUE;
    if (ini == nullptr || m_nCount == 0)
        return FALSE;
    IniSectionGuard guard(ini);
    ClSrvIniSection section;
    if (FAILED(ini->ResetSection()) || FAILED(ini->OpenSubSection(m_strName, nullptr, &section)))
        return FALSE;
    const HRESULT entered = ini->SetSection(&section);
    // Closed whether or not SetSection succeeded, so the early return below does not leave it
    // open.
    ini->CloseSection(&section);
    if (FAILED(entered))
        return FALSE;
    // With 7 texts the newest 5 are written; the other two stay in memory only.
    const int saved = m_nCount < kMaxSaved ? m_nCount : kMaxSaved;
    CString number;
    number.Format("%d", saved);
    if (FAILED(ini->SetKeyValue(kCountKey, number, TRUE, TRUE)))
        return FALSE;
    for (int i = 0; i < saved; ++i) {
        CString key;
        key.Format("%s%i", kStringPrefix, i);
        if (FAILED(ini->SetKeyValue(key, m_ppStrings[i], TRUE, TRUE)))
            return FALSE;
    }
    // Reached only when every write succeeded; a failure above leaves the mark set, so a later
    // Save tries again.
    m_bChanged = FALSE;
    return TRUE;
}
