/*
 * Empties a document on reset and on closing; closing, which the last COM release also runs, then
 * deletes the object if m_bAutoDelete is set.
 */
#include "classlib/services/oledocbase.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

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
    m_bAutoDelete = autoDelete;
    // Deletion comes last, and no member may be touched after it.
    if (m_bAutoDelete)
        delete this;
}

void CDocument::OnFinalRelease()
{
    OnCloseDocument();
}
