/*
 * Implements the document's side of its links to views and template, and its shutdown. The view
 * list holds borrowed pointers that are not deleted here, and loops that call out to views walk a
 * copy, since those calls may come back into AddView or RemoveView. The last release goes through
 * OnCloseDocument, which may delete the document; the destructor then leaves the template before
 * it tells the views.
 */
#include "platform/framework/document.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

#include <algorithm>

#include "platform/framework/vectorpos.h"

CDocument::~CDocument()
{
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
    // The member list is emptied before the callbacks, so a view that answers with RemoveView
    // finds no entry, and the copy being walked does not change.
    const std::vector<IDocumentView*> views = m_viewList;
    m_viewList.clear();
    for (IDocumentView* view : views)
        view->OnDocumentGone(this);
}

void CDocument::AddView(IDocumentView* view)
{
    if (view == nullptr || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
        return;
    m_viewList.push_back(view);
    OnChangedViewList();
}

void CDocument::RemoveView(IDocumentView* view)
{
    auto found = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (found == m_viewList.end())
        return;
    m_viewList.erase(found);
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return AfxVectorFirstPosition(m_viewList);
}

CView* CDocument::GetNextView(POSITION& pos) const
{
    IDocumentView* view = AfxVectorNext(m_viewList, pos);
    return view != nullptr ? view->GetDocumentView() : nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A view may add or remove views while it updates: walk a copy, and
    // skip views that have gone meanwhile.
    const std::vector<IDocumentView*> views = m_viewList;
    for (IDocumentView* view : views) {
        if (std::find(m_viewList.begin(), m_viewList.end(), view) == m_viewList.end())
            continue;
        if (view->GetDocumentView() != sender)
            view->OnDocumentUpdate(sender, hint, hintObject);
    }
}

void CDocument::SetTitle(LPCSTR title)
{
    m_strTitle = title ? title : "";
}

void CDocument::SetPathName(LPCSTR path)
{
    m_strPathName = path ? path : "";
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // DeleteContents must not delete the document, whatever the flag says.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    DeleteContents();
    // Anything DeleteContents stored in the flag is overwritten; the value from before the call
    // decides.
    m_bAutoDelete = autoDelete;
    // The object may be gone after this, so an override must not touch members once this base call
    // returns.
    if (m_bAutoDelete)
        delete this;
}

void CDocument::OnFinalRelease()
{
    OnCloseDocument();
}
