// ClOviFolderChoice: the navigation that a folder chosen in a document
// window's tree makes: the folder's first entry that is a document (not a
// sub-folder) opens in the same window.
//
// The new parameter (a ClOrvDocParam) gets the list's decorations of that
// document (highlights, bookmark position, anchor), is bound to the
// window's base with its document, takes the document's address (the
// contents attribute's value), names the window's viewer with its current
// tab ("<ViewerID>\%u", "<ViewerID>" without a tab view) as its object
// prefix, takes the window parameter's highlight data, is decoded, has its
// macros expanded and is completed from the window's parameter. It holds
// the tree object, so that the window knows the navigation came from its
// own tree, and carries the marker that keeps the history where it is.
//
// Ownership: the caller deletes the parameter made; the tree object gets
// the parameter's own reference.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class ClNfDataBase;
class ClOrvDocParam;
class ClOrvParam;
struct IUnknown;
struct TavCurObj;
struct TavFolderView;

class ClOviFolderChoice {
public:
    // The window's parameter and base; tab: the tab view's current tab
    // number, -1 without a tab view; tree: the window's tree object.
    ClOviFolderChoice(ClOrvParam* docParam, ClNfDataBase* base, int tab, IUnknown* tree);
    virtual ~ClOviFolderChoice() = default;

    // The parameter for the first document of folder; null when the folder
    // holds no document or the parameter cannot be made.
    ClOrvDocParam* Make(TavFolderView* folders, DWORD folder);

protected:
    // The document's address relative to its base: the contents
    // attribute's value through param. FALSE when there is none.
    virtual BOOL GetDocAddress(ClOrvDocParam* param, TavCurObj* document, CString* out);

private:
    ClOrvDocParam* Build(IUnknown* list, TavCurObj* document);

    ClOrvParam* m_pDocParam;
    ClNfDataBase* m_pBase;
    int m_nTab;
    IUnknown* m_pTree;
};
