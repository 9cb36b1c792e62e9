// Closing the GUI shell's windows: every document of every template of the
// program's application that is one of the shell's (ClOviDoc) and belongs
// to the base, or to any base. GUI thread only.
#pragma once

#include "shell/app/guiparts.h"

class CDocument;
class ClNfDataBase;

// Closes the shell's windows of base (null: of every base); a copy of each
// closed window's navigation parameter is appended to kept first, when given.
void GuiCloseBaseWindows(ClNfDataBase* base, ClGuiKeptParams* kept);
// Closes document and its frames. The document is let go before its frames
// are destroyed, so that a frame whose destruction waits for the current
// message to end never reaches a document that is gone.
void GuiCloseDocument(CDocument* document);
