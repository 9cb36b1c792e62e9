/*
 * Narrows a document to ClFindPaneDoc, giving null for other classes.
 */
#include "shell/findpanedoc.h"

#include "classlib/services/oledocbase.h"

ClFindPaneDoc* FindPaneDocOf(CDocument* document)
{
    return dynamic_cast<ClFindPaneDoc*>(document);
}
