// The server file OrvCompileStep.so: serves kClsidBaseCompileStep.
#include "tools/compilestep/basecompilestep.h"

#include "platform/com/serverkit.h"
#include "tools/compilestep/childrun.h"
#include "tools/compilestep/linerelay.h"

namespace {

// Shared by both exports: object creation is given these counts, and DllCanUnloadNow answers from
// them.
ClServerCounts g_counts;

// Init has to come before Run, because m_settings carries the parsed section from one to the
// other; until then the name is empty and Run fails.
class ClBaseCompileStep final
    : public ClServerObject<ClBaseCompileStep, OrvICompileStep, ISrvInitInstance> {
public:
    using ClServerObject::ClServerObject;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IUnknown is answered through the OrvICompileStep base every time, as COM identity needs
        // one and the same pointer. Each static_cast picks the base whose method table the caller
        // expects.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_OrvICompileStep))
            *object = static_cast<OrvICompileStep*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    // The section arrives as the configuration standing on it (length 0).
    STDMETHODIMP Init(LPBYTE data, int length) override
    {
        // A length of 0 marks data as an interface pointer rather than bytes, so any other length
        // must be refused before the cast below.
        if (!data || length != 0)
            return E_INVALIDARG;
        m_settings = BaseCompileSettingsFrom(reinterpret_cast<ISrvIniData*>(data));
        m_initialised = true;
        return S_OK;
    }

    // The text belongs to m_settings: the pointer holds only while the step lives and Init is not
    // called again.
    STDMETHODIMP GetName(LPCSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = m_settings.m_name.c_str();
        return S_OK;
    }

    STDMETHODIMP_(BOOL) StartsUnticked() override { return FALSE; }

    STDMETHODIMP Run(OrvICompileSink* sink) override
    {
        if (!sink)
            return E_POINTER;
        // Before Init m_error is still empty, so the flag is tested on its own and also picks the
        // message.
        if (!m_initialised || !m_settings.m_error.empty()) {
            CompileLogLine(sink, m_initialised ? m_settings.m_error : "Шаг компиляции не настроен", 2);
            return E_FAIL;
        }
        const std::string program = BaseCompilerHostPath();
        // This option makes the compiler write the protocol lines that the relay parses.
        std::vector<std::string> args = {"--progress"};
        args.insert(args.end(), m_settings.m_args.begin(), m_settings.m_args.end());
        return CompileRunChild(program, args, sink);
    }

private:
    ClBaseCompileSettings m_settings;
    bool m_initialised = false;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return ServerGetClassObject<ClBaseCompileStep>(g_counts, clsid, kClsidBaseCompileStep, iid, object);
}

STDAPI DllCanUnloadNow() { return g_counts.CanUnloadNow(); }
