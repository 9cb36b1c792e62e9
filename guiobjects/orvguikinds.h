// The three kinds of folder document. ClOrvGuiClass (a classifier) and
// ClOrvGuiFolio (a folio) behave as ClOrvFolderDoc; ClOrvGuiFind shows the
// base's query history and search results:
// - a document parameter that carries highlight data (flag 0x1000) is
//   posted with flags 0x100 and 0x200 set as well;
// - a folder opened with a search request (code 3, the record's value)
//   starts a new query (GUI command 288 with the request);
// - when it goes on a writable base, the root folders named like stored
//   queries ("<dd/dd/yyyy ...>", 15 to 19 characters) are removed and the
//   folder object is flushed, so the history does not grow from run to run.
//   A root folder that a user named so goes too: that is how the stored
//   queries are told apart.
#pragma once

#include "guiobjects/orvfolderdoc.h"

class ClOrvGuiClass : public ClOrvFolderDoc {
    DECLARE_DYNCREATE(ClOrvGuiClass)
};

class ClOrvGuiFolio : public ClOrvFolderDoc {
    DECLARE_DYNCREATE(ClOrvGuiFolio)
};

class ClOrvGuiFind : public ClOrvFolderDoc {
    DECLARE_DYNCREATE(ClOrvGuiFind)

public:
    ~ClOrvGuiFind() override;

    void AdjustParam(ClOrvParam* param) override;
    BOOL OnKindNotify(UINT id, UINT code, LPARAM data, LRESULT* result) override;

    // Whether a folder name is that of a stored query.
    static bool IsQueryFolderName(LPCSTR name);

protected:
    // Removes the stored queries' root folders (see above).
    void RemoveQueryFolders();
};
