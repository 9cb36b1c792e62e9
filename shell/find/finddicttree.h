// The dictionaries a query file asks for, written from the search
// attributes' folder trees: the tree of the storage objects seen as the
// dictionary writer's folder tree, and the requests carried out against
// an inquiry.
#pragma once

#include <vector>

#include "shell/find/finddict.h"
#include "shell/find/findqueryfile.h"

class TSInquiry;
struct TavAttr;
struct TavFolderView;

// A folder tree whose names are read by a name attribute bound to the
// tree's current object. Both are borrowed and outlive the object.
class ClOrvDictFolderTree : public OrvIDictTree {
public:
    ClOrvDictFolderTree(TavFolderView* view, TavAttr* name) : m_pView(view), m_pName(name) {}

    ULONG GetRootFolder() override;
    bool GetSubFolders(ULONG folder, std::vector<ULONG>* children) override;
    ULONG GetFolderId(ULONG folder) override;
    CString GetFolderName(ULONG folder) override;
    bool HasSubFolders(ULONG folder) override;

private:
    TavFolderView* m_pView;
    TavAttr* m_pName;
};

// Writes each request with a file: the inquiry item found by the request's
// name, else by its id; that item's attribute's folder tree, its names read
// by the name attribute of the section "FindAttributes" of the inquiry's
// first base. A request whose item, tree or file cannot be had is passed
// over with a debug-window line.
void OrvWriteDictionaries(TSInquiry* inquiry, const std::vector<SOrvDictRequest>& requests);
