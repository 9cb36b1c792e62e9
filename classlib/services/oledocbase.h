// CDocument and COleDocument: the data half of the class library's
// document/view pair, as far as documents without windows need it.
//
// A document is a command target (a COM object through its interface map)
// that holds its data, its title, its path name and a modified flag.
// Closing it empties its data (DeleteContents) and, when m_bAutoDelete is
// set (the default), deletes it; its last COM release closes it. A
// document whose owner deletes it itself clears m_bAutoDelete.
//
// Views and frames are windows and belong to the window layer; the
// document keeps no list of them. COleDocument is the base of documents
// that are also OLE objects; it adds nothing of its own here.
#pragma once

#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override = default;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR path);
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // Frees the document's data; the base has none.
    virtual void DeleteContents() {}
    // A new, empty document: contents deleted, not modified, no path. TRUE.
    virtual BOOL OnNewDocument();
    // Deletes the contents, then the document itself when m_bAutoDelete is set.
    virtual void OnCloseDocument();
    // The last release closes the document.
    void OnFinalRelease() override;

    BOOL m_bAutoDelete = TRUE;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
};

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
};
