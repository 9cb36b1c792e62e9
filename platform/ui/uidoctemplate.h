// Document templates: what the application makes for one window kind.
//
// A template names a resource id (the window kind's menu, accelerators and
// icon share it), the run-time classes of the document, the frame and the
// view, and lists the open documents it made. OpenDocumentFile makes a
// document, a frame for it holding one view of the view class (through a
// creation context), and runs the frame's initial update. A document
// leaves the list when it is destroyed (IDocumentTemplate); documents
// still listed when the template goes are only forgotten.
//
// CMultiDocTemplate makes any number of documents, each in an MDI child
// frame of the application's main window ("platform/ui/uimdiframe.h").
// The application owns its templates (CWinApp::AddDocTemplate) and gives
// their open documents idle time.
#pragma once

#include <vector>

#include "platform/framework/document.h"

class CFrameWnd;

class CDocTemplate : public CCmdTarget, public IDocumentTemplate {
    DECLARE_DYNAMIC(CDocTemplate)

public:
    CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    ~CDocTemplate() override;

    UINT GetResourceID() const { return m_nIDResource; }
    const CRuntimeClass* GetDocClass() const { return m_pDocClass; }
    const CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }
    const CRuntimeClass* GetViewClass() const { return m_pViewClass; }

    // A new document of the document class, listed; null when the class
    // cannot be made or is no document.
    virtual CDocument* CreateNewDocument();
    // A new frame of the frame class for document, with one view of the
    // view class; null on failure (the frame is gone then).
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    // The frame's views get their initial update; visible shows the frame.
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL visible = TRUE);
    // A new document in a new frame: with a path, the path becomes the
    // document's path name; without one the document starts empty
    // (OnNewDocument). Null on failure, with nothing left behind.
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL visible = TRUE) = 0;

    virtual void AddDocument(CDocument* document);
    void RemoveDocument(CDocument* document) override;
    POSITION GetFirstDocPosition() const;
    CDocument* GetNextDoc(POSITION& pos) const;
    // Every listed document's OnIdle, in list order.
    void OnIdle();

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;

private:
    std::vector<CDocument*> m_docList;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)

public:
    using CDocTemplate::CDocTemplate;

    CDocument* OpenDocumentFile(LPCSTR path, BOOL visible = TRUE) override;
};
