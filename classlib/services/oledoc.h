// ClOleDoc: the OLE document class the HTML view objects derive their
// document from. Created by run-time class; its last release runs the
// plain document's final release (the document is closed: contents
// deleted, then the document when it deletes itself).
#pragma once

#include "platform/framework/document.h"

class ClOleDoc : public COleDocument {
    DECLARE_DYNCREATE(ClOleDoc)

public:
    ClOleDoc() = default;
    ~ClOleDoc() override = default;

    void OnFinalRelease() override;
};
