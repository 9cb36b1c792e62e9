// The kit's attribute editor server file (common/gui/tests/kit/guikiteditor.h):
// the scripted editor and the form editor. Loaded by name from the
// program's folder, never linked.
#include "base/comhelp.h"
#include "classlib/services/sfcwin.h"
#include "common/gui/orvformview.h"
#include "common/gui/tests/kit/guikiteditor.h"
#include "common/gui/tests/kit/guikitfactory.h"

namespace {

constexpr UINT kBigForm = 121;

// A COM object with three interfaces on one reference count. Several of its answers come from
// GuiKitEditorScript, and the calls and arguments it records go to GuiKitEditorSeen.
class ClScriptedEditor : public ISrvGuiObj, public OrvIFormView, public ISrvInitInstance {
public:
    ClScriptedEditor()
    {
        // Goes up here and down in the destructor, so an editor that was not released shows as a
        // count that stays above its start.
        ++GuiKitEditorSeen().m_nAlive;
        m_template.m_cx = 60;
        m_template.m_cy = 40;
    }
    virtual ~ClScriptedEditor() { --GuiKitEditorSeen().m_nAlive; }

    // OrvIFormView is answered only while the script's m_bForm is set, so one class plays an
    // editor with or without a form. An unknown interface leaves *out null.
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = nullptr;
        // IUnknown is reached through ISrvGuiObj because the object has three interface bases; COM
        // identity needs the same IUnknown pointer at each query.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvGuiObj))
            *out = static_cast<ISrvGuiObj*>(this);
        else if (IsEqualIID(iid, IID_OrvIFormView) && GuiKitEditorScript().m_bForm)
            *out = static_cast<OrvIFormView*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *out = static_cast<ISrvInitInstance*>(this);
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
    STDMETHOD_(ULONG, Release)() override
    {
        // Copied before the delete, since m_nRefs is gone with the object.
        const ULONG refs = --m_nRefs;
        if (refs == 0)
            delete this;
        return refs;
    }
    // The length is ignored and data is read as an SOrvFormViewInit, so the caller must pass
    // exactly that structure.
    STDMETHOD(Init)(LPBYTE data, int) override
    {
        const auto* pair = reinterpret_cast<const SOrvFormViewInit*>(data);
        GuiKitEditorSeen().m_pInitIni = pair->m_pIni;
        GuiKitEditorSeen().m_pInitObject = pair->m_pObject;
        return S_OK;
    }

    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT* cs) override
    {
        Log("CreateGui");
        // CREATESTRUCT holds an origin and a size while the rectangle needs edges: x 10 with cx 60
        // gives a right edge of 70.
        const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
        if (!m_window.Create(nullptr, nullptr, static_cast<DWORD>(cs->style), rect, CWnd::FromHandle(cs->hwndParent),
                             static_cast<UINT>(cs->hMenu)))
            return nullptr;
        GuiKitEditorSeen().m_hWindow = m_window.m_hWnd;
        GuiKitEditorSeen().m_dwStyle = static_cast<DWORD>(cs->style);
        return m_window.m_hWnd;
    }
    STDMETHOD_(BOOL, DestroyGui)(CWnd* window) override
    {
        // The log tells whether the caller named this editor's own window; a null or different
        // window is logged as plain "DestroyGui".
        Log(window && window->m_hWnd == m_window.m_hWnd ? "DestroyGui(window)" : "DestroyGui");
        m_window.DestroyWindow();
        return TRUE;
    }
    STDMETHOD_(void, SetFocus)(HWND) override {}
    STDMETHOD_(void, OnActivate)() override {}
    STDMETHOD_(void, OnDeactivate)() override {}
    STDMETHOD_(BOOL, OnIdle)(LONG) override { return FALSE; }
    STDMETHOD_(LONG, InitialUpdate)(BYTE*, LONG) override
    {
        Log("InitialUpdate");
        return GuiKitEditorScript().m_nInit;
    }
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE*, UINT) override { return 0; }
    // Command 4242 and the key Q are the editor's.
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int, void*, AFX_CMDHANDLERINFO*, HWND gui) override
    {
        // Noted before the id is looked at, so the window is recorded for refused commands too.
        GuiKitEditorSeen().m_hRelayed = gui;
        return id == 4242;
    }
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG* msg, HWND gui) override
    {
        GuiKitEditorSeen().m_hRelayed = gui;
        return msg && msg->message == WM_KEYDOWN && msg->wParam == 'Q';
    }

    STDMETHOD_(int, OnOK)() override
    {
        Log("OnOK");
        return GuiKitEditorScript().m_nOk;
    }
    STDMETHOD_(int, OnCancel)() override
    {
        Log("OnCancel");
        return GuiKitEditorScript().m_nCancel;
    }
    STDMETHOD_(int, GetModify)() override
    {
        Log("GetModify");
        return GuiKitEditorScript().m_nModify;
    }
    STDMETHOD_(const UiDlgTemplate*, GetTemplate)() override
    {
        // The pointer leads into this object, so it is good only while the editor lives.
        return GuiKitEditorScript().m_bTemplate ? &m_template : nullptr;
    }

private:
    static void Log(const char* call) { GuiKitEditorSeen().m_calls.push_back(call); }

    // A new editor starts with one reference, which belongs to whoever made it.
    ULONG m_nRefs = 1;
    CWnd m_window;
    UiDlgTemplate m_template;
};

// Its form is the program's: the dialog makes the window with its own
// library's resources selected, so the form brings back the ones current
// when it was made, as an editor with resources of its own does.
class ClBigForm : public ClOrvFormView {
public:
    ClBigForm() : ClOrvFormView(kBigForm) {}
    // What the kit's class object asks of what it makes.
    HRESULT QueryInterface(REFIID iid, void** out) { return ExternalQueryInterface(&iid, out); }
    ULONG Release() { return InternalRelease(); }
    void* CreateViews(CREATESTRUCT* cs) override
    {
        SFC_MANAGE_RESOURCE resources(m_hResources);
        return ClOrvFormView::CreateViews(cs);
    }

private:
    HINSTANCE m_hResources = SfcGetResourceHandle();
};

ClGuiKitFactory<ClScriptedEditor> g_scripted;
ClGuiKitFactory<ClBigForm> g_form;

// Only the text before the first comma is parsed as a class id. Without a comma, find gives npos
// and substr takes the whole text. A text that does not parse matches no class.
bool IsClass(REFCLSID clsid, const std::string& value)
{
    CLSID wanted;
    return SUCCEEDED(SrvChartoCLSID(value.substr(0, value.find(',')).c_str(), &wanted)) &&
           IsEqualCLSID(clsid, wanted);
}

}  // namespace

// Hands the query to the factory of the matching class; another id gets a null *out and
// CLASS_E_CLASSNOTAVAILABLE.
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (IsClass(clsid, GuiKitEditorClsid()))
        return g_scripted.QueryInterface(iid, out);
    if (IsClass(clsid, GuiKitFormEditorClsid()))
        return g_form.QueryInterface(iid, out);
    *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllCanUnloadNow()
{
    // Keeps the library loaded, as the static factories above live in it.
    return S_FALSE;
}
