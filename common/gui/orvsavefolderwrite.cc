// ClOrvSaveFolderToFile: the text written for a folder and its items.
#include <algorithm>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/gui/orvsavefolder.h"
#include "common/model/docid.h"
#include "common/model/orvhelpers.h"
#include "contracts/tavinterfaces.h"

namespace {

// A folder item's handle (what its current object answers as its id).
ULONG FolderHandle(TavCurObj* item)
{
    // For a folder the pointer-typed id carries a number, not an address to follow; it is narrowed
    // to ULONG to match the handles GetDocList and GetFolderId take.
    return static_cast<ULONG>(reinterpret_cast<uintptr_t>(item->GetDocId()));
}

// The number of item index (from 0) below prefix: none for a null prefix.
CString ItemNumber(LPCSTR prefix, int index, bool* numbered)
{
    // An empty prefix starts a top-level count, so index 0 gives "1", while prefix "2.1" gives
    // "2.1.1". The index is the place in the list, so items left out by the selection or
    // folders-only leave gaps in the numbers.
    CString number;
    *numbered = prefix != nullptr;
    if (!prefix)
        return number;
    if (*prefix)
        number.Format("%s.%d", prefix, index + 1);
    else
        number.Format("%d", index + 1);
    return number;
}

}  // namespace

// Writes the head item at level 0, then text, then the list at level 1. Without current and
// without a folder view there is no head item, and the list is still written.
HRESULT ClOrvSaveFolderToFile::WriteItem(TavDList* list, TavAttr* object, TavCurObj* current, LPCSTR number,
                                         LPCSTR text)
{
    ULONG takenFolder = 0;
    TavCurObj* taken = nullptr;
    if (!current && m_pFolderView) {
        takenFolder = m_pFolderView->GetCurrentFolder();
        if (!takenFolder ||
            FAILED(m_pFolderView->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&taken))) || !taken)
            return E_FAIL;
        current = taken;
    }
    // The folder described is the first on the path, so that the walk
    // below never comes back into it.
    std::vector<ULONG> path;
    // From here failures go into hr instead of returning, so that the view's folder is put back
    // and its reference released at the end.
    HRESULT hr = S_OK;
    if (current) {
        if (current->IsFolder())
            path.push_back(FolderHandle(current));
        if (!WriteAttributes(current, 0, number))
            hr = E_FAIL;
    }
    // The text goes out as it stands, so it must bring its own line end.
    if (SUCCEEDED(hr) && text && !WriteString(text, 0))
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = WriteObjBelow(m_pFolderView, list, object, m_bOnlySelected, 1, number, &path);
    if (taken) {
        m_pFolderView->SetCurrentFolder(takenFolder);
        taken->Release();
    }
    return hr;
}

// The path starts empty because the list's own folder is unknown here. If A holds B and B holds A,
// a walk from A's list enters B, then A once more, and stops at B.
HRESULT ClOrvSaveFolderToFile::WriteObj(TavFolderView* view, TavDList* list, TavAttr* object, int onlySelected,
                                        int level, LPCSTR number)
{
    std::vector<ULONG> path;
    return WriteObjBelow(view, list, object, onlySelected, level, number, &path);
}

// Walks one list and calls itself for sub-folders. A failed write ends the whole walk, while an
// item or sub-folder list that cannot be reached is skipped.
HRESULT ClOrvSaveFolderToFile::WriteObjBelow(TavFolderView* view, TavDList* list, TavAttr* object, int onlySelected,
                                             int level, LPCSTR number, std::vector<ULONG>* path)
{
    int ascending = 0;
    int mixed = 0;
    if (!list || FAILED(list->GetSortState(&ascending, &mixed)))
        return E_FAIL;
    // One object serves the whole loop: it stands for whichever entry SetCurrent chose last.
    TavCurObj* item = nullptr;
    if (FAILED(list->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&item))) || !item)
        return E_FAIL;
    HRESULT hr = S_OK;
    for (int i = 0; i < list->GetCount() && SUCCEEDED(hr); ++i) {
        if (FAILED(list->SetCurrent(i)))
            continue;
        if (onlySelected && !list->IsCurrentSelected())
            continue;
        bool numbered = false;
        const CString itemNumber = ItemNumber(number, i, &numbered);
        const LPCSTR itemPrefix = numbered ? itemNumber.GetString() : nullptr;
        const bool folder = item->IsFolder() != FALSE;
        // Folders-only leaves out documents here, but folders are still written and entered.
        if ((!m_bFoldersOnly || folder) && !WriteAttributes(item, level, itemPrefix)) {
            hr = E_FAIL;
            break;
        }
        if (!m_bSubFolders || !view || !folder || !item->GetDocId())
            continue;
        // A folder already on the path (a damaged tree's cycle) is not
        // entered again.
        const ULONG handle = FolderHandle(item);
        if (std::find(path->begin(), path->end(), handle) != path->end())
            continue;
        TavDList* sub = nullptr;
        if (FAILED(view->GetDocList(handle, &sub)) || !sub)
            continue;
        sub->Sort(object, ascending, mixed);
        path->push_back(handle);
        // The selection concerns the first list only, so 0 is passed and sub-folders are written
        // in full.
        hr = WriteObjBelow(view, sub, object, 0, level + 1, itemPrefix, path);
        // Taken off again whatever hr says, so the path holds just the ancestors; a folder reached
        // by two separate branches is written under both.
        path->pop_back();
        sub->Release();
    }
    item->Release();
    return hr;
}

// At level 1 with number "2" the head and closing lines get two blanks and the lines between them
// four.
bool ClOrvSaveFolderToFile::WriteAttributes(TavCurObj* item, int level, LPCSTR number)
{
    if (!item)
        return false;
    const bool folder = item->IsFolder() != FALSE;
    CString head = number && *number ? CString(number) + " " : CString();
    head += folder ? m_strFolderCaption : m_strObjCaption;
    if (!WriteString(head, level))
        return false;
    if (_bOrvSystemKey && !WriteSystemLine(item, folder, level + 1))
        return false;
    if (!WriteAttributeLines(folder ? &m_folderAttributes : &m_objAttributes, item, level + 1))
        return false;
    return WriteString("------\r\n", level);
}

// An id that cannot be had answers true, so the line is left out and the export goes on.
bool ClOrvSaveFolderToFile::WriteSystemLine(TavCurObj* item, bool folder, int level)
{
    CString line;
    if (folder) {
        if (!m_pFolderView)
            return true;
        const ULONG id = m_pFolderView->GetFolderId(FolderHandle(item));
        // The decimal form is signed, so an id of 0xFFFFFFFF shows as -1 beside its hexadecimal
        // form.
        line.Format("RefID: %10d (0x%08X)\r\n", static_cast<int>(id), static_cast<unsigned>(id));
    } else {
        ClDocId id;
        if (FAILED(item->CopyDocId(&id)))
            return true;
        line.Format("DocID: %10d (0x%08X, 0x%08X)\r\n", static_cast<int>(id.GetArtId()),
                    static_cast<unsigned>(id.GetArtId()), static_cast<unsigned>(id.GetFieldId()));
    }
    return WriteString(line, level);
}

bool ClOrvSaveFolderToFile::WriteAttributeLines(ClOrvFolderListObjAttributes* attributes, TavCurObj* item, int level)
{
    for (int i = 0; i < attributes->GetCount(); ++i) {
        auto* attribute = static_cast<ClOrvFolderListObjAttribute*>(attributes->At(i));
        // The collection identifies an attribute by its address. SetCurrentObject must come before
        // GetFullText, which is given no item of its own.
        const auto handle = reinterpret_cast<LONG_PTR>(attribute);
        if (attribute->GetName().IsEmpty() || FAILED(attributes->SetCurrentObject(handle, item)))
            continue;
        const LPCSTR text = attributes->GetFullText(handle, ';');
        if (!text)
            continue;
        if (!WriteString(attribute->GetName() + ": " + text + "\r\n", level))
            return false;
    }
    return true;
}

bool ClOrvSaveFolderToFile::WriteString(LPCSTR text, int level)
{
    // A negative level counts as 0; cast to size_t unclamped it would ask for a huge string. Level
    // 2 gives four blanks, put once before the text, not before further lines inside it.
    std::string line(static_cast<size_t>(std::max(level, 0)) * 2, ' ');
    line += text ? text : "";
    if (m_file.Write(line.data(), static_cast<UINT>(line.size())))
        return true;
    CString message;
    message.Format("Ошибка при записи в файла:  '%s'", m_file.GetFilePath().GetString());
    SfcMessageBox(nullptr, message, nullptr, MB_ICONEXCLAMATION);
    return false;
}
