#include "common/gui/orvrefitem.h"

#include <cstring>

#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"

const GUID OID_Reference = {0x3A07E780, 0x1958, 0x11D4, {0x86, 0x6F, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

IMPLEMENT_DYNCREATE(ClRefItem, ClSfcFileStringItem)

BOOL ClRefItem::Create(const char* line)
{
    while (*line == ' ')
        ++line;
    if (!*line)
        return FALSE;
    const char* blank = std::strchr(line, ' ');
    if (!blank) {
        m_strID = line;
        m_strUrl.Empty();
        return TRUE;
    }
    m_strID = CString(line, static_cast<int>(blank - line));
    m_strUrl = blank + 1;
    m_strUrl.Trim();
    return TRUE;
}

const char* ClRefItem::Save(CString* text) const
{
    CString id = m_strID;
    CString url = m_strUrl;
    id.Trim();
    url.Trim();
    // Two identifiers a file can hold would not read back as written: one
    // of white space alone, trimmed to nothing, would hand its place to the
    // address, so it is written as it stands; one beginning with ';' (its
    // line began with a blank) would start a comment, so a blank goes first.
    if (id.IsEmpty())
        id = m_strID;
    *text = (id.Left(1) == ";" ? " " : "") + id + " " + url;
    return *text;
}

BOOL ClRefItem::Copy(const ClSfcFileStringItem* item)
{
    const auto* ref = static_cast<const ClRefItem*>(item);
    m_strID = ref->m_strID;
    m_strUrl = ref->m_strUrl;
    return TRUE;
}

BOOL ClRefItem::IsEqual(ClSfcFileStringItem* item) const
{
    return m_strID.CompareNoCase(static_cast<ClRefItem*>(item)->m_strID) == 0;
}

bool ClRefItem::IsStorableID(LPCSTR id)
{
    return id && *id && *id != ';' && !std::strpbrk(id, " \t\r\n\v\f");
}

namespace {

// The object part's elements after the object id joined with "/", or false
// when there is no element or one could leave the reference folder.
bool RefSubPath(const CString& objPath, CString* subPath)
{
    subPath->Empty();
    bool any = false;
    int elements = 0;
    const char* p = objPath;
    for (;;) {
        const char* end = p + std::strcspn(p, "/\\");
        const CString element(p, static_cast<int>(end - p));
        if (!element.IsEmpty())
            any = true;
        if (elements++ > 0) {
            if (element == "." || element == ".." || element.Find(':') >= 0)
                return false;
            if (elements > 2)
                *subPath += '/';
            *subPath += element;
        }
        if (!*end)
            break;
        p = end + 1;
    }
    return any;
}

}  // namespace

LPCSTR OrvGetRefUrl(ClOrvParam* address, CString* out)
{
    if (!out)
        return nullptr;
    out->Empty();
    if (!address || address->m_strPath.IsEmpty())
        return nullptr;
    GUID oid;
    if (!address->GetObjID(&oid) || oid != OID_Reference)
        return nullptr;
    CString path;
    if (!RefSubPath(address->m_strObjPath, &path))
        return nullptr;
    // Without the base's reference file the sub-path alone would name a
    // file anywhere: nothing is resolved then.
    GUID dbid = GUID_NULL;
    address->GetDbid(&dbid);
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* base = master ? master->GetDbFromGuid(dbid) : nullptr;
    LPCSTR refFile = nullptr;
    if (!base || FAILED(base->GetKeyValue(kOrvRefFileKey, &refFile, "")) || !refFile || !*refFile)
        return nullptr;
    if (path.IsEmpty()) {
        // The reference file itself, not a folder of that name.
        path = refFile;
        path.Replace('/', '\\');
    } else {
        OrvCombineDbPath(dbid, kOrvRefFileKey, path, nullptr);
    }

    ClSfcFileString file;
    if (FAILED(file.Create(RUNTIME_CLASS(ClRefItem))) || FAILED(file.Read(path, GENERIC_READ)))
        return nullptr;
    ClRefItem key(address->m_strPath, "");
    int found = file.FindItem(&key);
    if (found < 0) {
        key.m_strID = ClRefItem::kDefaultID;
        found = file.FindItem(&key);
    }
    if (found < 0)
        return nullptr;
    *out = static_cast<ClRefItem*>(file.GetItem(found))->m_strUrl;
    return *out;
}
