// Publishing a base to a web server's folder, without a window: the base's
// web files (the files, not the folders, of "WWW" in its source folder) are
// copied into the server folder's sub-folder named after the base's root
// folder, and the settings file "OrvIsapi.ini" that the server's extension
// reads is written there.
//
// The target folder is made when missing, and any copy or write that fails
// ends the publication with a message naming it. A name taken from the
// base's configuration is a single folder name, never "." or "..", so the
// target stays inside the server folder; symbolic links among the web
// files are not followed.
#pragma once

#include "platform/framework/cstring.h"

struct SOrvWebPublish {
    CString m_strFooter;       // the footer under the documents
    CString m_strServer;       // the web server's folder
    CString m_strLocal;        // the publication's local path on the server
    CString m_strDbName;       // the base's name
    CString m_strDbRootPath;   // the base's "DbRootPath"
    CString m_strSrcRootDir;   // the base's source folder
};

enum class EOrvWebPublish {
    kPublished,
    kNoServer,      // no server folder: the message asks for one
    kNoLocal,       // no local path: the message asks for one
    kNoFolderName,  // the root path names no folder: nothing done, no message
    kFailed,        // a step failed: the message names it
};

// Publishes; *message gets the text to show for kNoServer, kNoLocal and
// kFailed (empty otherwise).
EOrvWebPublish OrvWebPublish(const SOrvWebPublish& publish, CString* message);

// The folder name of a "DbRootPath": its last component, "/" read as "\";
// empty when it names none (or names "." or "..").
CString OrvWebFolderName(const CString& rootPath);
