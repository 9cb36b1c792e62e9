// The document list's copy, cut, paste of items and delete of rows
// (OrvCopyPaste), through the data source and paste steps it shares with
// the folder object (tavdatasource.h).
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/com/oleclipboard.h"
#include "storage/objects/tavdoclist.h"

// Both effects hang on CanEdit() alone: a read-only list reports 0, yet GetDataSource() still
// serves a plain copy from it.
DWORD ClTavDocList::GetAllowedEffects()
{
    return CanEdit() ? DROPEFFECT_COPY | DROPEFFECT_MOVE : 0;
}

// Adds the current row to the selection that GetDataSource() offers; without a valid current row
// it changes nothing and still answers S_OK.
HRESULT ClTavDocList::AddToCopy()
{
    if (m_pItems && m_nCurrent >= 0 && m_nCurrent < GetCount())
        m_pItems->Select(m_nCurrent, 1);
    return S_OK;
}

HRESULT ClTavDocList::ClearCopy()
{
    if (m_pItems)
        m_pItems->Select(-1, 0);
    return S_OK;
}

// *out is cleared before the checks, so a caller that gets E_FAIL reads null and not an old
// pointer. A cut needs CanEdit(), because its move report later deletes the rows; a copy does not.
HRESULT ClTavDocList::GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD preferredEffect)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_pItems || m_pItems->GetSelectedFoldersNum() + m_pItems->GetSelectedDocsNum() == 0)
        return E_FAIL;
    if (cut && !CanEdit())
        return E_FAIL;
    *out = TavNewDataSource(this, this, cut, foldersOnly, m_cfFormats, m_pTreeStore, m_nTypeId, m_hFolder,
                            preferredEffect);
    return S_OK;
}

BOOL ClTavDocList::RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium)
{
    if (!m_pTreeStore || !m_pItems)
        return FALSE;
    std::vector<uint32_t> folders;
    std::vector<uint32_t> documents;
    // next is the walk's cursor and ends at 0. Row 0 is a valid row, so the row is taken from the
    // return value and not from the cursor.
    for (int next = m_pItems->GetFirstSelectedItemPosition(); next;) {
        const int position = m_pItems->GetNextSelectedItem(&next);
        if (m_pItems->IsFolder(position))
            folders.push_back(m_pItems->GetHandle(position));
        else
            documents.push_back(GetDocHandle(position));
    }
    return TavRenderObjList(m_pTreeStore, m_nTypeId, cut, foldersOnly, folders, documents, medium);
}

// Takes the report of what became of the data. FALSE leaves the medium with the caller; an
// accepted one is freed here when release is set.
BOOL ClTavDocList::OnSetData(BOOL cut, const FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (format->cfFormat != m_cfFormats[TAV_CF_PERFORMEDEFFECT] || medium->tymed != TYMED_HGLOBAL)
        return FALSE;
    if (TavIsMoveReport(medium) && cut) {
        DeleteSelection(0x100);
        // The cut items are gone: the clipboard no longer offers them.
        OleSetClipboard(nullptr);
    }
    if (release)
        ReleaseStgMedium(medium);
    return TRUE;
}

BOOL ClTavDocList::IsPasteIntoSource(IDataObject* data)
{
    return TavIsPasteIntoSource(data, m_cfFormats, m_pTreeStore, m_nTypeId, m_hPasteTarget) ? TRUE : FALSE;
}

// A document row, or a position out of range such as -1, means the list's own folder. The choice
// stays in m_hPasteTarget, which the source check and the paste steps read, so this must run
// before them.
void ClTavDocList::ChoosePasteTarget(int position)
{
    if (position >= 0 && position < GetCount() && m_pItems->IsFolder(position))
        m_hPasteTarget = m_pItems->GetHandle(position);
    else
        m_hPasteTarget = m_hFolder;
}

BOOL ClTavDocList::CanPaste(IDataObject* data, int position)
{
    if (!data)
        return FALSE;
    ChoosePasteTarget(position);
    if (IsPasteIntoSource(data))
        return FALSE;
    FORMATETC request = GlobalFormat(m_cfFormats[TAV_CF_OBJLIST]);
    if (data->QueryGetData(&request) == S_OK)
        return TRUE;
    request = GlobalFormat(m_cfFormats[TAV_CF_FILELIST]);
    return data->QueryGetData(&request) == S_OK ? TRUE : FALSE;
}

DWORD ClTavDocList::GetPreferredEffect(IDataObject* data)
{
    return TavPreferredEffect(data, m_cfFormats);
}

HRESULT ClTavDocList::Paste(int foldersOnly, IDataObject* data, int effect, int position)
{
    if (!data)
        return E_INVALIDARG;
    if (!CanEdit())
        return E_FAIL;
    ChoosePasteTarget(position);
    if (IsPasteIntoSource(data))
        return ORV_E_PASTE_SAMEPLACE;
    // An object list wins over a file list when the data offers both; CanPaste() asks in the same
    // order.
    FORMATETC request = GlobalFormat(m_cfFormats[TAV_CF_OBJLIST]);
    if (data->QueryGetData(&request) == S_OK)
        return PasteObjList(foldersOnly, data, effect, position);
    request = GlobalFormat(m_cfFormats[TAV_CF_FILELIST]);
    if (data->QueryGetData(&request) == S_OK)
        return PasteFileList(foldersOnly, data, effect, position);
    return E_FAIL;
}

// Ends a file paste: the base is flushed and the old mark dropped before FireListChanged(), so
// whoever it reaches finds both done.
void ClTavDocList::Pasted()
{
    m_pBase->DbFlush();
    m_nMark = -1;
    FireListChanged();
}

HRESULT ClTavDocList::PasteObjList(int foldersOnly, IDataObject* data, int effect, int)
{
    TAV_PASTE_INTO into;
    into.m_base = m_pBase;
    into.m_store = m_pTreeStore;
    into.m_typeId = m_nTypeId;
    into.m_canPasteFromAnotherDB = m_nCanPasteFromAnotherDB;
    into.m_formats = m_cfFormats;
    into.m_failStorePaste = m_bTestFailStorePaste;
    return TavPasteObjList(into, foldersOnly, data, effect, m_hPasteTarget, [this] {
        m_nMark = -1;
        FireListChanged();
    });
}

int ClTavDocList::DeleteSelection(unsigned flags)
{
    if (!m_pTreeStore || !m_pItems)
        return 0;
    int result = 0;
    int deleted = 0;
    int largest = -1;
    for (int next = m_pItems->GetFirstSelectedItemPosition(); next;) {
        const int position = m_pItems->GetNextSelectedItem(&next);
        const int index = PositionToIndex(position);
        if (index > largest)
            largest = index;
        int answer = 0;
        if (m_pItems->IsFolder(position)) {
            const uint32_t folder = m_pItems->GetHandle(position);
            // The question takes flag 0x1 without 0x100: 0x1 asks about a folder that is not
            // empty, 0x101 deletes it unasked. A "no" skips this folder and the walk goes on.
            if ((flags & 0x1) && !(flags & 0x100) && !m_pTreeStore->IsFolderEmpty(folder)) {
                // The name is copied: the store's text lives until its next name.
                const CString name(m_pTreeStore->GetFolderName(folder));
                CString text;
                text.Format("Папка \"%s\" не пустая!\n\nПодтвердите удаление.", static_cast<const char*>(name));
                if (SfcMessageBox(nullptr, text, nullptr, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDNO)
                    continue;
            }
            answer = m_pTreeStore->DeleteFolder(m_hFolder, folder);
        } else {
            answer = m_pTreeStore->DeleteRBDoc(m_hFolder, GetDocHandle(position));
        }
        // A zero answer counts as not deleted. The others are OR-ed together, so the result is a
        // mask of the store's answers and not a number of rows.
        if (answer) {
            ++deleted;
            result |= answer;
        }
    }
    m_pItems->Select(-1, 0);
    if (result) {
        m_pTreeStore->DbFlush();
        m_nMark = -1;
        // Puts the current row just after the deleted block. With GetCount() still at 10, deleting
        // rows 3 and 4 gives 4 + 1 - 2 = 3, the row that was 5; deleting the last, 9, gives 9 - 1
        // + 1 - 1 = 8, the new last row. Deleting a sole row gives -1, no current row.
        m_nCurrent = largest - (largest == GetCount() - 1 ? 1 : 0) + 1 - deleted;
        FireListChanged();
    }
    return result;
}
