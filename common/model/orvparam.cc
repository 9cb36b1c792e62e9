// ClOrvParam: construction, copying, parsing with macro expansion, and the
// object-prefix comparisons. The base binding and the streams are in
// orvparambase.cc.
#include "common/model/orvparam.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/texthelp.h"
#include "classlib/services/srvinidata.h"

// Joins an address with its base, an object prefix and one counted object, and fills it from text.
// Parse works in a fixed order: the address itself, the base when no ini data is given, the
// macros, then the object path. The base has to come before the macros because Substitute falls
// back on GetIni.
IMPLEMENT_DYNCREATE(ClOrvParam, ClOrvURL)

ClNfStorageMaster* ClOrvParam::m_pSMaster = nullptr;

ClOrvParam::ClOrvParam() = default;

ClOrvParam::ClOrvParam(const ClOrvParam& other) : ClOrvURL(other)
{
    _Copy(other);
}

ClOrvParam::~ClOrvParam()
{
    SetObj(nullptr);
}

ClOrvParam& ClOrvParam::operator=(const ClOrvParam& other)
{
    if (this != &other) {
        ClOrvURL::operator=(other);
        _Copy(other);
    }
    return *this;
}

int ClOrvParam::_Copy(const ClOrvParam& other)
{
    m_dwParamFlags = other.m_dwParamFlags;
    m_pDb = other.m_pDb;
    m_strObjPrefix = other.m_strObjPrefix;
    m_strObjName = other.m_strObjName;
    m_lUserValue = other.m_lUserValue;
    // An assignment from a parameter without an object keeps the own one.
    if (other.m_pObj)
        SetObj(other.m_pObj);
    return 1;
}

ClOrvParam* ClOrvParam::Duplicate() const
{
    // Creates exactly a ClOrvParam, so a derived class has to override this to keep its own type.
    return new (std::nothrow) ClOrvParam(*this);
}

void ClOrvParam::SetObj(IUnknown* object)
{
    // The new reference is taken before the old one is released, so setting the same object again
    // cannot destroy it in between.
    if (object)
        object->AddRef();
    if (m_pObj)
        m_pObj->Release();
    m_pObj = object;
}

int ClOrvParam::Parse(LPCSTR text, ISrvIniData* ini, ClSrvIniSection* section)
{
    if (!ClOrvURL::Parse(text, 1))
        return 0;
    if (!ini) {
        // UpdateParam skips parts already marked, so the bit is cleared to have the base looked up
        // for the new address.
        m_dwParamFlags &= ~kBaseBound;
        if (!UpdateParam(this, kAllParts))
            return 0;
    }
    // The text was lower-cased first: the ini data matches macro names
    // without regard to case, and the expanded values keep their own case.
    if (!Substitute(this, ini, section))
        return 0;
    // A substituted path may now begin with a GUID.
    CorrectObjPath();
    return 1;
}

// The parts are decoded one after another in place, so a failure leaves the earlier ones already
// decoded. The query is done last and keeps its case, as its final argument is 0.
int ClOrvParam::Decode(ClOrvURL* url)
{
    ClOrvURL* target = url ? url : this;
    CString* const lowered[] = {&target->m_strProtocol, &target->m_strNameSpace, &target->m_strObjPath,
                                &target->m_strPath, &target->m_strAnchor};
    for (CString* part : lowered)
        if (!ClOrvURL::Decode(part->GetString(), part, 1))
            return 0;
    return ClOrvURL::Decode(target->m_strQuery.GetString(), &target->m_strQuery, 0);
}

int ClOrvParam::Substitute(LPCSTR text, CString* out, ISrvIniData* ini, ClSrvIniSection* section)
{
    if (!ini || !text || !out)
        return 0;
    ClSrvIniSection saved;
    if (FAILED(ini->GetCurrentSection(&saved)))
        return 0;
    if (section && FAILED(ini->SetSection(section)))
        return 0;
    // A separate string, because the member Substitute passes the same string as text and as out;
    // it also leaves *out unchanged on failure.
    CString expanded;
    const HRESULT hr = ini->Substitute(text, &expanded);
    ini->SetSection(&saved);
    // Stricter than FAILED: another success code such as S_FALSE counts as failure too.
    if (hr != S_OK)
        return 0;
    *out = expanded;
    return 1;
}

int ClOrvParam::Substitute(ClOrvURL* url, ISrvIniData* ini, ClSrvIniSection* section)
{
    ClOrvURL* target = url ? url : this;
    if (!ini)
        ini = GetIni();
    CString* const parts[] = {&target->m_strProtocol, &target->m_strNameSpace, &target->m_strObjPath,
                              &target->m_strPath,     &target->m_strAnchor,    &target->m_strQuery};
    for (CString* part : parts)
        if (!Substitute(part->GetString(), part, ini, section))
            return 0;
    return 1;
}

int ClOrvParam::IsCurObjParam(const ClOrvURL* url) const
{
    const ClOrvURL* source = url ? url : this;
    // The prefix "doc/" and the object path "doc" are compared over 3 characters and agree. If
    // either is empty there is nothing to differ, and the answer is 1.
    const int length = std::min(source->m_strObjPath.GetLength(), m_strObjPrefix.GetLength());
    return AnsiStrNCmp(source->m_strObjPath.GetString(), m_strObjPrefix.GetString(), static_cast<size_t>(length)) == 0
               ? 1
               : 0;
}

// Unlike IsCurObjParam this needs the whole prefix: with "doc/", the path "doc/7" gives "7" and
// "doc" gives null. The result points into the given path or m_strObjPath, so it lasts only as
// long as that string stays unchanged.
LPCSTR ClOrvParam::GetObjPathTail(LPCSTR objPath, LPCSTR prefix) const
{
    if (!objPath)
        objPath = m_strObjPath.GetString();
    if (!prefix)
        prefix = m_strObjPrefix.GetString();
    const size_t length = std::strlen(prefix);
    if (length == 0)
        return objPath;
    if (AnsiStrNCmp(objPath, prefix, length) != 0)
        return nullptr;
    return objPath + length;
}
