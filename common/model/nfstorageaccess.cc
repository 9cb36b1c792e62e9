// ClNfIniAccess: reading an entry's own section.
#include "common/model/nfstorageaccess.h"

namespace {

// Raised by every construction; the first entry is number 1.
LONG g_nextInstance = 1;

}  // namespace

ClNfIniAccess::ClNfIniAccess() : m_nInstance(g_nextInstance++)
{
    SetType(Q4_TYPE_INI_ACCESS);
}

// The own section closes itself through its owner.
ClNfIniAccess::~ClNfIniAccess()
{
    if (m_pIni)
        m_pIni->Release();
}

void ClNfIniAccess::UnSerialize(CArchive&)
{
}

void ClNfIniAccess::Serialize(CArchive&)
{
}

int ClNfIniAccess::Init(ClSrvIniSection* section, ISrvIniData* ini)
{
    // A null section, or one without an owner, leaves m_section as it was.
    if (section && section->m_pOwner)
        section->m_pOwner->DuplicateSection(section, &m_section);
    // Has to come before the "Name" read, because GetKeyValue fails while m_pIni is null and the
    // name would end up empty.
    SetIni(ini);
    LPCSTR name = nullptr;
    if (GetKeyValue("Name", &name, "") < 0 || !name)
        name = "";
    SetNewName(name);
    return 1;
}

void ClNfIniAccess::SetIni(ISrvIniData* ini)
{
    // The new reference is taken before the old one is dropped, so passing the ini data already
    // held cannot destroy it in between.
    if (ini)
        ini->AddRef();
    if (m_pIni)
        m_pIni->Release();
    m_pIni = ini;
}

void ClNfIniAccess::GetIniSection(ClSrvIniSection* out) const
{
    if (m_section.m_pOwner)
        m_section.m_pOwner->DuplicateSection(&m_section, out);
}

HRESULT ClNfIniAccess::SelectOwnSection()
{
    return m_pIni ? m_pIni->SetSection(&m_section) : E_FAIL;
}

HRESULT ClNfIniAccess::GetKeyValue(LPCSTR key, LPCSTR* value, LPCSTR defaultValue)
{
    if (!m_pIni)
        return E_FAIL;
    // Remembers the caller's section before the next line changes it, so that reads of different
    // entries can be nested on one ini data.
    IniSectionGuard keep(m_pIni);
    HRESULT hr = SelectOwnSection();
    if (FAILED(hr))
        return hr;
    return m_pIni->GetKeyValue(key, value, defaultValue);
}

HRESULT ClNfIniAccess::GetInterface(REFIID iid, void** out, const CRuntimeClass* runtimeClass, LPCSTR subSection)
{
    // Cleared before the checks, so the early failure returns below also leave the caller a null
    // pointer.
    if (out)
        *out = nullptr;
    if (!m_pIni || !out)
        return E_FAIL;
    IniSectionGuard keep(m_pIni);
    HRESULT hr = SelectOwnSection();
    if (FAILED(hr))
        return hr;
    if (subSection) {
        LPCSTR* names = nullptr;
        int count = 0;
        hr = m_pIni->GetSectionKeys(&names, &count, subSection);
        if (FAILED(hr))
            return hr;
        if (count <= 0 || !names)
            return E_FAIL;
        // The listing only tells whether such a key exists; the section is
        // the one the key of exactly that name refers to.
        ClSrvIniSection named;
        hr = m_pIni->GetSection(subSection, &named);
        // Moves on from the own section to the named one. The guard above was made before both
        // moves, so the caller's section still comes back.
        if (SUCCEEDED(hr))
            hr = m_pIni->SetSection(&named);
        if (FAILED(hr))
            return hr;
    }
    ISrvGetInterface* creator = nullptr;
    // The creator is reached through the ini data and so works on the section made current above;
    // this reference is dropped right after the call.
    if (FAILED(m_pIni->QueryInterface(IID_ISrvGetInterface, reinterpret_cast<void**>(&creator))) || !creator)
        return E_FAIL;
    hr = creator->GetInterface(iid, out, nullptr, 0, runtimeClass);
    creator->Release();
    // A success without an object counts as a failure too. The creator's own error code is
    // replaced by E_FAIL, so callers cannot tell the causes apart.
    if (FAILED(hr) || !*out) {
        *out = nullptr;
        return E_FAIL;
    }
    return S_OK;
}
