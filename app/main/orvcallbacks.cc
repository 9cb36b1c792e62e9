// The program's callbacks, bound by the GUI shell library by name on the
// program's own handle (see "app/orvshellapi.h"). The shell needs five of
// them to connect. Templates are looked up among the application's;
// toolbars are added to the main window. The program makes no document
// frames here yet, so that one answers null; the toolbar's button groups
// and default toolbar have no effect.
#include <type_traits>

#include "app/orvmainframe.h"
#include "app/orvshellapi.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiwinapp.h"

#define ORV_PROGRAM_EXPORT extern "C" __attribute__((visibility("default")))

ORV_PROGRAM_EXPORT CDocTemplate* _Orv7DocTemplateFromID(UINT resourceId)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return nullptr;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        if (docTemplate != nullptr && docTemplate->GetResourceID() == resourceId)
            return docTemplate;
    }
    return nullptr;
}

ORV_PROGRAM_EXPORT CFrameWnd* _Orv7CreateFrame(UINT, CDocument*)
{
    return nullptr;
}

ORV_PROGRAM_EXPORT BOOL _Orv7AddToolBarResource(UINT toolBarId, UINT)
{
    auto* frame = dynamic_cast<ClOrvMainFrame*>(AfxGetMainWnd());
    return frame != nullptr && frame->AddToolBar(toolBarId);
}

ORV_PROGRAM_EXPORT void _Orv7DefineBtnGroup(UINT, UINT, UINT)
{
}

ORV_PROGRAM_EXPORT void _Orv7DefineDefaultToolBar(UINT, UINT, UINT, UINT, UINT, UINT, UINT)
{
}

// Each callback has the type the shell binds it with.
static_assert(std::is_same_v<decltype(&_Orv7DocTemplateFromID), PFN_Orv7DocTemplateFromID>);
static_assert(std::is_same_v<decltype(&_Orv7CreateFrame), PFN_Orv7CreateFrame>);
static_assert(std::is_same_v<decltype(&_Orv7AddToolBarResource), PFN_Orv7AddToolBarResource>);
static_assert(std::is_same_v<decltype(&_Orv7DefineBtnGroup), PFN_Orv7DefineBtnGroup>);
static_assert(std::is_same_v<decltype(&_Orv7DefineDefaultToolBar), PFN_Orv7DefineDefaultToolBar>);
