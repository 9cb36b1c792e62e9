// CDocument and COleDocument: the data half of the class library's
// document/view pair, as far as documents without windows need it.
//
// A document is a command target (a COM object through its interface map)
// that holds its data, its title, its path name and a modified flag.
// Closing it empties its data (DeleteContents) and, when m_bAutoDelete is
// set (the default), deletes it; its last COM release closes it. A
// document whose owner deletes it itself clears m_bAutoDelete.
//
// Views are windows and belong to the window layer; the document keeps
// its views in order as IDocumentView, the small interface the window
// layer's CView implements, so this library stays free of windows. A view
// adds itself when it is created for the document and removes itself when
// it goes; a document that goes first tells its remaining views
// (OnDocumentGone), so no view keeps a pointer to a freed document.
// Commands reach the document through its message map (OnCmdMsg).
// COleDocument is the base of documents that are also OLE objects; it adds
// nothing of its own here.
#pragma once

#include <vector>

#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"

class CView;
class CDocument;

class IDocumentView {
public:
    // The view object itself.
    virtual CView* GetDocumentView() = 0;
    // The document's UpdateAllViews: sender, hint and hint object as given.
    virtual void OnDocumentUpdate(CView* sender, LPARAM hint, CObject* hintObject) = 0;
    // The document is being destroyed; the view forgets it.
    virtual void OnDocumentGone(CDocument* document) = 0;

protected:
    ~IDocumentView() = default;
};

// What keeps a list of documents (the window layer's document templates):
// a document leaving it as it is destroyed.
class IDocumentTemplate {
public:
    virtual void RemoveDocument(CDocument* document) = 0;

protected:
    ~IDocumentTemplate() = default;
};

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override;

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
    // Idle time, given to every open document of the application's
    // templates; the base does nothing.
    virtual void OnIdle() {}

    // The view list, in the order views were added. A view is listed once.
    void AddView(IDocumentView* view);
    void RemoveView(IDocumentView* view);
    POSITION GetFirstViewPosition() const;
    // The view at pos; pos moves to the next one (null after the last).
    CView* GetNextView(POSITION& pos) const;
    // Calls every view's OnUpdate except the sender's, in list order.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    // Called when a view was added or removed; the base does nothing.
    virtual void OnChangedViewList() {}

    BOOL m_bAutoDelete = TRUE;
    // The template that lists the document, or null; the document leaves
    // its list when it is destroyed.
    IDocumentTemplate* m_pDocTemplate = nullptr;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;

private:
    std::vector<IDocumentView*> m_viewList;
};

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
};
