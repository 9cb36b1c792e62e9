// OvcGetGuiObjEnum over the configuration's creation services.
#include "common/model/guiobjenum.h"

#include "classlib/services/srvenum.h"
#include "classlib/services/srvinidata.h"
#include "common/model/orvparam.h"

namespace {

// The sub-sections of the current section, closed when done.
class ClSubSections {
public:
    explicit ClSubSections(ISrvIniData* ini) : m_pIni(ini)
    {
        // A failed read counts as no sub-sections, so the destructor has none to close.
        if (FAILED(ini->GetSubSections(&m_sections, &m_count)))
            m_count = 0;
    }
    ~ClSubSections()
    {
        // The sections are closed through ini before their array is freed, so ini must outlive
        // this object.
        for (int i = 0; i < m_count; ++i)
            m_pIni->CloseSection(&m_sections[i]);
        delete[] m_sections;
    }
    // A copy would close the same sections and delete the same array a second time.
    ClSubSections(const ClSubSections&) = delete;
    ClSubSections& operator=(const ClSubSections&) = delete;

    int GetCount() const { return m_count; }
    const ClSrvIniSection* At(int index) const { return &m_sections[index]; }

private:
    ISrvIniData* m_pIni;
    ClSrvIniSection* m_sections = nullptr;
    int m_count = 0;
};

// Fills list from the sub-sections of the current section.
HRESULT FillList(ISrvIniData* ini, ClOrvParam* param, ISrvEnum* list)
{
    // The list is taken once, before the loop changes the current section; the later SetSection
    // calls do not affect it.
    const ClSubSections subs(ini);
    for (int i = 0; i < subs.GetCount(); ++i) {
        // GetKeyValue and CreateInstance below work on the current section, so it has to be this
        // sub-section first.
        if (FAILED(ini->SetSection(subs.At(i))))
            return E_FAIL;
        LPCSTR root = nullptr;
        if (FAILED(ini->GetKeyValue("IsEnumRoot", &root, "")))
            root = nullptr;
        // The test is for any text at all: "IsEnumRoot = 0" also marks a root, while a missing key
        // or an empty value does not.
        const bool isRoot = root && *root;
        IUnknown* object = nullptr;
        if (isRoot && param->GetObj()) {
            object = param->GetObj();
            // The object belongs to param. The extra reference is the one SetParent takes over, so
            // param keeps its own.
            object->AddRef();
        } else if (FAILED(ini->CreateInstance(nullptr, nullptr, 0, IID_ISrvGuiObj, reinterpret_cast<void**>(&object),
                                              nullptr, reinterpret_cast<LPBYTE>(param), 0)) ||
                   !object) {
            continue;  // an object that cannot be made is left out
        }
        // Add and SetParent take over the reference.
        if (FAILED(isRoot ? list->SetParent(object) : list->Add(&IID_ISrvGuiObj, object)))
            return E_FAIL;
    }
    return list->GetCount() > 0 ? S_OK : E_FAIL;
}

}  // namespace

HRESULT OvcGetGuiObjEnum(ISrvIniData* ini, LPCSTR section, ClOrvParam* param, ISrvEnum** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!ini || !section || !param)
        return E_FAIL;
    // Stands before the first SetSection, so that every return after it, failures included, puts
    // ini's current section back.
    IniSectionGuard guard(ini);
    if (FAILED(ini->SetSection(section)))
        return E_FAIL;
    ISrvEnum* list = nullptr;
    if (FAILED(ini->NewInstance(RUNTIME_CLASS(ClSfcEnum), nullptr, IID_ISrvEnum, reinterpret_cast<void**>(&list),
                                nullptr, nullptr, 0)) ||
        !list)
        return E_FAIL;
    if (FAILED(FillList(ini, param, list))) {
        // The enumerator is dropped together with whatever was added so far; *out is still null
        // from the start.
        list->Release();
        return E_FAIL;
    }
    *out = list;
    return S_OK;
}
