/*
 * Carries out four requests: find a document template by resource id, make a frame for a document,
 * add a toolbar to the main window, and register an options page. Frame creation uses the template
 * search, and the last two pass straight on to the main frame and to the page list. Failures come
 * back as null or FALSE.
 */
#include "app/orvshellcalls.h"

#include "app/orvmainframe.h"
#include "app/orvoptionspages.h"
#include "classlib/services/sfcwin.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiwinapp.h"

namespace {

// The program's resource module is the null handle.
constexpr HINSTANCE kProgramResources = nullptr;

}  // namespace

CDocTemplate* OrvDocTemplateFromID(const CWinApp* app, UINT resourceId)
{
    if (app == nullptr)
        return nullptr;
    // GetNextDocTemplate moves pos on as it returns a template, so the loop header has no step of
    // its own.
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        if (docTemplate != nullptr && docTemplate->GetResourceID() == resourceId)
            return docTemplate;
    }
    return nullptr;
}

CFrameWnd* OrvCreateFrame(const CWinApp* app, UINT resourceId, CDocument* document)
{
    // Declared first so that the template search, the frame's creation and its first update all
    // run within its scope.
    SFC_MANAGE_RESOURCE program(kProgramResources);
    CDocTemplate* docTemplate = OrvDocTemplateFromID(app, resourceId);
    if (docTemplate == nullptr || document == nullptr)
        return nullptr;
    docTemplate->AddDocument(document);
    // The caller deletes the document when no frame comes: a frame that
    // fails must not take it along.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    CFrameWnd* frame = docTemplate->CreateNewFrame(document, nullptr);
    // Put back before the null check, so the document has its own setting again whether or not a
    // frame came.
    document->m_bAutoDelete = autoDelete;
    if (frame == nullptr)
        return nullptr;
    docTemplate->InitialUpdateFrame(frame, document, TRUE);
    return frame;
}

BOOL OrvAddToolBarResource(CWnd* mainWnd, UINT toolBarId)
{
    SFC_MANAGE_RESOURCE program(kProgramResources);
    // The cast gives null both for a null window and for one of another class, and either answers
    // FALSE.
    auto* frame = dynamic_cast<ClOrvMainFrame*>(mainWnd);
    return frame != nullptr && frame->AddToolBar(toolBarId) ? TRUE : FALSE;
}

void OrvAddOptionsPage(const CLSID* page, IUnknown* object)
{
    OrvOptionsPages().Add(page, object);
}
