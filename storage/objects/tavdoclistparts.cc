// The document list's interface parts: each slot switches to the server
// module's state and forwards to the class operation of the same name, so
// that a derived list's override answers for every interface.
#include "common/model/docid.h"
#include "engine/folders/accessfolder.h"
#include "platform/framework/olelock.h"
#include "classlib/services/sfccreate.h"
#include "storage/objects/tavdoc.h"
#include "storage/objects/tavdoclist.h"

// One list object answers for four interfaces, each through a nested part of its own. The parts
// pass their IUnknown calls on to the list, so they share its reference count and a client can get
// from one interface to another. A new interface needs both its map entry and its IUnknown line
// below.
BEGIN_INTERFACE_MAP(ClTavDocList, CCmdTarget)
    INTERFACE_PART(ClTavDocList, IID_TavDList, DList)
    INTERFACE_PART(ClTavDocList, IID_TavCurObj, CurObj)
    INTERFACE_PART(ClTavDocList, IID_TavItemState, ItemState)
    INTERFACE_PART(ClTavDocList, IID_OrvCopyPaste, CopyPaste)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavDocList, DList)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavDocList, CurObj)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavDocList, ItemState)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavDocList, CopyPaste)

// --- DList -----------------------------------------------------------------

int ClTavDocList::XDList::GetCount()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Finds the list from the address of the part embedded in it and names it pThis. The second
    // argument must be the part whose slot this is, or the offset, and with it pThis, would be
    // wrong.
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->GetCount();
}

HRESULT ClTavDocList::XDList::Sort(TavAttr* attribute, int ascending, int mixed)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->Sort(attribute, ascending, mixed);
}

HRESULT ClTavDocList::XDList::SetCurrent(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->SetCurrent(index);
}

int ClTavDocList::XDList::GetCurrent()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->GetCurrent();
}

HRESULT ClTavDocList::XDList::SetMark(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->SetMark(index);
}

int ClTavDocList::XDList::GetMark()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->GetMark();
}

// The key a client can keep for a row and hand back through SetMarkKey().
int ClTavDocList::XDList::GetItemKey(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->GetItemKey(index);
}

// Stores the key as given, with no range check and without going through an operation of the
// class, so a derived list does not see the change. -1 is the value the list itself uses to drop
// the mark.
HRESULT ClTavDocList::XDList::SetMarkKey(int key)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    pThis->m_nMark = key;
    return S_OK;
}

int ClTavDocList::XDList::CanEdit()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->CanEdit();
}

int ClTavDocList::XDList::IsCurrentSelected()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    const int current = pThis->m_nCurrent;
    // The current row may be out of range, for instance -1 after the sole row was deleted, so it
    // is checked before the items are asked; such a row counts as not selected.
    return current >= 0 && current < pThis->GetCount() ? pThis->m_pItems->IsSelected(current) : 0;
}

// Either pointer may be null when the caller does not want that value; the answer is S_OK even if
// both are.
HRESULT ClTavDocList::XDList::GetSortState(int* ascending, int* mixed)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    if (ascending)
        *ascending = pThis->m_bAscending;
    if (mixed)
        *mixed = pThis->m_bMixed;
    return S_OK;
}

// Null pointers are skipped as in GetSortState(), and mixed is the same field that one reports.
HRESULT ClTavDocList::XDList::GetOrderState(int* foldersByStoredOrder, int* byOrderAttribute, int* mixed)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    if (foldersByStoredOrder)
        *foldersByStoredOrder = pThis->m_bFoldersByStoredOrder;
    if (byOrderAttribute)
        *byOrderAttribute = pThis->m_bByOrderAttribute;
    if (mixed)
        *mixed = pThis->m_bMixed;
    return S_OK;
}

HRESULT ClTavDocList::XDList::SwapOrder(int first, int second)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->SwapOrder(first, second);
}

int ClTavDocList::XDList::GetOwnerDocNumber()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, DList)
    return pThis->m_nOwnerDocNumber;
}

// --- CurObj: the current row -------------------------------------------------

BOOL ClTavDocList::XCurObj::IsFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    return pThis->IsFolderItem(pThis->m_nCurrent);
}

// Answers the tree store and not m_pBase, as the ids of the rows belong to the store. No reference
// is added for the caller.
ACCESS_DOC_BASE* ClTavDocList::XCurObj::GetAttrSource()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    return pThis->m_pTreeStore;
}

// Callers must ask IsFolder() first. For a folder row with handle 5 the result is the number 5
// dressed as a pointer, and reading through it would fail. Null means there is no current row.
const ClDocId* ClTavDocList::XCurObj::GetDocId()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    const int current = pThis->m_nCurrent;
    if (current < 0 || current >= pThis->GetCount())
        return nullptr;
    // A folder row answers its handle where a document's id would stand.
    if (pThis->m_pItems->IsFolder(current))
        return reinterpret_cast<const ClDocId*>(static_cast<uintptr_t>(pThis->m_pItems->GetHandle(current)));
    return pThis->m_pItems->GetDocId(current);
}

// Makes a separate ClTavDoc for the current document, which no longer follows the list's current
// row. A folder row is refused, as it has no document id to start from.
HRESULT ClTavDocList::XCurObj::Clone(void** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    const int current = pThis->m_nCurrent;
    if (!out || current < 0 || current >= pThis->GetCount() || pThis->m_pItems->IsFolder(current))
        return E_FAIL;
    // The id is copied into a local record, which is valid just for the length of the
    // SfcNewInstance() call.
    TAV_DOC_INIT record{*pThis->m_pItems->GetDocId(current), nullptr};
    const HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClTavDoc), nullptr, IID_TavCurObj, out,
                                      reinterpret_cast<LPBYTE>(&record), static_cast<int>(sizeof record));
    // A success that left *out null is turned into a failure, so S_OK promises an object. The
    // creation's own error code is not passed on.
    return SUCCEEDED(hr) && *out ? S_OK : E_FAIL;
}

HRESULT ClTavDocList::XCurObj::CopyDocId(ClDocId* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    if (!out)
        return E_POINTER;
    // Cleared before the row is checked, so that a caller that overlooks E_UNEXPECTED holds an
    // undefined id and not that of an earlier row.
    out->SetUndef();
    const int current = pThis->m_nCurrent;
    if (current < 0 || current >= pThis->GetCount() || pThis->m_pItems->IsFolder(current))
        return E_UNEXPECTED;
    *out = *pThis->m_pItems->GetDocId(current);
    return S_OK;
}

const CString* ClTavDocList::XCurObj::GetFileName()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    return nullptr;
}

// A constant answer that does not look at the current row, so it is 1 for a folder row as well.
BOOL ClTavDocList::XCurObj::IsBaseDocument()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    return 1;
}

HRESULT ClTavDocList::XCurObj::AddToBase(IUnknown*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    return E_FAIL;
}

// The storage is given this part and not an id, so it learns which document to delete by asking
// the part for its current row. The row must stay the same until DeleteDocument() returns.
HRESULT ClTavDocList::XCurObj::DeleteFromBase(IUnknown* storage)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CurObj)
    if (!storage)
        return E_INVALIDARG;
    TavStorage* tav = nullptr;
    const HRESULT hr = storage->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&tav));
    if (FAILED(hr))
        return hr;
    if (!tav)
        return E_FAIL;
    const HRESULT deleted = tav->DeleteDocument(this);
    // Gives back the reference QueryInterface() added, whether or not the deletion succeeded.
    tav->Release();
    // Failures pass through unchanged, while other success codes such as S_FALSE become S_OK.
    return deleted < 0 ? deleted : S_OK;
}

// --- ItemState ---------------------------------------------------------------

HRESULT ClTavDocList::XItemState::FillItemState(unsigned mask, ClOrvDocParam* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, ItemState)
    return pThis->FillItemState(mask, record);
}

// --- CopyPaste ---------------------------------------------------------------

DWORD ClTavDocList::XCopyPaste::GetAllowedEffects()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CopyPaste)
    return pThis->GetAllowedEffects();
}

// The argument is ignored: the row added is the list's current one, so a client sets that first.
HRESULT ClTavDocList::XCopyPaste::AddToCopy(ULONG)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CopyPaste)
    return pThis->AddToCopy();
}

HRESULT ClTavDocList::XCopyPaste::ClearCopy()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CopyPaste)
    return pThis->ClearCopy();
}

// The slot has no parameter for the preferred effect, so DROPEFFECT_COPY goes along for a cut as
// well as for a copy.
HRESULT ClTavDocList::XCopyPaste::GetDataSource(int cut, int foldersOnly, COleDataSource** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CopyPaste)
    return pThis->GetDataSource(cut, foldersOnly, out, DROPEFFECT_COPY);
}

// More than a question: it also stores the folder chosen by target as the paste target. Paste()
// chooses again from its own argument, so the two calls need not come in pairs.
BOOL ClTavDocList::XCopyPaste::CanPaste(IDataObject* data, int target)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CopyPaste)
    return pThis->CanPaste(data, target);
}

// The row is ignored; the preferred effect is read from the data alone.
DWORD ClTavDocList::XCopyPaste::GetPreferredEffect(IDataObject* data, int)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CopyPaste)
    return pThis->GetPreferredEffect(data);
}

HRESULT ClTavDocList::XCopyPaste::Paste(int foldersOnly, IDataObject* data, int effect, int target)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CopyPaste)
    return pThis->Paste(foldersOnly, data, effect, target);
}

// Not an HRESULT: 0 means nothing was deleted, so the result must not be tested with SUCCEEDED().
int ClTavDocList::XCopyPaste::DeleteSelection(unsigned flags)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDocList, CopyPaste)
    return pThis->DeleteSelection(flags);
}
