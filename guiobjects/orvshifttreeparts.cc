// The interface parts of ClOrvShiftTree: each slot switches to the
// library's module state and calls the object's member of that meaning.
#include "guiobjects/orvshifttree.h"
#include "platform/framework/olelock.h"

// An interface id not found in these entries is looked up in the map of CNBShiftTree.
BEGIN_INTERFACE_MAP(ClOrvShiftTree, CNBShiftTree)
INTERFACE_PART(ClOrvShiftTree, IID_ISrvInitInstance, InitInstance)
INTERFACE_PART(ClOrvShiftTree, IID_ISrvGuiObj, GuiObj)
INTERFACE_PART(ClOrvShiftTree, IID_OrvIComList, ComList)
INTERFACE_PART(ClOrvShiftTree, IID_TavListEvents, ListEvents)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvShiftTree, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvShiftTree, ListEvents)

HRESULT ClOrvShiftTree::XInitInstance::Init(LPBYTE data, int length)
{
    // Must stand before the call so that resources are looked up in this module; the previous
    // state returns when the scope ends.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Works out pThis, the outer object, from the address of the nested part.
    METHOD_PROLOGUE(ClOrvShiftTree, InitInstance)
    return pThis->InitInstance(data, length);
}

// --- ISrvGuiObj ---------------------------------------------------------------

HWND ClOrvShiftTree::GuiCreate(CREATESTRUCT* cs)
{
    return CreateGui(cs);
}

// The order counts: Unadvise and OnDestroyGui run while the window still exists, and DestroyWindow
// comes last. The result is TRUE in every case.
BOOL ClOrvShiftTree::GuiDestroy(CWnd*)
{
    Unadvise();
    OnDestroyGui();
    DestroyWindow();
    return TRUE;
}

// The handle passed in is ignored; the focus goes to this object's own window.
void ClOrvShiftTree::GuiSetFocus(HWND)
{
    CWnd::SetFocus();
}

void ClOrvShiftTree::GuiActivate()
{
    // Activation may come while there is no window, and setting the focus needs one.
    if (m_hWnd)
        CWnd::SetFocus();
}

void ClOrvShiftTree::GuiDeactivate()
{
}

BOOL ClOrvShiftTree::GuiIdle(LONG)
{
    return TRUE;
}

LONG ClOrvShiftTree::GuiInitialUpdate(BYTE* data, LONG length)
{
    return InitialUpdate(data, static_cast<int>(length));
}

LONG ClOrvShiftTree::GuiUpdate(SFC_GUIUPDATE* update, UINT size)
{
    return Reload(update, size);
}

BOOL ClOrvShiftTree::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND)
{
    // Hands the command to the message map, which is how menu commands sent to the frame can reach
    // handlers such as OnCopy. Note that extra and info come last here.
    return OnCmdMsg(id, code, extra, info);
}

BOOL ClOrvShiftTree::GuiPreTranslate(MSG* msg, HWND)
{
    return PreTranslateMessage(msg);
}

// --- OrvIComList --------------------------------------------------------------

HRESULT ClOrvShiftTree::ComListEditLabel(int)
{
    // Not offered through this interface; renaming starts in BeginRename.
    return E_NOTIMPL;
}

HRESULT ClOrvShiftTree::ComListSetSortIndex(LONG_PTR, BOOL)
{
    return E_NOTIMPL;
}

BOOL ClOrvShiftTree::ComListHasSelection()
{
    return GetRowCount() > 0 ? TRUE : FALSE;
}

HRESULT ClOrvShiftTree::ComListGetDataObject(IUnknown** out)
{
    return GetDataObject(out);
}

HRESULT ClOrvShiftTree::ComListGetCopyPaste(OrvCopyPaste** out)
{
    return GetCopyPaste(out);
}

int ClOrvShiftTree::ComListGetFocusedItem()
{
    return GetCurrentIndex();
}

DWORD ClOrvShiftTree::ComListSetMode(DWORD mask, DWORD bits)
{
    return SetMode(mask, bits);
}

int ClOrvShiftTree::ComListGetSelectedItems(int** out)
{
    return GetSelectedItems(out);
}

// --- TavListEvents ------------------------------------------------------------

HRESULT ClOrvShiftTree::XListEvents::ListChanged()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ListEvents)
    pThis->OnListChanged();
    // The sender gets S_OK whatever the handler did.
    return S_OK;
}

// Ends the marking begun by Cut. The data object passed in is not looked at: m_bCutPending alone
// decides whether there is anything to clear.
HRESULT ClOrvShiftTree::XListEvents::DataObjectReleased(IDataObject*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ListEvents)
    pThis->OnDataObjectReleased();
    return S_OK;
}
