// The viewer server file OrvMsHtm: the class factory of its one class,
// ClMsHtmlDoc, and the windowed engine chosen for its viewers, both from
// the file's load to its unload. Nothing is ever registered anywhere: the
// file is loaded by name and its class made by class id.
#include <memory>

#include "classlib/services/srvfactorybase.h"
#include "htmlview/mshtmldoc.h"
#include "htmlview/mshtmlengine.h"
#include "platform/framework/olelock.h"
#include "platform/html/webkit/htmlwebkit.h"
#include "platform/ui/uiwnd.h"

namespace {

// {0A15AF70-19A5-11D3-9244-00605203251D}
constexpr CLSID kClsidMsHtmlDoc = {0x0A15AF70, 0x19A5, 0x11D3, {0x92, 0x44, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};

std::unique_ptr<ClHtmlEngine> MakeWebKitEngine(CWnd* parent)
{
    return ClHtmlWebKitEngine::Create(parent ? parent->GetWxWindow() : nullptr);
}

const MsHtmlEngineMaker kWebKit{HtmlWebKitAvailable, MakeWebKitEngine};

class ClMsHtmModule {
public:
    ClMsHtmModule()
        : m_factory(kClsidMsHtmlDoc, RUNTIME_CLASS(ClMsHtmlDoc), FALSE, "Z9-Kq.MsIExplorerHtmlBrowse.1")
    {
        MsHtmlSetEngineMaker(&kWebKit);
    }
    ~ClMsHtmModule() { MsHtmlSetEngineMaker(nullptr); }
    ClMsHtmModule(const ClMsHtmModule&) = delete;
    ClMsHtmModule& operator=(const ClMsHtmModule&) = delete;

    COleObjectFactory& Factory() { return m_factory; }

private:
    COleObjectFactory m_factory;
};

ClMsHtmModule g_module;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, g_module.Factory().GetClassID()))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_module.Factory().ExternalQueryInterface(&iid, out);
}

STDAPI DllCanUnloadNow()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxOleCanExitApp() ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer()
{
    return E_NOTIMPL;
}

STDAPI DllUnregisterServer()
{
    return S_OK;
}
