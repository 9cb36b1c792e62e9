// The result set's and the dictionaries' data taken from a base: the
// selected document attributes found by TypeId among the "_DocAttr_"
// sections, the contents attribute, the list style's columns and the
// selected attributes read for each document of a storage (the kit's
// attributes over documents of a fake storage), the whole file written
// from them; a folder tree's names read through a name attribute bound to
// the tree, written as a dictionary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/gui/tests/kit/guikitattr.h"
#include "common/model/tests/inquiryfakes.h"
#include "common/model/tests/orvparamtestini.h"
#include "shell/find/finddicttree.h"
#include "shell/find/findresultsource.h"

namespace {

namespace fs = std::filesystem;

// These numbers tie the configuration's TypeId lines to the keys of a document's m_values. The
// tests also spell them out as text ("5", "17", attrid="5"), so a changed constant needs those
// strings changed with it.
constexpr LONG kTitleType = 1;
constexpr LONG kContentsType = 30;
constexpr LONG kKindType = 5;
constexpr LONG kDateType = 17;

// An empty name leaves the Name line out of the section altogether instead of writing an empty
// value.
std::string AttrSection(const std::string& section, const std::string& name, LONG type)
{
    return "[" + section + "]\nCLSID = " + GuiKitAttrClsid() + "\n" + (name.empty() ? "" : "Name = " + name + "\n") +
           "TypeId = " + std::to_string(type) + "\n";
}

// The base's configuration: the contents attribute, a list style of two
// columns, three document attributes (two with the same TypeId).
std::string BaseIni()
{
    // Kind and KindAgain share TypeId 5 under different names, so a test can tell by the name
    // which section was taken. Title hangs under "Other", which lacks the "_DocAttr_" prefix, so
    // TypeId 1 is reachable as a column but not as a selected attribute. The columns are named
    // apart from their attributes ("Заголовок" over "Название") to show whose name reaches the
    // file.
    return "[Base]\n_DocContentsAttr = [Contents]\n"
           "[Base\\GuiNavigatObjects]\n[Base\\GuiNavigatObjects\\Find]\n"
           "[Base\\GuiNavigatObjects\\Find\\_NavigatorStyle_1]\n_Column1 = [ColTitle]\n_Column2 = [ColDate]\n"
           "[Base\\GuiDocObjects]\n[Base\\GuiDocObjects\\HDocAttrib]\n"
           "_DocAttr_1 = [Kind]\n_DocAttr_2 = [Date]\n_DocAttr_3 = [KindAgain]\nOther = [Title]\n"
           "[ColTitle]\nName = Заголовок\n_Attrib = [Title]\n[ColDate]\nName = Дата\n_Attrib = [Date]\n" +
           AttrSection("Contents", "", kContentsType) + AttrSection("Title", "Название", kTitleType) +
           AttrSection("Kind", "Вид", kKindType) + AttrSection("Date", "Дата", kDateType) +
           AttrSection("KindAgain", "Вид снова", kKindType);
}

// A kit current object over the fake storage's documents.
class ClKitDocCursor : public ClGuiKitCursor {
public:
    // Every interface is refused, and the out pointer is cleared first, as COM asks of a failed
    // query.
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD(Clone)(void**) override { return E_NOTIMPL; }
    // The pointer goes straight into m_documents and holds as long as that entry stays in the map.
    // Null means that the current number has no document, as with the initial 0.
    GuiKitItem* KitItem() override
    {
        auto found = m_documents.find(m_current);
        return found != m_documents.end() ? &found->second : nullptr;
    }

    std::map<DWORD, GuiKitItem> m_documents;
    DWORD m_current = 0;
};

class ClKitStorage : public ClFakeStorage {
public:
    // One cursor serves all calls: asking for another document moves the object that earlier
    // callers already hold. A null id returns the cursor where it stands. The storage owns the
    // cursor, and no reference is added here.
    STDMETHOD_(TavCurObj*, GetCurObj)(const ClDocId* id) override
    {
        if (id != nullptr)
            m_cursor.m_current = id->GetArtId();
        return &m_cursor;
    }
    ClKitDocCursor m_cursor;
};

// Contents and kind get two values each, to show how several values are joined: the path expects
// "Раздел;Глава 1", the attribute "Закон; Указ". The spaces around " Указ " must be gone in the
// written text.
GuiKitItem Document(DWORD number, const std::string& title, const std::string& contents, const std::string& kind,
                    const std::string& date)
{
    GuiKitItem item = GuiKitItem::Document(number, title, kTitleType);
    item.m_values[kContentsType] = {"Раздел", contents};
    item.m_values[kKindType] = {kind, " Указ "};
    item.m_values[kDateType] = {date};
    return item;
}

class FindSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running on a null configuration.
        ASSERT_NE(m_ini.Get(), nullptr);
        m_storage.m_cursor.m_documents[7] = Document(7, "Первый", "Глава 1", "Закон", "01.02.2003");
        // The second document carries the awkward values: a title that is the CDATA end mark
        // inside spaces, and an empty date.
        m_storage.m_cursor.m_documents[9] = Document(9, " ]]> ", "Глава 2", "Приказ", "");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The process id keeps test programs running side by side apart, the counter the fixtures
    // within one process. It is static because the initializer of m_dir calls it while the fixture
    // is still being built.
    static fs::path FreshDir()
    {
        static int counter = 0;
        const fs::path dir =
            fs::temp_directory_path() / ("findsources_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(dir);
        return dir;
    }
    // Binary mode keeps line ends as written, so comparisons see the file's real bytes.
    static std::string ReadBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Tests compare this before and after a call to see that the reader left the configuration at
    // the section where it found it.
    std::string CurrentSection() const
    {
        LPCSTR path = nullptr;
        m_ini.Get()->GetSectionPath(&path);
        return path != nullptr ? path : "";
    }

    OrvParamTestIni m_ini{"Base", BaseIni()};
    ClKitStorage m_storage;
    fs::path m_dir = FreshDir();
};

TEST_F(FindSources, SelectionTakesTheFirstSectionOfEachTypeId)
{
    const std::string before = CurrentSection();
    ClOrvSelection selection;
    // "5" twice, a TypeId no "_DocAttr_" key has (1 is the title, under another key), and an empty text.
    OrvReadSelection(m_ini.Get(), {"17", "5", "1", "99", "5"}, &selection);
    EXPECT_EQ(CurrentSection(), before);
    // Order and repeats of the request are kept: "17" gives Дата, "5" gives Вид, "1" and "99" give
    // nothing, and the second "5" gives Вид again, three in all.
    ASSERT_EQ(selection.GetCount(), 3);
    EXPECT_STREQ(selection.GetName(0), "Дата");
    EXPECT_EQ(selection.GetAttr(0)->GetTypeId(), kDateType);
    // "Вид" and not "Вид снова": of two sections with TypeId 5, the one listed first wins.
    EXPECT_STREQ(selection.GetName(1), "Вид");
    EXPECT_STREQ(selection.GetName(2), "Вид");
}

TEST_F(FindSources, ResultSetReadsEachDocumentThroughTheBase)
{
    // Declared ahead of the binding that is given its address, so it is destroyed after it.
    ClOrvSelection selection;
    OrvReadSelection(m_ini.Get(), {"5"}, &selection);
    ClOrvResultSetBinding binding(&selection);
    ASSERT_EQ(binding.Create(m_ini.Get(), &m_storage), S_OK);
    EXPECT_STREQ(CurrentSection().c_str(), "Base");

    ClDocIdArr ids;
    ids.Add(ClDocId(7, 0x10000));
    ids.Add(ClDocId(9, 0));
    SOrvResultSetFile file;
    file.m_strFile = (m_dir / "result.xml").string().c_str();
    file.m_strBaseId = "{DB}";
    // The time can be a plain 0 because the comparison below starts behind the element that
    // carries it.
    ASSERT_EQ(OrvWriteResultSet(file, ids, &binding, 0), S_OK);
    std::string written = ReadBytes(m_dir / "result.xml");
    // The space after RESULT matters: without it the search would stop at the opening RESULTSET
    // tag.
    const size_t at = written.find("<RESULT ");
    ASSERT_NE(at, std::string::npos);
    // The title " ]]> " is trimmed to "]]>" and then split between "]]" and ">" over two CDATA
    // sections, since one section cannot hold its own end mark. The empty date still gets its
    // COLUMN element, with an empty CDATA section.
    EXPECT_EQ(written.substr(at),
              "<RESULT url=\"orvp://{DB}::|0x7|0x10000\" path=\"Раздел;Глава 1\">"
              "<COLUMN name=\"Заголовок\"><![CDATA[Первый]]></COLUMN>"
              "<COLUMN name=\"Дата\"><![CDATA[01.02.2003]]></COLUMN>"
              "<ATTRIBUTE name=\"Вид\" attrid=\"5\"><![CDATA[Закон; Указ]]></ATTRIBUTE></RESULT>"
              "<RESULT url=\"orvp://{DB}::|0x9|0x0\" path=\"Раздел;Глава 2\">"
              "<COLUMN name=\"Заголовок\"><![CDATA[]]]]><![CDATA[>]]></COLUMN>"
              "<COLUMN name=\"Дата\"><![CDATA[]]></COLUMN>"
              "<ATTRIBUTE name=\"Вид\" attrid=\"5\"><![CDATA[Приказ; Указ]]></ATTRIBUTE></RESULT></RESULTSET>\n");
}

// Each case takes away one thing that Create needs and expects the whole call to fail. In the last
// case the column exists but points to a section that does not, which must not pass as a result
// set with one column fewer.
TEST_F(FindSources, ResultSetNeedsContentsStorageAndColumns)
{
    struct Case {
        const char* name;
        std::string ini;
        bool storage;
    };
    const Case cases[] = {
        {"no contents attribute", "[Base]\n[Base\\GuiNavigatObjects\\Find\\_NavigatorStyle_1]\n_Column1 = [ColTitle]\n"
                                  "[ColTitle]\n_Attrib = [Title]\n" + AttrSection("Title", "", kTitleType), true},
        {"no storage", BaseIni(), false},
        {"no list style", "[Base]\n_DocContentsAttr = [Contents]\n" + AttrSection("Contents", "", kContentsType), true},
        {"a column without its attribute",
         "[Base]\n_DocContentsAttr = [Contents]\n"
         "[Base\\GuiNavigatObjects\\Find\\_NavigatorStyle_1]\n_Column1 = [ColTitle]\n"
         "[ColTitle]\n_Attrib = [Missing]\n" +
             AttrSection("Contents", "", kContentsType),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvParamTestIni ini("Base", c.ini);
        // No selected attributes are given, so the selection plays no part in the failures.
        ClOrvResultSetBinding binding(nullptr);
        EXPECT_EQ(binding.Create(ini.Get(), c.storage ? &m_storage : nullptr), E_FAIL);
    }
}

TEST_F(FindSources, DictionaryNamesComeFromTheNameAttributeOfTheTree)
{
    ClFakeFolderView view;
    // Add returns the folder's number, which serves as the parent for the next level. The ids
    // expected below, 100 to 103, follow the order of these calls.
    const ULONG laws = view.Add(ClFakeFolderView::kRoot, "Законы");
    const ULONG federal = view.Add(laws, "Федеральные");
    view.Add(federal, "Кодексы");
    view.Add(ClFakeFolderView::kRoot, "Приказы");
    ClFakeNameAttr name;
    // The name attribute reads from the view's own current object, so the names follow the tree as
    // it moves through the folders.
    name.SetCurObj(&view.m_current);
    ClOrvDictFolderTree tree(&view, &name);
    SOrvDictFile file;
    file.m_strFile = (m_dir / "dict.xml").string().c_str();
    file.m_strName = "Вид";
    file.m_lId = 5;
    ASSERT_EQ(OrvWriteDictionary(file, &tree), S_OK);
    const std::string written = ReadBytes(m_dir / "dict.xml");
    // Cutting at "<DICT" leaves whatever stands before the root element out of the comparison.
    EXPECT_EQ(written.substr(written.find("<DICT")),
              "<DICT VER=\"1.0\" name=\"Вид\" id=\"5\">"
              "<ITEM id=\"100\"><ITEMNAME>Законы</ITEMNAME>"
              "<ITEM id=\"101\"><ITEMNAME>Федеральные</ITEMNAME>"
              "<ITEM id=\"102\"><ITEMNAME>Кодексы</ITEMNAME></ITEM></ITEM></ITEM>"
              "<ITEM id=\"103\"><ITEMNAME>Приказы</ITEMNAME></ITEM></DICT>\n");

    // A tree that cannot list its folders gives an empty dictionary.
    view.m_failListing = true;
    // The failed listing is not reported as an error: the call still returns S_OK, and the earlier
    // dictionary in the same file is replaced by a lone DICT element.
    ASSERT_EQ(OrvWriteDictionary(file, &tree), S_OK);
    const std::string empty = ReadBytes(m_dir / "dict.xml");
    EXPECT_EQ(empty.substr(empty.find("<DICT")), "<DICT VER=\"1.0\" name=\"Вид\" id=\"5\"/>\n");
}

}  // namespace
