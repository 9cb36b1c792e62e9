// The base-list HTML of a small configuration built in memory, compared
// byte for byte: the plain table (shading, a missing disc's picture and
// title, system and nameless bases left out, group selection), the grouped
// table with and without empty groups, the tagged entries (only served
// schemes become links, names and addresses escaped), and the directive
// expander's cases: untouched pages and comments, conditional parts and
// their nesting, expansions, and the failing tag directive.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/model/baselisthtml.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/mapfiletestutil.h"
#include "common/model/tests/orvparamtestini.h"
#include "classlib/services/msgboxhook.h"

namespace {

// Checks the base-list HTML generators and the page directive expander against exact strings, with
// no ini behind the shared fixture. The fixture links storages, bases, groups and tagged entries
// straight into a ClNfStorageMaster, and the tests pass that master to the generators. Expected
// pages are put together from the row constants and helpers below, so a change in the markup has
// to be made there once, to the byte. The last test stands apart: it builds its own master on a
// small ini, because it needs macros and sections.
constexpr GUID kGuidA = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
constexpr GUID kGuidB = {0xAAAAAAAA, 0xBBBB, 0xCCCC, {0xDD, 0xDD, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}};
// The many zeros check that each part is padded to its full width: 0x0001 has to appear as "0001"
// in kRowE.
constexpr GUID kGuidE = {0x0000000E, 0x0001, 0x0002, {0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}};

// The fixture configuration: storage S1 (no group) with base A; storage S2
// (group "LAW") with base B on a missing disc, a system base and a nameless
// base; storage S3 (group "law") with base E on a disc that is present.
// Groups: "Право" shows S2 and S3, "Пустая" shows nothing; the root shows S1.
class BaseListHtml : public ::testing::Test {
protected:
    // The order of the AddStorage calls is the row order of the plain table: A, then B, then E.
    BaseListHtml()
    {
        ClNfStorageInfo* s1 = AddStorage("");
        AddBase(s1, kGuidA, "Кодексы");
        ClNfStorageInfo* s2 = AddStorage("LAW");
        ClNfDataBase* b = AddBase(s2, kGuidB, "Tom & Jerry <1>");
        // The disc label together with a folder that does not exist gives B its CD picture. The
        // quotes in the title check the escaping inside an attribute.
        b->m_strCdLabel = "DISC1";
        b->m_strCdTitle = "Диск \"1\"";
        b->m_strSrcRootDir = "C:\\no\\such\\disc\\folder";
        // This base and the nameless one reuse kGuidA without harm, since neither may appear in an
        // expected table.
        AddBase(s2, kGuidA, "Служебная")->m_dwIsSystem = 1;
        AddBase(s2, kGuidA, "");
        // Lower case on purpose: selecting "Law" must find both this storage and the "LAW" one.
        ClNfStorageInfo* s3 = AddStorage("law");
        ClNfDataBase* e = AddBase(s3, kGuidE, "E");
        e->m_strCdLabel = "DISC2";
        // E has a disc label like B, but its folder exists, so its row must carry no picture or
        // title.
        e->m_strSrcRootDir = ClMapTempFolder::WinName(m_folder.Host()).c_str();

        auto* law = new ClNfDbGroup;
        law->m_strName = "Право";
        law->m_strGroup = "LAW";
        // The groups list the same storage objects as the master's array, so both views show the
        // same bases.
        law->m_arrStorages.Add(s2);
        law->m_arrStorages.Add(s3);
        m_master.m_rootGroup.m_arrSubGroups.Add(law);
        auto* empty = new ClNfDbGroup;
        empty->m_strName = "Пустая";
        m_master.m_rootGroup.m_arrSubGroups.Add(empty);
        m_master.m_rootGroup.m_arrStorages.Add(s1);

        // The four spellings of the tag must end up in one list, in this order.
        m_master.AddTaggedUrl("news", "Новости", "http://example.com/a?x=1&y=2");
        m_master.AddTaggedUrl("NEWS", "Bad", "javascript:alert(1)");
        m_master.AddTaggedUrl("News", "Rel \"q\"", "news/today.htm");
        // Browsers drop a tab inside an address, so this would act as a javascript link; it must
        // be left out like "Bad".
        m_master.AddTaggedUrl("NEWS", "Tab", "java\tscript:alert(1)");
    }

    ClNfStorageInfo* AddStorage(const char* group)
    {
        auto* storage = new ClNfStorageInfo(&m_master);
        storage->m_strGroup = group;
        m_master.m_arrStorages.Add(storage);
        return storage;
    }
    static ClNfDataBase* AddBase(ClNfStorageInfo* storage, const GUID& id, const char* name)
    {
        auto* base = new ClNfDataBase;
        base->m_guidDb = id;
        base->SetNewName(name);
        // The link back to the storage is set by hand along with the array entry, so that base and
        // storage can each reach the other.
        base->m_pStorage = storage;
        storage->m_arrDataBases.Add(base);
        return base;
    }
    std::string Expand(const std::string& page)
    {
        // Without a target string the expander returns a new CString, which is deleted here. A
        // null result becomes "<null>", which keeps a failed expansion apart from an empty page.
        std::unique_ptr<CString> out(OvcInsertDbList(page.data(), static_cast<int>(page.size()), &m_master,
                                                     nullptr, 0, nullptr));
        return out ? std::string(static_cast<LPCSTR>(*out)) : std::string("<null>");
    }

    // Declared before the master, so the folder that E points to is made first and removed last.
    ClMapTempFolder m_folder;
    ClNfStorageMaster m_master;
};

const std::string kTableStart = "<table border=\"0\" width=\"100%\" cellspacing=\"0\">\r\n";
// Row A is the first of the table and therefore shaded; B, the second, is not, and E, the third,
// is again.
const std::string kRowA =
    "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">\r\n"
    "    </td>\r\n    <td valign=\"top\" bgcolor=\"#F0F0F0\">• \r\n"
    "      <b><a style=\"text-decoration: none\"\r\n"
    "            href=\"OrvP://{11111111-2222-3333-4444-555555555555}/{00000000-0000-0000-0000-000000000000}\">\r\n"
    "        Кодексы\r\n      </a></b>\r\n    </td>\r\n  </tr>\r\n";
// The disc title appears twice, on the picture and on the link, with its quotes escaped in both
// places.
const std::string kRowB =
    "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">\r\n"
    "      <img src=\"CD.gif\" title=\"Требуется CD «Диск &quot;1&quot;»\" hspace=\"8\">\r\n"
    "    </td>\r\n    <td valign=\"top\">• \r\n"
    "      <b><a style=\"text-decoration: none\"\r\n"
    "            href=\"OrvP://{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}/{00000000-0000-0000-0000-000000000000}\"\r\n"
    "             title=\"Требуется CD «Диск &quot;1&quot;»\">\r\n"
    "        Tom &amp; Jerry &lt;1&gt;\r\n      </a></b>\r\n    </td>\r\n  </tr>\r\n";
const std::string kRowE =
    "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">\r\n"
    "    </td>\r\n    <td valign=\"top\" bgcolor=\"#F0F0F0\">• \r\n"
    "      <b><a style=\"text-decoration: none\"\r\n"
    "            href=\"OrvP://{0000000E-0001-0002-0003-000000000004}/{00000000-0000-0000-0000-000000000000}\">\r\n"
    "        E\r\n      </a></b>\r\n    </td>\r\n  </tr>\r\n";

// A row as it is without shading.
std::string Unshaded(std::string row)
{
    const std::string shade = " bgcolor=\"#F0F0F0\"";
    // Removes each occurrence in turn, so it also works on several rows joined together; every
    // pass shortens the text, which ends the loop.
    for (size_t at; (at = row.find(shade)) != std::string::npos;)
        row.erase(at, shade.size());
    return row;
}

TEST_F(BaseListHtml, PlainTableShadesEveryOtherRowAndMarksTheMissingDisc)
{
    std::unique_ptr<CString> out(OvcGenerateHTMLDbList(&m_master, nullptr, nullptr, OVC_DBLIST_SHADE, nullptr));
    ASSERT_TRUE(out);
    EXPECT_EQ(std::string(*out), kTableStart + kRowA + kRowB + kRowE + "</table>\r\n");
}

// A caller's string is appended to, and without the shade flag row E comes out plain.
TEST_F(BaseListHtml, GroupSelection)
{
    CString out = "before|";
    OvcGenerateHTMLDbList(&m_master, "Law", nullptr, OVC_DBLIST_GROUP, &out);
    EXPECT_EQ(std::string(out), "before|" + kTableStart + kRowB + Unshaded(kRowE) + "</table>\r\n");

    out.Empty();
    // The empty id selects just S1, whose own group id is empty and which the root group shows.
    OvcGenerateHTMLDbList(&m_master, "", nullptr, OVC_DBLIST_GROUP, &out);
    EXPECT_EQ(std::string(out), kTableStart + Unshaded(kRowA) + "</table>\r\n");

    out = "kept";
    // Not even the empty table's tags are added in this case.
    OvcGenerateHTMLDbList(&m_master, "LAW", nullptr, 0, &out);  // a group id without the group flag
    EXPECT_EQ(std::string(out), "kept");
}

const std::string kGroupedStart =
    "<table border=\"0\" width=\"100%\" cellspacing=\"0\" class=\"OrvDbGrpTopTable\">\r\n";
// Opens a row with a nested table that kGroupEnd has to close, so the two are used as a pair
// around a group's rows.
std::string GroupHead(const std::string& name)
{
    return "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">&nbsp;</td>\r\n"
           "    <td valign=\"top\"><span class=\"OrvDbGroupHead\" OnClick=\"Toggle()\">\r\n"
           "        <img align=baseline class=\"OrvDbGroupImg\" src=Folder_01.bmp>&nbsp;" +
           name +
           "\r\n    </span><span class=\"OrvDbGroup\" style=\"display: none;\">\r\n"
           "<table border=\"0\" width=\"100%\" cellspacing=\"0\" class=\"OrvDbGrpTable\">\r\n";
}
const std::string kGroupEnd = "</table>\r\n    </td>\r\n  </tr>\r\n";
// The name goes in as given, so callers pass it already escaped. Grouped rows have no shading and
// no disc picture, not even for B.
std::string GroupedRow(const std::string& guid, const std::string& name)
{
    return "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">&nbsp;</td>\r\n"
           "    <td valign=\"top\"><span class=\"OrvDbRef\">• \r\n"
           "      <a style=\"text-decoration: none\"\r\n"
           "            href=\"OrvP://" +
           guid + "/{00000000-0000-0000-0000-000000000000}\">\r\n            " + name +
           "\r\n      </a></span>\r\n    </td>\r\n  </tr>\r\n";
}

TEST_F(BaseListHtml, GroupedTableWithAndWithoutEmptyGroups)
{
    // Subgroups come before the root's own storages, so the "Право" block precedes row A although
    // S1 is the first storage.
    const std::string law = GroupHead("Право") +
                            GroupedRow("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}", "Tom &amp; Jerry &lt;1&gt;") +
                            GroupedRow("{0000000E-0001-0002-0003-000000000004}", "E") + kGroupEnd;
    const std::string rootRows = GroupedRow("{11111111-2222-3333-4444-555555555555}", "Кодексы");

    // OvcGenerateHTMLDbList2 replaces the text in the caller's string, while the plain generator
    // further down appends to "page|".
    CString out = "replaced";
    OvcGenerateHTMLDbList2(&m_master, nullptr, 0, &out);
    EXPECT_EQ(std::string(out), kGroupedStart + law + rootRows + "</table>\r\n");

    // With the flag, the group without bases appears as a head and an empty nested table, between
    // "Право" and the root's rows.
    std::unique_ptr<CString> all(OvcGenerateHTMLDbList2(&m_master, nullptr, OVC_DBLIST_EMPTY_GROUPS, nullptr));
    EXPECT_EQ(std::string(*all), kGroupedStart + law + GroupHead("Пустая") + kGroupEnd + rootRows + "</table>\r\n");

    // The plain generator gives the grouped table for the group flags with an empty id.
    CString viaPlain = "page|";
    OvcGenerateHTMLDbList(&m_master, "", nullptr, OVC_DBLIST_GROUP | OVC_DBLIST_GROUPED, &viaPlain);
    EXPECT_EQ(std::string(viaPlain), "page|" + kGroupedStart + law + rootRows + "</table>\r\n");
}

TEST_F(BaseListHtml, TaggedEntriesOnlyServedSchemesEscaped)
{
    std::unique_ptr<CString> out(OvcGenerateHTMLDbListByTag(&m_master, "nEwS", OVC_DBLIST_SHADE, nullptr));
    ASSERT_TRUE(out);
    // Both rows are shaded: they are the first and third of the four entries, with "Bad" left out
    // between them. Alternating over shown rows alone would leave the second plain and fail here.
    const std::string rowHead =
        "  <tr>\r\n    <td valign=\"top\" align=\"right\" width=\"30\">\r\n"
        "    </td>\r\n    <td valign=\"top\" bgcolor=\"#F0F0F0\">• \r\n"
        "      <b><a target=_blank style=\"text-decoration: none\"\r\n            href=\"";
    const std::string rowEnd = "\r\n      </a></b>\r\n    </td>\r\n  </tr>\r\n";
    EXPECT_EQ(std::string(*out), kTableStart + rowHead + "http://example.com/a?x=1&amp;y=2\">\r\n        Новости" +
                                     rowEnd + rowHead + "news/today.htm\">\r\n        Rel &quot;q&quot;" + rowEnd +
                                     "</table>\r\n");

    CString kept = "kept";
    // An unknown tag is no error and returns the caller's string untouched, whereas an empty or
    // null tag returns null.
    EXPECT_EQ(OvcGenerateHTMLDbListByTag(&m_master, "NONE", 0, &kept), &kept);
    EXPECT_EQ(std::string(kept), "kept");
    EXPECT_EQ(OvcGenerateHTMLDbListByTag(&m_master, "", 0, &kept), nullptr);
    EXPECT_EQ(OvcGenerateHTMLDbListByTag(&m_master, nullptr, 0, &kept), nullptr);
}

TEST_F(BaseListHtml, DirectivesExpanded)
{
    const std::string file = m_folder.Write("marker.txt", "x");
    const std::string fileWin = ClMapTempFolder::WinName(file);
    struct Case {
        std::string page;
        std::string expected;
    };
    // The nested cases show how skipping works. Under a false outer condition the inner end must
    // not resume output, so 2, 3 and 4 vanish and "15" remains; with a true outer and a false
    // inner one just 3 goes, giving "1245". A tag directive without a tag fails the whole page,
    // except inside a skipped part, where it is not carried out.
    const Case cases[] = {
        {"<html><body>plain</body></html>", "<html><body>plain</body></html>"},
        {"a<!-- note -->b", "a<!-- note -->b"},
        {"a<!--OrvDbListEndIf-->b", "a<!--OrvDbListEndIf-->b"},  // no space after the keyword
        {"a<!-- unclosed", "a<!-- unclosed"},
        {"[<!-- orvinsertdblist   -->]", "[" + kTableStart + Unshaded(kRowA + kRowB + kRowE) + "</table>\r\n]"},
        {"1<!--OrvDbListIf NOSUCH -->2<!--OrvDbListIfTag NEWS -->3<!--OrvDbListEndIf -->4"
         "<!--OrvDbListEndIf -->5",
         "15"},
        {"1<!--OrvDbListIf law -->2<!--OrvDbListIfTag NONE -->3<!--OrvDbListEndIf -->4<!--OrvDbListEndIf -->5",
         "1245"},
        {"<!--OrvDbListIfFile " + fileWin + "-->yes<!--OrvDbListEndIf -->", "yes"},
        {"<!--OrvDbListIfFile C:\\no\\such\\file.txt -->no<!--OrvDbListEndIf -->.", "."},
        {"x<!--OrvDbListIf NOSUCH --><!--OrvInsertTag --><!--OrvDbListEndIf -->y", "xy"},
        {"x<!--OrvInsertTag -->y", "<null>"},
        {"x<!--OrvInsertTag NONE-->y", "xy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.page), c.expected) << c.page;
}

TEST_F(BaseListHtml, InsertAppendsToTheCallersString)
{
    const std::string page = "<p><!--OrvInsertDbList Nothing --></p>";
    CString out = "head|";
    // The result is the caller's own object, so it must not be put into a unique_ptr as in Expand.
    EXPECT_EQ(OvcInsertDbList(page.data(), static_cast<int>(page.size()), &m_master, nullptr, 0, &out), &out);
    EXPECT_EQ(std::string(out), "head|<p></p>");  // a group id without the group flag lists nothing
    EXPECT_EQ(OvcInsertDbList(nullptr, 0, &m_master, nullptr, 0, &out), nullptr);
}

// The file directive's name has its ini macros expanded on the master's
// main section before the file is looked for.
TEST(BaseListHtmlIni, FileDirectiveExpandsIniMacros)
{
    ClMapTempFolder folder;
    folder.Write("marker.txt", "x");
    OrvParamTestIni ini("Main", "[Main]\nPages = " + ClMapTempFolder::WinName(folder.Host()) +
                                    "\nOther = [Other]\n[Other]\nx = 1\n");
    ASSERT_NE(ini.Get(), nullptr);
    ClNfStorageMaster master;
    master.SetIni(ini.Get());
    // Has to happen before the move to "Other" below, or the main section would be recorded as the
    // wrong one.
    ini.Get()->GetCurrentSection(&master.m_mainSection);
    ASSERT_EQ(ini.Get()->SetSection("Other"), S_OK);  // the expansion does not depend on the current section
    LPCSTR path = nullptr;
    ini.Get()->GetSectionPath(&path);
    // Copied because the pointer is filled again by the second GetSectionPath call.
    const std::string before = path;

    // Pages stands only in [Main], so the first name can expand to the existing marker.txt only
    // through the master's main section. The second file does not exist, which leaves "yes" and
    // the final dot.
    const std::string page = "<!--OrvDbListIfFile <Pages>\\marker.txt -->yes<!--OrvDbListEndIf -->"
                             "<!--OrvDbListIfFile <Pages>\\other.txt -->no<!--OrvDbListEndIf -->.";
    std::unique_ptr<CString> out(
        OvcInsertDbList(page.data(), static_cast<int>(page.size()), &master, nullptr, 0, nullptr));
    ASSERT_TRUE(out);
    EXPECT_EQ(std::string(*out), "yes.");
    ini.Get()->GetSectionPath(&path);
    // The expansion must also leave the ini in the section where it found it.
    EXPECT_EQ(std::string(path), before);
}

}  // namespace
