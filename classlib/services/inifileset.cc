// The file set: finding, loading and including files, and the tree of an
// init text.
#include "classlib/services/inifileset.h"

#include "classlib/services/iniline.h"
#include "classlib/services/iniparser.h"
#include "classlib/services/inireport.h"
#include "classlib/services/initree.h"
#include "classlib/services/sfcpath.h"
#include "platform/framework/cfile.h"
#include "platform/win/winpath.h"

namespace {

// Reads the whole file; FALSE when it cannot be opened or read. missing
// tells a file that does not exist.
BOOL ReadWholeFile(LPCSTR path, std::vector<char>& bytes, BOOL& missing)
{
    missing = FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        // Read at once after the failed Open, before another call can replace the error code.
        DWORD error = GetLastError();
        missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return FALSE;
    }
    ULONGLONG length = file.GetLength();
    // The limit of 2147483647 bytes keeps the length within the UINT that Read takes. missing
    // stays FALSE here, so allowMissing does not excuse such a file.
    if (length > 0x7FFFFFFF)
        return FALSE;
    bytes.resize(static_cast<size_t>(length));
    // An empty file succeeds without a read; for any other, a short read counts as failure.
    return length == 0 || file.Read(bytes.data(), static_cast<UINT>(length)) == length;
}

void ReportInclude(ClIniSectionNode* holder, LPCSTR format, LPCSTR a, LPCSTR b = "")
{
    CString message;
    message.Format(format, a, b);
    IniReportNode(holder, message);
}

// Expands an include's text in the holder's scope; a failure is recorded
// under the pseudo key "#Include" and shown.
BOOL ExpandIncludeText(ClIniSectionNode* holder, LPCSTR text, CString& out)
{
    IniExpand result = IniExpandText(holder, text, out);
    if (result == IniExpand::ok)
        return TRUE;
    // A failure in this text itself clears the list first, so the report shows only the include;
    // after any other failure the include is added to what is already recorded.
    if (result == IniExpand::failedHere)
        IniSubstClear();
    IniSubstAdd(holder, "#Include", text);
    IniReportSubstitution();
    return FALSE;
}

}  // namespace

ULONG ClIniFileSet::Release()
{
    // The count is copied because m_nRef cannot be read after delete this. It starts at 1, so the
    // creator already owns a reference.
    ULONG count = --m_nRef;
    if (count == 0)
        delete this;
    return count;
}

// Expects a path already made full. The list is searched in order and the first match wins; nodes
// in m_failed are not seen.
ClIniFileNode* ClIniFileSet::Find(LPCSTR fullPath) const
{
    ClSfcPath path(fullPath);
    for (const auto& file : m_files)
        if (path.ComparePath(file->m_strName) == 0)
            return file.get();
    return nullptr;
}

// The set owns the node through a unique_ptr, so the pointer returned stays valid while the list
// grows.
ClIniFileNode* ClIniFileSet::AddFile(ClIniFileNode* file)
{
    file->m_pSet = this;
    m_files.emplace_back(file);
    return file;
}

ClIniFileNode* ClIniFileSet::GetOrLoad(LPCSTR path, BOOL directivesOnly)
{
    CString fullPath;
    if (!MakeFullPath(path, fullPath))
        return nullptr;
    if (ClIniFileNode* file = Find(fullPath)) {
        // A node read only for directives is loaded again when the full text is wanted. In all
        // other cases the node is returned as it stands, even if its own load is still running
        // further up the call chain.
        if (!directivesOnly && file->IsDirectivesOnly() && !Load(file, fullPath, FALSE, FALSE, FALSE))
            return nullptr;
        return file;
    }
    ClIniFileNode* file = AddFile(new ClIniFileNode(fullPath));
    if (Load(file, fullPath, FALSE, directivesOnly, FALSE))
        return file;
    // Parsing may already have lent the node to others (macros in section
    // names read keys): it stays owned, out of reach of Find.
    m_failed.push_back(std::move(m_files.back()));
    // Removes the slot emptied by the move; Find dereferences each entry and would fail on a null
    // one.
    m_files.pop_back();
    return nullptr;
}

BOOL ClIniFileSet::Load(ClIniFileNode* node, LPCSTR path, BOOL allowMissing, BOOL directivesOnly, BOOL mark)
{
    CString full;
    if (!MakeFullPath(path, full))
        return FALSE;
    std::vector<char> bytes;
    BOOL missing = FALSE;
    // Only a file that does not exist is excused; one that exists but cannot be read still fails.
    // A missing file goes on with no bytes, so LoadText sets the flags as for an empty text.
    if (!ReadWholeFile(full, bytes, missing) && !(missing && allowMissing))
        return FALSE;
    return LoadText(node, bytes.data(), bytes.data() + bytes.size(), directivesOnly, mark);
}

BOOL ClIniFileSet::LoadText(ClIniFileNode* node, const char* begin, const char* limit, BOOL directivesOnly,
                            BOOL mark)
{
    // The flag changes before parsing and includes. A file included back during its own full load
    // is therefore no longer marked directives-only, and GetOrLoad does not start it again.
    if (directivesOnly)
        node->m_dwFlags |= INI_DIRECTIVES_ONLY;
    else
        node->m_dwFlags &= ~INI_DIRECTIVES_ONLY;
    std::vector<IniInclude> includes;
    BOOL parsed = IniParseText(node, begin, limit, directivesOnly, mark, includes);
    // Called before the result is tested, since a failed parse may already have changed nodes, and
    // again below after the includes have merged more.
    ClIniKeyNode::TreeChanged();
    if (!parsed)
        return FALSE;
    // Includes wait until the whole text is parsed, so one can name a section that stands later in
    // the same file. A failed include is reported and the next ones still run.
    for (const IniInclude& include : includes)
        CarryOut(node, include, directivesOnly);
    ClIniKeyNode::TreeChanged();
    return TRUE;
}

void ClIniFileSet::CarryOut(ClIniFileNode* node, const IniInclude& include, BOOL directivesOnly)
{
    ClIniSectionNode* holder = include.m_pHolder;
    CString sectionPath;
    CString fileName;
    if (!ExpandIncludeText(holder, include.m_strSection, sectionPath) ||
        !ExpandIncludeText(holder, include.m_strFile, fileName))
        return;
    if (sectionPath.IsEmpty())
        sectionPath = ".";
    // Without a file name the section is looked up in the including file itself.
    ClIniFileNode* source = node;
    if (!fileName.IsEmpty()) {
        CString combined;
        CString full;
        // A relative name is combined with the including file's path, so it does not depend on the
        // current directory alone.
        SfcCombinePath(node->m_strName, fileName, &combined);
        if (combined.IsEmpty() || !MakeFullPath(combined, full)) {
            ReportInclude(holder, "Не определен путь включения в файл %s файла %s", node->m_strName, fileName);
            return;
        }
        source = GetOrLoad(full, directivesOnly);
        if (!source) {
            ReportInclude(holder, "Не найден файл включения %s", full);
            return;
        }
    }
    ClIniSectionNode* section = IniFindSection(source, sectionPath, FALSE);
    if (!section) {
        ReportInclude(holder, "В файле %s не найдена включаемая секция %s", source->m_strName, sectionPath);
        return;
    }
    // The size is checked before merging, so a section that does not fit leaves the holder
    // untouched.
    if (!IniCopyFits(holder, section)) {
        IniReportNode(holder, INI_TOO_BIG_TEXT);
        return;
    }
    IniMergeSection(holder, section, TRUE);
}

// Puts List, File and SecondFile into one node, named after File, or after SecondFile when File is
// empty. With both files given, the order is: keys of List, File for its directives only,
// SecondFile in full with mark, then File in full. Included files that the first pass read only
// for directives are read in full when the last pass asks for them. File must exist; SecondFile
// may be missing.
ClIniFileNode* ClIniFileSet::BuildTree(LPCSTR file, LPCSTR secondFile, LPCSTR list)
{
    CString name;
    LPCSTR named = *file ? file : secondFile;
    if (*named && !MakeFullPath(named, name))
        return nullptr;
    ClIniFileNode* node = AddFile(new ClIniFileNode(name));
    if (*list) {
        IniReference reference;
        // List is wrapped as a reference with empty section and file so that the usual parsers can
        // split it: "A=1|B=2" becomes "[,,A=1|B=2]", whose extra part ",A=1|B=2" yields the keys A
        // and B.
        if (IniParseReference(CString("[,,") + list + "]", reference))
            for (const IniKeyLine& item : IniParseExtraKeys(reference.m_strExtra))
                IniMergeKey(node, new ClIniKeyNode(item.m_strName, item.m_strValue, node), FALSE, FALSE);
    }
    if (*file && !Load(node, file, FALSE, TRUE, FALSE))
        return nullptr;
    if (*secondFile && !Load(node, secondFile, TRUE, FALSE, TRUE))
        return nullptr;
    if (*file && !Load(node, file, FALSE, FALSE, FALSE))
        return nullptr;
    return node;
}

BOOL ClIniFileSet::MakeFullPath(LPCSTR path, CString& out)
{
    // An empty path is allowed here: its first character is the terminator, so path[1] is not
    // read.
    if (ClSfcPath::IsSlash(path[0]) && ClSfcPath::IsSlash(path[1])) {
        out = path;
    } else {
        char buffer[INI_MAX_PATH + 2] = {};
        DWORD length = GetFullPathNameA(path, sizeof(buffer), buffer, nullptr);
        // On success the length excludes the terminator; when the buffer is too small it is the
        // size needed. A result of 260 characters still fits the 261 bytes and is refused by the
        // last test.
        if (length == 0 || length >= sizeof(buffer))
            return FALSE;
        out = buffer;
    }
    return out.GetLength() <= INI_MAX_PATH;
}
