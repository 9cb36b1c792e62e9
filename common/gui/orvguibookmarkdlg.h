// ClOrvGuiBookMarkDlg: the create-bookmark dialog with its window (dialog
// 139 "Создать закладку" of the library's resources), made by the storage
// master through the factory this library installs (Make).
//
// Init binds, on the dialog's section: the embedded folder tree (its
// ISrvInitInstance gets the ini data), the position attribute
// ("_AttribBmkPos"), the name attribute ("_Attrib") and the folder view
// of the section that "_Object" refers to, which the tree shows.
//
// The dialog: edit 252 shows the chosen binder (the tree's label of the
// selected node); button 253 makes a new binder under the selected one
// and starts editing its name; tree 254; the bookmark's name in edit 256
// (label 257), both hidden when the dialog runs without a name, the tree
// then reaching the bottom of the client area. OK makes the selected
// folder the folder view's current one and ends with 1; without a
// selected folder or a folder view it ends with 0.
//
// A bookmark is the item (a clone of the given object's current object,
// or the document the base's storage makes for an address) added to the
// current folder, with its name and its position ({4, position}, two
// little-endian 32-bit values) set through the attributes. A bookmark
// that cannot be completed for an address deletes the document made for
// it again; an object the caller gave is never deleted. Every change ends
// with "Updated" = "1" in the folder view's section, so that its views
// reload. Lives as long as its base entry; main thread only.
#pragma once

#include "common/model/orvguibookmark.h"
#include "platform/ui/uidialog.h"
#include "contracts/tavinterfaces.h"

class ClOrvComTree;
struct ISrvGuiObj;
struct OrvIComTree;

class ClOrvGuiBookMarkDlg : public ClOrvGuiBookMark, public CDialog {
public:
    enum {
        IDD = 139,
        IDC_BINDER = 252,
        IDC_NEWBINDER = 253,
        IDC_TREE = 254,
        IDC_NAME = 256,
        IDC_NAMELABEL = 257,
    };

    // tree: the folder tree to embed, whose reference the dialog takes
    // (null: a new ClOrvComTree).
    explicit ClOrvGuiBookMarkDlg(HWND parent, ClOrvComTree* tree = nullptr);
    ~ClOrvGuiBookMarkDlg() override;

    // The factory the common model calls.
    static ClOrvGuiBookMark* Make(HWND parent);

    int Init(ISrvIniData* ini, ClSrvIniSection* section, LPCSTR name) override;
    INT_PTR SendToBookMarkDialog(IUnknown* object, LPCSTR address, CString* name, int position) override;
    INT_PTR SendToBookMarkDialog(IUnknown* data) override;
    BOOL CreateBookMark(TavFolderView* view, TavCurObj* item, LPCSTR name, int position, BOOL commit);
    void FireEventUpdated();

    // Button 253: a new binder under the selected one, named "Новая папка",
    // selected and its name being edited.
    void NewBinder();

    BOOL OnInitDialog() override;
    void OnOK() override;

    TavFolderView* GetFolderView() const { return m_pFolderView; }
    ClOrvComTree* GetTree() const { return m_pTree; }

protected:
    // Runs the dialog modally with the library's resources; tests without
    // a display answer for the user instead.
    virtual INT_PTR ShowDialog();
    // The selected folder made the folder view's current one: 1, or 0
    // without a selected folder or a folder view.
    int ChooseFolder();

    afx_msg void OnTreeSelected(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnNewBinder() { NewBinder(); }
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The item to bookmark: a clone of object's current object, or the
    // document the storage makes for address (*storage then set).
    TavCurObj* MakeItem(IUnknown* object, LPCSTR address, TavStorage** storage);
    void RefreshTree();

    ClOrvComTree* m_pTree;         // one reference
    ISrvGuiObj* m_pGuiObj;         // the tree's, no reference of its own
    OrvIComTree* m_pComTree;       // the tree's, no reference of its own
    TavFolderView* m_pFolderView = nullptr;  // one reference
    TavAttr* m_pAttrPos = nullptr;           // "_AttribBmkPos"
    TavAttr* m_pAttrName = nullptr;          // "_Attrib"
    CString* m_pEditedName = nullptr;        // while SendToBookMarkDialog runs
    HICON m_hNewBinderIcon = nullptr;
};
