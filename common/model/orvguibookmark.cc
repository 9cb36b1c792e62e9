// ClOrvGuiBookMark: binding the dialog to its configuration.
#include "common/model/orvguibookmark.h"

namespace {
ORV_BOOKMARK_FACTORY g_factory = nullptr;
}  // namespace

ORV_BOOKMARK_FACTORY OrvSetBookMarkFactory(ORV_BOOKMARK_FACTORY factory)
{
    const ORV_BOOKMARK_FACTORY previous = g_factory;
    g_factory = factory;
    return previous;
}

ClOrvGuiBookMark* OrvNewGuiBookMark(HWND parent)
{
    return g_factory ? g_factory(parent) : new ClOrvGuiBookMark(parent);
}

ClOrvGuiBookMark::ClOrvGuiBookMark(HWND parent) : m_hParent(parent)
{
}

// The settings' section closes itself through its owner.
ClOrvGuiBookMark::~ClOrvGuiBookMark()
{
    if (m_pIni)
        m_pIni->Release();
}

int ClOrvGuiBookMark::Init(ISrvIniData* ini, ClSrvIniSection* section, LPCSTR name)
{
    if (!ini)
        return 0;
    IniSectionGuard keep(ini);
    if (section && FAILED(ini->SetSection(section)))
        return 0;
    // The name is a key that refers to the section; configurations that
    // give the section itself under that name keep working.
    if (name && FAILED(ini->SetSection(name)) && FAILED(ini->SetSubSection(name)))
        return 0;
    ini->AddRef();
    if (m_pIni)
        m_pIni->Release();
    m_pIni = ini;
    ini->GetCurrentSection(&m_section);
    LPCSTR caption = nullptr;
    if (SUCCEEDED(ini->GetKeyValue("Name", &caption, "Создание закладки")) && caption)
        m_strCaption = caption;
    return 1;
}

INT_PTR ClOrvGuiBookMark::SendToBookMarkDialog(IUnknown*, LPCSTR, CString*, int)
{
    return 0;
}

INT_PTR ClOrvGuiBookMark::SendToBookMarkDialog(IUnknown*)
{
    return 0;
}
