// A server file for the highlighter creation tests: serves kClsidTestLight
// (lightserver.h).
#include "common/model/tests/lightserver/lightserver.h"

#include <atomic>
#include <cstdio>

#include "classlib/services/srvinidata.h"
#include "common/model/hilightdata.h"
#include "platform/com/serverkit.h"
#include "contracts/tavinterfaces.h"

namespace {

// Serves one class and logs how it is used. DllGetClassObject hands out ClTestLight, whose Init
// and Prepare write what they receive into variables of the file rather than of the object, so the
// log outlives the object and is shared by all instances. LightServerGetLog copies those variables
// out together with the live-object count. The Init count only grows, so a new call shows only
// against an earlier reading.
ClServerCounts g_counts;
std::atomic<long> g_initCalls{0};
const void* g_lastCurrent = nullptr;
LONG g_lastHilightId = 0;
char g_initSection[32] = "";

class ClTestLight final : public ClServerObject<ClTestLight, IPrepLight, ISrvInitInstance> {
public:
    using ClServerObject::ClServerObject;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPrepLight))
            *object = static_cast<IPrepLight*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP Init(LPBYTE data, int) override
    {
        ++g_initCalls;
        g_initSection[0] = 0;
        LPCSTR name = nullptr;
        auto* ini = reinterpret_cast<ISrvIniData*>(data);
        // Null data, a failed GetSectionInfo or a null name leaves the section empty, since it was
        // cleared above; the call still counts and succeeds.
        if (ini && SUCCEEDED(ini->GetSectionInfo(&name, nullptr)) && name)
            std::snprintf(g_initSection, sizeof g_initSection, "%s", name);
        return S_OK;
    }
    STDMETHODIMP CreateLightStream(IStream*, const char*[2], IStream** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP Prepare(TavCurObj* current, const ClHilightData* data) override
    {
        // Logged before the id is judged, so refused calls show too. Null data logs id 0 and gives
        // E_FAIL.
        g_lastCurrent = current;
        g_lastHilightId = data ? data->GetId() : 0;
        return data && data->GetId() == kAcceptedHilightId ? S_OK : E_FAIL;
    }
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return ServerGetClassObject<ClTestLight>(g_counts, clsid, kClsidTestLight, iid, object);
}

STDAPI DllCanUnloadNow() { return g_counts.CanUnloadNow(); }

extern "C" void LightServerGetLog(LightServerLog* log)
{
    log->liveObjects = static_cast<LONG>(g_counts.m_objects);
    log->initCalls = static_cast<LONG>(g_initCalls);
    std::snprintf(log->initSection, sizeof log->initSection, "%s", g_initSection);
    log->lastCurrent = g_lastCurrent;
    log->lastHilightId = g_lastHilightId;
}
