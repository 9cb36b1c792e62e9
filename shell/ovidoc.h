// ClOviDoc: the document of every window the GUI shell opens (run-time
// class "ClOviDoc"). It keeps the window's base and its own copy of the
// navigation parameter, and is what navigation and the closing of a base's
// windows look for among the program's documents.
//
// Here is what navigation needs of it: opening with a parameter and the
// notice that another window is about to open. The tab documents of the
// base and document windows derive from it and add their GUI objects and
// history.
//
// Ownership: the parameter is a duplicate owned by the document; the base
// entry and the history are not owned. GUI thread only.
#pragma once

#include "classlib/ui/cldoc.h"

class ClNfDataBase;
class ClOrvHistory;
class ClOrvParam;

class ClOviDoc : public ClDoc {
    DECLARE_DYNCREATE(ClOviDoc)

public:
    ClOviDoc();
    ~ClOviDoc() override;

    // New-document reset, then the parameter's base and a duplicate of the
    // parameter are kept (replacing earlier ones). FALSE for a null
    // parameter or a duplicate that cannot be made.
    virtual BOOL OpenParam(ClOrvParam* param);
    // Another window is about to open; nothing here.
    virtual void OnNewWindow();

    // The new-document reset also forgets the base.
    BOOL OnNewDocument() override;

    ClNfDataBase* GetDb() const { return m_pDb; }
    ClOrvParam* GetParam() const { return m_pParam; }

protected:
    ClNfDataBase* m_pDb = nullptr;
    ClOrvParam* m_pParam = nullptr;
    ClOrvHistory* m_pHistory = nullptr;
};
