/*
 * Collects the shell's documents by walking the application's templates, then closes them one by
 * one, together with the frames their views sit in. The list is gathered beforehand because
 * closing a document changes the template lists being walked. Since one closing may take other
 * documents with it, a collected pointer is looked up again before it is used.
 */
#include "shell/app/guiclosewindows.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/model/orvparam.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwinapp.h"
#include "shell/docs/ovidoc.h"

namespace {

// The shell's documents of base (any, when null) among the application's.
std::vector<ClOviDoc*> BaseDocuments(ClNfDataBase* base)
{
    std::vector<ClOviDoc*> documents;
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return documents;
    for (POSITION t = app->GetFirstDocTemplatePosition(); t != nullptr;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
        for (POSITION d = docTemplate->GetFirstDocPosition(); d != nullptr;) {
            // Null for a document of another class, which is thereby left open.
            auto* doc = DYNAMIC_DOWNCAST(ClOviDoc, docTemplate->GetNextDoc(d));
            if (doc != nullptr && (base == nullptr || doc->GetDb() == base))
                documents.push_back(doc);
        }
    }
    return documents;
}

// Whether document is still one of the application's.
bool IsListed(CDocument* document)
{
    CWinApp* app = AfxGetApp();
    for (POSITION t = app != nullptr ? app->GetFirstDocTemplatePosition() : nullptr; t != nullptr;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
        for (POSITION d = docTemplate->GetFirstDocPosition(); d != nullptr;) {
            // Only addresses are compared; document is not dereferenced, so a pointer to a deleted
            // one may be passed.
            if (docTemplate->GetNextDoc(d) == document)
                return true;
        }
    }
    return false;
}

}  // namespace

void GuiCloseDocument(CDocument* document)
{
    if (document == nullptr)
        return;
    // Gathered before the document closes, since the frames are reached through its views. Two
    // views in one frame, as in a splitter, must list it once, or it would be destroyed twice.
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = document->GetFirstViewPosition(); pos != nullptr;) {
        CView* view = document->GetNextView(pos);
        CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
        if (frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    // The views forget the document as it goes.
    document->OnCloseDocument();
    for (CFrameWnd* frame : frames)
        frame->DestroyWindow();
}

void GuiCloseBaseWindows(ClNfDataBase* base, ClGuiKeptParams* kept)
{
    for (ClOviDoc* doc : BaseDocuments(base)) {
        // Closing one window may have closed another.
        if (!IsListed(doc))
            continue;
        if (kept != nullptr && doc->GetParam() != nullptr) {
            // The copy is made while the document still holds its parameter. If Duplicate gives
            // null, the window closes all the same but is not kept for reopening.
            if (ClOrvParam* copy = doc->GetParam()->Duplicate())
                kept->push_back(std::unique_ptr<ClOrvParam>(copy));
        }
        GuiCloseDocument(doc);
    }
}
