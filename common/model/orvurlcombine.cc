// ClOrvURL: combining addresses and reading and writing the GUIDs kept in
// the name space and the object path.
#include <cstring>

#include "base/comhelp.h"
#include "classlib/services/sfcpath.h"
#include "classlib/services/strlists.h"
#include "common/model/orvurl.h"

namespace {

// The separators of the object path's elements.
constexpr const char* kObjPathSeparators = "/\\";

// The GUID in braces, or an empty text when it cannot be written.
CString GuidText(const GUID& guid)
{
    // A braced GUID takes 38 characters, 36 for the digits and hyphens and 2 for the braces, and
    // the terminating null makes 39.
    char text[39];
    if (FAILED(SrvCLSIDtoChar(guid, text, sizeof(text))))
        return CString();
    return CString(text);
}

// The first two steps of CombineObjSpace and Combine: false when the
// protocols differ or the own name space is set, and nothing more happens.
bool FillProtocolAndNameSpace(ClOrvURL& self, const ClOrvURL& other)
{
    // The protocol is filled before the name space is tested, so a false result can still have
    // changed this address: with an empty protocol and a name space of its own, it takes other's
    // protocol and then stops.
    if (self.m_strProtocol.IsEmpty())
        self.m_strProtocol = other.m_strProtocol;
    else if (!other.m_strProtocol.IsEmpty() && self.m_strProtocol.CompareNoCase(other.m_strProtocol) != 0)
        return false;
    if (!self.m_strNameSpace.IsEmpty())
        return false;
    self.m_strNameSpace = other.m_strNameSpace;
    return true;
}

}  // namespace

// Fills gaps only: name space and object path come from other where they are empty here, while
// other's document path is not used.
void ClOrvURL::CombineObjSpace(const ClOrvURL* other)
{
    if (!other || !FillProtocolAndNameSpace(*this, *other))
        return;
    if (m_strObjPath.IsEmpty())
        m_strObjPath = other->m_strObjPath;
    if (!m_strPath.IsEmpty())
        SfcCollapseDotsInPath(m_strPath);
}

void ClOrvURL::Combine(const ClOrvURL* other)
{
    if (!other || !FillProtocolAndNameSpace(*this, *other))
        return;
    // An address with its own object path keeps its own document path too; only the protocol and
    // name space have been filled by now.
    if (!m_strObjPath.IsEmpty())
        return;
    m_strObjPath = other->m_strObjPath;
    CString joined;
    // Here other's path is the base and the own path is resolved against it, the reverse of
    // CombineUrl.
    SfcCombinePath(other->m_strPath, m_strPath, &joined);
    m_strPath = joined;
}

// Goes to other starting from this address, so the parts set in other win, whereas Combine and
// CombineObjSpace let the own parts win.
void ClOrvURL::CombineUrl(const ClOrvURL* other)
{
    if (!other)
        return;
    // Another protocol makes other a complete address, and nothing of this one survives. An empty
    // own protocol counts as different.
    if (!other->m_strProtocol.IsEmpty() &&
        (m_strProtocol.IsEmpty() || m_strProtocol.CompareNoCase(other->m_strProtocol) != 0)) {
        _Copy(other);
        return;
    }
    if (!other->m_strNameSpace.IsEmpty() && m_strNameSpace.CompareNoCase(other->m_strNameSpace) != 0) {
        // other's protocol may be empty here, and _Copy would then lose the own one, so it is
        // saved first and put back.
        const CString protocol = m_strProtocol;
        _Copy(other);
        if (m_strProtocol.IsEmpty())
            m_strProtocol = protocol;
        return;
    }
    // From here on other's name space is either empty or equal to the own one, so it needs no
    // copying.
    if (!other->m_strObjPath.IsEmpty())
        m_strObjPath = other->m_strObjPath;
    // A document path ("|0x...") names a place of its own, never relative.
    if (!other->m_strNameSpace.IsEmpty() || !other->m_strObjPath.IsEmpty() || (!other->m_strPath.IsEmpty() && other->m_strPath[0] == '|')) {
        // Taken as it is, even when empty: an address that names an object path but no document
        // path clears the path held here.
        m_strPath = other->m_strPath;
    } else {
        CString joined;
        SfcCombinePath(m_strPath, other->m_strPath, &joined);
        m_strPath = joined;
    }
    // Anchor and query are replaced even by empty texts, so those of the old place do not stick to
    // the new one.
    m_strAnchor = other->m_strAnchor;
    m_strQuery = other->m_strQuery;
}

int ClOrvURL::IsSimilarity(const ClOrvURL* other) const
{
    if (!other)
        return 0;
    // Anchor and query are left out: two addresses that differ only there count as similar.
    return m_strProtocol.CompareNoCase(other->m_strProtocol) == 0 &&
                   m_strNameSpace.CompareNoCase(other->m_strNameSpace) == 0 &&
                   m_strObjPath.CompareNoCase(other->m_strObjPath) == 0 &&
                   m_strPath.CompareNoCase(other->m_strPath) == 0
               ? 1
               : 0;
}

int ClOrvURL::DbidIsEqual(const ClOrvURL* other) const
{
    if (!other)
        return 0;
    GUID own{};
    GUID others{};
    const bool hasOwn = GetDbid(&own) != nullptr;
    const bool hasOthers = other->GetDbid(&others) != nullptr;
    // Two addresses without a GUID as name space count as equal, even if their name space texts
    // differ; if just one has a GUID they are unequal. ObjIdIsEqual differs here: a missing id on
    // either side gives 0.
    if (!hasOwn || !hasOthers)
        return !hasOwn && !hasOthers ? 1 : 0;
    return std::memcmp(&own, &others, sizeof(GUID)) == 0 ? 1 : 0;
}

int ClOrvURL::ObjIdIsEqual(const ClOrvURL* other) const
{
    if (!other)
        return 0;
    GUID own{};
    GUID others{};
    if (!GetObjID(&own) || !other->GetObjID(&others))
        return 0;
    return std::memcmp(&own, &others, sizeof(GUID)) == 0 ? 1 : 0;
}

LPCSTR ClOrvURL::GetStDbid() const
{
    // The result points into m_strNameSpace, so it must not be used after that member changes.
    return !m_strNameSpace.IsEmpty() && SrvIsGUID(m_strNameSpace) ? m_strNameSpace.GetString() : nullptr;
}

GUID* ClOrvURL::GetDbid(GUID* guid) const
{
    if (!guid)
        return nullptr;
    LPCSTR text = GetStDbid();
    if (!text || FAILED(SrvChartoCLSID(text, guid)))
        return nullptr;
    return guid;
}

int ClOrvURL::SetDbid(const GUID& guid)
{
    const CString text = GuidText(guid);
    if (text.IsEmpty())
        return 0;
    m_strNameSpace = text;
    return 1;
}

LPCSTR ClOrvURL::GetStObjID(CString* out, int guidOnly) const
{
    if (!out)
        return nullptr;
    // Emptied before the checks, so a null result goes with an empty text rather than a stale one.
    out->Empty();
    if (m_strObjPath.IsEmpty())
        return nullptr;
    ClStrArray elements;
    elements.Parse(m_strObjPath, kObjPathSeparators);
    if (elements.GetSize() == 0)
        return nullptr;
    // Tested before the copy, which keeps *out empty when the first element is not a GUID.
    if (guidOnly && !SrvIsGUID(elements[0]))
        return nullptr;
    *out = elements[0];
    return out->GetString();
}

GUID* ClOrvURL::GetObjID(GUID* guid) const
{
    if (!guid)
        return nullptr;
    CString text;
    if (!GetStObjID(&text, 1) || FAILED(SrvChartoCLSID(text, guid)))
        return nullptr;
    return guid;
}

int ClOrvURL::SetObjID(const GUID& guid)
{
    const CString text = GuidText(guid);
    if (text.IsEmpty())
        return 0;
    ClStrArray elements;
    elements.Parse(m_strObjPath, kObjPathSeparators);
    // Only the first element is the object id; further elements keep their places behind the new
    // one.
    if (elements.GetSize() == 0)
        elements.Add(text);
    else
        elements[0] = text;
    CString joined;
    // The elements are joined with "/", so an old path "a\b" becomes the new GUID followed by
    // "/b".
    elements.Combination(&joined, 0, -1, "/");
    m_strObjPath = joined;
    return 1;
}
