// The interface parts of ClOrvComTree: each slot switches to the
// library's module state and calls the tree's member of the same meaning.
#include "common/gui/orvcomtree.h"

#include "platform/framework/olelock.h"

// Lets outside callers drive the tree through thin forwarding code that keeps no state of its own.
// The X... parts are objects embedded in the tree, so their methods first find the tree around
// them and then forward the call. The Gui... members already belong to the tree, so they only
// adapt argument types and drop what the tree does not need. Results mostly come straight from the
// tree; where a part answers a fixed code instead, that code says nothing about what the tree did.
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvComTree, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvComTree, ComTree)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvComTree, ListEvents)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvComTree, LocalSearch)

HRESULT ClOrvComTree::XInitInstance::Init(LPBYTE data, int length)
{
    // The switch lasts until the method returns, so it stands first and also covers the forwarded
    // call in the return line. Without it, resource lookups would run against the calling module's
    // state.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Here "this" is the embedded part, not the tree. The macro gets pThis from the part's place
    // inside ClOrvComTree, so the second argument must name the very part the method belongs to;
    // another name would give a wrong address.
    METHOD_PROLOGUE(ClOrvComTree, InitInstance)
    return pThis->Init(data, length);
}

HWND ClOrvComTree::GuiCreate(CREATESTRUCT* cs)
{
    return CreateViews(cs);
}

// The window argument is ignored: DestroyGui acts on this tree, whichever window is passed.
BOOL ClOrvComTree::GuiDestroy(CWnd*)
{
    return DestroyGui();
}

// The handle is ignored, and the qualified name goes straight to CWnd's version, past any SetFocus
// declared lower in the class chain.
void ClOrvComTree::GuiSetFocus(HWND)
{
    CWnd::SetFocus();
}

// Activation and deactivation share OnActivate and differ only in the flag, so a change there
// affects both.
void ClOrvComTree::GuiActivate()
{
    OnActivate(TRUE);
}

void ClOrvComTree::GuiDeactivate()
{
    OnActivate(FALSE);
}

BOOL ClOrvComTree::GuiIdle(LONG count)
{
    return OnIdle(count);
}

LONG ClOrvComTree::GuiInitialUpdate(BYTE* data, LONG length)
{
    return InitialUpdate(data, static_cast<int>(length));
}

// Update works on raw bytes, so the block is passed on under another type and not copied. The size
// becomes a signed int and must therefore stay below 2^31.
LONG ClOrvComTree::GuiUpdate(SFC_GUIUPDATE* update, UINT size)
{
    return Update(reinterpret_cast<BYTE*>(update), static_cast<int>(size));
}

// The tree's OnCmdMsg has no place for the window handle, so it is dropped. As usual for command
// routing, a nonzero answer means that the command was handled.
BOOL ClOrvComTree::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND)
{
    return OnCmdMsg(id, code, extra, info);
}

// A nonzero answer means that the message was consumed and must not be dispatched again.
BOOL ClOrvComTree::GuiPreTranslate(MSG* msg, HWND)
{
    return PreTranslateMessage(msg);
}

// This slot adds no reference of its own; the caller gets the pointer exactly as the tree's member
// returns it.
TavFolderView* ClOrvComTree::XComTree::GetIFolderView()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetIFolderView();
}

HRESULT ClOrvComTree::XComTree::SetIFolderView(TavFolderView* view)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    pThis->SetIFolderView(view);
    // Answered for a null view too: S_OK says that the call was made, not that a view is now set.
    return S_OK;
}

DWORD ClOrvComTree::XComTree::GetFolder(HTREEITEM node)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetFolder(node);
}

HRESULT ClOrvComTree::XComTree::PostSetFolder(DWORD folder, HTREEITEM start)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->PostSetFolder(folder, start);
}

DWORD ClOrvComTree::XComTree::GetParentFolder(HTREEITEM node)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetParentFolder(node);
}

DWORD ClOrvComTree::XComTree::GetRootFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetRootFolder();
}

HTREEITEM ClOrvComTree::XComTree::GetRootItem()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetRootItem();
}

HTREEITEM ClOrvComTree::XComTree::GetCurItem()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetCurItem();
}

HTREEITEM ClOrvComTree::XComTree::GetParentItem(HTREEITEM node)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetParentItem(node);
}

BOOL ClOrvComTree::XComTree::CurItemIsRoot()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->CurItemIsRoot();
}

// No copy is made here, so the caller holds the same pointer that the tree's member returned.
const char* ClOrvComTree::XComTree::GetFolderName(DWORD folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetFolderName(folder);
}

BOOL ClOrvComTree::XComTree::SetFolderName(const char* text, DWORD folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->SetFolderName(text, folder);
}

BOOL ClOrvComTree::XComTree::RenameItem(HTREEITEM node)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->RenameItem(node);
}

BOOL ClOrvComTree::XComTree::DeleteNode(HTREEITEM node, BOOL confirm)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->DeleteNode(node, confirm);
}

DWORD ClOrvComTree::XComTree::SelectItem(DWORD folder, HTREEITEM start, BOOL recursive)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->SelectItem(folder, start, recursive);
}

// Selects by tree node, where the SelectItem slot selects by folder. The qualified call reaches
// the control's one-argument SelectItem and not the tree's own, which takes folder, start and
// recursive.
BOOL ClOrvComTree::XComTree::SelectNode(HTREEITEM node)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->CTreeCtrl::SelectItem(node);
}

// Gives E_FAIL unless param has the kPathBound flag, so the flag must be set along with the path
// elements.
HRESULT ClOrvComTree::XComTree::SetFolderPath(ClOrvTreeParam* param)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->SetFolderPath(param);
}

// S_OK does not prove that a path was found. Check m_arrPath, which is left empty when the tree
// could not build one.
HRESULT ClOrvComTree::XComTree::GetFolderPath(ClOrvTreeParam* param)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetFolderPath(param);
}

BOOL ClOrvComTree::XComTree::HasSelection()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->HasSelection();
}

HRESULT ClOrvComTree::XComTree::GetDataObject(IUnknown** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->GetDataObject(out);
}

DWORD ClOrvComTree::XComTree::SetMode(DWORD mask, DWORD bits)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ComTree)
    return pThis->SetMode(mask, bits);
}

HRESULT ClOrvComTree::XListEvents::ListChanged()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ListEvents)
    pThis->OnListChanged();
    // OnListChanged reports no result here, so the sender of the event cannot learn of a failure.
    return S_OK;
}

// The released object is not passed on: the tree learns that a data object went away, but not
// which one.
HRESULT ClOrvComTree::XListEvents::DataObjectReleased(IDataObject*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, ListEvents)
    pThis->OnDataObjectReleased();
    return S_OK;
}

HRESULT ClOrvComTree::XLocalSearch::Search(const char* text, DWORD flags)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, LocalSearch)
    return pThis->Search(text, flags);
}

// Answers E_NOTIMPL and changes nothing, so callers have to do without marking.
HRESULT ClOrvComTree::XLocalSearch::Mark()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, LocalSearch)
    return E_NOTIMPL;
}

// Measures the item selected now, so it belongs after a successful Search and before the selection
// moves again.
HRESULT ClOrvComTree::XLocalSearch::GetFoundRect(RECT* rect)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComTree, LocalSearch)
    return pThis->GetFoundRect(rect);
}
