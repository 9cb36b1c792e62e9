/*
 * A scripted viewer: Init turns ini keys into settings, and the later calls answer from those
 * settings while noting themselves in m_calls. The interfaces offered depend on the settings too,
 * so Init has to run before a caller asks for the highlight interface. Living viewers are kept in
 * one list, and one window maker serves them all. The event sink is held by reference until it is
 * replaced or the viewer goes.
 */
#include "common/gui/tests/kit/guikitviewer.h"

#include <algorithm>
#include <cstdlib>

#include "classlib/services/srvname.h"
#include "common/gui/tests/kit/guikitfactory.h"

namespace {

std::vector<ClGuiKitViewer*> g_aliveViewers;
std::function<HWND(CREATESTRUCT*)> g_maker;

ClGuiKitFactory<ClGuiKitViewer> g_viewerFactory;

}  // namespace

std::string GuiKitViewerClsid()
{
    return "{8C3F2B61-7A4E-4D19-B5E2-1F6A9C0D3E72},OrvTestGuiViewer.dll";
}

IClassFactory* GuiKitViewerFactory()
{
    return &g_viewerFactory;
}

ClGuiKitViewer::ClGuiKitViewer()
{
    g_aliveViewers.push_back(this);
}

ClGuiKitViewer::~ClGuiKitViewer()
{
    if (m_pSink)
        m_pSink->Release();
    // Erasing this way keeps the remaining viewers in creation order.
    g_aliveViewers.erase(std::remove(g_aliveViewers.begin(), g_aliveViewers.end(), this), g_aliveViewers.end());
}

const std::vector<ClGuiKitViewer*>& ClGuiKitViewer::Alive()
{
    return g_aliveViewers;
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
    // Several bases derive from IUnknown, so the cast names one of them; IUnknown then gets the
    // same pointer each time, as COM identity requires.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvGuiObj))
        *out = static_cast<ISrvGuiObj*>(this);
    else if (IsEqualIID(iid, IID_OrvIHtmlBrowser) && !m_bNoBrowser)
        *out = static_cast<OrvIHtmlBrowser*>(this);
    else if (IsEqualIID(iid, IID_OrvIHighlight) && m_bHighlight)
        *out = static_cast<OrvIHighlight*>(this);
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
    // The bytes are really an ISrvIniData pointer, so the length isn't used. Null fails, after
    // being recorded in m_initData.
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    LPCSTR name = nullptr;
    if (SUCCEEDED(ini->GetSectionInfo(&name, nullptr)) && name)
        m_initSection = name;
    m_bNoBrowser = SfcReadIniText(ini, "NoBrowser", "0") == "1";
    m_bRefuseSink = SfcReadIniText(ini, "RefuseSink", "0") == "1";
    m_bFailInitial = SfcReadIniText(ini, "FailInitial", "0") == "1";
    // Base 0 lets the number be written in decimal or hex: "0x10" and "16" both give 16.
    m_nCommand = static_cast<UINT>(std::strtoul(SfcReadIniText(ini, "Commands", "0"), nullptr, 0));
    m_nTranslate = static_cast<UINT>(std::strtoul(SfcReadIniText(ini, "Translate", "0"), nullptr, 0));
    const CString pos = SfcReadIniText(ini, "ScrollPos", "");
    // Presence is kept apart from the value, so a position of "0" still counts as one.
    m_bHasPos = !pos.IsEmpty();
    m_nPos = static_cast<LONG>(std::strtol(pos, nullptr, 0));
    // The default "\x01" marks a missing key, which an empty default could not tell from an empty
    // title.
    m_bHasTitle = SfcReadIniText(ini, "Title", "\x01") != "\x01";
    m_strTitle = SfcReadIniText(ini, "Title", "");
    m_bDirty = SfcReadIniText(ini, "Dirty", "0") == "1";
    m_strAnchors = SfcReadIniText(ini, "Anchors", "");
    m_bHighlight = SfcReadIniText(ini, "Highlight", "0") == "1";
    m_nSteps = static_cast<int>(std::strtol(SfcReadIniText(ini, "Steps", "0"), nullptr, 0));
    // This extra reference is what keeps the viewer alive once its document lets go.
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
    // Asks for more idle time on count 0 and stops from count 1 on.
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
    // Zero means no command is taken, so an id of 0 must not match the unset value.
    return m_nCommand != 0 && id == m_nCommand;
}

BOOL ClGuiKitViewer::PreTranslateMessage(MSG* msg, HWND)
{
    m_calls.push_back("PreTranslateMessage " + std::to_string(msg ? msg->message : 0));
    return msg && m_nTranslate != 0 && msg->message == m_nTranslate;
}

HRESULT ClGuiKitViewer::Load(LPCSTR path, LPCSTR nameSpace, IStream* stream)
{
    m_calls.push_back(std::string("Load ") + (path ? path : ""));
    std::string text;
    if (stream) {
        char buffer[512];
        ULONG count = 0;
        // A read at the end of a stream can succeed with no bytes, so the count has to end the
        // loop as well as a failure.
        while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &count)) && count > 0)
            text.append(buffer, count);
    }
    // Null parts are written as empty text, so both separators stay: a path alone gives "a.htm||".
    m_loads.push_back(std::string(path ? path : "") + "|" + (nameSpace ? nameSpace : "") + "|" + text);
    return S_OK;
}

HRESULT ClGuiKitViewer::GetScrollPos(LONG* out)
{
    m_calls.push_back("GetScrollPos");
    if (!out || !m_bHasPos)
        return E_FAIL;
    *out = m_nPos;
    return S_OK;
}

HRESULT ClGuiKitViewer::SetScrollPos(const LONG* in)
{
    // A null position is recorded as -2 and then refused.
    m_calls.push_back("SetScrollPos " + std::to_string(in ? *in : -2));
    if (!in)
        return E_FAIL;
    // From here on GetScrollPos succeeds, even if the section gave no position.
    m_bHasPos = true;
    m_nPos = *in;
    return S_OK;
}

HRESULT ClGuiKitViewer::ScrollToAnchor(LPCSTR name)
{
    m_calls.push_back(std::string("ScrollToAnchor ") + (name ? name : ""));
    return S_OK;
}

HRESULT ClGuiKitViewer::GetTitle(CString* out)
{
    m_calls.push_back("GetTitle");
    if (!out)
        return E_POINTER;
    // Emptied before the title check, so a failure doesn't leave the caller's old text behind.
    out->Empty();
    if (!m_bHasTitle)
        return E_FAIL;
    *out = m_strTitle;
    return S_OK;
}

HRESULT ClGuiKitViewer::SetEditMode(BOOL on)
{
    m_calls.push_back("SetEditMode " + std::to_string(on ? 1 : 0));
    m_bEditMode = on != FALSE;
    return S_OK;
}

HRESULT ClGuiKitViewer::Save(IStream* stream)
{
    m_calls.push_back(stream ? "Save stream" : "Save");
    // Nothing is written to the stream; saving just makes IsDirty answer S_FALSE.
    m_bDirty = false;
    return S_OK;
}

HRESULT ClGuiKitViewer::GetSelectionAnchors(CStringArray* out)
{
    m_calls.push_back("GetSelectionAnchors");
    if (!out)
        return E_POINTER;
    out->RemoveAll();
    std::string names(m_strAnchors.GetString());
    for (size_t at = 0; at < names.size();) {
        // Without a further comma, find gives npos and min cuts it to the text's end. Empty names
        // are skipped: "a,,b" adds "a" and "b".
        const size_t end = std::min(names.find(',', at), names.size());
        if (end > at)
            out->Add(names.substr(at, end - at).c_str());
        at = end + 1;
    }
    return S_OK;
}

HRESULT ClGuiKitViewer::GetHighlightTags(const char** open, const char** close)
{
    if (!open || !close)
        return E_POINTER;
    *open = "<hl>";
    *close = "</hl>";
    return S_OK;
}

HRESULT ClGuiKitViewer::GoToHighlight(BOOL forward, BOOL stopAtEnd)
{
    m_calls.push_back("GoToHighlight " + std::to_string(forward ? 1 : 0) + " " + std::to_string(stopAtEnd ? 1 : 0));
    // A step past either end changes nothing but still returns S_OK.
    if (CanGoToHighlight(forward, stopAtEnd))
        m_nCurrentStep += forward ? 1 : -1;
    return S_OK;
}

BOOL ClGuiKitViewer::CanGoToHighlight(BOOL forward, BOOL)
{
    // With two steps, forward goes from -1 to 0 to 1 and then stops. Backward stops at 0, so
    // stepping doesn't return to -1.
    return forward ? m_nCurrentStep + 1 < m_nSteps : m_nCurrentStep > 0;
}

HRESULT ClGuiKitViewer::SetEventSink(OrvIHtmlBrowserEvents* sink)
{
    m_calls.push_back("SetEventSink");
    if (!sink)
        return E_FAIL;
    // Taken before the old sink is released, so setting the same sink again can't drop its last
    // reference.
    sink->AddRef();
    if (m_pSink)
        m_pSink->Release();
    m_pSink = sink;
    // Even when refused, the sink is already stored and can be called through Sink().
    return m_bRefuseSink ? E_FAIL : S_OK;
}
