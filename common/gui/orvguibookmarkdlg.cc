/*
 * Runs a modal folder picker and then files an item or pasted data in the folder picked. Init must
 * succeed first, as it binds the tree, the two attributes and the folder view that the rest relies
 * on. The choice travels through the folder view: OnOK makes the selected folder its current one,
 * and CreateBookMark or Paste uses it after the dialog has closed. m_pEditedName, set just for the
 * length of a run, tells the window code whether to ask for a name.
 */
#include "common/gui/orvguibookmarkdlg.h"

#include <cstdint>

#include <wx/button.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcdlgbar.h"
#include "classlib/ui/srvguiobj.h"
#include "platform/com/combase.h"
#include "common/gui/orvcomguiresources.h"
#include "common/gui/orvcomtree.h"
#include "common/gui/orvcopypaste.h"
#include "common/gui/orvicomtree.h"
#include "platform/com/unknwn.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uiimages.h"

namespace {

// The new binder button's picture.
constexpr const char* kNewBinderIcon = "#270";

// Shifting instead of copying memory makes the byte order independent of the machine: 0x01020304
// is stored as 04 03 02 01. The caller provides four writable bytes.
void PutLittleEndian32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

BEGIN_MESSAGE_MAP(ClOrvGuiBookMarkDlg, CDialog)
ON_NOTIFY(ORVTN_SELECTED, ClOrvGuiBookMarkDlg::IDC_TREE, OnTreeSelected)
ON_NOTIFY(ORVTN_CHANGED, ClOrvGuiBookMarkDlg::IDC_TREE, OnTreeChanged)
ON_NOTIFY(ORVTN_RENAMED, ClOrvGuiBookMarkDlg::IDC_TREE, OnTreeChanged)
ON_NOTIFY(ORVTN_DELETED, ClOrvGuiBookMarkDlg::IDC_TREE, OnTreeChanged)
ON_CONTROL(BN_CLICKED, ClOrvGuiBookMarkDlg::IDC_NEWBINDER, OnNewBinder)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ClOrvGuiBookMarkDlg::ClOrvGuiBookMarkDlg(HWND parent, ClOrvComTree* tree)
    : ClOrvGuiBookMark(parent), CDialog(IDD), m_pTree(tree ? tree : new ClOrvComTree)
{
    // The interfaces live as long as the tree, which the dialog holds.
    void* out = nullptr;
    // Each successful query adds a reference to the tree. The two releases below give these back,
    // so the dialog is left with the single reference that its destructor returns.
    m_pTree->ExternalQueryInterface(&IID_ISrvGuiObj, &out);
    m_pGuiObj = static_cast<ISrvGuiObj*>(out);
    m_pTree->ExternalQueryInterface(&IID_OrvIComTree, &out);
    m_pComTree = static_cast<OrvIComTree*>(out);
    m_pTree->ExternalRelease();
    m_pTree->ExternalRelease();
}

ClOrvGuiBookMarkDlg::~ClOrvGuiBookMarkDlg()
{
    ComRelease(m_pAttrPos);
    ComRelease(m_pAttrName);
    ComRelease(m_pFolderView);
    UiIconDestroy(m_hNewBinderIcon);
    // The tree's window goes before the reference, since InternalRelease may delete the tree and
    // with it the objects behind m_pGuiObj and m_pComTree.
    m_pTree->DestroyGui();
    m_pTree->InternalRelease();
}

ClOrvGuiBookMark* ClOrvGuiBookMarkDlg::Make(HWND parent)
{
    return new ClOrvGuiBookMarkDlg(parent);
}

int ClOrvGuiBookMarkDlg::Init(ISrvIniData* ini, ClSrvIniSection* section, LPCSTR name)
{
    if (!ClOrvGuiBookMark::Init(ini, section, name))
        return 0;
    // A repeated Init replaces these three, so the old references are given up before
    // CreateInstance writes over the pointers.
    ComRelease(m_pAttrPos);
    ComRelease(m_pAttrName);
    ComRelease(m_pFolderView);
    IniSectionGuard keep(ini);
    // The order matters: the tree and both attributes are configured from the dialog's section, so
    // it has to be current until they are made. Only then does "_Object" move on to the section
    // that creates the folder view. The first failure ends the chain with 0; what was made by then
    // stays held until the next Init or the destructor.
    if (FAILED(ini->SetSection(&GetSection())) ||
        FAILED(m_pTree->m_xInitInstance.Init(reinterpret_cast<LPBYTE>(ini), 0)) ||
        FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                   reinterpret_cast<void**>(&m_pAttrPos), "_AttribBmkPos", nullptr, 0)) ||
        FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                   reinterpret_cast<void**>(&m_pAttrName), "_Attrib", nullptr, 0)) ||
        FAILED(ini->SetSection("_Object")) ||
        FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavFolderView,
                                   reinterpret_cast<void**>(&m_pFolderView), nullptr, nullptr, 0)) ||
        !m_pFolderView)
        return 0;
    m_pComTree->SetIFolderView(m_pFolderView);
    return 1;
}

INT_PTR ClOrvGuiBookMarkDlg::ShowDialog()
{
    // The dialog outlives any window object of its parent handle, so it
    // keeps no such object: a modal run takes the active window as owner.
    SFC_MANAGE_RESOURCE own(OrvComGuiResourceModule());
    // The result is the value OnOK gives to EndDialog. A chosen folder yields 1, which equals
    // IDOK, the value both SendToBookMarkDialog methods test for.
    return DoModal();
}

BOOL ClOrvGuiBookMarkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT place;
    // The tree's window takes over the placeholder's rectangle and its id. The id must stay
    // IDC_TREE, or the notification entries of the message map would no longer match.
    if (SfcTakePlaceholder(this, IDC_TREE, &place)) {
        CREATESTRUCT cs{};
        cs.x = place.left;
        cs.y = place.top;
        cs.cx = place.right - place.left;
        cs.cy = place.bottom - place.top;
        cs.hwndParent = m_hWnd;
        cs.hMenu = IDC_TREE;
        cs.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS;
        m_pGuiObj->CreateGui(&cs);
    }
    if (!GetCaption().IsEmpty())
        SetWindowText(GetCaption());

    // The button shows its icon; its text becomes its tip.
    if (auto* button = dynamic_cast<wxButton*>(UiFindControl(GetWxWindow(), IDC_NEWBINDER))) {
        CString tip;
        // The text is read before the label is emptied below. Without a usable icon the button
        // keeps its text.
        GetDlgItemText(IDC_NEWBINDER, tip);
        button->SetToolTip(UiText(tip));
        // The icon is loaded on the first run and kept for later ones; the destructor destroys it.
        if (!m_hNewBinderIcon)
            m_hNewBinderIcon = UiModuleIcon(OrvComGuiResourceModule(), kNewBinderIcon);
        const wxIcon icon = UiIconOf(m_hNewBinderIcon);
        if (icon.IsOk()) {
            button->SetBitmap(wxBitmap(icon));
            button->SetLabel(wxEmptyString);
        }
    }

    if (const ULONG current = m_pFolderView ? m_pFolderView->GetCurrentFolder() : 0)
        m_pComTree->PostSetFolder(current, TVI_ROOT);
    m_pGuiObj->InitialUpdate(nullptr, 0);

    const int shown = m_pEditedName ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_NAMELABEL, IDC_NAME})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(shown);
    if (m_pEditedName) {
        SetDlgItemText(IDC_NAME, *m_pEditedName);
    } else if (wxWindow* tree = m_pTree->GetWxWindow()) {
        // With the name fields hidden, the tree grows down to the client area's lower edge: a tree
        // starting at 60 in a client area 300 high becomes 240 high.
        RECT client;
        GetClientRect(&client);
        const wxRect at = tree->GetRect();
        m_pTree->MoveWindow(at.x, at.y, at.width, client.bottom - at.y);
    }
    return TRUE;
}

void ClOrvGuiBookMarkDlg::OnDestroy()
{
    // The tree outlives its window, which every run makes anew: its nodes
    // go with the window they were shown in.
    if (m_pTree->GetSafeHwnd())
        m_pTree->DeleteAllItems();
    CDialog::OnDestroy();
}

void ClOrvGuiBookMarkDlg::OnTreeSelected(NMHDR* header, LRESULT* result)
{
    const auto* note = reinterpret_cast<const ORVTREENOTIFY*>(header);
    const char* label = m_pComTree->GetFolderName(note->dwFolder);
    SetDlgItemText(IDC_BINDER, label ? label : "");
    *result = 0;
}

void ClOrvGuiBookMarkDlg::OnTreeChanged(NMHDR*, LRESULT* result)
{
    RefreshTree();
    *result = 0;
}

void ClOrvGuiBookMarkDlg::RefreshTree()
{
    SFC_GUIUPDATE update{nullptr, -1, nullptr};
    m_pGuiObj->OnUpdate(&update, sizeof update);
}

void ClOrvGuiBookMarkDlg::NewBinder()
{
    // A folder id of 0 means none, so without a selected binder, or when NewFolder fails, nothing
    // changes.
    const ULONG parent = m_pComTree->GetFolder(ORV_TREE_CARET);
    ULONG folder = 0;
    if (!m_pFolderView || !parent || FAILED(m_pFolderView->NewFolder(parent, &folder)) || !folder)
        return;
    // The steps build on each other: the name is set before the refresh so that the reloaded tree
    // can show it, the refresh comes before the selection so that the new node can be found, and
    // the selection comes before RenameItem, which works on the selected node.
    m_pComTree->SetFolderName("Новая папка", folder);
    RefreshTree();
    m_pComTree->SelectItem(folder, ORV_TREE_CARET, TRUE);
    m_pComTree->RenameItem(ORV_TREE_CARET);
    FireEventUpdated();
}

// This hands the selection over to the code that runs after the dialog, which asks the folder view
// and not the tree.
int ClOrvGuiBookMarkDlg::ChooseFolder()
{
    const ULONG folder = m_pComTree->GetFolder(ORV_TREE_CARET);
    if (!folder || !m_pFolderView)
        return 0;
    m_pFolderView->SetCurrentFolder(folder);
    return 1;
}

void ClOrvGuiBookMarkDlg::OnOK()
{
    // The name is fetched while the edit control still exists. The caller's string receives it
    // even when ChooseFolder then returns 0.
    if (m_pEditedName)
        GetDlgItemText(IDC_NAME, *m_pEditedName);
    EndDialog(ChooseFolder());
}

// The caller must release the item returned. An object takes precedence over an address; *storage
// has to be null on entry, and is non-null afterwards only if the address was used, which tells
// the caller that a new document may need deleting.
TavCurObj* ClOrvGuiBookMarkDlg::MakeItem(IUnknown* object, LPCSTR address, TavStorage** storage)
{
    TavCurObj* item = nullptr;
    if (object) {
        TavCurObj* current = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&current))) && current) {
            if (FAILED(current->Clone(reinterpret_cast<void**>(&item))))
                item = nullptr;
            current->Release();
        }
        return item;
    }
    if (FAILED(GetIni()->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(storage))) || !*storage) {
        *storage = nullptr;
        return nullptr;
    }
    if (FAILED((*storage)->CreateDocument(address, 1, nullptr, &item)))
        item = nullptr;
    return item;
}

INT_PTR ClOrvGuiBookMarkDlg::SendToBookMarkDialog(IUnknown* object, LPCSTR address, CString* name, int position)
{
    if ((!object && !address) || !name || !GetIni() || !m_pFolderView)
        return 0;
    // OnInitDialog and OnOK read this pointer to show and fetch the name. It is reset straight
    // after the run because the string belongs to the caller.
    m_pEditedName = name;
    const INT_PTR result = ShowDialog();
    m_pEditedName = nullptr;
    if (result != IDOK)
        return result;
    TavStorage* storage = nullptr;
    // The storage must outlive the item's handling, as a failed bookmark is deleted through it.
    // The value returned is the dialog's answer and does not tell whether a bookmark was made.
    if (TavCurObj* item = MakeItem(object, address, &storage)) {
        if (CreateBookMark(m_pFolderView, item, *name, position, TRUE))
            FireEventUpdated();
        else if (storage)
            storage->DeleteDocument(item);  // made for the address only
        item->Release();
    }
    ComRelease(storage);
    return result;
}

INT_PTR ClOrvGuiBookMarkDlg::SendToBookMarkDialog(IUnknown* data)
{
    // The paste interface is obtained before the dialog opens, so the user is not asked for a
    // folder that nothing could be pasted into.
    OrvCopyPaste* copyPaste = nullptr;
    if (!data || !m_pFolderView ||
        FAILED(m_pFolderView->QueryInterface(IID_OrvCopyPaste, reinterpret_cast<void**>(&copyPaste))) || !copyPaste)
        return 0;
    const INT_PTR result = ShowDialog();
    if (result == IDOK) {
        COleDataObject* transfer = OrvDataObjectFrom(data);
        copyPaste->Paste(0, transfer ? OrvDataObject(transfer) : nullptr, 1,
                         static_cast<int>(m_pFolderView->GetCurrentFolder()));
        FireEventUpdated();
    }
    copyPaste->Release();
    return result;
}

BOOL ClOrvGuiBookMarkDlg::CreateBookMark(TavFolderView* view, TavCurObj* item, LPCSTR name, int position,
                                        BOOL commit)
{
    if (!view || !item || !name)
        return FALSE;
    const ULONG folder = view->GetCurrentFolder();
    if (!folder || FAILED(view->AddObject(folder, item)))
        return FALSE;
    // The same two attribute objects serve each bookmark, so SetCurObj must point them at this
    // item before a value is set. With commit FALSE their values are not flushed here.
    if (!m_pAttrName || FAILED(m_pAttrName->SetCurObj(item)) || FAILED(m_pAttrName->SetValueText(name)) ||
        (commit && FAILED(m_pAttrName->Flush())))
        return FALSE;
    // The position's value: its length, 4, then the position.
    uint8_t value[8];
    // Position 3, for example, gives the bytes 04 00 00 00 03 00 00 00.
    PutLittleEndian32(value, 4);
    PutLittleEndian32(value + 4, static_cast<uint32_t>(position));
    if (!m_pAttrPos || FAILED(m_pAttrPos->SetCurObj(item)) ||
        FAILED(m_pAttrPos->SetValueText(reinterpret_cast<const char*>(value))) ||
        (commit && FAILED(m_pAttrPos->Flush())))
        return FALSE;
    return SUCCEEDED(view->Flush());
}

void ClOrvGuiBookMarkDlg::FireEventUpdated()
{
    ISrvIniData* ini = GetIni();
    if (!ini)
        return;
    // Reaching the folder view's section takes the same two steps as in Init, dialog section first
    // and then "_Object".
    IniSectionGuard keep(ini);
    if (SUCCEEDED(ini->SetSection(&GetSection())) && SUCCEEDED(ini->SetSection("_Object")))
        ini->SetKeyValue("Updated", "1", FALSE, FALSE);
}
