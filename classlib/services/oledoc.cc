/*
 * Sends the document's last release to CDocument's closing code by name, passing over
 * COleDocument.
 */
#include "classlib/services/oledoc.h"

IMPLEMENT_DYNCREATE(ClOleDoc, COleDocument)

void ClOleDoc::OnFinalRelease()
{
    CDocument::OnFinalRelease();
}
