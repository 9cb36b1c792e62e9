// ClOrvDocParam: construction, copying, and binding the document parts of
// an address (object, anchor, position) and writing them back.
#include "common/model/orvdocparam.h"

#include <new>

#include "common/model/orvparamquery.h"
#include "contracts/tavinterfaces.h"

IMPLEMENT_DYNCREATE(ClOrvDocParam, ClOrvParam)

namespace {

constexpr LPCSTR kPosKey = "Pos";

}  // namespace

ClOrvDocParam::ClOrvDocParam() = default;

// The base part is copied first because _Copy decides by m_dwParamFlags which fields to take over.
ClOrvDocParam::ClOrvDocParam(const ClOrvDocParam& other) : ClOrvParam(other)
{
    _Copy(other);
}

ClOrvDocParam::ClOrvDocParam(const ClOrvParam& other) : ClOrvParam(other) {}

ClOrvDocParam::~ClOrvDocParam()
{
    Release();
}

ClOrvDocParam& ClOrvDocParam::operator=(const ClOrvDocParam& other)
{
    if (this != &other) {
        ClOrvParam::operator=(other);
        _Copy(other);
    }
    return *this;
}

ClOrvParam* ClOrvDocParam::Duplicate() const
{
    // Yields null when the allocation fails, so callers must check.
    return new (std::nothrow) ClOrvDocParam(*this);
}

int ClOrvDocParam::_Copy(const ClOrvDocParam& other)
{
    // Drops this object's old references before new ones are stored; in the copy constructor both
    // pointers are still null.
    Release();
    if (other.m_pCurObj) {
        m_pCurObj = other.m_pCurObj;
        m_pCurObj->AddRef();
    }
    if ((m_dwParamFlags & kStreamHeld) && other.m_pStream) {
        m_pStream = other.m_pStream;
        m_pStream->AddRef();
    }
    if (m_dwParamFlags & kAnchorCopied)
        m_strAnchorCopy = other.m_strAnchorCopy;
    // Without the flag the old number stays, so m_nPos means something only together with
    // kPosBound.
    if (m_dwParamFlags & kPosBound)
        m_nPos = other.m_nPos;
    if (m_dwParamFlags & kHilightHeld)
        m_hilightData = other.m_hilightData;
    return 1;
}

void ClOrvDocParam::Reset()
{
    m_pCurObj = nullptr;
    m_pStream = nullptr;
}

void ClOrvDocParam::Release()
{
    if (m_pCurObj)
        m_pCurObj->Release();
    if (m_pStream)
        m_pStream->Release();
    Reset();
}

void ClOrvDocParam::SetStream(IStream* stream)
{
    // Added before the old stream is released, so setting the stream already held does not destroy
    // it.
    if (stream)
        stream->AddRef();
    if (m_pStream)
        m_pStream->Release();
    m_pStream = stream;
    if (stream)
        m_dwParamFlags |= kStreamHeld;
    else
        m_dwParamFlags &= ~kStreamHeld;
}

void ClOrvDocParam::SetHilightData(const ClHilightData& data)
{
    m_hilightData = data;
    m_dwParamFlags |= kHilightHeld;
}

// Binds each document part once: a part whose flag is already set is skipped, so a later call with
// another address does not replace it. The mask narrows only the document parts, as the base class
// is always asked for all of its own.
int ClOrvDocParam::UpdateParam(ClOrvURL* url, DWORD mask)
{
    ClOrvURL* source = url ? url : this;
    ClOrvParam::UpdateParam(source, kAllParts);
    if ((mask & kCurObjBound) && m_pDb && !(m_dwParamFlags & kCurObjBound) && !BindCurObj(*source))
        return 0;
    // Follows BindCurObj, which may fill an empty anchor in source; copied earlier, that anchor
    // would be missed. The flag is set even for an empty anchor.
    if ((mask & kAnchorCopied) && !(m_dwParamFlags & kAnchorCopied)) {
        m_strAnchorCopy = source->m_strAnchor;
        m_dwParamFlags |= kAnchorCopied;
    }
    // An address of another object is no error, but its position is not taken over.
    if (!IsCurObjParam(source))
        return 1;
    ClOrvParamQuery query;
    if (!query.Read(*source))
        return 0;
    DWORD pos = 0;
    if ((mask & kPosBound) && !(m_dwParamFlags & kPosBound) && query.GetNumber(kPosKey, pos)) {
        // The DWORD is kept as a signed number: 0xFFFFFFFF becomes -1, and UpdateUrl's cast turns
        // it back into the same value.
        m_nPos = static_cast<LONG>(pos);
        m_dwParamFlags |= kPosBound;
    }
    return 1;
}

int ClOrvDocParam::UpdateUrl(ClOrvURL* url, DWORD mask)
{
    ClOrvURL* target = url ? url : this;
    ClOrvParam::UpdateUrl(target, kAllParts);
    if ((mask & kCurObjBound) && (m_dwParamFlags & kCurObjBound)) {
        CString path;
        // A failure here ends the update after the base part but before the anchor and position.
        if (!GetDbUrl(&path, nullptr, nullptr, nullptr))
            return 0;
        target->m_strPath = path;
    }
    // An empty copy does not erase an anchor that target already has.
    if ((mask & kAnchorCopied) && (m_dwParamFlags & kAnchorCopied) && !m_strAnchorCopy.IsEmpty())
        target->m_strAnchor = m_strAnchorCopy;
    // The position joins the keys of this parameter's own query.
    ClOrvParamQuery query;
    // An unreadable query gives 0 even when no position was asked for.
    if (!query.Read(*this))
        return 0;
    if ((mask & kPosBound) && (m_dwParamFlags & kPosBound)) {
        query.SetNumber(kPosKey, static_cast<DWORD>(m_nPos));
        query.WriteTo(*target);
    }
    return 1;
}
