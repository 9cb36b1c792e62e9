/*
 * Copies three texts from an ini section into the object's own strings and serves them over COM.
 * Init comes in through the nested XInitInstance and fills the strings, which the getters behind
 * XName then return. Before a successful Init the getters give empty texts.
 */
#include "classlib/services/srvname.h"

#include "platform/framework/olelock.h"

ORV_DEFINE_GUID(IID_ISrvName, 0x0e42ada0, 0xe8c8, 0x11d2, 0x92, 0x08, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1d);

IMPLEMENT_DYNCREATE(ClSfcName, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSfcName, CCmdTarget)
    INTERFACE_PART(ClSfcName, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSfcName, IID_ISrvName, Name)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSfcName, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSfcName, Name)

CString SfcReadIniText(ISrvIniData* ini, LPCSTR key, LPCSTR defaultValue)
{
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue(key, &value, defaultValue)) || !value)
        return CString();
    return CString(value);
}

ClSfcName::ClSfcName()
{
    // Aggregation has to be enabled during construction, before a creator can ask for the inner
    // unknown on behalf of an outer object.
    EnableAggregation();
    AfxOleLockApp();
}

ClSfcName::~ClSfcName()
{
    AfxOleUnlockApp();
}

LONG ClSfcName::Init(unsigned char* data, int length)
{
    // The byte pointer really carries an interface pointer, so length plays no part. No reference
    // is taken, as ini is used only during this call.
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    m_strName = SfcReadIniText(ini, "Name", "");
    // Name must be read first because it is the default here: with Name "Pump" and no FullName,
    // both become "Pump".
    m_strFullName = SfcReadIniText(ini, "FullName", m_strName);
    m_strShortName = SfcReadIniText(ini, "ShortName", "");
    return S_OK;
}

LPCSTR ClSfcName::GetName()
{
    return m_strName;
}

LPCSTR ClSfcName::GetFullName()
{
    return m_strFullName;
}

LPCSTR ClSfcName::GetShortName()
{
    return m_strShortName;
}

HRESULT ClSfcName::XInitInstance::Init(LPBYTE data, int length)
{
    METHOD_PROLOGUE(ClSfcName, InitInstance)
    return pThis->Init(data, length);
}

LPCSTR ClSfcName::XName::GetName()
{
    METHOD_PROLOGUE(ClSfcName, Name)
    return pThis->GetName();
}

LPCSTR ClSfcName::XName::GetFullName()
{
    METHOD_PROLOGUE(ClSfcName, Name)
    return pThis->GetFullName();
}

LPCSTR ClSfcName::XName::GetShortName()
{
    METHOD_PROLOGUE(ClSfcName, Name)
    return pThis->GetShortName();
}
