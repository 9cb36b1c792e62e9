// ClOrvDocAttrRow: filling a row from its section, copies and release.
#include "guiobjects/orvdocattrrow.h"

namespace {

constexpr char kNoName[] = "******";

}  // namespace

// The member defaults make an unbound row first, so the assignment finds nothing old to release.
ClOrvDocAttrRow::ClOrvDocAttrRow(const ClOrvDocAttrRow& other)
{
    *this = other;
}

ClOrvDocAttrRow& ClOrvDocAttrRow::operator=(const ClOrvDocAttrRow& other)
{
    // On self-assignment ReleaseAttr would clear other.m_pAttr as well, and the row would lose its
    // attribute.
    if (this == &other)
        return *this;
    if (other.m_pAttr)
        other.m_pAttr->AddRef();
    ReleaseAttr();
    m_pAttr = other.m_pAttr;
    m_strCaption = other.m_strCaption;
    m_strValue = other.m_strValue;
    if (other.m_section.m_pOwner)
        other.m_section.m_pOwner->DuplicateSection(&other.m_section, &m_section);
    else
        CloseSection();
    return *this;
}

ClOrvDocAttrRow::~ClOrvDocAttrRow()
{
    ReleaseAttr();
    CloseSection();
}

void ClOrvDocAttrRow::ReleaseAttr()
{
    if (m_pAttr)
        m_pAttr->Release();
    // Cleared so that a repeated call, as from the destructor after SetText, releases nothing
    // twice.
    m_pAttr = nullptr;
}

void ClOrvDocAttrRow::CloseSection()
{
    if (m_section.m_pOwner)
        m_section.m_pOwner->CloseSection(&m_section);
    m_section.m_pNode = nullptr;
}

void ClOrvDocAttrRow::SetText(LPCSTR caption, LPCSTR value)
{
    ReleaseAttr();
    CloseSection();
    m_strCaption = caption ? caption : "";
    m_strValue = value ? value : "";
}

int ClOrvDocAttrRow::Create(TavCurObj* object, LPCSTR separator, ISrvIniData* ini, LPCSTR key)
{
    if (!object || !ini)
        return 0;
    // Dropped before the first step that can fail, so every later return of 0 leaves the row
    // without an attribute.
    ReleaseAttr();
    ClSrvIniSection saved;
    if (FAILED(ini->GetCurrentSection(&saved)))
        return 0;
    bool filled = false;
    LPCSTR name = nullptr;
    // The order matters: SetSection makes key's section current, and only then do the handle, the
    // name and the "CLSID" come from it.
    if (key && SUCCEEDED(ini->SetSection(key)) && SUCCEEDED(ini->GetCurrentSection(&m_section)) &&
        SUCCEEDED(ini->GetKeyValue("Name", &name, kNoName))) {
        m_strCaption = name ? name : kNoName;
        TavAttr* attr = nullptr;
        if (SUCCEEDED(ini->CreateInstance("CLSID", nullptr, 0, IID_TavAttr, reinterpret_cast<void**>(&attr), nullptr,
                                          reinterpret_cast<LPBYTE>(ini), 0)) &&
            attr && SUCCEEDED(attr->SetCurObj(object))) {
            m_pAttr = attr;
            // The reference has moved to the row; the release below is left for an attribute that
            // was made but could not be bound.
            attr = nullptr;
            // Only one character is passed on: "; " gives ';', while null or "" gives '\0'.
            const char* text = m_pAttr->GetValueText(separator && *separator ? *separator : '\0');
            m_strValue = text ? text : "";
            filled = true;
        }
        if (attr)
            attr->Release();
    }
    // Reached on success and failure alike; the saved handle must be made current before it is
    // closed.
    ini->SetSection(&saved);
    ini->CloseSection(&saved);
    return filled ? 1 : 0;
}
