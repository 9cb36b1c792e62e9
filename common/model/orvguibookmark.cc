// ClOrvGuiBookMark: binding the dialog to its configuration.
#include "common/model/orvguibookmark.h"

ClOrvGuiBookMark::ClOrvGuiBookMark(HWND parent) : m_hParent(parent)
{
}

// The settings' section closes itself through its owner.
ClOrvGuiBookMark::~ClOrvGuiBookMark()
{
    if (m_pIni)
        m_pIni->Release();
}

int ClOrvGuiBookMark::Init(ISrvIniData* ini, ClSrvIniSection* section, LPCSTR subSection)
{
    if (!ini)
        return 0;
    IniSectionGuard keep(ini);
    if ((section && FAILED(ini->SetSection(section))) || (subSection && FAILED(ini->SetSubSection(subSection))))
        return 0;
    ini->AddRef();
    if (m_pIni)
        m_pIni->Release();
    m_pIni = ini;
    ini->GetCurrentSection(&m_section);
    LPCSTR caption = nullptr;
    if (SUCCEEDED(ini->GetKeyValue("Name", &caption, "")) && caption)
        m_strCaption = caption;
    return 1;
}
