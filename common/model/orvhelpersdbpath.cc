// OrvCombineDbPath: a path relative to a base's configured folder made full.
#include <cstring>

#include "classlib/services/sfcpath.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"

namespace {

// Makes a path full against a folder that a base's key names. OrvCombineDbPath builds the folder
// in root and the remainder in rest, both copies, and assigns path once they are joined; without a
// master, base, key or value it only turns the slashes. EndWithSlash avoids a doubled separator
// and leaves an empty folder empty.
void EndWithSlash(CString& folder)
{
    if (!folder.IsEmpty() && !ClSfcPath::IsSlash(folder[folder.GetLength() - 1]))
        folder += '\\';
}

}  // namespace

CString& OrvCombineDbPath(const GUID& dbid, LPCSTR key, CString& path, LPCSTR subFolder)
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* base = master ? master->GetDbFromGuid(dbid) : nullptr;
    LPCSTR value = nullptr;
    if (base && key && SUCCEEDED(base->GetKeyValue(key, &value, "")) && value && *value) {
        CString root = value;
        CString rest = path;
        if (subFolder && *subFolder && !path.IsEmpty()) {
            EndWithSlash(root);
            root += subFolder;
            const size_t length = std::strlen(subFolder);
            // With the folder C:\data, the subFolder img and the path img/a.gif, root is
            // C:\data\img and rest becomes /a.gif, whose slash is removed below.
            if (std::strncmp(rest, subFolder, length) == 0)
                rest = rest.Mid(static_cast<int>(length));
        }
        // The rest is relative to the folder, whatever slash it starts with.
        while (!rest.IsEmpty() && ClSfcPath::IsSlash(rest[0]))
            rest = rest.Mid(1);
        EndWithSlash(root);
        CString combined;
        SfcCombinePath(root, rest, &combined);
        path = combined;
    }
    path.Replace('/', '\\');
    return path;
}
