// ClIniData: construction, the init text, clones, saving and creation.
#include "classlib/services/inidata.h"

#include "classlib/services/initree.h"
#include "classlib/services/iniwriter.h"
#include "classlib/services/sfctext.h"

// Lets the framework create the object from its runtime class, which requires the default
// constructor.
IMPLEMENT_DYNCREATE(ClIniData, CCmdTarget)

ClIniData::ClIniData()
{
    EnableAggregation();
}

ClIniData::~ClIniData()
{
    m_pending.clear();
    if (m_pFileSet)
        m_pFileSet->Release();
}

// Takes over one reference to set without adding its own, so the caller must hold one to give
// away. home and current must be nodes of that set, as no separate reference is taken on them.
void ClIniData::Attach(ClIniFileSet* set, ClIniSectionNode* home, ClIniSectionNode* current)
{
    if (m_pFileSet)
        m_pFileSet->Release();
    m_pFileSet = set;
    m_pHome = home;
    m_pCurrent = current;
    m_pending.clear();
}

HRESULT ClIniData::Init(LPCSTR initText)
{
    CString section;
    CString file;
    CString secondFile;
    CString list;
    SfcParseString(initText ? initText : "", ',', &section, &file, &secondFile, &list, nullptr);

    // The new tree is built aside, so a missing file or section leaves the object's present tree
    // and save path unchanged.
    auto* set = new ClIniFileSet;
    ClIniFileNode* root = set->BuildTree(file, secondFile, list);
    ClIniSectionNode* home = root ? IniFindSection(root, section, FALSE) : nullptr;
    if (!home) {
        set->Release();
        return E_FAIL;
    }
    m_strSavePath = secondFile;
    Attach(set, home, home);
    return S_OK;
}

// The clone shares the file set instead of copying it, so both objects work on the same nodes. The
// save path is not passed on.
HRESULT ClIniData::Clone(IUnknown* outer, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    auto* clone = new (std::nothrow) ClIniData;
    if (!clone)
        return E_OUTOFMEMORY;
    if (!m_pFileSet) {
        clone->InternalRelease();
        return E_FAIL;
    }
    if (outer)
        clone->SetOuterUnknown(outer);
    // Attach consumes a reference, so one is added here for the clone.
    m_pFileSet->AddRef();
    clone->Attach(m_pFileSet, m_pHome, m_pCurrent);
    *out = clone->GetInnerUnknown();  // holds the creation reference
    return S_OK;
}

// A path given here is remembered even if the save then fails, and a later call with null uses it
// again. After Init the default is the second file.
HRESULT ClIniData::Save(LPCSTR path)
{
    if (path)
        m_strSavePath = path;
    if (m_strSavePath.IsEmpty() || !m_pHome)
        return E_UNEXPECTED;
    return IniWriteModified(m_pHome, m_strSavePath);
}

// Passes this object's own ini interface along with the caller's arguments; NewInstance does the
// same with a runtime class in place of a key.
HRESULT ClIniData::CreateInstance(LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid, void** out,
                                  LPCSTR sectionKey, LPBYTE data, int length)
{
    return SfcIniCreateInstance(GetIniData(), creationKey, outer, context, iid, out, sectionKey, data, length);
}

HRESULT ClIniData::NewInstance(const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid, void** out,
                               LPCSTR sectionKey, LPBYTE data, int length)
{
    return SfcIniNewInstance(GetIniData(), runtimeClass, outer, iid, out, sectionKey, data, length);
}

HRESULT ClIniData::GetInterface(REFIID iid, void** out, LPBYTE data, int length, const CRuntimeClass* runtimeClass)
{
    return SfcIniGetInterface(GetIniData(), iid, out, data, length, runtimeClass);
}
