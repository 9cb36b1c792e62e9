// The program's callbacks, bound by the GUI shell library by name on the
// program's own handle (see "contracts/orvshellapi.h"). What they do is in
// "app/orvshellcalls.h"; the toolbar's button groups and default toolbar
// have no effect.
#include <type_traits>

#include "contracts/orvshellapi.h"
#include "app/orvshellcalls.h"
#include "platform/ui/uiwinapp.h"

#define ORV_PROGRAM_EXPORT extern "C" __attribute__((visibility("default")))

ORV_PROGRAM_EXPORT CDocTemplate* _Orv7DocTemplateFromID(UINT resourceId)
{
    return OrvDocTemplateFromID(AfxGetApp(), resourceId);
}

ORV_PROGRAM_EXPORT CFrameWnd* _Orv7CreateFrame(UINT resourceId, CDocument* document)
{
    return OrvCreateFrame(AfxGetApp(), resourceId, document);
}

ORV_PROGRAM_EXPORT BOOL _Orv7AddToolBarResource(UINT toolBarId, UINT)
{
    return OrvAddToolBarResource(AfxGetMainWnd(), toolBarId);
}

ORV_PROGRAM_EXPORT void _Orv7DefineBtnGroup(UINT, UINT, UINT)
{
}

ORV_PROGRAM_EXPORT void _Orv7DefineDefaultToolBar(UINT, UINT, UINT, UINT, UINT, UINT, UINT)
{
}

ORV_PROGRAM_EXPORT void _Orv7AddOptionsPage(const CLSID* page, IUnknown* object)
{
    OrvAddOptionsPage(page, object);
}

// Each callback has the type the shell binds it with.
static_assert(std::is_same_v<decltype(&_Orv7DocTemplateFromID), PFN_Orv7DocTemplateFromID>);
static_assert(std::is_same_v<decltype(&_Orv7CreateFrame), PFN_Orv7CreateFrame>);
static_assert(std::is_same_v<decltype(&_Orv7AddToolBarResource), PFN_Orv7AddToolBarResource>);
static_assert(std::is_same_v<decltype(&_Orv7DefineBtnGroup), PFN_Orv7DefineBtnGroup>);
static_assert(std::is_same_v<decltype(&_Orv7DefineDefaultToolBar), PFN_Orv7DefineDefaultToolBar>);
static_assert(std::is_same_v<decltype(&_Orv7AddOptionsPage), PFN_Orv7AddOptionsPage>);
