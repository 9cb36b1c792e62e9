#include "shell/admin/dupbasefiles.h"

#include <uuid/uuid.h>

#include "base/comhelp.h"
#include "base/filehelp.h"
#include "platform/win/profile.h"
#include "common/model/dblstinclude.h"

namespace {

CString IdText(const GUID& id)
{
    char text[39];
    if (FAILED(SrvCLSIDtoChar(id, text, sizeof text)))
        return CString();
    return text;
}

}  // namespace

GUID OrvDupNewId()
{
    uuid_t bytes;
    uuid_generate_random(bytes);
    // The text form reads Data1..Data3 as numbers and Data4 as bytes: the
    // big-endian fields of the uuid keep their order in the braced text.
    GUID id;
    id.Data1 = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
               (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    id.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    id.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        id.Data4[i] = bytes[8 + i];
    return id;
}

BOOL OrvDupWriteNameAndId(const SOrvDupPaths& paths, LPCSTR name, const GUID& id)
{
    const CString ini = paths.m_strNewFolder + "\\" + paths.m_strOldName + ".ini";
    const CString nameSection = "St\\" + paths.m_strOldName;
    const CString idSection = nameSection + "\\" + paths.m_strOldName;
    const CString idText = IdText(id);
    return !idText.IsEmpty() && WritePrivateProfileStringA(nameSection, "Name", name, ini) &&
           WritePrivateProfileStringA(idSection, "DBName", name, ini) &&
           WritePrivateProfileStringA(idSection, "DBID", idText, ini);
}

BOOL OrvDupRenameFiles(const SOrvDupPaths& paths)
{
    // With N = O + "E" the new ini's name is the old editable ini's: that
    // one moves first, or deleting the target would delete it.
    const bool editableFirst = paths.m_strNewName.CompareNoCase(paths.m_strOldName + "E") == 0;
    const LPCSTR inOrder[] = {".ini", "E.ini", ".def", ".stp"};
    const LPCSTR editableFirstOrder[] = {"E.ini", ".ini", ".def", ".stp"};
    for (LPCSTR suffix : editableFirst ? editableFirstOrder : inOrder) {
        const CString from = paths.m_strNewFolder + "\\" + paths.m_strOldName + suffix;
        const CString to = paths.m_strNewFolder + "\\" + paths.m_strNewName + suffix;
        if (!SrvDeleteFile(to, 0) || !MoveFileA(from, to))
            return FALSE;
    }
    return TRUE;
}

BOOL OrvDupRecordVersion(LPCSTR sourceRoot, const GUID& id, const SOrvDupPaths& paths)
{
    CString folder = sourceRoot != nullptr ? sourceRoot : "";
    if (folder.Right(1) == "\\" || folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    folder += "\\DbInfo";
    return CheckAndCreateDirectory(folder) &&
           OrvRecordLatestVersion(folder + "\\Versions.ini", id, 1, paths.m_strNewName);
}
