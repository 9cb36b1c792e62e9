// The three table generators of the base-list HTML. The fragments are the
// system's own bytes; names and addresses are escaped on their way in.
#include "common/model/baselisthtml.h"

#include "classlib/services/sfcdrives.h"
#include "common/model/baselisthtmlrows.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"

namespace {

// Builds HTML tables of bases by joining fixed fragments with escaped names and addresses. The
// flat list walks the master's storages, the grouped one recurses from the root group, and the
// third lists the addresses stored under a tag. The flat generator hands over to the grouped one
// when both group flags are set and no group id is given. Many fragments stop in the middle of a
// tag or cell that a later one closes, so the order in which they are appended matters.
constexpr char kTableStart[] = "<table border=\"0\" width=\"100%\" cellspacing=\"0\">\r\n";
constexpr char kTableEnd[] = "</table>\r\n";
// Leaves the first cell open for the disc picture; kTextCellStart closes it.
constexpr char kRowStart[] = "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">\r\n";
constexpr char kDiscPictureStart[] = "      <img src=\"CD.gif\"";
constexpr char kDiscPictureEnd[] = " hspace=\"8\">\r\n";
// The tag has no ">" yet, so kShading can still add its attribute; kLinkStart begins with the ">"
// that ends it.
constexpr char kTextCellStart[] = "    </td>\r\n    <td valign=\"top\"";
constexpr char kShading[] = " bgcolor=\"#F0F0F0\"";
// Ends inside the href value. The caller appends the address and then the closing quote.
constexpr char kLinkStart[] = ">• \r\n      <b><a style=\"text-decoration: none\"\r\n            href=\"";
constexpr char kTaggedLinkStart[] =
    ">• \r\n      <b><a target=_blank style=\"text-decoration: none\"\r\n            href=\"";
constexpr char kTitleIndent[] = "\r\n            ";
// Its ">" ends the link's opening tag, so a title attribute has to come before it.
constexpr char kNameIndent[] = ">\r\n        ";
constexpr char kRowEnd[] = "\r\n      </a></b>\r\n    </td>\r\n  </tr>\r\n";
constexpr char kTitleStart[] = " title=\"Требуется CD «";
constexpr char kTitleEnd[] = "»\"";
constexpr char kGroupedTableStart[] =
    "<table border=\"0\" width=\"100%\" cellspacing=\"0\" class=\"OrvDbGrpTopTable\">\r\n";
// The click handler Toggle() is not defined in these fragments; the page that shows the table has
// to supply it, as the group's body starts hidden.
constexpr char kGroupHead[] =
    "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">&nbsp;</td>\r\n"
    "    <td valign=\"top\"><span class=\"OrvDbGroupHead\" OnClick=\"Toggle()\">\r\n"
    "        <img align=baseline class=\"OrvDbGroupImg\" src=Folder_01.bmp>&nbsp;";
constexpr char kGroupBodyStart[] =
    "\r\n    </span><span class=\"OrvDbGroup\" style=\"display: none;\">\r\n"
    "<table border=\"0\" width=\"100%\" cellspacing=\"0\" class=\"OrvDbGrpTable\">\r\n";
constexpr char kGroupEnd[] = "</table>\r\n    </td>\r\n  </tr>\r\n";
constexpr char kGroupedRowStart[] =
    "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">&nbsp;</td>\r\n"
    "    <td valign=\"top\"><span class=\"OrvDbRef\">• \r\n      <a style=\"text-decoration: none\"\r\n"
    "            href=\"";
constexpr char kGroupedRowEnd[] = "\r\n      </a></span>\r\n    </td>\r\n  </tr>\r\n";

// The address of a base's root object.
CString BaseAddress(const ClNfDataBase* base)
{
    // Fields are padded with zeros, so a Data1 of 0x1A prints as 0000001A. The first two bytes of
    // Data4 form the fourth part and the other six the last.
    const GUID& id = base->m_guidDb;
    CString address;
    address.Format("OrvP://{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}/"
                   "{00000000-0000-0000-0000-000000000000}",
                   id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4],
                   id.Data4[5], id.Data4[6], id.Data4[7]);
    return address;
}

// A base that is not a full copy, on a labelled disc that is not in place.
bool IsDiscMissing(const ClNfDataBase* base)
{
    // These cases are settled first, so the path is tested only for a base that names a particular
    // disc.
    if (base->m_dwFullCopy || base->m_strCdLabel.IsEmpty() || base->m_strCdLabel == "*")
        return false;
    return !SfcTestPath(base->m_strCdLabel, base->m_strSrcRootDir, base->m_strCdTitle, 1, 0);
}

// The text begins with a space, so it can directly follow another attribute in the picture or in
// the link.
CString TitleAttribute(const ClNfDataBase* base)
{
    return CString(kTitleStart) + OvcHtmlAttribute(base->m_strCdTitle) + kTitleEnd;
}

void AppendBaseRow(const ClNfDataBase* base, bool shaded, CString& out)
{
    // Asked once for the row, so the picture and the link's title can't disagree.
    const bool discMissing = IsDiscMissing(base);
    out += kRowStart;
    if (discMissing) {
        out += kDiscPictureStart;
        out += TitleAttribute(base);
        out += kDiscPictureEnd;
    }
    out += kTextCellStart;
    if (shaded)
        out += kShading;
    out += kLinkStart;
    out += OvcHtmlAttribute(BaseAddress(base));
    out += '"';
    if (discMissing) {
        out += kTitleIndent;
        out += TitleAttribute(base);
    }
    out += kNameIndent;
    out += OvcHtmlText(base->GetName());
    out += kRowEnd;
}

// The rows of a group into out; the number of bases listed in it and its
// sub-groups.
int AppendGroupRows(const ClNfDbGroup& group, DWORD flags, CString& out)
{
    // Counts bases at every depth: a group with one base of its own and a sub-group with two
    // returns 3.
    int listed = 0;
    for (int i = 0; i < group.m_arrSubGroups.GetCount(); ++i) {
        const ClNfDbGroup* sub = group.m_arrSubGroups[i];
        if (!sub)
            continue;
        // The rows go into a string of their own because the heading comes before them, yet
        // whether it is wanted is known only from their count.
        CString rows;
        const int subListed = AppendGroupRows(*sub, flags, rows);
        listed += subListed;
        // Without the flag a count of 0 also means that rows is empty, so leaving the sub-group
        // out loses nothing.
        if (subListed > 0 || (flags & OVC_DBLIST_EMPTY_GROUPS)) {
            out += kGroupHead;
            out += OvcHtmlText(sub->m_strName);
            out += kGroupBodyStart;
            out += rows;
            out += kGroupEnd;
        }
    }
    for (int i = 0; i < group.m_arrStorages.GetCount(); ++i) {
        const ClNfStorageInfo* storage = group.m_arrStorages[i];
        // The test of storage in the loop condition passes over a null entry.
        for (int j = 0; storage && j < storage->m_arrDataBases.GetCount(); ++j) {
            const ClNfDataBase* base = storage->m_arrDataBases[j];
            if (!OvcIsListedBase(base))
                continue;
            out += kGroupedRowStart;
            out += OvcHtmlAttribute(BaseAddress(base));
            out += '"';
            out += kNameIndent;
            out += "    ";
            out += OvcHtmlText(base->GetName());
            out += kGroupedRowEnd;
            ++listed;
        }
    }
    return listed;
}

}  // namespace

CString* OvcGenerateHTMLDbList(ClNfStorageMaster* master, LPCSTR groupId, const GUID* dbid, DWORD flags,
                               CString* result)
{
    // Checked before anything is allocated, so a null return leaves nothing to free.
    if (!master)
        return nullptr;
    CString* out = result ? result : new CString;
    const bool noGroupId = !groupId || !*groupId;
    if ((flags & OVC_DBLIST_GROUPED) && (flags & OVC_DBLIST_GROUP) && noGroupId) {
        // OvcGenerateHTMLDbList2 replaces its string, while this function promises to append, so
        // the table is made apart and then added.
        CString grouped;
        OvcGenerateHTMLDbList2(master, dbid, flags, &grouped);
        *out += grouped;
        return out;
    }
    if (!noGroupId && !(flags & OVC_DBLIST_GROUP))
        return out;
    *out += kTableStart;
    // Counts listed bases across all storages, so the shading doesn't start afresh at each one.
    // With one listed base in the first storage and two in the second, the rows are 0, 1 and 2,
    // and 0 and 2 are shaded.
    int row = 0;
    for (int i = 0; i < master->m_arrStorages.GetCount(); ++i) {
        const ClNfStorageInfo* storage = master->m_arrStorages[i];
        if (!storage || ((flags & OVC_DBLIST_GROUP) && !OvcStorageInGroup(storage, groupId)))
            continue;
        for (int j = 0; j < storage->m_arrDataBases.GetCount(); ++j) {
            const ClNfDataBase* base = storage->m_arrDataBases[j];
            if (!OvcIsListedBase(base))
                continue;
            AppendBaseRow(base, (flags & OVC_DBLIST_SHADE) && row % 2 == 0, *out);
            ++row;
        }
    }
    *out += kTableEnd;
    return out;
}

CString* OvcGenerateHTMLDbList2(ClNfStorageMaster* master, const GUID*, DWORD flags, CString* result)
{
    if (!master)
        return nullptr;
    CString* out = result ? result : new CString;
    *out = kGroupedTableStart;
    // The root group gets no heading: its sub-groups come first, then its own bases. The count is
    // not used, so a master without bases still gives a table, just without rows.
    AppendGroupRows(master->m_rootGroup, flags, *out);
    *out += kTableEnd;
    return out;
}

CString* OvcGenerateHTMLDbListByTag(ClNfStorageMaster* master, LPCSTR tag, DWORD flags, CString* result)
{
    if (!master || !tag || !*tag)
        return nullptr;
    CString* out = result ? result : new CString;
    // The lookup is made in upper case, so "news" and "NEWS" give the same table; the copy leaves
    // the caller's text alone.
    CString upper = tag;
    upper.MakeUpper();
    const auto* entries = master->GetTaggedUrls(upper);
    // Returns the string and not null, so a page that asks for a tag without entries gets no table
    // there but is still expanded.
    if (!entries || entries->GetSize() == 0)
        return out;
    *out += kTableStart;
    for (INT_PTR i = 0; i < entries->GetSize(); ++i) {
        const SNfTaggedUrl* entry = entries->GetAt(i);
        // A refused entry loses only its row; if all are refused, the table stays and is empty.
        if (!entry || !OvcIsServedAddress(entry->m_strUrl))
            continue;
        *out += kRowStart;
        *out += kTextCellStart;
        if (flags & OVC_DBLIST_SHADE)
            *out += kShading;
        *out += kTaggedLinkStart;
        *out += OvcHtmlAttribute(entry->m_strUrl);
        *out += '"';
        *out += kNameIndent;
        *out += OvcHtmlText(entry->m_strName);
        *out += kRowEnd;
    }
    *out += kTableEnd;
    return out;
}
