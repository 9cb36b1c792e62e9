// The document list's paste of files of a folder file storage: every
// directory a folder of the tree with its files as documents, every file
// a document of the paste target.
//
// The paths come from outside (the clipboard), so each goes through the
// path guard: the paste refuses the whole list (E_FAIL, nothing imported)
// when one of its paths is refused. While directories are walked, an
// entry the guard refuses (a link out of the root) is skipped, and no
// symbolic link is followed into a directory, so a link loop ends.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/model/htmlpagesave.h"
#include "common/model/namespacetable.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/store/refbookid.h"
#include "platform/win/codepage.h"
#include "platform/win/osenv.h"
#include "storage/objects/tavcliplayout.h"
#include "storage/objects/tavdoclist.h"
#include "storage/objects/tavdocname.h"
#include "storage/objects/tavpathguard.h"

namespace {

// The last component of a relative path (after its last separator),
// separators at its end left out.
CString LastComponent(const CString& path)
{
    std::string_view text(path.GetString(), static_cast<size_t>(path.GetLength()));
    while (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        text.remove_suffix(1);
    const size_t slash = text.find_last_of("\\/");
    if (slash != std::string_view::npos)
        text.remove_prefix(slash + 1);
    return CString(text.data(), static_cast<int>(text.size()));
}

bool EndsWithNoCase(const CString& text, std::string_view tail)
{
    const auto length = static_cast<size_t>(text.GetLength());
    return length >= tail.size() &&
           Cp1251EqualNoCase(std::string_view(text.GetString() + length - tail.size(), tail.size()), tail);
}

// The root path of the file storage registered under name; E_FAIL (or
// the lookup's failure) when there is none.
HRESULT StorageRoot(const std::string& name, CString* root)
{
    IUnknown* object = nullptr;
    const HRESULT found = OvcNameSpaceTable.Get(name.c_str(), &object);
    if (FAILED(found) || !object)
        return FAILED(found) ? found : E_FAIL;
    TavFileRoot* fileRoot = nullptr;
    HRESULT hr = object->QueryInterface(IID_TavFileRoot, reinterpret_cast<void**>(&fileRoot));
    object->Release();
    if (FAILED(hr) || !fileRoot)
        return E_FAIL;
    const char* path = nullptr;
    hr = fileRoot->GetRootPath(&path);
    if (SUCCEEDED(hr) && path && *path)
        *root = path;
    else
        hr = E_FAIL;
    fileRoot->Release();
    return SUCCEEDED(hr) ? S_OK : E_FAIL;
}

}  // namespace

HRESULT ClTavDocList::PasteFileList(int foldersOnly, IDataObject* data, int, int)
{
    ACCESS_DOC_ATTRIBUTES* attributes = m_pBase ? m_pBase->pGetAccAttr() : nullptr;
    if (!attributes || !attributes->FindAttrib(ATTR_ID_TITLE))
        return E_FAIL;
    std::vector<uint8_t> bytes;
    bool isBlock = false;
    const HRESULT got = TavGetBlock(data, m_cfFormats[TAV_CF_FILELIST], &bytes, &isBlock);
    if (FAILED(got) || !isBlock)
        return got;
    TAV_FILE_LIST list;
    if (!TavReadFileList(bytes.data(), bytes.size(), &list))
        return E_FAIL;
    CString root;
    if (const HRESULT hr = StorageRoot(list.m_storageName, &root); FAILED(hr))
        return hr;
    m_strSourceRoot = root;
    if (list.m_flags & kTavFileListFoldersOnly)
        foldersOnly = 1;
    // Every path is judged before anything is imported.
    std::vector<TAV_GUARDED_PATH> directories(list.m_directories.size());
    std::vector<TAV_GUARDED_PATH> files(list.m_files.size());
    for (size_t i = 0; i < directories.size(); ++i) {
        if (!TavGuardPath(root, list.m_directories[i].c_str(), &directories[i]))
            return E_FAIL;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!TavGuardPath(root, list.m_files[i].c_str(), &files[i]))
            return E_FAIL;
    }
    for (const TAV_GUARDED_PATH& directory : directories) {
        if (!ImportDirectory(directory, LastComponent(directory.m_relative), foldersOnly))
            return E_FAIL;
    }
    if (!foldersOnly) {
        for (const TAV_GUARDED_PATH& file : files) {
            if (!ImportDocument(file))
                return E_FAIL;
        }
    }
    Pasted();
    return S_OK;
}

int ClTavDocList::ImportDirectory(const TAV_GUARDED_PATH& directory, const char* name, int foldersOnly)
{
    const CString folderName(name ? name : "");
    if (EndsWithNoCase(folderName, ".files"))
        return 1;
    const uint32_t folder = m_pTreeStore->CreateFolder(folderName, REF_BOOK_ID());
    if (!folder || !m_pTreeStore->AttachSubFolder(m_hPasteTarget, folder))
        return 0;
    std::vector<ClOsDirEntry> entries;
    if (ClOsEnv::Current().ListDir(directory.m_hostPath, &entries) != 0)
        return 0;
    std::sort(entries.begin(), entries.end(),
              [](const ClOsDirEntry& a, const ClOsDirEntry& b) { return a.m_name < b.m_name; });
    const uint32_t saved = m_hPasteTarget;
    m_hPasteTarget = folder;
    int result = 1;
    // Files first, then the sub-directories; links into directories are
    // never followed.
    for (const bool directories : {false, true}) {
        if (!directories && foldersOnly)
            continue;
        for (const ClOsDirEntry& entry : entries) {
            if (!result || entry.m_isDir != directories)
                continue;
            bool lossless = false;
            const std::string entryName = Utf8ToAnsi(entry.m_name, &lossless);
            TAV_GUARDED_PATH path;
            // A name without a Windows form, or an entry that leaves the
            // root, is no part of the import.
            if (!lossless || !TavGuardPath(m_strSourceRoot, directory.m_relative + "\\" + entryName.c_str(), &path))
                continue;
            if (directories) {
                result = ImportDirectory(path, entryName.c_str(), foldersOnly);
                continue;
            }
            ClOsFileInfo info;
            if (entry.m_isLink && (ClOsEnv::Current().Stat(path.m_hostPath, &info) != 0 || info.m_isDir))
                continue;
            result = ImportFile(path);
        }
    }
    m_hPasteTarget = saved;
    return result;
}

int ClTavDocList::ImportFile(const TAV_GUARDED_PATH& file)
{
    const char* dot = std::strrchr(file.m_relative, '.');
    if (!dot || !Cp1251EqualNoCase(std::string_view(dot + 1).substr(0, 3), "htm"))
        return 1;
    return ImportDocument(file) ? 1 : 0;
}

bool ClTavDocList::ImportDocument(const TAV_GUARDED_PATH& file)
{
    ACCESS_DOC_ATTRIBUTES* attributes = m_pBase->pGetAccAttr();
    ClAttribBase* title = attributes ? attributes->FindAttrib(ATTR_ID_TITLE) : nullptr;
    if (!title)
        return false;
    const CString name = BuildDocName(file.m_relative);
    ClDocId id = attributes->FileName2Id(name);
    if (id.IsEmpty()) {
        id = m_pBase->CreateDoc(name);
        if (id.IsEmpty())
            return false;
        CString text;
        OvcFindHtmlTitle(file.m_winPath, text);
        if (text.IsEmpty())
            text = LastComponent(file.m_relative);
        if (!attributes->SetDocAttrib(text.GetString(), title, 0))
            return false;
    }
    if (m_pTreeStore->FindDocInFolder(m_hPasteTarget, id.GetArtId(), id.GetFieldId()))
        return true;
    const uint32_t record = m_pTreeStore->CreateDoc(id);
    return record && m_pTreeStore->AttachDoc(m_hPasteTarget, record);
}
