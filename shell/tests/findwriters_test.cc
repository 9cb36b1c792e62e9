// The files a search writes, byte for byte against testdata/findoutput:
// the result set from a fake source of columns and attributes (plain and
// indented, its datetime masked), the empty file without results, texts
// holding "]]>" read back whole; dictionaries from a fake folder tree three
// levels deep, and a tree with a folder below itself written once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/services/sfcxml.h"
#include "common/model/docid.h"
#include "shell/find/finddict.h"
#include "shell/find/findresultset.h"

namespace {

namespace fs = std::filesystem;

// Without ORV_TEST_SRCDIR the fixtures are looked for below the working folder.
fs::path OutputFixture(const char* name)
{
    const char* root = std::getenv("ORV_TEST_SRCDIR");
    return fs::path(root != nullptr ? root : ".") / "testdata" / "findoutput" / name;
}

// A file that cannot be opened reads as an empty string, just like an empty file, so a test that
// cares about the difference has to check for existence itself.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The pattern stops at the next quote, so datetime="05.03.24 07:08:09" becomes datetime="*" and
// the rest of the line stays comparable.
std::string MaskDateTime(const std::string& text)
{
    return std::regex_replace(text, std::regex("datetime=\"[^\"]*\""), "datetime=\"*\"");
}

// Two columns and one selected attribute per document, texts from a table
// keyed by the document number.
class ClFakeResultSource : public OrvIResultSetSource {
public:
    int GetColumnCount() override { return 2; }
    CString GetColumnName(int column) override { return column == 0 ? "Название" : "Date"; }
    int GetAttributeCount() override { return 1; }
    CString GetAttributeName(int) override { return "Вид"; }
    LONG GetAttributeTypeId(int) override { return 1042; }
    // The contents and title texts depend on the document set here, so the writer has to call this
    // before asking for a document's texts.
    void MoveTo(const ClDocId& id) override { m_current = id.GetArtId(); }
    // The document number ends the path, so a text read for the wrong document shows up: 0x1F
    // gives "Раздел 1;Глава 31".
    CString GetContentsText() override { return CString(m_contents.c_str()) + Number(); }
    CString GetColumnText(int column) override
    {
        // Spaces and a tab surround the date so that the tests see the writer trim it. A number
        // missing from m_titles gets an empty title, added by the map's operator[].
        return column == 0 ? CString(m_titles[m_current].c_str()) : CString("  01.02.2003\t");
    }
    CString GetAttributeText(int) override { return "Закон;Указ "; }

    std::map<DWORD, std::string> m_titles = {{0x1F, "  Первый документ  "}, {0x20, "Второй"}};
    std::string m_contents = "Раздел 1;Глава ";

private:
    CString Number()
    {
        CString text;
        text.Format("%u", static_cast<unsigned>(m_current));
        return text;
    }
    DWORD m_current = 0;
};

// A folder tree by table: folder -> children; a folder's address id is
// 1000 + the folder, its name "Папка N".
class ClFakeTree : public OrvIDictTree {
public:
    explicit ClFakeTree(std::map<ULONG, std::vector<ULONG>> children) : m_children(std::move(children)) {}
    ULONG GetRootFolder() override { return 1; }
    // A folder without an entry leaves the list untouched and still counts as a success: having no
    // children is not a failed listing.
    bool GetSubFolders(ULONG folder, std::vector<ULONG>* children) override
    {
        auto found = m_children.find(folder);
        if (found != m_children.end())
            *children = found->second;
        return true;
    }
    // The id differs from the folder number, so a writer that mixed up the two would not match the
    // fixtures.
    ULONG GetFolderId(ULONG folder) override { return 1000 + folder; }
    // A name set in m_names goes before the generated one, which lets a test give a single folder
    // an awkward text.
    CString GetFolderName(ULONG folder) override
    {
        auto named = m_names.find(folder);
        if (named != m_names.end())
            return named->second.c_str();
        CString name;
        name.Format("Папка %u", static_cast<unsigned>(folder));
        return name;
    }
    bool HasSubFolders(ULONG folder) override { return m_children.count(folder) != 0; }

    std::map<ULONG, std::string> m_names;

private:
    std::map<ULONG, std::vector<ULONG>> m_children;
};

class FindWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        // Process id and counter together give each test its own folder, so the fixed names
        // result.xml and dict.xml do not collide.
        m_dir = fs::temp_directory_path() /
                ("findwriters_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The address is spelled "OrvP" while the documents' own links begin with "orvp"; a test
    // relies on this to tell the two apart.
    SOrvResultSetFile ResultSetFile(int formatted) const
    {
        SOrvResultSetFile file;
        file.m_strFile = (m_dir / "result.xml").string().c_str();
        file.m_bFormatted = formatted;
        file.m_strBaseId = "{DB}";
        file.m_strAddress = "OrvP://{DB}/<PilotID>/<OID_Find>::0x1/0x2a";
        return file;
    }

    // The text (or the attribute's value) of each element named name, in
    // document order, read back; nothing when the file does not read.
    static std::vector<std::string> TextsOf(const fs::path& file, const char* element,
                                            const char* attribute = nullptr)
    {
        IXMLDOMDocument* document = nullptr;
        std::vector<std::string> texts;
        if (FAILED(SfcXmlLoadFromFile(&document, file.string().c_str())))
            return texts;
        IXMLDOMElement* root = nullptr;
        document->get_documentElement(&root);
        // An explicit stack replaces recursion, so deeply nested files can be walked as well. It
        // holds one reference for each node waiting on it.
        std::vector<IXMLDOMNode*> pending{root};
        while (!pending.empty()) {
            IXMLDOMNode* node = pending.back();
            pending.pop_back();
            CString name;
            SfcXmlGetNodeName(node, &name);
            if (name == element) {
                CString text;
                if (attribute != nullptr)
                    SfcXmlGetNodeAttr(node, attribute, &text);
                else
                    SfcXmlGetNodeText(node, &text);
                texts.push_back(text.GetString());
            }
            IXMLDOMNode* child = nullptr;
            std::vector<IXMLDOMNode*> children;
            // The references obtained here pass to the children list and from there to the stack.
            // The loop ends when a sibling call leaves next null.
            for (node->get_firstChild(&child); child != nullptr;) {
                children.push_back(child);
                IXMLDOMNode* next = nullptr;
                child->get_nextSibling(&next);
                child = next;
            }
            // The children go on in reverse because nodes are taken from the back: the first child
            // is then visited next, which keeps document order.
            pending.insert(pending.end(), children.rbegin(), children.rend());
            // Released only after its children were fetched; the document itself goes last, once
            // the stack is empty.
            node->Release();
        }
        document->Release();
        return texts;
    }

    fs::path m_dir;
    ClFakeResultSource m_source;
    ClDocIdArr m_ids;
};

TEST_F(FindWriters, ResultSetMatchesItsFixturePlainAndIndented)
{
    // 0x1F shows that the link uses upper-case hexadecimal digits, and 0x10000 that the second
    // part of the id is written too.
    m_ids.Add(ClDocId(0x1F, 0x10000));
    m_ids.Add(ClDocId(0x20, 0));
    for (int formatted : {0, 1}) {
        SCOPED_TRACE(formatted);
        ASSERT_EQ(OrvWriteResultSet(ResultSetFile(formatted), m_ids, &m_source, std::time(nullptr)), S_OK);
        const std::string written = ReadBytes(m_dir / "result.xml");
        // The form of the time is checked on its own, because the mask below would hide a
        // malformed one.
        const std::regex dateTime("datetime=\"\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\"");
        EXPECT_TRUE(std::regex_search(written, dateTime));
        EXPECT_NE(written.find("url=\"orvp://{DB}::|0x1F|0x10000\""), std::string::npos);
        EXPECT_EQ(MaskDateTime(written),
                  ReadBytes(OutputFixture(formatted ? "resultset_indented.xml" : "resultset_plain.xml")));
        // The writer must not leave a file of this name beside the finished result.
        EXPECT_FALSE(fs::exists(m_dir / "result.xml.new~"));
    }
}

TEST_F(FindWriters, ResultSetWithoutAddressHasNoUrl)
{
    m_ids.Add(ClDocId(0x20, 0));
    SOrvResultSetFile file = ResultSetFile(0);
    file.m_strAddress.Empty();
    ASSERT_EQ(OrvWriteResultSet(file, m_ids, &m_source, std::time(nullptr)), S_OK);
    const std::string written = ReadBytes(m_dir / "result.xml");
    // Both searches meet at the same place only if datetime follows VER directly, with no url
    // attribute between them.
    EXPECT_EQ(written.find("<RESULTSET VER=\"1.0\" datetime="), written.find("<RESULTSET"));
    EXPECT_EQ(written.find(" url=\"OrvP"), std::string::npos);
}

TEST_F(FindWriters, TextsHoldingTheCDataEndReadBackTrimmedAndWhole)
{
    // The first title has the end mark in the middle. The second has two in a row and finishes
    // with "]]", right where the section's own closing mark follows. Inner spaces must survive the
    // trimming.
    m_source.m_titles[0x1F] = "  a ]]> b  ";
    m_source.m_titles[0x20] = "]]>]]>x]]";
    m_ids.Add(ClDocId(0x1F, 0));
    m_ids.Add(ClDocId(0x20, 0));
    ASSERT_EQ(OrvWriteResultSet(ResultSetFile(0), m_ids, &m_source, std::time(nullptr)), S_OK);
    const std::vector<std::string> columns = TextsOf(m_dir / "result.xml", "COLUMN");
    const std::vector<std::string> expected = {"a ]]> b", "01.02.2003", "]]>]]>x]]", "01.02.2003"};
    EXPECT_EQ(columns, expected);
}

// Base data with control characters XML 1.0 forbids (a reader refuses
// them raw and as references): they are left out, tab, line feed and
// carriage return kept, so the file reads back; CDATA texts are trimmed of
// what the left-out characters hid.
TEST_F(FindWriters, ForbiddenControlCharactersAreLeftOutSoTheResultSetReadsBack)
{
    // Removal has to come before trimming. Without the control characters the text is " a b\tc",
    // which trims to "a b\tc"; trimmed first, it would keep the space that stood behind \x01.
    m_source.m_titles[0x1F] = "\x01 a\x02 b\tc\x1F\x0B";
    m_source.m_titles[0x20] = "x\ty\nz\x0C";
    m_source.m_contents = "Раздел\x1B 1;";
    m_ids.Add(ClDocId(0x1F, 0));
    m_ids.Add(ClDocId(0x20, 0));
    for (int formatted : {0, 1}) {
        SCOPED_TRACE(formatted);
        ASSERT_EQ(OrvWriteResultSet(ResultSetFile(formatted), m_ids, &m_source, std::time(nullptr)), S_OK);
        const std::vector<std::string> columns = TextsOf(m_dir / "result.xml", "COLUMN");
        const std::vector<std::string> expected = {"a b\tc", "01.02.2003", "x\ty\nz", "01.02.2003"};
        EXPECT_EQ(columns, expected);
        // The path is an attribute value, not a CDATA text, so it is checked separately. The fake
        // appends the number in decimal, hence 31 and 32.
        const std::vector<std::string> paths = TextsOf(m_dir / "result.xml", "RESULT", "path");
        const std::vector<std::string> expectedPaths = {"Раздел 1;31", "Раздел 1;32"};
        EXPECT_EQ(paths, expectedPaths);
    }
}

TEST_F(FindWriters, ForbiddenControlCharactersAreLeftOutOfDictionaryNames)
{
    // Folder 2 gets a name with control characters at both ends, while folder 3 keeps its
    // generated name as a control.
    ClFakeTree tree({{1, {2, 3}}});
    tree.m_names[2] = "\x01Вид\x08";
    SOrvDictFile file;
    file.m_strFile = (m_dir / "dict.xml").string().c_str();
    file.m_strName = "Рубрика\x1F";
    ASSERT_EQ(OrvWriteDictionary(file, &tree), S_OK);
    const std::vector<std::string> names = TextsOf(m_dir / "dict.xml", "ITEMNAME");
    const std::vector<std::string> expected = {"Вид", "Папка 3"};
    EXPECT_EQ(names, expected);
    // The dictionary's own name is an attribute of the root element and has to be cleaned like the
    // item names.
    EXPECT_EQ(TextsOf(m_dir / "dict.xml", "DICT", "name"), std::vector<std::string>{"Рубрика"});
}

TEST_F(FindWriters, NoResultsGiveAnEmptyFileInPlaceOfAnOldOne)
{
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the writer runs.
    std::ofstream(m_dir / "result.xml") << "old contents";
    // With no documents the null source does not matter. The result 1 is a success code distinct
    // from S_OK, telling the caller that there was nothing to list.
    EXPECT_EQ(OrvWriteResultSet(ResultSetFile(0), m_ids, nullptr, std::time(nullptr)), 1);
    EXPECT_TRUE(fs::exists(m_dir / "result.xml"));
    EXPECT_EQ(fs::file_size(m_dir / "result.xml"), 0u);
}

TEST_F(FindWriters, FailuresLeaveTheOldFile)
{
    std::ofstream(m_dir / "result.xml") << "old contents";
    m_ids.Add(ClDocId(0x20, 0));
    // No source (no contents attribute, storage or columns): nothing written.
    EXPECT_EQ(OrvWriteResultSet(ResultSetFile(0), m_ids, nullptr, std::time(nullptr)), E_FAIL);
    EXPECT_EQ(ReadBytes(m_dir / "result.xml"), "old contents");
    // A folder that does not exist: the save fails, nothing is left behind.
    SOrvResultSetFile file = ResultSetFile(0);
    file.m_strFile = (m_dir / "missing" / "result.xml").string().c_str();
    EXPECT_TRUE(FAILED(OrvWriteResultSet(file, m_ids, &m_source, std::time(nullptr))));
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
    // One entry, the old result.xml, is all that may remain; a leftover temporary file would raise
    // the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(FindWriters, DateTimeIsLocalTime)
{
    std::tm when{};
    // The tm fields count years from 1900 and months from 0, so 2 is March. With tm_isdst at -1,
    // mktime works out daylight saving itself, and the expected text holds in whatever time zone
    // the test runs.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    EXPECT_STREQ(OrvResultSetDateTime(std::mktime(&when)), "05.03.24 07:08:09");
}

TEST_F(FindWriters, DictionaryOfThreeLevelsMatchesItsFixture)
{
    // Folders 2, 4 and 6 make the three levels below the root. The 0 between 2 and 3 is a child
    // number with no folder behind it; the fixtures settle how it is treated.
    ClFakeTree tree({{1, {2, 0, 3}}, {2, {4, 5}}, {4, {6}}});
    for (int formatted : {0, 1}) {
        SCOPED_TRACE(formatted);
        SOrvDictFile file;
        file.m_strFile = (m_dir / "dict.xml").string().c_str();
        file.m_bFormatted = formatted;
        file.m_strName = "Вид документа";
        file.m_lId = 12;
        ASSERT_EQ(OrvWriteDictionary(file, &tree), S_OK);
        EXPECT_EQ(ReadBytes(m_dir / "dict.xml"),
                  ReadBytes(OutputFixture(formatted ? "dict_indented.xml" : "dict_plain.xml")));
    }
}

TEST_F(FindWriters, AFolderBelowItselfIsWrittenOnce)
{
    // 3 lies below itself through 4.
    ClFakeTree tree({{1, {2, 3}}, {3, {4}}, {4, {3, 5}}});
    SOrvDictFile file;
    file.m_strFile = (m_dir / "dict.xml").string().c_str();
    ASSERT_EQ(OrvWriteDictionary(file, &tree), S_OK);
    const std::vector<std::string> names = TextsOf(m_dir / "dict.xml", "ITEMNAME");
    const std::vector<std::string> expected = {"Папка 2", "Папка 3", "Папка 4", "Папка 5"};
    EXPECT_EQ(names, expected);
}

TEST_F(FindWriters, ADeepTreeStopsAtTheDepthLimitAndReadsBack)
{
    std::map<ULONG, std::vector<ULONG>> chain;
    // Folder 1 is the root, so the chain puts 399 folders below it, one on each level. With a
    // single child per level, the number of items written equals the depth reached.
    for (ULONG folder = 1; folder < 400; ++folder)
        chain[folder] = {folder + 1};
    ClFakeTree tree(chain);
    SOrvDictFile file;
    file.m_strFile = (m_dir / "dict.xml").string().c_str();
    ASSERT_EQ(OrvWriteDictionary(file, &tree), S_OK);
    // Reaching the limit cuts the tree but is no error. TextsOf returns nothing for a file that
    // does not load, so the count also proves that the nested file can be read. The chain must
    // stay longer than kMaxDictDepth for this to test the limit.
    EXPECT_EQ(TextsOf(m_dir / "dict.xml", "ITEMNAME").size(), static_cast<size_t>(kMaxDictDepth));
}

}  // namespace
