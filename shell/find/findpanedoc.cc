/*
 * Finds the search document by run-time type; null stays null.
 */
#include "shell/find/findpanedoc.h"

#include "platform/framework/document.h"

ClFindPaneDoc* FindPaneDocOf(CDocument* document)
{
    return dynamic_cast<ClFindPaneDoc*>(document);
}
