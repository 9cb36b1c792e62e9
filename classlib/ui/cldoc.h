// ClDoc: the document base of every window document of the system (the
// shell's window documents, the HTML document object, the documents of the
// GUI objects server).
//
// States: after Create the access flag is 2 (full access), not updated,
// message processing 1, not open. Open marks it open (and may set its path
// name and access flag); Close, from Destroy, from the frame's
// PostNcDestroy or from a derived document, calls OnCloseDoc and marks it
// closed.
//
// The destructor runs ClDoc's own Destroy: a derived override of Destroy,
// Close or OnCloseDoc is no longer reached from it. A derived document that
// must release its objects on closing does so in its own destructor, or
// calls its Destroy there.
//
// The views are the framework document's view list; no second list is kept.
// The framework's standard close, save and save-as commands are swallowed,
// so the framework never closes or saves the system's documents.
#pragma once

#include <vector>

#include "platform/framework/document.h"

class CView;

// What the user may do with the document's objects. The kit interprets only
// full access; derived documents' other values are stored unchanged.
enum EnDocAccFlag : int32_t {
    DOC_ACC_FULL = 2,  // drags may move as well as copy
};

// The smallest id in [from, to] that is not in used; 0 when every one is.
UINT SfcGetFreeID(const std::vector<UINT>& used, UINT from, UINT to);

class ClDoc : public CDocument {
    DECLARE_DYNCREATE(ClDoc)

public:
    ClDoc() = default;
    ~ClDoc() override;

    void Serialize(CArchive& ar) override;
    // The framework's, answering 0 or 1.
    BOOL OnNewDocument() override;
    // The first 260 characters.
    void SetTitle(LPCSTR title) override;
    void OnIdle() override;

    // DROPEFFECT_COPY | DROPEFFECT_MOVE (3) with full access, else DROPEFFECT_COPY (1).
    virtual DWORD GetDropEffect();
    // Answers the previous flag.
    virtual bool SetUpdated(bool updated);
    // Called by Close before the document counts as closed.
    virtual void OnCloseDoc();
    // Every view's OnInitialUpdate in view-list order; TRUE.
    virtual BOOL ViewsInitialUpdate();
    virtual BOOL Create();
    // Closes an open document; TRUE.
    virtual BOOL Destroy();
    // A non-null text becomes the path name, non-zero flags the access flag; TRUE.
    virtual BOOL Open(const char* text, EnDocAccFlag flags);
    // OnCloseDoc, then closed; TRUE.
    virtual BOOL Close();
    // A 0x9002 command from the views; the base answers 0.
    virtual LRESULT OnUserCommand(UINT code, LPARAM data);

    // The n-th view from 0 in view-list order, or null.
    CView* GetView(int n) const;
    // The first view whose control id is id, or null.
    CView* GetViewByID(UINT id) const;
    // The smallest id in [from, to] that no view has; 0 when all are taken.
    // Documents that add views ask in AFX_IDW_PANE_FIRST..0xEA00.
    UINT GetNewViewID(UINT from, UINT to) const;
    int GetViewListCount() const;
    BOOL ViewListIsEmpty() const { return GetViewListCount() == 0; }

    BOOL IsOpen() const { return m_nOpen != 0; }
    bool IsUpdated() const { return m_bUpdated; }
    EnDocAccFlag GetAccFlag() const { return m_enAccFlag; }
    // Answers the previous flag.
    EnDocAccFlag SetAccFlag(EnDocAccFlag flag);
    // Answers the previous value.
    int SetMessageProcessing(int value);
    int GetMessageProcessing() const { return m_nMessageProcessing; }

protected:
    EnDocAccFlag m_enAccFlag = static_cast<EnDocAccFlag>(0);
    bool m_bUpdated = false;
    int m_nMessageProcessing = 0;
    int m_nOpen = 0;

    void OnStandardFileCommand(UINT id);

    DECLARE_MESSAGE_MAP()
};
