/*
 * Reads the parameters of a base from its attributes store, using only the id and paths in its
 * configuration. The interface part forwards to the object's GetBaseParam, which gathers all
 * settings first, then reads the definition, opens the store and copies the parameters out.
 */
#include "storage/objects/tavbaseparam.h"

#include <string>

#include "engine/attrib/docattribdb.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClTavBaseParam, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavBaseParam, CCmdTarget)
    INTERFACE_PART(ClTavBaseParam, IID_TavBaseParam, BaseParam)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavBaseParam, BaseParam)

namespace {

// A path key's value: its read failure, or E_FAIL when it is empty.
HRESULT ReadPath(ISrvIniData* ini, const char* key, std::string* out)
{
    const char* value = nullptr;
    const HRESULT hr = ini->GetKeyValue(key, &value, nullptr);
    if (FAILED(hr))
        return hr;
    if (!value || !*value)
        return E_FAIL;
    *out = value;
    return S_OK;
}

}  // namespace

// The lock lasts as long as the object, which keeps the server from being unloaded under it.
ClTavBaseParam::ClTavBaseParam() { AfxOleLockApp(); }

ClTavBaseParam::~ClTavBaseParam() { AfxOleUnlockApp(); }

HRESULT ClTavBaseParam::GetBaseParam(ISrvIniData* ini, SBaseParam* out)
{
    if (!ini || !out)
        return E_POINTER;
    GUID dbid{};
    HRESULT hr = ini->GetGUID("DBID", &dbid);
    if (FAILED(hr))
        return hr;
    std::string defPath;
    std::string dbPath;
    // Both paths are settled before the store is made, so these early returns have nothing to
    // release.
    if (FAILED(hr = ReadPath(ini, "DEFPATH", &defPath)) || FAILED(hr = ReadPath(ini, "DBPATH", &dbPath)))
        return hr;
    auto* store = new DOC_ATTRIBUTES_DB(dbid);
    // The reads above left a success code, so it is reset: only a completed chain of steps yields
    // S_OK.
    hr = E_FAIL;
    if (store->ReadDefinition(defPath.c_str(), ACC_OPEN_DEFAULT)) {
        store->SetTech(1);
        if (store->Open(defPath.c_str(), dbPath.c_str(), ACC_OPEN_DEFAULT, 0) && store->GetBaseParam(out))
            hr = S_OK;
    }
    store->CloseDb();
    store->Release();
    return hr;
}

HRESULT ClTavBaseParam::XBaseParam::GetBaseParam(ISrvIniData* ini, SBaseParam* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavBaseParam, BaseParam)
    return pThis->GetBaseParam(ini, out);
}
