/*
 * Extends the named object with two id texts and an icon, all read from the same ini section. Init
 * lets the base class read the names and then replaces the texts and the icon. The nested XObjID
 * forwards each slot to the virtual method of the same name, three of which come from ClSfcName.
 */
#include "classlib/services/srvobjid.h"

#include "classlib/services/srvobjidicon.h"
#include "platform/framework/olelock.h"

ORV_DEFINE_GUID(IID_ISrvObjID, 0xc1373a00, 0xe2dd, 0x11d3, 0x93, 0x15, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1d);

IMPLEMENT_DYNCREATE(ClSfcObjID, ClSfcName)

BEGIN_INTERFACE_MAP(ClSfcObjID, ClSfcName)
    INTERFACE_PART(ClSfcObjID, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSfcObjID, IID_ISrvObjID, ObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSfcObjID, ObjID)

ClSfcObjID::ClSfcObjID()
{
    AfxOleLockApp();
}

ClSfcObjID::~ClSfcObjID()
{
    // Harmless without an icon, since the helper ignores null.
    SfcObjDestroyIcon(m_hIcon);
    AfxOleUnlockApp();
}

// Interface callers arrive through the InitInstance part inherited from ClSfcName, whose slot
// calls the virtual Init.
LONG ClSfcObjID::Init(unsigned char* data, int length)
{
    // The base rejects null data, so ini can be used below, and a failed call leaves the present
    // ids and icon untouched.
    if (FAILED(ClSfcName::Init(data, length)))
        return E_FAIL;
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    m_strClassID = SfcReadIniText(ini, "ClassID", "");
    // With ClassID "A" and no ObjID key, the object id is "A" too.
    m_strObjID = SfcReadIniText(ini, "ObjID", m_strClassID);
    CString description = SfcReadIniText(ini, "ObjIcon", "");
    // The previous icon has to go before its handle is overwritten, or a repeated Init would leak
    // it.
    SfcObjDestroyIcon(m_hIcon);
    m_hIcon = description.IsEmpty() ? nullptr : SfcObjLoadIcon(description);
    return S_OK;
}

LPCSTR ClSfcObjID::GetClassID()
{
    return m_strClassID;
}

LPCSTR ClSfcObjID::GetObjID()
{
    return m_strObjID;
}

HICON ClSfcObjID::GetIcon()
{
    return SfcObjCopyIcon(m_hIcon);
}

LPCSTR ClSfcObjID::XObjID::GetName()
{
    METHOD_PROLOGUE(ClSfcObjID, ObjID)
    return pThis->GetName();
}

LPCSTR ClSfcObjID::XObjID::GetFullName()
{
    METHOD_PROLOGUE(ClSfcObjID, ObjID)
    return pThis->GetFullName();
}

LPCSTR ClSfcObjID::XObjID::GetShortName()
{
    METHOD_PROLOGUE(ClSfcObjID, ObjID)
    return pThis->GetShortName();
}

LPCSTR ClSfcObjID::XObjID::GetClassID()
{
    METHOD_PROLOGUE(ClSfcObjID, ObjID)
    return pThis->GetClassID();
}

LPCSTR ClSfcObjID::XObjID::GetObjID()
{
    METHOD_PROLOGUE(ClSfcObjID, ObjID)
    return pThis->GetObjID();
}

HICON ClSfcObjID::XObjID::GetIcon()
{
    METHOD_PROLOGUE(ClSfcObjID, ObjID)
    return pThis->GetIcon();
}
