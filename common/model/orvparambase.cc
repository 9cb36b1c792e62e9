// ClOrvParam: binding to a base of the storage master, and streams opened
// from the base's file storages.
#include "common/model/orvparam.h"

int ClOrvParam::UpdateParam(ClOrvURL* url, DWORD mask)
{
    const ClOrvURL* source = url ? url : this;
    if (!(mask & kBaseBound) || (m_dwParamFlags & kBaseBound))
        return 1;
    if (!m_pSMaster)
        return 0;
    GUID guid;
    if (!source->GetDbid(&guid))
        return 1;
    return 0;
}

int ClOrvParam::UpdateUrl(ClOrvURL* url, DWORD mask)
{
    ClOrvURL* target = url ? url : this;
    (void)mask;
    if (target->m_strObjPath.IsEmpty())
        target->m_strObjPath = m_strObjPrefix;
    return 1;
}

ISrvIniData* ClOrvParam::GetIni() const
{
    return nullptr;
}

ClSrvIniSection* ClOrvParam::GetDbSection() const
{
    return nullptr;
}

int ClOrvParam::GetStream(IStream** out, CString* storageName)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (storageName)
        storageName->Empty();
    return 0;
}
