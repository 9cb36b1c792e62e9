// ClIniData: section handles and moving between sections.
#include <algorithm>

#include "classlib/services/inidata.h"
#include "classlib/services/initree.h"

namespace {

// Gives out handles on sections and moves the current section about the tree. A handle pairs a
// node with a counted reference to the ISrvIniData that owns it; SetHandle fills handles for the
// lookups here, DuplicateSection copies them and CloseSection drops the reference. Moving only
// replaces the plain pointer m_pCurrent, and a failed move leaves it where it was. Key operations
// and relative paths afterwards start from the new place, until ResetSection goes back to the home
// section.
constexpr int kMaxSubSections = 512;
constexpr int kSubSectionNameBytes = 4096;

}  // namespace

// Closes the handle before refilling it, so a handle can be reused without leaking its old
// reference. CloseSection reads m_pOwner, so the handle must have been initialised, empty or
// filled, before it gets here.
void ClIniData::SetHandle(ClSrvIniSection* handle, ClIniSectionNode* node)
{
    CloseSection(handle);
    handle->m_pNode = node;
    handle->m_pOwner = GetIniData();
    handle->m_pOwner->AddRef();
}

HRESULT ClIniData::GetSection(LPCSTR key, ClSrvIniSection* out)
{
    if (!out)
        return E_POINTER;
    if (!HasTree())
        return E_UNEXPECTED;
    ClIniKeyNode* node = key ? IniFindKey(m_pCurrent, key) : nullptr;
    ClIniSectionNode* section = node ? IniGetSectionOfKey(node) : nullptr;
    if (!section)
        return E_FAIL;
    SetHandle(out, section);
    return S_OK;
}

HRESULT ClIniData::GetCurrentSection(ClSrvIniSection* out)
{
    if (!out)
        return E_POINTER;
    if (!HasTree())
        return E_UNEXPECTED;
    SetHandle(out, m_pCurrent);
    return S_OK;
}

HRESULT ClIniData::GetSubSections(ClSrvIniSection** out, int* count)
{
    if (!out || !count)
        return E_POINTER;
    *out = nullptr;
    *count = 0;
    if (!HasTree())
        return E_UNEXPECTED;
    // Names first, within the same limits as the name list of Windows' own
    // section listing; then each name is looked up again.
    std::vector<CString> names;
    int used = 0;
    for (ClIniKeyNode* node : IniListNodes(m_pCurrent, nullptr, TRUE)) {
        int size = node->m_strName.GetLength() + 1;
        // Each name counts its terminator, so "Tools" takes 6 of the 4096 bytes. The listing stops
        // quietly at whichever limit comes first.
        if (static_cast<int>(names.size()) == kMaxSubSections || used + size > kSubSectionNameBytes)
            break;
        names.push_back(node->m_strName);
        used += size;
    }
    if (names.empty())
        return E_FAIL;
    // The array is sized by the names but filled only for those found again, so count may be
    // smaller than the allocation. It is made with new[] and passes to the caller, each filled
    // handle holding its own reference.
    auto* handles = new ClSrvIniSection[names.size()];
    int filled = 0;
    for (const CString& name : names)
        if (ClIniSectionNode* section = IniFindSubSection(m_pCurrent, name))
            SetHandle(&handles[filled++], section);
    *out = handles;
    *count = filled;
    return S_OK;
}

HRESULT ClIniData::SetSection(LPCSTR key)
{
    if (!HasTree())
        return E_UNEXPECTED;
    ClIniKeyNode* node = key ? IniFindKey(m_pCurrent, key) : nullptr;
    ClIniSectionNode* section = node ? IniGetSectionOfKey(node) : nullptr;
    if (!section)
        return E_FAIL;
    m_pCurrent = section;
    return S_OK;
}

HRESULT ClIniData::SetSection(const ClSrvIniSection* section)
{
    if (!section || !section->m_pNode)
        return E_INVALIDARG;
    // The handle's owner is not consulted and no reference is taken, so the node must belong to
    // the file set this object keeps alive.
    m_pCurrent = section->m_pNode;
    return S_OK;
}

HRESULT ClIniData::SetSubSection(LPCSTR path)
{
    if (!HasTree())
        return E_UNEXPECTED;
    ClIniSectionNode* section = path ? IniFindSection(m_pCurrent, path, FALSE) : nullptr;
    if (!section)
        return E_FAIL;
    m_pCurrent = section;
    return S_OK;
}

HRESULT ClIniData::DuplicateSection(const ClSrvIniSection* source, ClSrvIniSection* target)
{
    if (!source || !target)
        return E_POINTER;
    // Without this test, closing the target would also clear the source's owner, and the handle
    // would lose its reference.
    if (source == target)
        return S_OK;
    CloseSection(target);
    target->m_pNode = source->m_pNode;
    // The copy refers to the source's owner, which may be another object than this one; a null
    // owner is copied as it is.
    target->m_pOwner = source->m_pOwner;
    if (target->m_pOwner)
        target->m_pOwner->AddRef();
    return S_OK;
}

HRESULT ClIniData::CloseSection(ClSrvIniSection* section)
{
    if (section && section->m_pOwner) {
        ISrvIniData* owner = section->m_pOwner;
        // The owner is cleared before Release, so the handle no longer names an object that this
        // call may destroy, and closing it a second time does nothing.
        section->m_pOwner = nullptr;
        owner->Release();
    }
    return S_OK;
}

HRESULT ClIniData::IsSameSection(const ClSrvIniSection* a, const ClSrvIniSection* b)
{
    // The answer is 1 or 0, both success codes, so callers must compare the value. Owners are not
    // compared: handles from two clones match when they hold the same node, while two empty
    // handles do not.
    return a && b && a->m_pNode && a->m_pNode == b->m_pNode ? 1 : 0;
}

HRESULT ClIniData::GetSectionInfo(LPCSTR* name, LPCSTR* defaultValue)
{
    if (name)
        *name = nullptr;
    if (defaultValue)
        *defaultValue = nullptr;
    if (!HasTree())
        return E_UNEXPECTED;
    // Runs before m_strName is read. The name returned points into the node's own string, not into
    // a copy.
    IniNameReady(m_pCurrent);
    if (name)
        *name = m_pCurrent->m_strName;
    if (defaultValue) {
        LPCSTR value = IniGetValue(m_pCurrent);
        *defaultValue = value ? value : "";
    }
    return S_OK;
}

HRESULT ClIniData::GetSectionPath(LPCSTR* path)
{
    static CString s_path;
    if (!path)
        return E_POINTER;
    *path = nullptr;
    if (!HasTree())
        return E_UNEXPECTED;
    // One static string serves all objects, so the next call replaces the path returned here.
    s_path = IniSectionPath(m_pCurrent);
    *path = s_path;
    return S_OK;
}

HRESULT ClIniData::OpenSubSection(LPCSTR path, LPCSTR defaultValue, ClSrvIniSection* out)
{
    if (!path || !out)
        return E_POINTER;
    if (!HasTree())
        return E_UNEXPECTED;
    if (ClIniSectionNode* section = IniFindSection(m_pCurrent, path, FALSE)) {
        SetHandle(out, section);
        return 1;
    }
    CString text(path);
    // The later of the two slashes splits the path: "A\B/C" has them at 1 and 3, giving the name
    // "C" and the parent "A\B". Without a slash both searches give -1, so the whole text is the
    // name and the parent path is empty.
    int slash = std::max(text.ReverseFind('\\'), text.ReverseFind('/'));
    CString name = text.Mid(slash + 1);
    name.Trim();
    ClIniSectionNode* parent = IniFindSection(m_pCurrent, text.Left(std::max(slash, 0)), TRUE);
    if (!parent || name.IsEmpty() || name == "." || name == "..")
        return E_FAIL;
    // Reached only when the section did not exist. The answer 0 means it was added, the 1 above
    // that it was found; defaultValue is used only here.
    SetHandle(out, IniAddSection(parent, name, defaultValue ? defaultValue : ""));
    return 0;
}

HRESULT ClIniData::ResetSection()
{
    if (!m_pHome)
        return E_FAIL;
    m_pCurrent = m_pHome;
    return S_OK;
}
