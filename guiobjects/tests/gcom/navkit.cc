/*
 * Stands in for real navigators and a real folder object in tests, handed out as COM class
 * objects. A class id picks a static factory, the factory makes an object, and the object enters
 * itself in a file-wide list on construction and leaves it on destruction, so a test can reach
 * objects made out of its sight. Navigators write calls as text into a log in the order they
 * arrive, while the folder object takes its contents from an ini section in Init. The window maker
 * is shared too and must be set before CreateGui is called.
 */
#include "guiobjects/tests/gcom/navkit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "classlib/services/srvname.h"
#include "common/gui/tests/kit/guikitfactory.h"
#include "common/model/coord.h"
#include "common/model/orvparam.h"

namespace {

// Plain pointers that own nothing: constructors append and destructors remove, which keeps
// creation order.
std::vector<ClGuiNavigator*> g_navigators;
std::vector<ClGuiNavFolder*> g_folders;
// One maker serves all navigators and stays until it is replaced, so whatever it captures must
// outlive its last use.
std::function<HWND(ClGuiNavigator*, CREATESTRUCT*)> g_maker;

// {7C3E2A10-5D4B-4F61-8A29-3B6E0D1F2C0k}: k the navigator kind, 9 the folder object.
CLSID KitClsid(int k)
{
    // The last byte alone tells the classes apart, and KitClsidText must print the same bytes:
    // kind 2 ends in 0x02 here and in "02" there.
    return {0x7C3E2A10, 0x5D4B, 0x4F61, {0x8A, 0x29, 0x3B, 0x6E, 0x0D, 0x1F, 0x2C, static_cast<BYTE>(k)}};
}

std::string KitClsidText(int k)
{
    // The text takes 56 characters, 38 for the braced id and 18 for the file name with its comma,
    // plus the closing null.
    char text[64];
    std::snprintf(text, sizeof text, "{7C3E2A10-5D4B-4F61-8A29-3B6E0D1F2C%02X},OrvTestGuiNav.dll", k);
    return text;
}

// Must stay outside the range of GuiNavKind values, since both share the last byte of the class
// id.
constexpr int kFolderKind = 9;

// Turns the kind into part of the type, which gives a default constructor; the factories below are
// told only a type.
template <GuiNavKind K>
class ClNavigatorOf : public ClGuiNavigator {
public:
    ClNavigatorOf() : ClGuiNavigator(K) {}
};

ClGuiKitFactory<ClNavigatorOf<GuiNavKind::full>> g_full;
ClGuiKitFactory<ClNavigatorOf<GuiNavKind::nostate>> g_nostate;
ClGuiKitFactory<ClNavigatorOf<GuiNavKind::refused>> g_refused;
ClGuiKitFactory<ClGuiNavFolder> g_folder;

}  // namespace

std::string GuiNavClsid(GuiNavKind kind)
{
    return KitClsidText(static_cast<int>(kind));
}

std::string GuiNavFolderClsid()
{
    return KitClsidText(kFolderKind);
}

IClassFactory* GuiNavFactory(REFCLSID clsid)
{
    // Indexed by kind minus one, so the order must follow GuiNavKind; a new kind needs an entry
    // here and a higher loop limit.
    IClassFactory* factories[] = {&g_full, &g_nostate, &g_refused};
    for (int k = 1; k <= 3; ++k) {
        if (IsEqualCLSID(clsid, KitClsid(k)))
            return factories[k - 1];
    }
    // The factory is a static object handed out without AddRef; an unknown class id gives null.
    return IsEqualCLSID(clsid, KitClsid(kFolderKind)) ? &g_folder : nullptr;
}

// --- ClGuiNavigator -------------------------------------------------------------

ClGuiNavigator::ClGuiNavigator(GuiNavKind kind) : m_kind(kind)
{
    g_navigators.push_back(this);
}

ClGuiNavigator::~ClGuiNavigator()
{
    // Relies on the constructor having added this object, because erasing the end iterator is
    // undefined.
    g_navigators.erase(std::find(g_navigators.begin(), g_navigators.end(), this));
}

const std::vector<ClGuiNavigator*>& ClGuiNavigator::Alive()
{
    return g_navigators;
}

void ClGuiNavigator::SetWindowMaker(std::function<HWND(ClGuiNavigator*, CREATESTRUCT*)> maker)
{
    g_maker = std::move(maker);
}

HRESULT ClGuiNavigator::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Comes before the IUnknown test, so a refused navigator does not answer even that.
    if (m_kind == GuiNavKind::refused)
        return E_NOINTERFACE;  // so its creation fails
    // IUnknown is answered through one fixed base, because COM compares identity by this pointer
    // and the class has several interface bases.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvGuiObj))
        *out = static_cast<ISrvGuiObj*>(this);
    else if (IsEqualIID(iid, IID_ISrvInitInstance))
        *out = static_cast<ISrvInitInstance*>(this);
    else if (IsEqualIID(iid, IID_OrvINavigatorMode))
        *out = static_cast<OrvINavigatorMode*>(this);
    else if (IsEqualIID(iid, IID_OrvIViewState) && m_kind == GuiNavKind::full)
        *out = static_cast<OrvIViewState*>(this);
    else
        return E_NOINTERFACE;
    // Only successful answers get here, so a refusal leaves the count alone and *out null.
    AddRef();
    return S_OK;
}

HRESULT ClGuiNavigator::Init(LPBYTE data, int)
{
    m_calls.push_back("Init");
    // The bytes are the parameter object itself and the length is ignored; its strings are copied,
    // so they can be read after it is gone.
    auto* param = reinterpret_cast<ClOrvParam*>(data);
    if (!param)
        return E_FAIL;
    m_objPath = param->m_strObjPath.GetString();
    m_objPrefix = param->m_strObjPrefix.GetString();
    return S_OK;
}

HWND ClGuiNavigator::CreateGui(CREATESTRUCT* cs)
{
    m_calls.push_back("CreateGui");
    m_hWnd = g_maker ? g_maker(this, cs) : nullptr;
    return m_hWnd;
}

BOOL ClGuiNavigator::DestroyGui(CWnd*)
{
    m_calls.push_back("DestroyGui");
    return TRUE;
}

void ClGuiNavigator::SetFocus(HWND)
{
    m_calls.push_back("SetFocus");
}

BOOL ClGuiNavigator::OnIdle(LONG)
{
    m_calls.push_back("OnIdle");
    return FALSE;
}

LONG ClGuiNavigator::InitialUpdate(BYTE* data, LONG)
{
    m_calls.push_back("InitialUpdate");
    // Only the address is kept, so a test can compare it but must not read through it once the
    // caller's data is gone.
    m_pInitialData = data;
    return S_OK;
}

LONG ClGuiNavigator::OnUpdate(SFC_GUIUPDATE*, UINT)
{
    m_calls.push_back("OnUpdate");
    return 0;
}

BOOL ClGuiNavigator::OnCmdMsg(UINT, int, void*, AFX_CMDHANDLERINFO*, HWND)
{
    return FALSE;
}

BOOL ClGuiNavigator::PreTranslateMessage(MSG*, HWND)
{
    m_calls.push_back("PreTranslateMessage");
    return FALSE;
}

HRESULT ClGuiNavigator::SetValue(HWND window, DWORD value)
{
    // Before CreateGui the remembered window is null, so a null window is accepted.
    if (window != m_hWnd)
        return E_FAIL;
    m_dwValue = value;
    return S_OK;
}

DWORD ClGuiNavigator::GetValue(HWND)
{
    return m_dwValue;
}

HRESULT ClGuiNavigator::SelectFolder(HWND window, DWORD folderId)
{
    // Logged before the window is checked, so a refused request shows in the log too.
    m_calls.push_back("SelectFolder " + std::to_string(folderId));
    return window == m_hWnd ? S_OK : E_FAIL;
}

DWORD ClGuiNavigator::SetMode(DWORD mask, DWORD bits)
{
    m_calls.push_back("SetMode");
    const DWORD old = m_dwMode;
    // The mask names the old bits to keep: from 0x3, SetMode(0x1, 0x4) leaves 0x5 and returns 0x3.
    m_dwMode = bits | (mask & old);
    return old;
}

HRESULT ClGuiNavigator::SaveState(CString* text, HWND)
{
    m_calls.push_back("SaveState");
    if (m_bFailSave || !text)
        return E_FAIL;
    *text = m_strState.c_str();
    return S_OK;
}

HRESULT ClGuiNavigator::RestoreState(LPCSTR text, HWND)
{
    // A null text is logged like an empty one, as the name with a trailing space.
    m_calls.push_back(std::string("RestoreState ") + (text ? text : ""));
    return S_OK;
}

HRESULT ClGuiNavigator::IsShowing(ULONG_PTR value, HWND)
{
    // S_FALSE also passes SUCCEEDED, so a caller has to compare with S_OK.
    return value == m_dwValue ? S_OK : S_FALSE;
}

// --- ClGuiNavFolder ---------------------------------------------------------------

ClGuiNavFolder::ClGuiNavFolder()
{
    g_folders.push_back(this);
}

ClGuiNavFolder::~ClGuiNavFolder()
{
    g_folders.erase(std::find(g_folders.begin(), g_folders.end(), this));
}

const std::vector<ClGuiNavFolder*>& ClGuiNavFolder::Alive()
{
    return g_folders;
}

HRESULT ClGuiNavFolder::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_ISrvInitInstance)) {
        *out = static_cast<ISrvInitInstance*>(this);
        AddRef();
        return S_OK;
    }
    // Has to be asked before the base class, which gets the remaining ids.
    if (m_bNoCursor && IsEqualIID(iid, IID_TavCurObj))
        return E_NOINTERFACE;
    return ClGuiKitFolderView::QueryInterface(iid, out);
}

HRESULT ClGuiNavFolder::Init(LPBYTE data, int)
{
    // The data here is an ini section, unlike the parameter object a navigator gets.
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    m_nAccess = std::atoi(SfcReadIniText(ini, "Access", "3"));
    m_bNoCursor = SfcReadIniText(ini, "NoCursor", "0") == "1";
    const std::string folders = SfcReadIniText(ini, "Folders", "").GetString();
    // For "11=News|12=Mail" the first item ends at 7 and gives 11 and "News", the next starts at
    // 8. An item without '=' is skipped, and a second '=' stays in the name.
    size_t at = 0;
    while (at < folders.size()) {
        size_t end = folders.find('|', at);
        if (end == std::string::npos)
            end = folders.size();
        const std::string item = folders.substr(at, end - at);
        const size_t equals = item.find('=');
        if (equals != std::string::npos)
            m_folders.emplace_back(std::strtoul(item.c_str(), nullptr, 10), item.substr(equals + 1));
        at = end + 1;
    }
    return S_OK;
}

HRESULT ClGuiNavFolder::Flush()
{
    ++m_nFlushes;
    return S_OK;
}

HRESULT ClGuiNavFolder::GetSubFolders(ULONG folder, DBA_ARRAY* out, int)
{
    if (!out)
        return E_INVALIDARG;
    // Cleared first, so a folder other than the root answers success with an empty array.
    out->RemoveAll();
    if (folder == GetRootFolder()) {
        for (const auto& [id, name] : m_folders)
            out->Add(id);
    }
    return S_OK;
}

HRESULT ClGuiNavFolder::DeleteFolder(ULONG parent, ULONG folder)
{
    if (parent != GetRootFolder())
        return E_FAIL;
    // Only recorded: m_folders keeps the folder, and GetSubFolders goes on listing it.
    m_removed.push_back(folder);
    return S_OK;
}

HRESULT ClGuiNavFolder::SetCurrentFolder(ULONG folder)
{
    m_nCurrentFolder = folder;
    // An id missing from m_folders keeps this item with an empty name.
    m_item = GuiKitItem::Folder(folder, "");
    for (const auto& [id, name] : m_folders) {
        if (id == folder)
            m_item = GuiKitItem::Folder(folder, name);
    }
    return S_OK;
}

GuiKitItem* ClGuiNavFolder::KitItem()
{
    // Folder 0 stands for none chosen. The item is a member that the next SetCurrentFolder
    // overwrites.
    return m_nCurrentFolder ? &m_item : nullptr;
}
