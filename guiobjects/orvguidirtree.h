// ClOrvGuiDirTree: where a document lies in a folder tree. An attribute of
// the document ("_Attrib", answering TavAttr and TavFolderView) holds the
// id of a folder; the tree shows the hierarchy under that folder's root
// with the folder selected. Folder names come from "_AttribName" as in
// any folder tree; "HTMLENCODED" nonzero makes the names HTML-encoded
// multi-line texts.
//
// Start-up: made by its class factory, Init takes the navigation
// parameter (its ini data on the object's section), CreateGui makes the
// window, InitialUpdate takes the document's parameter and shows its
// folder. A later InitialUpdate for a document in the same hierarchy
// only moves the selection; another hierarchy fills the tree anew.
//
// OrvIViewState keeps the selected folder's handle as "0x%08X". A state
// that cannot be read as a 32-bit number (or overflows one) counts as 0,
// which restores nothing.
//
// Only the children of the root can be copied or dragged.
//
// Lifetime: a COM object like its base; the document parameter, the
// folder attribute and the shown root go with it. GUI thread only.
#pragma once

#include "common/gui/orvcomtree.h"
#include "common/model/orvdocparam.h"
#include "guiobjects/orvnavifaces.h"

class ClOrvGuiDirTree : public ClOrvComTree {
    DECLARE_DYNCREATE(ClOrvGuiDirTree)

public:
    // The images of the root's item.
    static constexpr int kRootImage = 32;

    ClOrvGuiDirTree();
    ~ClOrvGuiDirTree() override;

    // data: the navigation parameter (ClOrvParam). E_FAIL without ini data
    // or either attribute.
    long Init(BYTE* const data, int len) override;
    // data: the document's parameter (ClOrvParam, or ClOrvDocParam with
    // its document). S_OK with the document's folder selected; S_FALSE
    // when the attribute has no value (nothing selected); E_FAIL, or the
    // attribute's own error, otherwise.
    long InitialUpdate(BYTE* const data, int len) override;
    void BeginDrag(NMHDR* header, LRESULT* result) override;

    // The folder the document's attribute names, and the root shown (0: none).
    DWORD GetTargetFolder() const { return m_dwTarget; }
    DWORD GetShownRoot() const { return m_dwRoot; }
    const ClOrvDocParam& GetDocParam() const { return m_docParam; }

    HRESULT SaveState(CString* text);
    HRESULT RestoreState(LPCSTR text);

protected:
    afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnUpdateCopy(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

private:
    // Fills the tree with root's hierarchy; E_FAIL when it cannot.
    HRESULT ShowRoot(DWORD root);

    ClOrvDocParam m_docParam;
    TavAttr* m_pAttr = nullptr;  // the folder attribute, one reference
    DWORD m_dwTarget = 0;
    DWORD m_dwRoot = 0;

public:
    BEGIN_INTERFACE_PART(ViewState, OrvIViewState)
        STDMETHOD(SaveState)(CString* text, HWND pane) override;
        STDMETHOD(RestoreState)(LPCSTR text, HWND pane) override;
        STDMETHOD(IsShowing)(ULONG_PTR value, HWND pane) override;
    END_INTERFACE_PART(ViewState)

    DECLARE_INTERFACE_MAP()
};
