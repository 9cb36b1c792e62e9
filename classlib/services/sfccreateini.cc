// Creation from configuration sections: the bodies of ClIniData's creation
// members and SfcCreateIniInstanceByID. They use the configuration only
// through ISrvIniData, and every one of them leaves the section that was
// current at the call current again, whatever the result.
#include <cstring>
#include <vector>

#include "base/comhelp.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfctext.h"

namespace {

// The frame of one creation from a configuration: clears *out and checks
// the arguments (E_POINTER without out or ini), saves the current section
// (E_FAIL when it cannot be read), and makes that section current again at
// the end of the scope. Status() is S_OK when the creation may go on.
class ClIniCreationScope {
public:
    ClIniCreationScope(ISrvIniData* ini, void** out) : m_pIni(ini)
    {
        if (!out)
            return;
        *out = nullptr;
        if (!ini)
            return;
        m_bSaved = SUCCEEDED(ini->GetCurrentSection(&m_saved));
        m_hr = m_bSaved ? S_OK : E_FAIL;
    }
    ~ClIniCreationScope()
    {
        if (m_bSaved)
            m_pIni->SetSection(&m_saved);
    }
    ClIniCreationScope(const ClIniCreationScope&) = delete;
    ClIniCreationScope& operator=(const ClIniCreationScope&) = delete;

    HRESULT Status() const { return m_hr; }
    const ClSrvIniSection* Section() const { return &m_saved; }

private:
    ISrvIniData* m_pIni;
    ClSrvIniSection m_saved;  // closed by its own destructor
    bool m_bSaved = false;
    HRESULT m_hr = E_POINTER;
};

// The configuration itself is the initialisation data of an object created
// from it when the caller gives none; holds a reference meanwhile.
class ClOwnIniData {
public:
    ClOwnIniData(ISrvIniData* ini, LPBYTE data) : m_pHeld(data ? nullptr : ini), m_pData(data)
    {
        if (m_pHeld) {
            m_pHeld->AddRef();
            m_pData = reinterpret_cast<LPBYTE>(m_pHeld);
        }
    }
    ~ClOwnIniData()
    {
        if (m_pHeld)
            m_pHeld->Release();
    }
    ClOwnIniData(const ClOwnIniData&) = delete;
    ClOwnIniData& operator=(const ClOwnIniData&) = delete;

    LPBYTE Data() const { return m_pData; }

private:
    ISrvIniData* m_pHeld;
    LPBYTE m_pData;
};

}  // namespace

HRESULT SfcIniCreateInstance(ISrvIniData* ini, LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid,
                             void** out, LPCSTR sectionKey, LPBYTE data, int length)
{
    ClIniCreationScope scope(ini, out);
    if (FAILED(scope.Status()))
        return scope.Status();
    if (!creationKey)
        creationKey = "CLSID";
    if (sectionKey && FAILED(ini->SetSection(sectionKey)))
        return E_FAIL;

    // "{class id},path": a further comma ends the path. An empty path stays
    // a path (not the absent one), so its loading fails under the
    // server-file rule instead of falling back to registered classes.
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue(creationKey, &value, nullptr)) || !value)
        return E_FAIL;
    CString clsidText;
    CString path;
    SfcParseString(value, ',', &clsidText, &path, nullptr);
    CLSID clsid;
    if (FAILED(SrvChartoCLSID(clsidText, &clsid)))
        return E_FAIL;

    ClOwnIniData initData(ini, data);
    return SfcCreateInstance(clsid, outer, context, iid, out, path, initData.Data(), length);
}

HRESULT SfcIniNewInstance(ISrvIniData* ini, const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid,
                          void** out, LPCSTR sectionKey, LPBYTE data, int length)
{
    ClIniCreationScope scope(ini, out);
    if (FAILED(scope.Status()))
        return scope.Status();
    if (sectionKey && FAILED(ini->SetSection(sectionKey)))
        return E_FAIL;
    ClOwnIniData initData(ini, data);
    return SfcNewInstance(runtimeClass, outer, iid, out, initData.Data(), length);
}

HRESULT SfcIniGetInterface(ISrvIniData* ini, REFIID iid, void** out, LPBYTE data, int length,
                           const CRuntimeClass* runtimeClass)
{
    ClIniCreationScope scope(ini, out);
    if (FAILED(scope.Status()))
        return scope.Status();
    char key[39];
    if (FAILED(SrvCLSIDtoChar(iid, key, sizeof key)) || FAILED(ini->SetSection(key)))
        return E_FAIL;
    if (runtimeClass)
        return ini->NewInstance(runtimeClass, nullptr, iid, out, nullptr, data, length);
    return ini->CreateInstance("CLSID", nullptr, 0, iid, out, nullptr, data, length);
}

HRESULT SfcCreateIniInstanceByID(LPCSTR idKey, LPCSTR id, LPCSTR keyPrefix, const ClSrvIniSection* section,
                                 ISrvIniData* ini, LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid,
                                 void** out, LPBYTE data, int length)
{
    ClIniCreationScope scope(ini, out);
    if (FAILED(scope.Status()))
        return scope.Status();
    const ClSrvIniSection* base = section ? section : scope.Section();
    if (section && FAILED(ini->SetSection(section)))
        return E_FAIL;

    // The names live in a buffer shared by every configuration object, which
    // the objects created below may reuse: keep copies.
    LPCSTR* names = nullptr;
    int count = 0;
    if (FAILED(ini->GetSectionKeys(&names, &count, keyPrefix)) || count <= 0)
        return E_FAIL;
    std::vector<CString> candidates(names, names + count);

    for (const CString& name : candidates) {
        LPCSTR value = nullptr;
        if (FAILED(ini->SetSection(base)) || FAILED(ini->SetSection(static_cast<LPCSTR>(name))) ||
            FAILED(ini->GetKeyValue(idKey, &value, nullptr)) || !value)
            return E_FAIL;
        // A section without the id key matches every id.
        if (*value == '\0' || (id && strcmp(value, id) == 0))
            return ini->CreateInstance(creationKey, outer, context, iid, out, nullptr, data, length);
    }
    return E_FAIL;
}
