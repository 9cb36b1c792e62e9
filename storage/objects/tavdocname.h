// The name under which a file becomes a document of a base. A file whose
// type, judged from its name alone (platform/win/mimetype.h), is text
// ("text/...": HTML, plain text, style sheets, XML) keeps its name; any
// other file is named "/<ExtId>/<StoragePath>::|" followed by its name, an
// address whose two macros the base's configuration expands when the
// document is opened, so that such files open through the base's external
// file storage. Every place that makes a document of a file (the storage's
// new documents, the pastes of document and file lists) names it here.
#pragma once

#include "platform/framework/cstring.h"

// The document name of the file name (a path relative to its storage).
CString BuildDocName(const char* name);
