// ClOrvUnoShiftTree and the base: the selection as copy data, paste and
// drop into a folder, the selection to the bookmark and favourites
// dialogs, saving a folder to a text file, and putting a document into or
// removing it from the base.
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "common/gui/orvcopypaste.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvguibookmark.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvpilotcmdrules.h"
#include "guiobjects/orvunoshifttree.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uiwait.h"

// --- Copy data, paste and drop -------------------------------------------------

OrvCopyPaste* ClOrvUnoShiftTree::FolderCopyPaste()
{
    OrvCopyPaste* copyPaste = nullptr;
    // A non-null result carries the reference that QueryInterface added, so each caller must
    // release it. Null stands both for a tree without a folder view and for a view that lacks the
    // interface.
    if (!m_pFolderView ||
        FAILED(m_pFolderView->QueryInterface(IID_OrvCopyPaste, reinterpret_cast<void**>(&copyPaste))))
        return nullptr;
    return copyPaste;
}

// The first selected row decides alone. If it is a path row, just that folder is copied, even when
// more rows are selected; if it is an item, the base class gathers the selection.
OrvCopyPaste* ClOrvUnoShiftTree::BuildSelection()
{
    const int first = NextSelected(-1);
    if (first >= 0 && m_path.IsPathRow(first)) {
        // A path folder goes alone, added with its parent.
        OrvCopyPaste* folders = FolderCopyPaste();
        if (!folders)
            return nullptr;
        folders->ClearCopy();
        // Entry(first) is the parent, because row r shows path entry r + 1: for row 2 the folder
        // is entry 3 and the parent passed on is entry 2. The view's current folder stays changed
        // afterwards, which is why OnSaveAs remembers and restores it.
        m_pFolderView->SetCurrentFolder(m_path.FolderOfRow(first));
        folders->AddToCopy(m_path.Entry(first));
        folders->Release();  // the folder view keeps it
        return folders;
    }
    return ClOrvShiftTree::BuildSelection();
}

// Turns a drop row into a folder handle. A row outside the list means the root, a path row its own
// folder, a folder item that folder, and a document the current folder. Without a folder view an
// outside row gives 0, which DropInto refuses.
ULONG ClOrvUnoShiftTree::DropFolder(int row)
{
    if (row < 0 || row >= GetRowCount())
        return m_pFolderView ? m_pFolderView->GetRootFolder() : 0;
    if (m_path.IsPathRow(row))
        return m_path.FolderOfRow(row);
    const int item = m_path.ItemOfRow(row);
    // The folder test has to come before the cast: for a folder item GetItemObject gives a handle,
    // while for a document OpenCurrent in the CD variant uses the same value as an object pointer.
    if (m_pListData && m_pListData->ItemIsFolder(item))
        return static_cast<ULONG>(m_pListData->GetItemObject(item));
    return m_path.Current();
}

// Common end of a drop and a paste. It reports errors to the user itself, so callers need only
// choose the folder.
HRESULT ClOrvUnoShiftTree::DropInto(COleDataObject* data, DROPEFFECT effect, ULONG folder)
{
    OrvCopyPaste* folders = FolderCopyPaste();
    if (!folders || !folder) {
        ComRelease(folders);
        return E_FAIL;
    }
    HRESULT result = S_OK;
    {
        // The inner block ends the wait cursor before the message box below can open.
        ClUiWaitCursor wait(this);
        AnchorAtCurrent();
        result = folders->Paste(0, OrvDataObject(data), static_cast<int>(effect), static_cast<int>(folder));
    }
    folders->Release();
    if (const char* text = OrvShiftDropErrorText(result))
        SfcMessageBox(m_hWnd, text, "Копирование/перемещение", MB_OK);
    // Posted whether or not the paste succeeded, so the container handles it after this call has
    // returned.
    PostToContainer(kNotifyChanged, reinterpret_cast<LPARAM>(m_hWnd));
    return result;
}

HRESULT ClOrvUnoShiftTree::DropData(COleDataObject* data, DROPEFFECT effect, int target)
{
    return DropInto(data, effect, DropFolder(target));
}

bool ClOrvUnoShiftTree::CanPaste()
{
    OrvCopyPaste* folders = FolderCopyPaste();
    if (!folders)
        return false;
    // This data object lives only for the test; PasteFromClipboard attaches the clipboard again
    // for the paste itself.
    COleDataObject data;
    const bool can = data.AttachClipboard() && folders->CanPaste(OrvDataObject(&data), 0);
    folders->Release();
    return can;
}

void ClOrvUnoShiftTree::PasteFromClipboard()
{
    if (!CanPaste())
        return;
    // Into the current path row's folder, or the current folder for an item.
    const int row = GetCurrentRow() ? GetCurrentIndex() : -1;
    // An item row gives the current folder even when the item is itself a folder, unlike
    // DropFolder, which would go into it. With no current row the index is -1.
    const ULONG folder = m_path.IsPathRow(row) ? m_path.FolderOfRow(row) : m_path.Current();
    COleDataObject data;
    if (data.AttachClipboard())
        DropInto(&data, DROPEFFECT_NONE, folder);
}

// --- The bookmark and favourites dialogs ---------------------------------------

void ClOrvUnoShiftTree::TakeDialogs()
{
    // Runs again at each successful GetInterface call, so the dialog pointers are renewed there. A
    // null pointer keeps the matching command disabled.
    m_pDlgBinder = m_param.m_pDb ? m_param.m_pDb->GetDlgBookMark(nullptr, nullptr) : nullptr;
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    m_pDlgFavorites = master ? master->GetDlgFavorite() : nullptr;
    if (m_pSaverOptions && m_pFolderView)
        m_pSaverOptions->SetFolderView(m_pFolderView);
}

void ClOrvUnoShiftTree::SendSelectionTo(ClOrvGuiBookMark* dialog)
{
    IUnknown* data = nullptr;
    // GetRowCount is tested before GetDataObject, so an empty tree builds no data. The reference
    // received here is released after the call, and a dialog that keeps the data needs one of its
    // own.
    if (!dialog || GetRowCount() == 0 || FAILED(GetDataObject(&data)) || !data)
        return;
    dialog->SendToBookMarkDialog(data);
    data->Release();
}

void ClOrvUnoShiftTree::OnUpdateBinder(CCmdUI* ui)
{
    ui->Enable(m_pDlgBinder && GetRowCount() > 0);
}

void ClOrvUnoShiftTree::OnUpdateFavorites(CCmdUI* ui)
{
    ui->Enable(m_pDlgFavorites && GetRowCount() > 0);
}

// --- Saving to a text file -----------------------------------------------------

void ClOrvUnoShiftTree::OnUpdateSaveAs(CCmdUI* ui)
{
    ui->Enable(m_pSaver != nullptr);
}

// Saves either the selected items or, when the selection doesn't start with an item, the whole
// current folder. Both ways end in one list, which the saver writes with the current sort
// attribute.
void ClOrvUnoShiftTree::OnSaveAs()
{
    if (!m_pSaver || !m_pConfig || !m_pFolderView)
        return;
    const CString title = PilotSaveTitle(m_param.m_pDb ? m_param.m_pDb->GetName() : nullptr);
    const ULONG remembered = m_pFolderView->GetCurrentFolder();
    IUnknown* sort = nullptr;
    // A failed call resets its pointer, so the releases at the end see either null or a reference
    // owned here. Saving goes on without a sort attribute.
    if (FAILED(m_pConfig->GetCurrentSortAttribute(&sort)))
        sort = nullptr;
    TavAttr* order = nullptr;
    if (sort && FAILED(sort->QueryInterface(IID_TavAttr, reinterpret_cast<void**>(&order))))
        order = nullptr;
    TavDList* list = nullptr;
    const bool selection = FirstSelectedIsItem();
    if (selection) {
        BuildSelection();
        // BuildSelection must run first, since the list asked for next is the configuration's list
        // for its own folder.
        m_pFolderView->SetCurrentFolder(m_pConfig->GetFolder());
        if (FAILED(m_pConfig->GetList(&list)))
            list = nullptr;
    } else if (SUCCEEDED(m_pFolderView->GetDocList(m_path.Current(), &list)) && list) {
        OrvIListSorts* sorts = m_pConfig->GetSorts();
        // Without a sorts object the list is sorted ascending and unmixed; an index of -1 also
        // gives 0 for the mixed flag.
        const int current = sorts ? sorts->GetCurrentIndex() : -1;
        list->Sort(order, sorts ? sorts->IsCurrentAscending() : TRUE,
                   sorts && current >= 0 ? sorts->IsMixed(current) : 0);
    } else {
        list = nullptr;
    }
    // Nothing is opened unless a list was obtained, and a failed opening still reaches the
    // restoring and releasing below.
    if (list && SUCCEEDED(m_pSaver->OpenFile(selection ? 0 : 1, title.IsEmpty() ? nullptr : title.GetString(),
                                             INVALID_HANDLE_VALUE))) {
        {
            // The cursor and the update lock end with this block, before the saver is closed.
            ClUiWaitCursor wait(this);
            ClUiUpdateLock lock(this);
            m_pSaver->WriteItem(list, order, nullptr, "1", nullptr);
        }
        m_pSaver->Close();
    }
    // Undoes the folder changes made while collecting the list; other operations work on whichever
    // folder is current.
    m_pFolderView->SetCurrentFolder(remembered);
    if (m_pCopyPaste)
        m_pCopyPaste->ClearCopy();
    ComRelease(list);
    ComRelease(order);
    ComRelease(sort);
}

// --- Into and out of the base --------------------------------------------------

TavCurObj* ClOrvUnoShiftTree::CurrentDocument()
{
    // Gives the document of the current row with a reference that the caller releases. No current
    // row, a path row, a folder and any failed step all give null.
    const int item = GetCurrentRow() ? m_path.ItemOfRow(GetCurrentIndex()) : -1;
    if (item < 0 || !m_pListData || !m_pDocList || m_pListData->ItemIsFolder(item) ||
        FAILED(m_pDocList->SetCurrent(item)))
        return nullptr;
    // The document is reached by querying the list itself, so the list had to be set to the item
    // beforehand.
    TavCurObj* document = nullptr;
    if (FAILED(m_pDocList->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&document))))
        return nullptr;
    return document;
}

void ClOrvUnoShiftTree::OnUpdateAddFile(CCmdUI* ui)
{
    TavCurObj* document = CurrentDocument();
    ui->Enable(document && !document->IsBaseDocument());
    ComRelease(document);
}

void ClOrvUnoShiftTree::OnUpdateRemove(CCmdUI* ui)
{
    TavCurObj* document = CurrentDocument();
    ui->Enable(document && document->IsBaseDocument());
    ComRelease(document);
}

void ClOrvUnoShiftTree::OnAddFileToBase()
{
    TavCurObj* document = CurrentDocument();
    // The same test as in the update handler, repeated because the command may arrive when the
    // state has changed. The pair divides the documents: adding takes those outside the base,
    // removing those inside it.
    if (!document || document->IsBaseDocument()) {
        ComRelease(document);
        return;
    }
    const bool added = SUCCEEDED(document->AddToBase(m_pIni));
    ComRelease(document);
    if (added)
        Navigate(GetCurrentIndex());
}

void ClOrvUnoShiftTree::OnRemoveFromBase()
{
    TavCurObj* document = CurrentDocument();
    if (!document || !document->IsBaseDocument()) {
        ComRelease(document);
        return;
    }
    // Deletion is tried only after Yes, because && stops at the first false part, and No is the
    // default button. The document's reference is held while the question is open.
    if (SfcMessageBox(m_hWnd, "ВНИМАНИЕ !\nДокумент будет полностью удален из БД.\n\nПродолжить ?", nullptr,
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES &&
        SUCCEEDED(document->DeleteFromBase(m_pIni)))
        PostToContainer(kNotifyChanged, reinterpret_cast<LPARAM>(m_hWnd));
    ComRelease(document);
}
