/*
 * Turns linked ini sections into attribute, sort and column objects. Each Create guards the
 * current section, moves to the one its key refers to, and reads its values while that section is
 * current. A sort then asks the attribute collection for its attribute, and a column asks the
 * attribute and sort collections, so creating one column can create the other two kinds along the
 * way. IsAppropriate is the other half: the collections call it first to find an existing object
 * that a reference can share.
 */
#include "common/gui/folderlistobj.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "classlib/services/srvname.h"
#include "common/gui/folderlistobjs.h"
#include "platform/com/combase.h"
#include "contracts/tavinterfaces.h"

// Differs from the fallback with which Create stores a missing "TypeId" or "_Attrib". Two sections
// that both lack the key therefore do not match and are not shared.
const char kOrvNoObjectText[] = "***###***";

// " +2.5x" gives 2.5, as the rest after the number is ignored. "-1", "abc" and "1e999" give 1.0,
// while "0" is accepted and gives 0.0.
double OrvParseRelativeSize(LPCSTR text)
{
    if (!text)
        return 1.0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (*text == '+')
        ++text;
    // from_chars reads in the classic form whatever the process locale is,
    // and never touches it: other threads may be formatting numbers.
    double value = 0.0;
    const char* end = text + std::strlen(text);
    std::from_chars_result read = std::from_chars(text, end, value, std::chars_format::general);
    // The text "inf" parses without an error, hence the separate test for a finite value.
    if (read.ec != std::errc() || !std::isfinite(value) || value < 0.0)
        return 1.0;
    return value;
}

namespace {

// The text of key in the section that reference refers to (fallback when
// the key is missing); false when the reference leads nowhere.
bool ReadReferenced(ISrvIniData* ini, LPCSTR reference, LPCSTR key, LPCSTR fallback, CString* out)
{
    IniSectionGuard guard(ini);
    // On failure out keeps its old content, so callers test the result before they compare the
    // text.
    if (FAILED(ini->SetSection(reference)))
        return false;
    *out = SfcReadIniText(ini, key, fallback);
    return true;
}

}  // namespace

// --- ClOrvFolderListObject ---------------------------------------------------

ClOrvFolderListObject::ClOrvFolderListObject(const ClOrvFolderListObject& other)
{
    *this = other;
}

ClOrvFolderListObject& ClOrvFolderListObject::operator=(const ClOrvFolderListObject& other)
{
    if (this == &other)
        return *this;
    // A null m_pOwner means that no section is held. Copying from such an object closes the handle
    // held here, so the copy does not go on matching its former section.
    if (other.m_section.m_pOwner)
        other.m_section.m_pOwner->DuplicateSection(&other.m_section, &m_section);
    else if (m_section.m_pOwner)
        m_section.m_pOwner->CloseSection(&m_section);
    return *this;
}

BOOL ClOrvFolderListObject::IsAppropriate(ISrvIniData* ini, LPCSTR key)
{
    if (!ini || !m_section.m_pOwner)
        return FALSE;
    ClSrvIniSection referred;
    if (FAILED(ini->GetSection(key, &referred)))
        return FALSE;
    // Only the answer 1 counts as the same section; any other value is taken as different.
    return ini->IsSameSection(&referred, &m_section) == 1;
}

// The section stays current on success, and also when only GetCurrentSection fails. Callers
// therefore set up an IniSectionGuard first.
HRESULT ClOrvFolderListObject::SetSection(ISrvIniData* ini, LPCSTR key)
{
    if (!ini || FAILED(ini->SetSection(key)) || FAILED(ini->GetCurrentSection(&m_section)))
        return E_FAIL;
    return S_OK;
}

// --- ClOrvFolderListObjAttribute ---------------------------------------------

ClOrvFolderListObjAttribute::ClOrvFolderListObjAttribute(const ClOrvFolderListObjAttribute& other)
    : ClOrvFolderListObject(other)
{
    m_strName = other.m_strName;
    m_strTypeId = other.m_strTypeId;
    m_pAttr = other.m_pAttr;
    if (m_pAttr)
        m_pAttr->AddRef();
}

ClOrvFolderListObjAttribute& ClOrvFolderListObjAttribute::operator=(const ClOrvFolderListObjAttribute& other)
{
    if (this == &other)
        return *this;
    ClOrvFolderListObject::operator=(other);
    m_strName = other.m_strName;
    m_strTypeId = other.m_strTypeId;
    // The new reference is taken before the old one is released. Both objects may hold the same
    // interface, and releasing first could destroy it.
    if (other.m_pAttr)
        other.m_pAttr->AddRef();
    if (m_pAttr)
        m_pAttr->Release();
    m_pAttr = other.m_pAttr;
    return *this;
}

ClOrvFolderListObjAttribute::~ClOrvFolderListObjAttribute()
{
    if (m_pAttr)
        m_pAttr->Release();
}

BOOL ClOrvFolderListObjAttribute::IsAppropriate(ISrvIniData* ini, LPCSTR key)
{
    CString typeId;
    return ini && ReadReferenced(ini, key, "TypeId", kOrvNoObjectText, &typeId) && typeId == m_strTypeId;
}

// An attribute interface already held is replaced only once the new one exists, but the name and
// type id are overwritten before that.
HRESULT ClOrvFolderListObjAttribute::Create(ISrvIniData* ini, LPCSTR key)
{
    if (!ini)
        return E_FAIL;
    IniSectionGuard guard(ini);
    if (FAILED(SetSection(ini, key)))
        return E_FAIL;
    m_strName = SfcReadIniText(ini, "Name", "");
    m_strTypeId = SfcReadIniText(ini, "TypeId", "");
    TavAttr* attr = nullptr;
    HRESULT hr = ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                     reinterpret_cast<void**>(&attr), nullptr, nullptr, 0);
    // A success code without an object is reported as E_FAIL, so S_OK guarantees a non-null
    // m_pAttr.
    if (FAILED(hr) || !attr)
        return FAILED(hr) ? hr : E_FAIL;
    if (m_pAttr)
        m_pAttr->Release();
    m_pAttr = attr;
    return S_OK;
}

// --- ClOrvFolderListObjSort --------------------------------------------------

BOOL ClOrvFolderListObjSort::IsAppropriate(ISrvIniData* ini, LPCSTR key)
{
    CString attrib;
    return ini && ReadReferenced(ini, key, "_Attrib", kOrvNoObjectText, &attrib) && attrib == m_strAttrib;
}

HRESULT ClOrvFolderListObjSort::Create(ISrvIniData* ini, LPCSTR key, ClOrvFolderListObjAttributes* attributes)
{
    if (!ini || !attributes)
        return E_FAIL;
    IniSectionGuard guard(ini);
    if (FAILED(SetSection(ini, key)))
        return E_FAIL;
    m_strName = SfcReadIniText(ini, "Name", "");
    m_strAttrib = SfcReadIniText(ini, "_Attrib", "");
    // Each switch is read by its first character only.
    m_dwFlags = 0;
    // Direction and switching are on unless the text starts with '0'; mixing is off unless it
    // starts with '1'. With all three keys missing the flags are 0x1 | 0x2 = 0x3.
    if (SfcReadIniText(ini, "DefaultDir", "1").GetString()[0] != '0')
        m_dwFlags |= kAscending;
    if (SfcReadIniText(ini, "SwitchDir", "1").GetString()[0] != '0')
        m_dwFlags |= kSwitchDir;
    if (SfcReadIniText(ini, "Mix", "0").GetString()[0] == '1')
        m_dwFlags |= kMix;
    // "_Attrib" is looked up in the sort's own section, so this must run while the guard still
    // holds that section current.
    m_hAttribute = attributes->GetObjectA(ini, "_Attrib");
    return m_hAttribute ? S_OK : E_FAIL;
}

// Changes the direction bit alone and does not consult kSwitchDir; a caller that honours it must
// ask fSwitchDir itself.
void ClOrvFolderListObjSort::SetAscending(BOOL ascending)
{
    m_dwFlags = ascending ? (m_dwFlags | kAscending) : (m_dwFlags & ~kAscending);
}

// --- ClOrvFolderListObjColumn ------------------------------------------------

HRESULT ClOrvFolderListObjColumn::Create(ISrvIniData* ini, LPCSTR key, ClOrvFolderListObjAttributes* attributes,
                                         ClOrvFolderListObjSorts* sorts)
{
    if (!ini || !attributes || !sorts)
        return E_FAIL;
    IniSectionGuard guard(ini);
    if (FAILED(SetSection(ini, key)))
        return E_FAIL;
    m_strName = SfcReadIniText(ini, "Name", "");
    m_dRSize = OrvParseRelativeSize(SfcReadIniText(ini, "Size", "1"));
    m_hAttribute = attributes->GetObjectA(ini, "_Attrib");
    // The attribute collection reports failure as 0 and the sort collection as -1. Only the
    // missing attribute is fatal; a column without a sort is kept.
    if (!m_hAttribute)
        return E_FAIL;
    // A "_Sort" that is present but cannot be made leaves -1. The search by attribute is used only
    // when the text is empty.
    if (!SfcReadIniText(ini, "_Sort", "").IsEmpty())
        m_hSort = sorts->GetObjectA(ini, "_Sort");
    else
        m_hSort = sorts->GetHandle(m_hAttribute);
    return S_OK;
}
