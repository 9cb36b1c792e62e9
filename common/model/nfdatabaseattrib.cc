// ClNfAttrib: reading a search attribute's keys.
#include "common/model/nfdatabaseattrib.h"

#include <cstdlib>
#include <cstring>

#include "contracts/tavinterfaces.h"

ClNfAttrib::ClNfAttrib()
{
    SetType(Q4_TYPE_ATTRIB);
}

ClNfAttrib::~ClNfAttrib()
{
    std::free(m_pOptions);
}

int ClNfAttrib::Init(ClSrvIniSection* section, ISrvIniData* ini)
{
    ClNfIniAccess::Init(section, ini);
    if (!m_pIni)
        return 0;
    // Must precede SelectOwnSection, which moves the shared ini data to this entry's section; the
    // guard puts the caller's section back on return.
    IniSectionGuard keep(m_pIni);
    if (FAILED(SelectOwnSection()))
        return 0;
    auto text = [this](LPCSTR key, LPCSTR fallback) {
        LPCSTR value = nullptr;
        // Keeps null away from the atoi and strdup calls below.
        if (FAILED(m_pIni->GetKeyValue(key, &value, fallback)) || !value)
            value = fallback;
        return value;
    };
    SetNewName(text("Name", "???"));
    SetNewComment(text("Rem", ""));
    m_nPriority = std::atoi(text("Priority", "50"));
    m_nType = std::atoi(text("Type", "0"));
    m_nVisible = std::atoi(text("Visible", "0"));
    // Init can run again, so the earlier copy goes first; free accepts the initial null. strdup
    // allocates with malloc, hence free rather than delete.
    std::free(m_pOptions);
    m_pOptions = strdup(text("Options", ""));
    m_nIdAttrib = std::atoi(text("IdAttrib", "0"));
    m_nIdRootAttrib = std::atoi(text("IdRootAttrib", "0"));
    m_nHasDefault = std::atoi(text("HasDefault", "0"));
    return 1;
}

OrvIForm* ClNfAttrib::GetAttrForm()
{
    void* form = nullptr;
    if (FAILED(GetInterface(IID_OrvIForm, &form, nullptr, nullptr)))
        return nullptr;
    return static_cast<OrvIForm*>(form);
}
