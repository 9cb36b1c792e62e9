/*
 * Builds a document, its frame and its view from the run-time classes a template holds, and keeps
 * the list of documents made. OpenDocumentFile drives the sequence: CreateNewDocument makes and
 * lists the document, CreateNewFrame loads a frame around it, and the frame's initial update runs
 * last, once the document has its path or its empty content. The list and each document's
 * m_pDocTemplate are changed together, so the two sides agree on who belongs to whom.
 */
#include "platform/ui/uidoctemplate.h"

#include <algorithm>

#include "platform/framework/vectorpos.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiview.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // The documents are not owned here and may live on, so their back pointers are cleared before
    // they can lead to a destroyed template.
    for (CDocument* document : m_docList)
        document->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* document = DYNAMIC_DOWNCAST(CDocument, object);
    // An object of another class is deleted here; when CreateObject gave null, the delete does
    // nothing.
    if (document == nullptr) {
        delete object;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    if (m_pFrameClass == nullptr)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, object);
    if (frame == nullptr) {
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = document;
    context.m_pCurrentFrame = other;
    // A frame that fails has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL visible)
{
    frame->InitialUpdateFrame(document, visible);
}

void CDocTemplate::AddDocument(CDocument* document)
{
    // A document listed twice would be visited twice, and RemoveDocument erases one entry only.
    if (document == nullptr || std::find(m_docList.begin(), m_docList.end(), document) != m_docList.end())
        return;
    m_docList.push_back(document);
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    auto found = std::find(m_docList.begin(), m_docList.end(), document);
    if (found == m_docList.end())
        return;
    m_docList.erase(found);
    document->m_pDocTemplate = nullptr;
}

POSITION CDocTemplate::GetFirstDocPosition() const
{
    return AfxVectorFirstPosition(m_docList);
}

CDocument* CDocTemplate::GetNextDoc(POSITION& pos) const
{
    return AfxVectorNext(m_docList, pos);
}

void CDocTemplate::OnIdle()
{
    // A document may close (and leave the list) in its idle step.
    const std::vector<CDocument*> documents = m_docList;
    // The search compares addresses only, so a document closed earlier in the pass is skipped
    // without being touched. One added during the pass waits for the next.
    for (CDocument* document : documents) {
        if (std::find(m_docList.begin(), m_docList.end(), document) != m_docList.end())
            document->OnIdle();
    }
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL visible)
{
    CDocument* document = CreateNewDocument();
    if (document == nullptr)
        return nullptr;
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;  // a failed frame must not take the document with it
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    document->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        // The document has no frame to take it along, so it is deleted directly.
        delete document;
        return nullptr;
    }
    if (path != nullptr)
        document->SetPathName(path);
    else if (!document->OnNewDocument()) {
        // The document's own auto-delete setting is back in force by now, so it is left to go with
        // the frame and is not deleted here as well.
        frame->DestroyWindow();
        return nullptr;
    }
    InitialUpdateFrame(frame, document, visible);
    return document;
}
