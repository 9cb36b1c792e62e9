#include "common/model/preplight.h"

#include <cstdio>


CString OrvPrepareLightSection(int viewer, LONG id)
{
    char name[48];
    std::snprintf(name, sizeof name, "Hilight-%d-%d", viewer, static_cast<int>(id));
    return CString(name);
}

HRESULT OrvCreatePrepareLight(ISrvIniData* ini, TavCurObj* current, const ClHilightData* data, int viewer,
                              IPrepLight** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!data || data->GetId() == -1)
        return S_OK;
    if (!ini)
        return E_INVALIDARG;
    const CString section = OrvPrepareLightSection(viewer, data->GetId());
    // No data of its own, but initialised on its section: a highlighter
    // learns there which attribute's data it takes, and one made without
    // that refuses every Prepare.
    IPrepLight* light = nullptr;
    HRESULT hr = ini->CreateInstance(nullptr, nullptr, 0, IID_IPrepLight, reinterpret_cast<void**>(&light),
                                     section, nullptr, 0);
    if (FAILED(hr) || !light)
        return FAILED(hr) ? hr : E_FAIL;
    hr = light->Prepare(current, data);
    // A highlighter that refuses the data is not handed out: a failure
    // leaves *out null, so the caller has nothing to release.
    if (FAILED(hr)) {
        light->Release();
        return hr;
    }
    *out = light;
    return hr;
}
