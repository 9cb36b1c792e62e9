#include "common/gui/tests/kit/guikitviewer.h"

#include <algorithm>
#include <cstdlib>

#include "classlib/services/srvname.h"
#include "common/gui/tests/kit/guikitfactory.h"

namespace {

std::vector<ClGuiKitViewer*> g_alive;
std::function<HWND(CREATESTRUCT*)> g_maker;

ClGuiKitFactory<ClGuiKitViewer> g_factory;

}  // namespace

std::string GuiKitViewerClsid()
{
    return "{8C3F2B61-7A4E-4D19-B5E2-1F6A9C0D3E72},OrvTestGuiViewer.dll";
}

IClassFactory* GuiKitViewerFactory()
{
    return &g_factory;
}

ClGuiKitViewer::ClGuiKitViewer()
{
    g_alive.push_back(this);
}

ClGuiKitViewer::~ClGuiKitViewer()
{
    if (m_pSink)
        m_pSink->Release();
    g_alive.erase(std::remove(g_alive.begin(), g_alive.end(), this), g_alive.end());
}

const std::vector<ClGuiKitViewer*>& ClGuiKitViewer::Alive()
{
    return g_alive;
}

void ClGuiKitViewer::SetWindowMaker(std::function<HWND(CREATESTRUCT*)> maker)
{
    g_maker = std::move(maker);
}

HRESULT ClGuiKitViewer::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvGuiObj))
        *out = static_cast<ISrvGuiObj*>(this);
    else if (IsEqualIID(iid, IID_OrvIHtmlBrowser) && !m_bNoBrowser)
        *out = static_cast<OrvIHtmlBrowser*>(this);
    else if (IsEqualIID(iid, IID_ISrvInitInstance))
        *out = static_cast<ISrvInitInstance*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT ClGuiKitViewer::Init(LPBYTE data, int)
{
    m_initData = data;
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    LPCSTR name = nullptr;
    if (SUCCEEDED(ini->GetSectionInfo(&name, nullptr)) && name)
        m_initSection = name;
    m_bNoBrowser = SfcReadIniText(ini, "NoBrowser", "0") == "1";
    m_bRefuseSink = SfcReadIniText(ini, "RefuseSink", "0") == "1";
    m_bFailInitial = SfcReadIniText(ini, "FailInitial", "0") == "1";
    m_nCommand = static_cast<UINT>(std::strtoul(SfcReadIniText(ini, "Commands", "0"), nullptr, 0));
    m_nTranslate = static_cast<UINT>(std::strtoul(SfcReadIniText(ini, "Translate", "0"), nullptr, 0));
    if (SfcReadIniText(ini, "Keep", "0") == "1")
        AddRef();
    return S_OK;
}

HWND ClGuiKitViewer::CreateGui(CREATESTRUCT* cs)
{
    m_calls.push_back("CreateGui");
    return g_maker ? g_maker(cs) : nullptr;
}

BOOL ClGuiKitViewer::DestroyGui(CWnd*)
{
    m_calls.push_back("DestroyGui");
    return TRUE;
}

void ClGuiKitViewer::SetFocus(HWND gui)
{
    m_calls.push_back("SetFocus");
    m_focus = gui;
}

void ClGuiKitViewer::OnActivate()
{
    m_calls.push_back("OnActivate");
}

void ClGuiKitViewer::OnDeactivate()
{
    m_calls.push_back("OnDeactivate");
}

BOOL ClGuiKitViewer::OnIdle(LONG count)
{
    m_calls.push_back("OnIdle " + std::to_string(count));
    return count < 1;
}

LONG ClGuiKitViewer::InitialUpdate(BYTE*, LONG length)
{
    m_calls.push_back("InitialUpdate " + std::to_string(length));
    return m_bFailInitial ? E_FAIL : S_OK;
}

LONG ClGuiKitViewer::OnUpdate(SFC_GUIUPDATE*, UINT size)
{
    m_calls.push_back("OnUpdate " + std::to_string(size));
    return 0;
}

BOOL ClGuiKitViewer::OnCmdMsg(UINT id, int, void*, AFX_CMDHANDLERINFO*, HWND)
{
    m_calls.push_back("OnCmdMsg " + std::to_string(id));
    return m_nCommand != 0 && id == m_nCommand;
}

BOOL ClGuiKitViewer::PreTranslateMessage(MSG* msg, HWND)
{
    m_calls.push_back("PreTranslateMessage " + std::to_string(msg ? msg->message : 0));
    return msg && m_nTranslate != 0 && msg->message == m_nTranslate;
}

HRESULT ClGuiKitViewer::Load(LPCSTR path, LPCSTR, IStream*)
{
    m_calls.push_back(std::string("Load ") + (path ? path : ""));
    return S_OK;
}

HRESULT ClGuiKitViewer::SetEventSink(OrvIHtmlBrowserEvents* sink)
{
    m_calls.push_back("SetEventSink");
    if (!sink)
        return E_FAIL;
    sink->AddRef();
    if (m_pSink)
        m_pSink->Release();
    m_pSink = sink;
    return m_bRefuseSink ? E_FAIL : S_OK;
}
