// ClOrvPilotParam: pane state bound from and written to addresses.
#include "common/model/orvpilotparam.h"

#include <new>

#include "common/model/orvparamquery.h"

// Moves pane state between memory and an address in both directions, with a flag bit for the
// current view and one for the list type telling whether each is bound. Reading goes through the
// base class, the list and the tree before the query is parsed; writing takes the same order, so
// the query is edited last. A view or list type already bound is not read again, and an unbound
// one is not written.
IMPLEMENT_DYNCREATE(ClOrvPilotParam, ClOrvParam)

namespace {

constexpr LPCSTR kCurViewKey = "PltCurView";
constexpr LPCSTR kListTypeKey = "PltLstType";

}  // namespace

ClOrvPilotParam::ClOrvPilotParam() = default;

ClOrvPilotParam::ClOrvPilotParam(const ClOrvParam& other) : ClOrvParam(other) {}

ClOrvPilotParam::ClOrvPilotParam(const ClOrvPilotParam& other) : ClOrvParam(other)
{
    _Copy(other);
}

ClOrvPilotParam::~ClOrvPilotParam() = default;

ClOrvPilotParam& ClOrvPilotParam::operator=(const ClOrvPilotParam& other)
{
    if (this != &other) {
        ClOrvParam::operator=(other);
        _Copy(other);
    }
    return *this;
}

// Covers only the members added here; the flags that say whether the view and the list type are
// bound come with the base part, which both callers copy first.
void ClOrvPilotParam::_Copy(const ClOrvPilotParam& other)
{
    m_tree = other.m_tree;
    m_list = other.m_list;
    m_dwCurView = other.m_dwCurView;
    m_strListType = other.m_strListType;
}

ClOrvParam* ClOrvPilotParam::Duplicate() const
{
    return new (std::nothrow) ClOrvPilotParam(*this);
}

int ClOrvPilotParam::UpdateParam(ClOrvURL* url, DWORD mask)
{
    ClOrvURL* source = url ? url : this;
    if (!IsCurObjParam(source))
        return 1;
    ClOrvParamQuery query;
    if (!ClOrvParam::UpdateParam(source, kAllParts) || !m_list.UpdateParam(source, kAllParts) ||
        !m_tree.UpdateParam(source, kAllParts) || !query.Read(*source))
        return 0;
    if ((mask & kCurViewBound) && !(m_dwParamFlags & kCurViewBound) && query.GetNumber(kCurViewKey, m_dwCurView))
        m_dwParamFlags |= kCurViewBound;
    if ((mask & kListTypeBound) && !(m_dwParamFlags & kListTypeBound) && query.HasKey(kListTypeKey)) {
        // An empty value clears the text but sets no flag, so a later address can still supply the
        // type.
        query.GetValue(kListTypeKey, m_strListType);
        if (!m_strListType.IsEmpty())
            m_dwParamFlags |= kListTypeBound;
    }
    return 1;
}

int ClOrvPilotParam::UpdateUrl(ClOrvURL* url, DWORD mask)
{
    ClOrvURL* target = url ? url : this;
    ClOrvParamQuery query;
    // The query is read after the list has written to the address, since WriteTo replaces it whole
    // and would otherwise drop what the list put there.
    if (!ClOrvParam::UpdateUrl(target, kAllParts) || !m_list.UpdateUrl(target, kAllParts) ||
        !m_tree.UpdateUrl(target, kAllParts) || !query.Read(*target))
        return 0;
    bool written = false;
    if ((mask & kCurViewBound) && (m_dwParamFlags & kCurViewBound)) {
        query.SetNumber(kCurViewKey, m_dwCurView);
        written = true;
    }
    if ((mask & kListTypeBound) && (m_dwParamFlags & kListTypeBound) && !m_strListType.IsEmpty()) {
        query.SetValue(kListTypeKey, m_strListType.GetString());
        written = true;
    }
    if (written)
        query.WriteTo(*target);
    return 1;
}
