/*
 * Derives the new paths of a duplicated base from the old ones and decides whether they may be
 * used. OrvDupMakePaths fills the whole structure first and only then judges it, the folder name
 * before the overlaps. The overlap test works on full forms and asks in both directions whether
 * one path holds the other.
 */
#include "shell/admin/dupbasepaths.h"

#include <string>

#include "platform/win/codepage.h"
#include "platform/win/hresult.h"
#include "platform/win/winpath.h"

namespace {

// The full form without a trailing separator; false when there is none.
bool FullForm(LPCSTR path, std::string* full)
{
    if (path == nullptr || *path == '\0' || WinFullPath(path, full) != 0)
        return false;
    while (full->size() > 1 && full->back() == '\\')
        full->pop_back();
    return true;
}

// Whether outer is inner or a folder holding it.
bool Holds(const std::string& outer, const std::string& inner)
{
    if (inner.size() < outer.size() || !Cp1251EqualNoCase(std::string_view(inner).substr(0, outer.size()), outer))
        return false;
    // The character after the prefix must be a separator: "C:\Data" holds "C:\Data\N" but not
    // "C:\Data2". The last test covers an outer path that is itself just "\", which FullForm
    // leaves alone.
    return inner.size() == outer.size() || inner[outer.size()] == '\\' || outer.back() == '\\';
}

bool IsFolderName(const CString& name, const CString& parent)
{
    if (name.IsEmpty() || name == "." || name == ".." || name.FindOneOf("\\/") >= 0)
        return false;
    // What the file system refuses: a forbidden character, a name too long.
    std::string host;
    // Only the error matters here, not the resolved path. Errors other than these two do not speak
    // against the name.
    const DWORD error = WinResolvePath(parent + "\\" + name, &host);
    return error != ERROR_INVALID_NAME && error != ERROR_FILENAME_EXCED_RANGE;
}

}  // namespace

void OrvDupSplitFolder(LPCSTR dataFolder, CString* parent, CString* name)
{
    CString folder = dataFolder != nullptr ? dataFolder : "";
    folder.Replace('/', '\\');
    // "D:\Data\Base" splits at 7 into "D:\Data" and "Base"; a trailing separator would give an
    // empty name.
    const int last = folder.ReverseFind('\\');
    *parent = last >= 0 ? folder.Left(last) : CString();
    *name = folder.Mid(last + 1);
}

bool OrvDupPathsOverlap(LPCSTR a, LPCSTR b)
{
    std::string fullA;
    std::string fullB;
    if (!FullForm(a, &fullA) || !FullForm(b, &fullB))
        return true;
    return Holds(fullA, fullB) || Holds(fullB, fullA);
}

EOrvDupCheck OrvDupMakePaths(LPCSTR dataFolder, LPCSTR sourceFolder, LPCSTR listFile, LPCSTR newName,
                             SOrvDupPaths* paths)
{
    SOrvDupPaths& p = *paths;
    p.m_strOldFolder = dataFolder != nullptr ? dataFolder : "";
    p.m_strOldFolder.Replace('/', '\\');
    OrvDupSplitFolder(dataFolder, &p.m_strParent, &p.m_strOldName);
    p.m_strNewName = newName != nullptr ? newName : "";
    p.m_strNewFolder = p.m_strParent + "\\" + p.m_strNewName;
    p.m_strOldSource = sourceFolder != nullptr ? sourceFolder : "";
    p.m_strOldList = listFile != nullptr ? listFile : "";
    p.m_strNewSource = p.m_strOldSource;
    p.m_strNewList = p.m_strOldList;
    // An empty old name gives nothing to search for, so the paths stay as they are. Otherwise
    // parent folders change too: with "Base" to "New", "D:\Bases\Base" becomes "D:\News\New".
    if (!p.m_strOldName.IsEmpty()) {
        p.m_strNewSource.Replace(p.m_strOldName, p.m_strNewName);
        p.m_strNewList.Replace(p.m_strOldName, p.m_strNewName);
    }
    // A change of case alone counts as the same folder, as Windows file names ignore case.
    if (p.m_strNewName.CompareNoCase(p.m_strOldName) == 0 || !IsFolderName(p.m_strNewName, p.m_strParent))
        return EOrvDupCheck::kSameFolder;
    // Each new folder is tested against both old ones, since the new data folder could also land
    // in the old sources.
    for (LPCSTR fresh : {static_cast<LPCSTR>(p.m_strNewFolder), static_cast<LPCSTR>(p.m_strNewSource)}) {
        for (LPCSTR old : {static_cast<LPCSTR>(p.m_strOldFolder), static_cast<LPCSTR>(p.m_strOldSource)}) {
            if (OrvDupPathsOverlap(fresh, old))
                return EOrvDupCheck::kOverlap;
        }
    }
    // The list file is compared only with its own old counterpart.
    if (OrvDupPathsOverlap(p.m_strNewList, p.m_strOldList))
        return EOrvDupCheck::kOverlap;
    return EOrvDupCheck::kOk;
}
