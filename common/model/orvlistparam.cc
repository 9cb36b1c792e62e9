// ClOrvListParam: list state read from and written to an address's query.
#include "common/model/orvlistparam.h"

#include "common/model/orvparamquery.h"
#include "common/model/orvurl.h"

// Carries three numbers of list state between an object and an address's query, driven by the
// table kParts. UpdateParam fills fields from the query and marks them in m_dwFlags; UpdateUrl
// writes only marked fields. Both first read the query into a ClOrvParamQuery, and the address
// changes only at WriteTo.
IMPLEMENT_DYNCREATE(ClOrvListParam, CObject)

namespace {

// Ties a flag bit to its query key and field. A further part needs a row in kParts and a line in
// both Reset and _Copy.
struct ListPart {
    DWORD bit;
    LPCSTR key;
    DWORD ClOrvListParam::*value;
};
// The parts in the order they are bound and written.
constexpr ListPart kParts[] = {
    {ClOrvListParam::kItemBound, "LstItem", &ClOrvListParam::m_dwItem},
    {ClOrvListParam::kIndexBound, "LstIndex", &ClOrvListParam::m_dwIndex},
    {ClOrvListParam::kSortDirBound, "LstSortDir", &ClOrvListParam::m_dwSortDir},
};

}  // namespace

ClOrvListParam::ClOrvListParam()
{
    Reset();
}

ClOrvListParam::ClOrvListParam(const ClOrvListParam& other) : CObject()
{
    _Copy(other);
}

ClOrvListParam& ClOrvListParam::operator=(const ClOrvListParam& other)
{
    _Copy(other);
    return *this;
}

ClOrvListParam::~ClOrvListParam() = default;

void ClOrvListParam::Reset()
{
    m_dwFlags = 0;
    m_dwItem = kNone;
    m_dwIndex = kNone;
    m_dwSortDir = 0;
    m_dwCount = 0;
}

// m_dwCount is left out: a copied object starts with 0, and an assigned one keeps its own count.
void ClOrvListParam::_Copy(const ClOrvListParam& other)
{
    m_dwFlags = other.m_dwFlags;
    m_dwItem = other.m_dwItem;
    m_dwIndex = other.m_dwIndex;
    m_dwSortDir = other.m_dwSortDir;
}

int ClOrvListParam::UpdateParam(const ClOrvURL* url, DWORD mask)
{
    if (!url)
        return 0;
    ClOrvParamQuery query;
    if (!query.Read(*url))
        return 0;
    for (const ListPart& part : kParts) {
        // A bound part keeps its value: with mask 0x3 and flags 0x1 only LstIndex is read.
        if (!(mask & part.bit) || (m_dwFlags & part.bit))
            continue;
        if (query.GetNumber(part.key, this->*part.value))
            m_dwFlags |= part.bit;
    }
    return 1;
}

int ClOrvListParam::UpdateUrl(ClOrvURL* url, DWORD mask)
{
    if (!m_dwFlags || !url)
        return 0;
    ClOrvParamQuery query;
    if (!query.Read(*url))
        return 0;
    bool written = false;
    for (const ListPart& part : kParts) {
        // With mask 0x6 and flags 0x5 only LstSortDir is written.
        if ((mask & part.bit) && (m_dwFlags & part.bit)) {
            query.SetNumber(part.key, this->*part.value);
            written = true;
        }
    }
    if (written)
        query.WriteTo(*url);
    return 1;
}
