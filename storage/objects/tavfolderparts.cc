// The folder object's interface parts: each slot forwards to the class
// operation of the same name (tavfolder.cc, tavfoldercopy.cc), so that a
// derived folder's override answers for every interface.
#include "common/model/docid.h"
#include "engine/folders/accessfolder.h"
#include "platform/framework/olelock.h"
#include "storage/objects/tavfolder.h"

// Both view IIDs lead to the one FolderView part, so its slots must begin with those of the base
// interface. An IID not listed here is looked up in the map of ClTavName.
BEGIN_INTERFACE_MAP(ClTavFolder, ClTavName)
    INTERFACE_PART(ClTavFolder, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClTavFolder, IID_ISrvGetInterface, GetIface)
    INTERFACE_PART(ClTavFolder, IID_TavFolderViewBase, FolderView)
    INTERFACE_PART(ClTavFolder, IID_TavFolderView, FolderView)
    INTERFACE_PART(ClTavFolder, IID_TavFolderImage, FolderImage)
    INTERFACE_PART(ClTavFolder, IID_TavCurObj, CurObj)
    INTERFACE_PART(ClTavFolder, IID_OrvCopyPaste, CopyPaste)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavFolder, GetIface)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFolder, FolderView)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFolder, FolderImage)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFolder, CurObj)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFolder, CopyPaste)

// --- GetInterface ----------------------------------------------------------

HRESULT ClTavFolder::XGetIface::GetInterface(REFIID iid, void** out, LPBYTE, int, const CRuntimeClass*)
{
    // Makes this module's MFC state current until the method returns, because the caller may be in
    // another module with a state of its own. It stands first in each slot, so that everything
    // after it, including the class operation, runs under that state.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Computes pThis from the address of the part, which is embedded in the folder object. The
    // part name given here must be the one the method belongs to, or the offset subtracted is
    // wrong and pThis points to the wrong place.
    METHOD_PROLOGUE(ClTavFolder, GetIface)
    return pThis->GetServedInterface(iid, out);
}

// --- FolderView ------------------------------------------------------------

int ClTavFolder::XFolderView::GetAccess()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetAccess();
}

HRESULT ClTavFolder::XFolderView::Flush()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->Flush();
}

HRESULT ClTavFolder::XFolderView::Undo()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->Undo();
}

ULONG ClTavFolder::XFolderView::GetRootFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetRootFolder();
}

ULONG ClTavFolder::XFolderView::FindFolderById(ULONG lowId)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->FindFolderById(lowId);
}

ULONG ClTavFolder::XFolderView::GetFolderId(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetFolderId(folder);
}

HRESULT ClTavFolder::XFolderView::GetSubFolders(ULONG folder, DBA_ARRAY* out, int sorted)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetSubFolders(folder, out, sorted);
}

HRESULT ClTavFolder::XFolderView::GetSubDocIds(ULONG folder, ClDocIdArr* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetSubDocIds(folder, out);
}

// Callers reach a slot by its position in the interface, so this one must stay even though it does
// no work. Removing it would shift NewFolder and every slot after it. The arguments are not
// touched.
HRESULT ClTavFolder::XFolderView::Reserved11(void*, void*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return E_NOTIMPL;
}

HRESULT ClTavFolder::XFolderView::NewFolder(ULONG parent, ULONG* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->NewFolder(parent, out);
}

HRESULT ClTavFolder::XFolderView::DeleteFolder(ULONG parent, ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->DeleteFolder(parent, folder);
}

HRESULT ClTavFolder::XFolderView::AddObject(ULONG folder, TavCurObj* object)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->AddObject(folder, object);
}

// Together with the next two slots this holds the places between AddObject and GetDocList. All
// three fail without reading their arguments.
HRESULT ClTavFolder::XFolderView::Reserved15(void*, void*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return E_NOTIMPL;
}

HRESULT ClTavFolder::XFolderView::Reserved16(void*, void*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return E_NOTIMPL;
}

HRESULT ClTavFolder::XFolderView::Reserved17(void*, void*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return E_NOTIMPL;
}

// Unlike the other FolderView slots, this one passes the folder through OrRoot before the class
// operation sees it. It also supplies 0 as the owner number, which the interface has no parameter
// for. The call reaches an override, so a ClTavFoundFolder answers with its own kind of list.
HRESULT ClTavFolder::XFolderView::GetDocList(ULONG folder, TavDList** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetDocList(pThis->OrRoot(folder), out, 0);
}

HRESULT ClTavFolder::XFolderView::SetUserData(ULONG folder, void* data, unsigned size)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->SetUserData(folder, data, size);
}

HRESULT ClTavFolder::XFolderView::GetUserData(ULONG folder, void** data, unsigned* size)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetUserData(folder, data, size);
}

int ClTavFolder::XFolderView::IsSubFolder(ULONG parent, ULONG folder, int recursive)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->IsSubFolder(parent, folder, recursive);
}

int ClTavFolder::XFolderView::HasSubFolders(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->HasSubFolders(folder);
}

int ClTavFolder::XFolderView::IsFolderEmpty(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->IsFolderEmpty(folder);
}

// The class operation has a different name here, GetFolderImageList, so an override has to be made
// under that name to take effect.
HRESULT ClTavFolder::XFolderView::GetImageList(_IMAGELIST** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetFolderImageList(out);
}

int ClTavFolder::XFolderView::GetFolderImageIndex(ULONG folder, int expanded, int selected)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetFolderImageIndex(folder, expanded, selected);
}

HRESULT ClTavFolder::XFolderView::SetCurrentFolder(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->SetCurrentFolder(folder);
}

ULONG ClTavFolder::XFolderView::GetCurrentFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetCurrentFolder();
}

int ClTavFolder::XFolderView::GetOverlayIndex(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->GetOverlayIndex(folder);
}

HRESULT ClTavFolder::XFolderView::FindFoldersBySubstr(const char* text, ULONG flags, DBA_ARRAY* path)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderView)
    return pThis->FindFoldersBySubstr(text, flags, path);
}

// --- FolderImage -----------------------------------------------------------

HRESULT ClTavFolder::XFolderImage::SetMarkSource(IUnknown* marks, _IMAGELIST* overlays, int kind)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, FolderImage)
    return pThis->SetMarkSource(marks, overlays, kind);
}

// --- CurObj ----------------------------------------------------------------

BOOL ClTavFolder::XCurObj::IsFolder()
{
    // The current folder handle alone decides. With a zero handle the answer is FALSE, and
    // ClTavMarkObj then takes the document path, where CopyDocId fails and no mark can be set.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    return pThis->m_hCurrentFolder != 0;
}

// Together with the handle from GetDocId this store identifies the folder: ClTavMarkObj builds its
// folder key from both. The same handle in two stores therefore means two different folders.
ACCESS_DOC_BASE* ClTavFolder::XCurObj::GetAttrSource()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    return pThis->GetTreeStore();
}

// The pointer returned is the 32-bit folder handle itself and must not be dereferenced: handle
// 0x2A comes back as the address 0x2A, and handle 0 as null. Callers ask IsFolder first and cast
// the value back, as ClTavMarkObj::FolderKeyOf does. The step through uintptr_t widens the handle
// without changing its value.
const ClDocId* ClTavFolder::XCurObj::GetDocId()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    return reinterpret_cast<const ClDocId*>(static_cast<uintptr_t>(pThis->m_hCurrentFolder));
}

// The output pointer is left unwritten, so a caller must check the result before reading it.
HRESULT ClTavFolder::XCurObj::Clone(void**)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    return E_FAIL;
}

HRESULT ClTavFolder::XCurObj::CopyDocId(ClDocId* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    if (!out)
        return E_POINTER;
    // A folder has no document id: the empty id.
    out->SetUndef();
    // A failure code although out has been written: ClTavMarkObj::DocKeyOf tests it with FAILED
    // and so never files a folder under the empty document id.
    return E_NOTIMPL;
}

// The answer is null for every folder, so callers have to test it before use.
const CString* ClTavFolder::XCurObj::GetFileName()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    return nullptr;
}

BOOL ClTavFolder::XCurObj::IsBaseDocument()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    return 1;
}

// Refused without looking at the argument. A folder is created through NewFolder of the FolderView
// part, and copied through Paste of the CopyPaste part.
HRESULT ClTavFolder::XCurObj::AddToBase(IUnknown*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    return E_FAIL;
}

// Refused likewise. Deletion goes through DeleteFolder of the FolderView part or DeleteSelection
// of the CopyPaste part.
HRESULT ClTavFolder::XCurObj::DeleteFromBase(IUnknown*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CurObj)
    return E_FAIL;
}

// --- CopyPaste -------------------------------------------------------------

DWORD ClTavFolder::XCopyPaste::GetAllowedEffects()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CopyPaste)
    return pThis->GetAllowedEffects();
}

HRESULT ClTavFolder::XCopyPaste::AddToCopy(ULONG parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CopyPaste)
    return pThis->AddToCopy(parent);
}

HRESULT ClTavFolder::XCopyPaste::ClearCopy()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CopyPaste)
    return pThis->ClearCopy();
}

// The interface has no parameter for the preferred effect, so the slot supplies copy, whatever cut
// says. Code that needs another preference has to call the class operation directly.
HRESULT ClTavFolder::XCopyPaste::GetDataSource(int cut, int foldersOnly, COleDataSource** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CopyPaste)
    return pThis->GetDataSource(cut, foldersOnly, out, DROPEFFECT_COPY);
}

// The second argument is ignored, here and in GetPreferredEffect: the answer depends on the data
// object alone.
BOOL ClTavFolder::XCopyPaste::CanPaste(IDataObject* data, int)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CopyPaste)
    return pThis->CanPaste(data);
}

DWORD ClTavFolder::XCopyPaste::GetPreferredEffect(IDataObject* data, int)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CopyPaste)
    return pThis->GetPreferredEffect(data);
}

// The interface carries the target handle as a signed int. The cast keeps all 32 bits, so handle
// 0x80000001, which arrives as -2147483647, is restored. A target of 0 is refused by the class
// operation.
HRESULT ClTavFolder::XCopyPaste::Paste(int foldersOnly, IDataObject* data, int effect, int target)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CopyPaste)
    return pThis->Paste(foldersOnly, data, effect, static_cast<uint32_t>(target));
}

// Works on the pair stored by AddToCopy, not on the current folder, and passes the flags on
// unchanged. The pair is used up by the call, whether or not the folder was deleted, as long as
// there is a store.
int ClTavFolder::XCopyPaste::DeleteSelection(unsigned flags)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFolder, CopyPaste)
    return pThis->DeleteSelection(flags);
}
