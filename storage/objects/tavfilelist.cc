/*
 * Reads one folder below a storage's root into two name lists, directories and files, and shows
 * them as rows that refer to those names by number. Sorting, marking and selecting work on the
 * rows alone, so a name keeps its number until the next Init. The document operations act on the
 * current row, which SetCurrent chooses and Sort also moves while it gathers texts. A copy hands
 * out a data source that keeps the list alive and calls back into it when the data is asked for.
 */
#include "storage/objects/tavfilelist.h"

#include <algorithm>
#include <cstring>

#include "base/texthelp.h"
#include "classlib/services/sfccreate.h"
#include "common/model/htmlpagesave.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/framework/olelock.h"
#include "platform/win/codepage.h"
#include "platform/win/osenv.h"
#include "platform/com/hglobal.h"
#include "storage/objects/tavcliplayout.h"
#include "storage/objects/tavdocname.h"
#include "storage/objects/tavfile.h"
#include "storage/objects/tavfilefilestorage.h"
#include "storage/objects/tavpathguard.h"

IMPLEMENT_DYNCREATE(ClTavFileList, CCmdTarget)

namespace {

// The sort text of a row whose attribute gives none.
constexpr const char* kNoText = "*****";

// Offers the list's selection as "OrvCFSTR_FileList", rendered when asked.
class ClTavFileListSource : public COleDataSource {
public:
    ClTavFileListSource(ClTavFileList* list, BOOL foldersOnly) : m_pList(list), m_bFoldersOnly(foldersOnly)
    {
        // The source can outlive the caller's use of the list, and rendering needs the rows, so it
        // holds a reference until its own destructor.
        m_pList->ExternalAddRef();
        // Only the format is announced here. The selection is read in OnRenderData, so AddToCopy
        // or ClearCopy calls made before then still change what is delivered.
        DelayRenderData(list->GetFileListFormat());
    }

protected:
    ~ClTavFileListSource() override { m_pList->ExternalRelease(); }
    BOOL OnRenderData(const FORMATETC* format, STGMEDIUM* medium) override
    {
        if (format->cfFormat != m_pList->GetFileListFormat() || format->tymed != TYMED_HGLOBAL)
            return FALSE;
        return m_pList->RenderFileList(m_bFoldersOnly, medium);
    }

private:
    ClTavFileList* m_pList;  // one reference
    BOOL m_bFoldersOnly;
};

// The file's title for a new document: its HTML title, else its name.
CString TitleOf(const TAV_GUARDED_PATH& file)
{
    CString title;
    OvcFindHtmlTitle(file.m_winPath, title);
    if (!title.IsEmpty())
        return title;
    const char* path = file.m_relative;
    const char* slash = std::strrchr(path, '\\');
    // Both separators count and the later one wins: "a\b/c.htm" gives "c.htm". A path whose only
    // separator is its first character is kept whole.
    if (const char* other = std::strrchr(path, '/'); other && (!slash || other > slash))
        slash = other;
    return CString(slash && slash != path ? slash + 1 : path);
}

}  // namespace

ClTavFileList::ClTavFileList()
{
    m_cfFileList = RegisterClipboardFormat("OrvCFSTR_FileList");
    AfxOleLockApp();
}

ClTavFileList::~ClTavFileList()
{
    if (m_pBase)
        m_pBase->Release();
    AfxOleUnlockApp();
}

HRESULT ClTavFileList::Init(const char* root, const char* relative, ClTavFileFileStorage* storage, CAccMultyDB* base)
{
    if (!root || !storage)
        return E_FAIL;
    // The new reference is taken before the old one is dropped, so a second Init with the same
    // base cannot release it to nothing in between.
    if (base)
        base->AddRef();
    if (m_pBase)
        m_pBase->Release();
    m_pBase = base;
    m_rootAndName[0] = root;
    m_directories.clear();
    m_files.clear();
    m_rows.clear();
    m_directoryKeys.clear();
    const std::string folder(relative ? relative : "");
    std::string host;
    std::vector<ClOsDirEntry> entries;
    // The rows are already cleared here, so a folder that is refused or cannot be listed yields an
    // empty list and not the former contents.
    if (!storage->HostFolder(folder.c_str(), &host) || ClOsEnv::Current().ListDir(host, &entries) != 0)
        return S_OK;
    for (const ClOsDirEntry& entry : entries) {
        bool lossless = false;
        // Rows keep the converted name and later use it as a path, so an entry whose name would
        // lose characters is left out.
        const std::string name = Utf8ToAnsi(entry.m_name, &lossless);
        if (!lossless || name.empty())
            continue;
        // Names are relative to the root, not to this folder: "a.txt" in "docs" becomes
        // "docs\a.txt", while in the root it stays "a.txt".
        const std::string path = folder.empty() ? name : folder + "\\" + name;
        (entry.m_isDir ? m_directories : m_files).push_back(path);
    }
    // One numbering covers both lists, directories first: with 2 directories and 3 files, numbers
    // 0 and 1 are directories and 2 to 4 are files.
    const int directories = static_cast<int>(m_directories.size());
    for (int i = 0; i < directories + static_cast<int>(m_files.size()); ++i) {
        Row row;
        row.m_nameIndex = i;
        row.m_directory = i < directories ? 1 : 0;
        m_rows.push_back(std::move(row));
    }
    // Runs parallel to m_directories, so a directory row's name number also finds its folder id.
    // Passing true makes the storage hand out an id where the path has none yet.
    for (const std::string& path : m_directories)
        m_directoryKeys.push_back(storage->FolderIdOfPath(path.c_str(), true));
    m_strStorageName = storage->GetStorageName();
    return S_OK;
}

// Turns a row's name number back into a name: with 2 directories, number 3 is m_files[1]. The
// index is not checked, so callers must validate it first.
const std::string& ClTavFileList::RowName(int index) const
{
    const int name = m_rows[index].m_nameIndex;
    const int directories = static_cast<int>(m_directories.size());
    return name < directories ? m_directories[name] : m_files[name - directories];
}

HRESULT ClTavFileList::SetCurrent(int index)
{
    if (!IsValidIndex(index))
        return E_FAIL;
    m_nCurrent = index;
    // Keeps the second string in step with the current row, because GetFileName and Clone hand out
    // this pair.
    m_rootAndName[1] = RowName(index).c_str();
    return S_OK;
}

HRESULT ClTavFileList::SetMark(int index)
{
    if (index < 0) {
        m_nMark = index;
        return S_OK;
    }
    if (!IsValidIndex(index))
        return E_FAIL;
    // The mark is stored as a name number, not a row position, so it stays on the same entry when
    // Sort moves the rows. GetMark searches for the row that has it now.
    m_nMark = m_rows[index].m_nameIndex;
    return S_OK;
}

int ClTavFileList::GetMark() const
{
    if (m_nMark < 0)
        return m_nMark;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_rows[i].m_nameIndex == m_nMark)
            return i;
    }
    return -1;
}

void ClTavFileList::ReverseRows(size_t first, size_t last)
{
    std::reverse(m_rows.begin() + static_cast<std::ptrdiff_t>(first), m_rows.begin() + static_cast<std::ptrdiff_t>(last));
}

HRESULT ClTavFileList::Sort(TavAttr* attribute, int ascending, int mixed)
{
    if (!attribute)
        return E_FAIL;
    // Texts are read again only for another attribute or another mixing of directories and files.
    // A mere change of direction goes straight to the reversal below.
    if (attribute->GetTypeId() != m_nSortAttr || mixed != m_bMixed) {
        // The attribute gets this list's current object once. Making each row current in the loop
        // then decides which entry its text is read for.
        if (HRESULT hr = attribute->SetCurObj(&m_xCurObj); FAILED(hr))
            return hr;
        for (int i = 0; i < GetCount(); ++i) {
            SetCurrent(i);
            const char* text = attribute->GetValueText(0);
            m_rows[i].m_sortText = text ? text : kNoText;
            m_rows[i].m_mixed = mixed;
        }
        // Directories come before files unless mixed. Being stable, the sort leaves rows with
        // equal texts in the order they had.
        std::stable_sort(m_rows.begin(), m_rows.end(), [mixed](const Row& a, const Row& b) {
            if (!mixed && a.m_directory != b.m_directory)
                return a.m_directory > b.m_directory;
            return StrCollIC(a.m_sortText.c_str(), b.m_sortText.c_str()) < 0;
        });
        m_nSortAttr = attribute->GetTypeId();
        m_bMixed = mixed;
        // The comparison above yields ascending order, so that is recorded first; if descending
        // was asked for, the next step sees the difference and reverses.
        m_bAscending = 1;
    }
    if (m_bAscending != ascending) {
        if (m_bMixed) {
            ReverseRows(0, m_rows.size());
        } else {
            // Directories stay in front: each kind is reversed in itself.
            const size_t directories = m_directories.size();
            // Rows D1 D2 F1 F2 F3 become D2 D1 F3 F2 F1. This relies on the directories filling
            // exactly the first m_directories.size() rows.
            ReverseRows(0, directories);
            ReverseRows(directories, m_rows.size());
        }
        m_bAscending = ascending;
    }
    return S_OK;
}

const ClDocId* ClTavFileList::GetDocId()
{
    if (!IsValidIndex(m_nCurrent))
        return nullptr;
    const Row& row = m_rows[m_nCurrent];
    // For a directory the result is its folder id dressed as a pointer. It must never be
    // dereferenced, so callers have to check for a directory row first.
    if (row.m_directory)
        return reinterpret_cast<const ClDocId*>(static_cast<uintptr_t>(m_directoryKeys[row.m_nameIndex]));
    if (!m_pBase)
        return nullptr;
    ACCESS_DOC_ATTRIBUTES* attributes = nullptr;
    if (FAILED(m_pBase->hGetAccAttr(&attributes)) || !attributes)
        return nullptr;
    // The document is looked up by file name on each call, and the result points into m_cachedId,
    // so the next call for a file may overwrite it.
    m_cachedId = attributes->FileName2Id(BuildDocName(RowName(m_nCurrent).c_str()));
    attributes->Release();
    return m_cachedId.IsEmpty() ? nullptr : &m_cachedId;
}

HRESULT ClTavFileList::Clone(void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsValidIndex(m_nCurrent) || IsDirectoryRow(m_nCurrent))
        return E_FAIL;
    const ClDocId* id = GetDocId();
    // A file without a document is still cloned, with a default id. The record lives on the stack
    // and points at this list's strings, so it serves only during the creation call.
    TAV_FILE_INIT record{id ? *id : ClDocId(), nullptr, m_rootAndName};
    const HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClTavFile), nullptr, IID_TavCurObj, out,
                                      reinterpret_cast<LPBYTE>(&record), static_cast<int>(sizeof record));
    return SUCCEEDED(hr) && *out ? S_OK : E_FAIL;
}

HRESULT ClTavFileList::AddToBase(IUnknown* storage)
{
    if (!storage)
        return E_INVALIDARG;
    if (!IsValidIndex(m_nCurrent) || IsDirectoryRow(m_nCurrent))
        return E_FAIL;
    TavStorage* tav = nullptr;
    if (HRESULT hr = storage->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&tav)); FAILED(hr) || !tav)
        return FAILED(hr) ? hr : E_FAIL;
    // The file is read for its title only when it lies inside the root.
    TAV_GUARDED_PATH file;
    if (!TavGuardPath(m_rootAndName[0], RowName(m_nCurrent).c_str(), &file)) {
        tav->Release();
        return E_FAIL;
    }
    TavCurObj* made = nullptr;
    const HRESULT hr = tav->CreateDocument(file.m_relative, 0, TitleOf(file), &made);
    tav->Release();
    if (FAILED(hr))
        return hr;
    if (!made)
        return E_FAIL;
    // The id is copied before made is released, since the pointer comes from that object and may
    // not outlive it.
    const ClDocId* id = made->GetDocId();
    m_cachedId = id ? *id : ClDocId();
    made->Release();
    return m_cachedId.GetArtId() != 0 ? S_OK : E_FAIL;
}

HRESULT ClTavFileList::DeleteFromBase(IUnknown* storage)
{
    if (!storage)
        return E_INVALIDARG;
    TavStorage* tav = nullptr;
    if (HRESULT hr = storage->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&tav)); FAILED(hr) || !tav)
        return FAILED(hr) ? hr : E_FAIL;
    // The storage receives the current object, not an id, so the row to delete must have been made
    // current beforehand.
    const HRESULT hr = tav->DeleteDocument(&m_xCurObj);
    tav->Release();
    if (FAILED(hr))
        return hr;
    m_cachedId.SetUndef();
    return S_OK;
}

void ClTavFileList::AddToCopy()
{
    // The flag sits in the row and so moves with it through a sort. Flags add up until ClearCopy,
    // and an invalid current row is ignored.
    if (IsValidIndex(m_nCurrent))
        m_rows[m_nCurrent].m_selected = 1;
}

void ClTavFileList::ClearCopy()
{
    for (Row& row : m_rows)
        row.m_selected = 0;
}

HRESULT ClTavFileList::GetDataSource(int cut, int foldersOnly, COleDataSource** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Cutting is refused, as is an empty list. A list with rows but no selection still gets a
    // source.
    if (m_rows.empty() || cut)
        return E_FAIL;
    *out = new ClTavFileListSource(this, foldersOnly);
    return S_OK;
}

BOOL ClTavFileList::RenderFileList(BOOL foldersOnly, STGMEDIUM* medium)
{
    TAV_FILE_LIST list;
    if (m_pBase && m_pBase->pGetAccAttr())
        list.m_dbid = m_pBase->pGetAccAttr()->GetDBID();
    // foldersOnly changes just this flag; selected files are written to the list either way.
    list.m_flags = foldersOnly ? 8 : 0;
    list.m_storageName = m_strStorageName.GetString();
    for (int i = 0; i < GetCount(); ++i) {
        if (m_rows[i].m_selected)
            (m_rows[i].m_directory ? list.m_directories : list.m_files).push_back(RowName(i));
    }
    const std::vector<uint8_t> bytes = TavWriteFileList(list);
    HGLOBAL block = GlobalCopyBytes(bytes.data(), bytes.size());
    if (!block)
        return FALSE;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // With no release object, whoever receives the medium frees the memory block, as
    // ReleaseStgMedium does.
    medium->pUnkForRelease = nullptr;
    return TRUE;
}
