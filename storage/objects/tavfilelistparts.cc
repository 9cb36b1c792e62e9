// The interfaces of a file list, over its class operations.
#include "platform/framework/olelock.h"
#include "storage/objects/tavfilelist.h"

// Exposes the file list to COM callers through four nested interface parts that share the one list
// object and its reference count. Calls that need the list switch to this module's state, recover
// the owning object as pThis, and then mostly forward to the class operation of the same name.
// What the list does not support is answered here with a constant, without touching the object.
// SetCurrent on the list part decides which entry the current-object part speaks for.
BEGIN_INTERFACE_MAP(ClTavFileList, CCmdTarget)
    INTERFACE_PART(ClTavFileList, IID_TavDList, DList)
    INTERFACE_PART(ClTavFileList, IID_TavCurObj, CurObj)
    INTERFACE_PART(ClTavFileList, IID_OrvCopyPaste, CopyPaste)
    INTERFACE_PART(ClTavFileList, IID_TavItemState, ItemState)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileList, DList)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileList, CurObj)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileList, CopyPaste)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFileList, ItemState)

int ClTavFileList::XDList::GetCount()
{
    // Makes this module's state current until the method returns, since the caller may live in
    // another module with its own state.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Computes pThis from the part's fixed offset inside the list object; it has to precede any
    // use of pThis.
    METHOD_PROLOGUE(ClTavFileList, DList)
    return pThis->GetCount();
}

HRESULT ClTavFileList::XDList::Sort(TavAttr* attribute, int ascending, int mixed)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, DList)
    return pThis->Sort(attribute, ascending, mixed);
}

HRESULT ClTavFileList::XDList::SetCurrent(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, DList)
    return pThis->SetCurrent(index);
}

int ClTavFileList::XDList::GetCurrent()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, DList)
    return pThis->GetCurrent();
}

HRESULT ClTavFileList::XDList::SetMark(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, DList)
    return pThis->SetMark(index);
}

int ClTavFileList::XDList::GetMark()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, DList)
    return pThis->GetMark();
}

// The key is the entry's name number, which sorting does not change, so it identifies an entry
// where a row index would not. A negative index asks for the mark's key, and an index past the end
// gives -1.
int ClTavFileList::XDList::GetItemKey(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, DList)
    if (index < 0)
        return pThis->m_nMark;
    return pThis->IsValidIndex(index) ? pThis->m_rows[index].m_nameIndex : -1;
}

HRESULT ClTavFileList::XDList::SetMarkKey(int key)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, DList)
    pThis->m_nMark = key;
    return S_OK;
}

int ClTavFileList::XDList::CanEdit()
{
    return 0;
}

int ClTavFileList::XDList::IsCurrentSelected()
{
    return 0;
}

HRESULT ClTavFileList::XDList::GetSortState(int* ascending, int* mixed)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Either pointer may be null when only one value is wanted. Before the first Sort the answer
    // is ascending and not mixed.
    METHOD_PROLOGUE(ClTavFileList, DList)
    if (ascending)
        *ascending = pThis->m_bAscending;
    if (mixed)
        *mixed = pThis->m_bMixed;
    return S_OK;
}

HRESULT ClTavFileList::XDList::GetOrderState(int*, int*, int*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileList::XDList::SwapOrder(int, int)
{
    return E_NOTIMPL;
}

int ClTavFileList::XDList::GetOwnerDocNumber()
{
    return 0;
}

BOOL ClTavFileList::XCurObj::IsFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // An empty list or an invalid current row answers 0, because IsDirectoryRow checks the index
    // before it reads the row.
    METHOD_PROLOGUE(ClTavFileList, CurObj)
    return pThis->IsDirectoryRow(pThis->m_nCurrent) ? 1 : 0;
}

ACCESS_DOC_BASE* ClTavFileList::XCurObj::GetAttrSource()
{
    return nullptr;
}

const ClDocId* ClTavFileList::XCurObj::GetDocId()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // For a directory the pointer is only a folder id in disguise, so ask IsFolder before reading
    // through it.
    METHOD_PROLOGUE(ClTavFileList, CurObj)
    return pThis->GetDocId();
}

HRESULT ClTavFileList::XCurObj::Clone(void** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, CurObj)
    return pThis->Clone(out);
}

HRESULT ClTavFileList::XCurObj::CopyDocId(ClDocId* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, CurObj)
    if (!out)
        return E_POINTER;
    // Cleared first, so a directory or a file without a document leaves an undefined id together
    // with S_OK. Callers must test the id, not just the result code.
    out->SetUndef();
    // This test must stay ahead of GetDocId: a directory's result is not a real address, and
    // copying from it would read invalid memory.
    if (!pThis->IsDirectoryRow(pThis->m_nCurrent)) {
        if (const ClDocId* id = pThis->GetDocId())
            *out = *id;
    }
    return S_OK;
}

const CString* ClTavFileList::XCurObj::GetFileName()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Returns the first of two consecutive strings: the root path, then the current row's relative
    // path. SetCurrent rewrites the second, so a caller that keeps the name has to copy it.
    METHOD_PROLOGUE(ClTavFileList, CurObj)
    return pThis->m_rootAndName;
}

BOOL ClTavFileList::XCurObj::IsBaseDocument()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Directories are ruled out first, as their folder id would pass for a document pointer. For
    // files each call looks the name up in the base again.
    METHOD_PROLOGUE(ClTavFileList, CurObj)
    return !pThis->IsDirectoryRow(pThis->m_nCurrent) && pThis->GetDocId() ? 1 : 0;
}

HRESULT ClTavFileList::XCurObj::AddToBase(IUnknown* storage)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, CurObj)
    return pThis->AddToBase(storage);
}

HRESULT ClTavFileList::XCurObj::DeleteFromBase(IUnknown* storage)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, CurObj)
    return pThis->DeleteFromBase(storage);
}

DWORD ClTavFileList::XCopyPaste::GetAllowedEffects()
{
    return 0;
}

HRESULT ClTavFileList::XCopyPaste::AddToCopy(ULONG)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The parent folder is ignored, and S_OK is returned even when no valid row was current and
    // nothing was flagged.
    METHOD_PROLOGUE(ClTavFileList, CopyPaste)
    pThis->AddToCopy();
    return S_OK;
}

HRESULT ClTavFileList::XCopyPaste::ClearCopy()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, CopyPaste)
    pThis->ClearCopy();
    return S_OK;
}

HRESULT ClTavFileList::XCopyPaste::GetDataSource(int cut, int foldersOnly, COleDataSource** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFileList, CopyPaste)
    return pThis->GetDataSource(cut, foldersOnly, out);
}

BOOL ClTavFileList::XCopyPaste::CanPaste(IDataObject*, int)
{
    return 0;
}

DWORD ClTavFileList::XCopyPaste::GetPreferredEffect(IDataObject*, int)
{
    return 0;
}

HRESULT ClTavFileList::XCopyPaste::Paste(int, IDataObject*, int, int)
{
    return E_NOTIMPL;
}

int ClTavFileList::XCopyPaste::DeleteSelection(unsigned)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileList::XItemState::FillItemState(unsigned, ClOrvDocParam*)
{
    // Zero is S_OK: the call succeeds and leaves the record as the caller prepared it.
    return 0;
}
