// The entry points of the GUI shell library, bound by the program by name
// (see "contracts/orvshellapi.h"). Each works on the library's application object.
#include <type_traits>

#include "base/comhelp.h"
#include "shell/app/guiapp.h"
#include "shell/app/guinavorigin.h"

#define ORV_GUI_EXPORT extern "C" __attribute__((visibility("default")))

ORV_GUI_EXPORT void _OrvMsgBox(UINT index, LPARAM argument)
{
    GuiApp().MsgBox(index, argument);
}

ORV_GUI_EXPORT CCmdTarget* _OrvConnect(HINSTANCE host, LPCSTR initString)
{
    return GuiApp().Connect(host, initString);
}

ORV_GUI_EXPORT BOOL _OrvSetAppRootRegKey(LPCSTR rootKey)
{
    return SrvSetAppRootRegKey(rootKey) ? TRUE : FALSE;
}

ORV_GUI_EXPORT int _OrvGetTemplatesInfo(OrvTemplateInfo** templates)
{
    return GuiShellParts()->GetTemplatesInfo(templates);
}

ORV_GUI_EXPORT BOOL _OrvShowSplash(LPCSTR settingsKey, UINT timeoutMs, BOOL flag)
{
    return GuiApp().ShowSplash(settingsKey, timeoutMs, flag);
}

ORV_GUI_EXPORT void _OrvCloseSplash(UINT minimumMs, BOOL flag)
{
    GuiApp().CloseSplash(minimumMs, flag);
}

// The program hands over only the command line's address or one that a
// second instance sent: an outside navigation.
ORV_GUI_EXPORT BOOL _OrvNavigate(LPCSTR address)
{
    ClGuiNavigationOrigin outside(true);
    return address != nullptr ? GuiShellParts()->Navigate(address) : FALSE;
}

ORV_GUI_EXPORT void _OrvGuiExit()
{
    GuiApp().Exit();
}

ORV_GUI_EXPORT void _OrvOpenDb()
{
    GuiApp().OpenDb();
}

ORV_GUI_EXPORT HRESULT _OrvGetIni(ISrvIniData** ini)
{
    return GuiApp().GetIni(ini);
}

ORV_GUI_EXPORT BOOL _OrvPostConnect()
{
    return GuiApp().PostConnect();
}

// Each entry point has the type the program binds it with.
static_assert(std::is_same_v<decltype(&_OrvMsgBox), PFN_OrvMsgBox>);
static_assert(std::is_same_v<decltype(&_OrvConnect), PFN_OrvConnect>);
static_assert(std::is_same_v<decltype(&_OrvSetAppRootRegKey), PFN_OrvSetAppRootRegKey>);
static_assert(std::is_same_v<decltype(&_OrvGetTemplatesInfo), PFN_OrvGetTemplatesInfo>);
static_assert(std::is_same_v<decltype(&_OrvShowSplash), PFN_OrvShowSplash>);
static_assert(std::is_same_v<decltype(&_OrvCloseSplash), PFN_OrvCloseSplash>);
static_assert(std::is_same_v<decltype(&_OrvNavigate), PFN_OrvNavigate>);
static_assert(std::is_same_v<decltype(&_OrvGuiExit), PFN_OrvGuiExit>);
static_assert(std::is_same_v<decltype(&_OrvOpenDb), PFN_OrvOpenDb>);
static_assert(std::is_same_v<decltype(&_OrvGetIni), PFN_OrvGetIni>);
static_assert(std::is_same_v<decltype(&_OrvPostConnect), PFN_OrvPostConnect>);
