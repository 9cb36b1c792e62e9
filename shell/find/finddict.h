// A dictionary file: an attribute's folder tree written as nested items.
//
//   <?xml version="1.0" encoding="windows-1251"?>
//   <DICT VER="1.0" name="ITEM NAME" id="ATTRIBUTE ID">
//     <ITEM id="FOLDER ID"><ITEMNAME>NAME</ITEMNAME><ITEM ...>...</ITEM></ITEM>
//   </DICT>
//
// Each ITEM holds the folder's address id in decimal and one ITEMNAME
// before the items of its children. The tree is the base's data: a folder
// that lies below itself is written once (the child already on the path
// from the root is skipped with a debug-window line), and levels deeper
// than kMaxDictDepth are left out (a file nested deeper would not read
// back). The file is replaced whole through a new file beside it.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

struct IXMLDOMNode;

// The folder tree a dictionary is written from, with the name attribute
// bound to its current folder.
class OrvIDictTree {
public:
    virtual ULONG GetRootFolder() = 0;
    // The children of folder (0 entries are passed over); false when they
    // cannot be listed.
    virtual bool GetSubFolders(ULONG folder, std::vector<ULONG>* children) = 0;
    virtual ULONG GetFolderId(ULONG folder) = 0;
    // Makes folder current and reads its name's full text (';' between values).
    virtual CString GetFolderName(ULONG folder) = 0;
    virtual bool HasSubFolders(ULONG folder) = 0;

protected:
    ~OrvIDictTree() = default;
};

// What is written where.
struct SOrvDictFile {
    CString m_strFile;
    int m_bFormatted = 0;
    CString m_strName;  // the item's name
    LONG m_lId = 0;     // the attribute's id
};

constexpr int kMaxDictDepth = 250;

// The items below folder appended to element; path holds the folders from
// the root to folder. An item that cannot be made ends the level.
void OrvWriteDictLevel(OrvIDictTree* tree, ULONG folder, IXMLDOMNode* element, std::vector<ULONG>* path);
// Writes the dictionary of tree; S_OK, E_FAIL when the document cannot be
// made, or the save's failure.
HRESULT OrvWriteDictionary(const SOrvDictFile& file, OrvIDictTree* tree);
