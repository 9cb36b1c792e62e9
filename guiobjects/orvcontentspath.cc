/*
 * Walks upward from a document's folder by each folder's first parent, then writes the collected
 * ids back to front, so the vector starts at the document and the address starts at the root. The
 * walk moves the view's current folder and leaves it on the last one visited.
 */
#include "guiobjects/orvcontentspath.h"

#include <algorithm>

#include "common/model/coord.h"

bool OrvCollectContentsIds(TavAttr* attr, TavFolderView* view, ULONG first, std::vector<ULONG>* ids)
{
    ids->clear();
    std::vector<ULONG> seen;
    ULONG folder = first;
    for (;;) {
        // Tested before the push, so a chain of exactly 1000 folders passes and a 1001st fails.
        if (seen.size() == kMaxContentsDepth || std::find(seen.begin(), seen.end(), folder) != seen.end()) {
            ids->clear();
            return false;
        }
        seen.push_back(folder);
        ids->push_back(view->GetFolderId(folder));
        view->SetCurrentFolder(folder);
        DBA_ARRAY parents;
        // A failed read ends the walk like a root without parents: the ids so far stand.
        if (FAILED(attr->GetValueFolders(&parents, 1)) || parents.GetSize() == 0)
            return true;
        folder = parents[0];
    }
}

CString OrvContentsAddress(const GUID& base, const std::vector<ULONG>& ids)
{
    CString address;
    address.Format("//{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}/<PilotId>::", base.Data1, base.Data2,
                   base.Data3, base.Data4[0], base.Data4[1], base.Data4[2], base.Data4[3], base.Data4[4],
                   base.Data4[5], base.Data4[6], base.Data4[7]);
    for (auto id = ids.rbegin(); id != ids.rend(); ++id)
        address.AppendFormat("/0x%x", static_cast<unsigned>(*id));
    return address;
}

CString OrvContentsListQuery(int key)
{
    CString query;
    query.Format("?LstItem=%d LstIndex=0xffffffff PltCurView=1", key);
    return query;
}
