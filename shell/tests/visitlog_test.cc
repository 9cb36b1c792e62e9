// The visit log: the exact bytes it writes, what a visit counts and what
// it does not, counts carried over from the old file, values that need
// escaping, names refreshed from the configuration, comments in the file,
// a file that is no log kept as ".bak", and a write interrupted before the
// rename that leaves the old log whole. The files are real ones in a fresh
// folder, except where the OS seam's test double fails a call.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

#include "common/model/nfdatabase.h"
#include "platform/win/testenv.h"
#include "shell/app/guitemplates.h"
#include "shell/app/orvvisitlog.h"
#include "shell/tests/shelltestkit.h"

using shelltest::BaseId;
using shelltest::ShellTest;

namespace {

namespace fs = std::filesystem;

// A ClOrvVisitLog is driven here through its cycle: Start reads the old file, AddVisit or
// RecordVisit adds to the counts, Write puts the merged result back. AddVisit takes title, base
// id, name and path as plain strings, while RecordVisit works them out from an address. Results
// are checked twice, as raw bytes through ReadFile and as counts through a second log that
// ReadBack loads. One m_log serves the rows of each table, so Start must also drop what the
// previous row left. The tests of failing calls use paths under "/logs" in a ClTestEnv instead of
// the real folder.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

// Binary mode keeps CR LF as two bytes, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, just as an empty file does, so this cannot tell the two
// apart.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file if it exists. The stream is a temporary, flushed and closed at the end of the
// statement, so the bytes are on disk before the caller's next line reads them.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of a text ended by CR LF; a last line without one is "<unended>".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    // Each step resumes two bytes past the CR LF just found. For "a\r\nb\r\n" the ends are 1 and
    // 4, and from finishes at 6, the size, so nothing is left over.
    for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    if (from != text.size())
        lines.push_back("<unended>" + text.substr(from));
    return lines;
}

// A log of one title, one base and the given documents: path -> cnt text
// (empty: no cnt).
std::string OldLog(const std::vector<std::pair<std::string, std::string>>& docs, const std::string& name = "N")
{
    // The values go into the text as they are, without escaping, so callers must pass text that is
    // already valid inside an attribute.
    std::string text = std::string(kDeclaration) + "<log ver=\"1.0\">\r\n  <cd title=\"T\">\r\n    <db dbid=\"{G}\" name=\"" +
                       name + "\">\r\n";
    // An empty count only closes the path's quote: {"p", ""} gives path="p" and {"p", "5"} gives
    // path="p" cnt="5".
    for (const auto& [path, count] : docs)
        text += "      <doc path=\"" + path + (count.empty() ? "\"" : "\" cnt=\"" + count + "\"") + "/>\r\n";
    return text + "    </db>\r\n  </cd>\r\n</log>\r\n";
}

// An address of base id and object type with path.
ClOrvParam Param(const std::string& dbid, const GUID& type, const std::string& path, ClNfDataBase* base = nullptr)
{
    // Leaving base null makes the address look typed by hand. Unless the log can look the base up
    // by its id, such a visit is filed under the empty title, which is why several tests ask
    // GetCount for "".
    ClOrvParam param;
    param.m_strProtocol = "orvp";
    param.m_strNameSpace = dbid.c_str();
    param.SetObjID(type);
    param.m_strPath = path.c_str();
    param.m_pDb = base;
    return param;
}

class VisitLogTest : public ShellTest {
protected:
    // Returns a new string on each call, so LogPath().c_str() is good only within the statement
    // that uses it; don't keep the pointer.
    std::string LogPath() const { return (m_dir / "OrvLog.xml").string(); }
    // A fresh log read from the written file.
    ClOrvVisitLog* ReadBack()
    {
        // Replaces the log of the previous call, so a pointer returned earlier dangles from here
        // on. A failed Load is reported but doesn't stop the test, and the pointer returned is
        // never null.
        m_readBack = std::make_unique<ClOrvVisitLog>();
        const std::string text = ReadFile(LogPath());
        EXPECT_TRUE(m_readBack->Load(text.data(), text.size(), nullptr)) << text;
        return m_readBack.get();
    }

    // The log under test. It is separate from m_readBack so that a count seen there must have come
    // through the file and not from memory.
    ClOrvVisitLog m_log;
    std::unique_ptr<ClOrvVisitLog> m_readBack;
};

TEST_F(VisitLogTest, OneVisitGivesTheLayoutByteForByte)
{
    // A null style sheet and an empty one must give the same bytes, with no processing instruction
    // at all.
    const struct {
        const char* styleSheet;
        std::string second;  // the line after the declaration
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"OrvLog.xsl", "<?xml-stylesheet href=\"OrvLog.xsl\" type=\"text/xsl\"?>\r\n"},
    };
    for (const auto& c : cases) {
        m_log.Start(LogPath().c_str(), nullptr);
        m_log.AddVisit("T", "{G}", "N", "|0x00000001|0x00000000");
        ASSERT_TRUE(m_log.Write(LogPath().c_str(), c.styleSheet));
        // The layout is two spaces per level, CR LF after every line including the last, and a doc
        // closed in its own tag because it holds nothing.
        EXPECT_EQ(ReadFile(LogPath()), std::string(kDeclaration) + c.second +
                                           "<log ver=\"1.0\">\r\n"
                                           "  <cd title=\"T\">\r\n"
                                           "    <db dbid=\"{G}\" name=\"N\">\r\n"
                                           "      <doc path=\"|0x00000001|0x00000000\" cnt=\"1\"/>\r\n"
                                           "    </db>\r\n"
                                           "  </cd>\r\n"
                                           "</log>\r\n")
            << (c.styleSheet ? c.styleSheet : "(null)");
        // Without this the next row's Start would read the count just written, and its visit would
        // give cnt="2" instead of the expected "1".
        fs::remove(LogPath());
    }
}

TEST_F(VisitLogTest, SiblingsAreWrittenOnceEachUnderTheirParents)
{
    m_log.Start(LogPath().c_str(), nullptr);
    m_log.AddVisit("T1", "{A}", "Base A", "a1");
    // The empty name must not wipe out the one given before: the expected lines still show "Base
    // A" for this document.
    m_log.AddVisit("T1", "{A}", "", "a2");
    m_log.AddVisit("T1", "{B}", "Base B", "b1");
    m_log.AddVisit("T2", "{C}", "Base C", "c1");
    const std::vector<std::string> lines = Lines(m_log.GetText(nullptr));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "<log ver=\"1.0\">");
    EXPECT_EQ(lines.back(), "</log>");
    // Siblings come in the maps' order: compared as sets, each under its parent.
    std::vector<std::string> tree;
    // These hold the latest opening lines seen, so each doc line can be joined to the parents it
    // was written under. The prefixes include the indentation, so a doc at the wrong depth is not
    // collected and the comparison fails.
    std::string cd;
    std::string db;
    for (const std::string& line : lines) {
        if (line.rfind("  <cd ", 0) == 0)
            cd = line;
        else if (line.rfind("    <db ", 0) == 0)
            db = line;
        else if (line.rfind("      <doc ", 0) == 0)
            tree.push_back(cd + db + line);
    }
    std::sort(tree.begin(), tree.end());
    EXPECT_EQ(tree, (std::vector<std::string>{
                        "  <cd title=\"T1\">    <db dbid=\"{A}\" name=\"Base A\">      <doc path=\"a1\" cnt=\"1\"/>",
                        "  <cd title=\"T1\">    <db dbid=\"{A}\" name=\"Base A\">      <doc path=\"a2\" cnt=\"1\"/>",
                        "  <cd title=\"T1\">    <db dbid=\"{B}\" name=\"Base B\">      <doc path=\"b1\" cnt=\"1\"/>",
                        "  <cd title=\"T2\">    <db dbid=\"{C}\" name=\"Base C\">      <doc path=\"c1\" cnt=\"1\"/>",
                    }));
    // Three bases and two titles, though there are four documents: a parent opened anew for each
    // document would raise these numbers.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    </db>"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  </cd>"), 2);
}

TEST_F(VisitLogTest, CountsCarryOverFromTheOldFile)
{
    // Old counts follow the C prefixes: "0x10" is 16 and two visits make 18, while "017" is 15.
    // When one base lists the same path twice, the later count replaces the earlier, so 4 and 9
    // give 9, not 13. That differs from one document filed under two keys, whose counts are added.
    const struct {
        const char* what;
        std::string old;  // "" : no file
        int visits;
        DWORD count;      // afterwards; 0: not in the file
        const char* cnt;  // the written attribute, when counted
    } cases[] = {
        {"the same document twice", "", 2, 2, "cnt=\"2\""},
        {"a hexadecimal count and two visits", OldLog({{"p", "0x10"}}), 2, 18, "cnt=\"18\""},
        {"an octal count", OldLog({{"p", "017"}}), 0, 15, "cnt=\"15\""},
        {"a count of 0", OldLog({{"p", "0"}}), 0, 0, nullptr},
        {"an unreadable count", OldLog({{"p", "many"}}), 0, 0, nullptr},
        {"no count", OldLog({{"p", ""}}), 0, 0, nullptr},
        {"a count of 0 and a visit", OldLog({{"p", "0"}}), 1, 1, "cnt=\"1\""},
        {"the later of two counts", OldLog({{"p", "4"}, {"p", "9"}}), 0, 9, "cnt=\"9\""},
    };
    for (const auto& c : cases) {
        // The log written by the previous row would otherwise be this row's old file, also where
        // the row asks for none.
        fs::remove(LogPath());
        if (!c.old.empty())
            WriteFile(LogPath(), c.old);
        m_log.Start(LogPath().c_str(), nullptr);
        for (int i = 0; i < c.visits; ++i)
            m_log.AddVisit("T", "{G}", "N", "p");
        ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr)) << c.what;
        const std::string text = ReadFile(LogPath());
        // GetCount gives 0 both for a count of 0 and for a document that is not there. The search
        // of the text below settles which: a document without a count must not be written at all.
        EXPECT_EQ(ReadBack()->GetCount("T", "{G}", "p"), c.count) << c.what;
        if (c.cnt != nullptr)
            EXPECT_NE(text.find(c.cnt), std::string::npos) << c.what << "\n" << text;
        else
            EXPECT_EQ(text.find("<doc "), std::string::npos) << c.what << "\n" << text;
        // A bad cnt value spoils only its own document. The file is still a log, so no copy of it
        // is set aside.
        EXPECT_FALSE(fs::exists(LogPath() + ".bak")) << c.what;
    }
}

TEST_F(VisitLogTest, OnlyDocumentWindowsWithABaseIdOrPathCount)
{
    // The object type decides first: only the TypeID_TextDoc rows count. Of those, a base id or a
    // path is enough, and the visit is dropped only when both are empty.
    const struct {
        const char* what;
        ClOrvParam visit;
        bool counted;
    } cases[] = {
        {"a document window", Param("{G}", TypeID_TextDoc, "p"), true},
        {"a document window without a path", Param("{G}", TypeID_TextDoc, ""), true},
        {"a document window without a base id", Param("", TypeID_TextDoc, "p"), true},
        {"neither base id nor path", Param("", TypeID_TextDoc, ""), false},
        {"a base window", Param("{G}", TypeID_DbDoc, "p"), false},
        {"a search window", Param("{G}", TypeID_FindDoc, "p"), false},
    };
    for (const auto& c : cases) {
        // Nothing is written in this test, so each Start finds no file and begins from zero. That
        // matters for the last two rows, which share "{G}" and "p" with the first: counts left
        // from it would show as 2 where 0 is expected.
        m_log.Start(LogPath().c_str(), nullptr);
        m_log.RecordVisit(&c.visit);
        m_log.RecordVisit(&c.visit);
        const DWORD expected = c.counted ? 2u : 0u;
        EXPECT_EQ(m_log.GetCount("", c.visit.m_strNameSpace, c.visit.m_strPath), expected) << c.what;
        // The text must agree with GetCount, so a refused visit may not leave an empty doc element
        // behind.
        EXPECT_EQ(m_log.GetText(nullptr).find("<doc ") != std::string::npos, c.counted) << c.what;
    }
}

TEST_F(VisitLogTest, AVisitIsCountedOnlyWhileStarted)
{
    const ClOrvParam visit = Param("{G}", TypeID_TextDoc, "p");
    // Comes before Start, so it must leave no trace, neither now nor in the file written later.
    m_log.RecordVisit(&visit);
    EXPECT_EQ(m_log.GetCount("", "{G}", "p"), 0u);
    m_log.Start(LogPath().c_str(), nullptr);
    m_log.RecordVisit(&visit);
    ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr));
    // Write ends the counting, so this visit is dropped. The counts themselves stay readable in
    // m_log, which is why the last check finds 1 there and not 0 or 2.
    m_log.RecordVisit(&visit);
    EXPECT_EQ(ReadBack()->GetCount("", "{G}", "p"), 1u);
    EXPECT_EQ(m_log.GetCount("", "{G}", "p"), 1u) << "not after the write";
}

TEST_F(VisitLogTest, ValuesThatNeedEscapingReadBackAsTheyWere)
{
    // Holds the markup characters and a tab. A literal tab in an attribute value is turned into a
    // space by XML parsers, so the tab has to be written as a character reference to come back as
    // the same key.
    const std::string path = "a&b<c>d\"e\tf";
    m_log.Start(LogPath().c_str(), nullptr);
    m_log.AddVisit("T&<>\"", "{G}", "N \"1\"", path.c_str());
    // The style sheet's name goes into the quoted href of a processing instruction and needs the
    // same escaping as the attributes, or its quote would end the value early.
    ASSERT_TRUE(m_log.Write(LogPath().c_str(), "a&b\".xsl"));
    const std::string text = ReadFile(LogPath());
    EXPECT_NE(text.find("<doc path=\"a&amp;b&lt;c&gt;d&quot;e&#9;f\" cnt=\"1\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<cd title=\"T&amp;&lt;&gt;&quot;\">"), std::string::npos) << text;
    EXPECT_NE(text.find("href=\"a&amp;b&quot;.xsl\""), std::string::npos) << text;

    // Starting again from the written file shows that reading undoes the escaping exactly: the
    // lookup uses the raw strings. If one character differed, the next visit would open a second
    // entry with count 1 instead of raising this one to 2.
    m_log.Start(LogPath().c_str(), nullptr);
    EXPECT_EQ(m_log.GetCount("T&<>\"", "{G}", path.c_str()), 1u);
    EXPECT_STREQ(m_log.GetName("T&<>\"", "{G}"), "N \"1\"");
    m_log.AddVisit("T&<>\"", "{G}", "", path.c_str());
    ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr));
    EXPECT_EQ(ReadBack()->GetCount("T&<>\"", "{G}", path.c_str()), 2u);
}

TEST_F(VisitLogTest, AKeyXmlCannotCarryIsNotCounted)
{
    m_log.Start(LogPath().c_str(), nullptr);
    // XML 1.0 has no way to write control characters such as 0x01 or 0x1F, not even as references,
    // so one such key would make the whole file unreadable. The literal is split because "\x01b"
    // would be read as a single hexadecimal escape that takes in the b.
    m_log.AddVisit("T", "{G}", "N", "a\x01" "b");
    m_log.AddVisit("T\x1f", "{G}", "N", "p");
    m_log.AddVisit("T", "{G}", "N", "fine");
    // Dropping a key is not a failure: Write still succeeds, and the sound document beside the two
    // bad ones keeps its count.
    ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr));
    ClOrvVisitLog* back = ReadBack();
    EXPECT_EQ(back->GetCount("T", "{G}", "fine"), 1u);
    EXPECT_EQ(back->GetCount("T", "{G}", "a\x01" "b"), 0u);
}

TEST_F(VisitLogTest, ABaseOfTheConfigurationGivesTitleAndNameAndItsCurrentName)
{
    // The keys must be set before WriteConfiguration puts them into the file, and the file must
    // exist before Start reads it. Start here is the fixture's own and brings up the program;
    // m_log.Start comes later, once there is a storage master to hand it.
    m_baseKeys[1] = "CDRomTitle = Title 1\n";
    WriteConfiguration("", 2);
    Start();
    ClNfStorageMaster* master = GuiApp().StorageMaster();
    GUID first = GUID_NULL;
    // The master finds bases by GUID, so the id's text is converted first.
    ASSERT_EQ(SrvChartoCLSID(BaseId(1).c_str(), &first), S_OK);
    ClNfDataBase* base = master->GetDbFromGuid(first);
    ASSERT_NE(base, nullptr);

    // The old file knows base 1 by an old name and an unknown base by its own.
    WriteFile(LogPath(), std::string(kDeclaration) + "<log ver=\"1.0\"><cd title=\"Title 1\"><db dbid=\"" + BaseId(1) +
                             "\" name=\"Old name\"><doc path=\"old\" cnt=\"3\"/></db><db dbid=\"{unknown}\" "
                             "name=\"Gone\"><doc path=\"x\" cnt=\"1\"/></db></cd></log>");
    // With a master given, the name from the configuration wins over the one in the file. A base
    // the master doesn't know keeps the file's name, so its history isn't lost. The old file has
    // no line breaks between its elements, which the reader must accept.
    m_log.Start(LogPath().c_str(), master);
    EXPECT_STREQ(m_log.GetName("Title 1", BaseId(1).c_str()), "Base 1");
    EXPECT_STREQ(m_log.GetName("Title 1", "{unknown}"), "Gone");

    // With the base bound, the title comes from the base, "Title 1", so the new document lands
    // beside the old one under the same title and id.
    const ClOrvParam visit = Param(BaseId(1), TypeID_TextDoc, "new", base);
    m_log.RecordVisit(&visit);
    ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr));
    const std::string text = ReadFile(LogPath());
    EXPECT_NE(text.find("<db dbid=\"" + BaseId(1) + "\" name=\"Base 1\">"), std::string::npos) << text;
    // The old name must be gone altogether; finding it would mean a second element for the same
    // base.
    EXPECT_EQ(text.find("Old name"), std::string::npos) << text;
    ClOrvVisitLog* back = ReadBack();
    EXPECT_EQ(back->GetCount("Title 1", BaseId(1).c_str(), "old"), 3u);
    EXPECT_EQ(back->GetCount("Title 1", BaseId(1).c_str(), "new"), 1u);
}

// However a document window was opened, from a list (its base bound, the
// id as the program writes it) or by an address typed by hand (lower-cased
// when parsed, no base bound), the document has one key: the base id in
// upper case under the title of the base the program knows by that id.
// Old files that filed one document under two keys still read: their
// counts are added.
TEST_F(VisitLogTest, ADocumentOpenedByAddressOrFromAListHasOneKey)
{
    // Both ids contain letters, so lower-casing changes them. With ids of digits alone the two
    // spellings would be equal and the test would prove nothing.
    const std::string id = "{ABCDEF01-0000-0000-0000-00000000000A}";
    const std::string unknown = "{ABCDEF02-0000-0000-0000-00000000000B}";
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), ::tolower);
        return text;
    };
    WriteConfiguration("", 0,
                       "\n[Root\\Storages\\St]\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},"
                       "<CommonComponentPath>\\OrvStore.dll\nName = Storage\n[Root\\Storages\\St\\Base]\n"
                       "DBName = Base\nDBID = " +
                           id + "\nDbRootPath = <MainDir>/Bases/1\nCDRomTitle = Disc\n");
    Start();
    ClNfStorageMaster* master = GuiApp().StorageMaster();
    GUID guid = GUID_NULL;
    // The GUID parsed from the configured id is what leads to the base, so the lookup doesn't
    // depend on letter case.
    ASSERT_EQ(SrvChartoCLSID(id.c_str(), &guid), S_OK);
    ClNfDataBase* base = master->GetDbFromGuid(guid);
    ASSERT_NE(base, nullptr);
    // A log of the entries (title, base id, cnt) of document "p".
    const auto oldLog = [](const std::vector<std::tuple<std::string, std::string, int>>& entries) {
        std::string text = std::string(kDeclaration) + "<log ver=\"1.0\">";
        for (const auto& [title, dbid, count] : entries)
            text += "<cd title=\"" + title + "\"><db dbid=\"" + dbid + "\" name=\"\"><doc path=\"p\" cnt=\"" +
                    std::to_string(count) + "\"/></db></cd>";
        return text + "</log>";
    };

    // In the last two rows the old file has a lower-case id under an empty title. Its 2 moves to
    // "Disc" and the upper-case id: with one visit that makes 3, and with the 3 already filed
    // there it makes 5. For the unknown base there is no title to find, so only the letter case of
    // the id changes.
    const struct {
        const char* what;
        std::string old;  // "": no file
        int fromList;
        int byAddress;
        std::string addressId;  // the base id typed in the address
        std::string title;      // the one key afterwards
        std::string dbid;
        DWORD count;
    } cases[] = {
        {"opened by address and from a list", "", 1, 1, lower(id), "Disc", id, 2},
        {"opened by address only", "", 0, 2, lower(id), "Disc", id, 2},
        {"a base the program does not know", "", 0, 2, lower(unknown), "", unknown, 2},
        {"an old entry filed by address", oldLog({{"", lower(id), 2}}), 1, 0, "", "Disc", id, 3},
        {"an old file with both keys", oldLog({{"", lower(id), 2}, {"Disc", id, 3}}), 0, 0, "", "Disc", id, 5},
    };
    for (const auto& c : cases) {
        fs::remove(LogPath());
        if (!c.old.empty())
            WriteFile(LogPath(), c.old);
        m_log.Start(LogPath().c_str(), master);
        const ClOrvParam listed = Param(id, TypeID_TextDoc, "p", base);
        // In rows with an empty addressId, byAddress is 0, so this address is built but never
        // recorded.
        const ClOrvParam typed = Param(c.addressId, TypeID_TextDoc, "p");
        for (int i = 0; i < c.fromList; ++i)
            m_log.RecordVisit(&listed);
        for (int i = 0; i < c.byAddress; ++i)
            m_log.RecordVisit(&typed);
        ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr)) << c.what;
        const std::string text = ReadFile(LogPath());
        size_t bases = 0;
        // The space after "<db" keeps closing tags and longer element names out of the count.
        // Exactly one base element means no second key survived.
        for (size_t at = text.find("<db "); at != std::string::npos; at = text.find("<db ", at + 1))
            ++bases;
        EXPECT_EQ(bases, 1u) << c.what << "\n" << text;
        // The title's line and the base's line must be adjacent, which ties the id to that title
        // and not merely to the file.
        EXPECT_NE(text.find("<cd title=\"" + c.title + "\">\r\n    <db dbid=\"" + c.dbid + "\""), std::string::npos)
            << c.what << "\n" << text;
        EXPECT_EQ(ReadBack()->GetCount(c.title.c_str(), c.dbid.c_str(), "p"), c.count) << c.what;
    }
}

TEST_F(VisitLogTest, ACommentOrTextBetweenElementsDropsNothing)
{
    // The comments, the stray text and the processing instruction stand before, between and inside
    // elements. A reader that stopped at the first node that is no element would lose base {B} or
    // its document.
    WriteFile(LogPath(), std::string(kDeclaration) +
                             "<log ver=\"1.0\">\r\n  <!-- kept by hand -->\r\n  <cd title=\"T\">\r\n"
                             "    <db dbid=\"{A}\" name=\"A\"><doc path=\"a\" cnt=\"1\"/></db>\r\n"
                             "    <!-- between -->stray text<?pi x?>\r\n"
                             "    <db dbid=\"{B}\" name=\"B\"><!-- in --><doc path=\"b\" cnt=\"2\"/></db>\r\n"
                             "  </cd>\r\n</log>\r\n");
    m_log.Start(LogPath().c_str(), nullptr);
    EXPECT_EQ(m_log.GetCount("T", "{A}", "a"), 1u);
    EXPECT_EQ(m_log.GetCount("T", "{B}", "b"), 2u);
    ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr));
    EXPECT_EQ(ReadBack()->GetCount("T", "{B}", "b"), 2u);
    // Such additions don't make the file a foreign one, so it is rewritten in place without a
    // copy.
    EXPECT_FALSE(fs::exists(LogPath() + ".bak"));
}

TEST_F(VisitLogTest, AFileThatIsNoLogIsKeptAsBakAndAFreshLogWritten)
{
    // The third case needs its length spelled out, since a string built from the literal alone
    // would stop at the NUL: 16 bytes of element, the NUL and 4 of "tail" make 21. The second case
    // is well-formed XML, so the root's name must be checked too. An empty file counts as no log,
    // unlike a missing one.
    const std::string cases[] = {
        "<log ver=\"1.0\"><cd title=\"T\">",                         // cut short
        "<other><cd title=\"T\"><db dbid=\"{G}\"/></cd></other>",    // another root
        std::string("<log ver=\"1.0\"/>\0tail", 21),                 // a NUL inside
        "",                                                          // empty
    };
    for (const std::string& old : cases) {
        WriteFile(LogPath(), old);
        // A copy from an earlier run is already there and must be replaced, not make the write
        // fail.
        WriteFile(LogPath() + ".bak", "an older copy");
        m_log.Start(LogPath().c_str(), nullptr);
        m_log.AddVisit("T", "{G}", "N", "p");
        ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr)) << old;
        EXPECT_EQ(ReadFile(LogPath() + ".bak"), old);
        // Exactly 1: nothing from the rejected file may leak into the new log, although one case
        // names the same title and base.
        EXPECT_EQ(ReadBack()->GetCount("T", "{G}", "p"), 1u) << old;
        // The next run finds a log: the copy stays as it is.
        m_log.Start(LogPath().c_str(), nullptr);
        ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr));
        EXPECT_EQ(ReadFile(LogPath() + ".bak"), old);
    }
}

TEST_F(VisitLogTest, AMissingFileIsCreatedAndTheFolderHoldsNothingElse)
{
    // No visits and no old file still give a file: a root element closed in its own tag.
    m_log.Start(LogPath().c_str(), nullptr);
    ASSERT_TRUE(m_log.Write(LogPath().c_str(), nullptr));
    EXPECT_EQ(ReadFile(LogPath()), std::string(kDeclaration) + "<log ver=\"1.0\"/>\r\n");
    // Listing the folder shows that neither a temporary file nor a ".bak" remains. Orv.ini is the
    // fixture's configuration. The names are sorted because directory iteration has no fixed
    // order.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Orv.ini", "OrvLog.xml"}));
}

TEST_F(VisitLogTest, AFailedStepLeavesTheOldLogWhole)
{
    // The old count is 5 and one visit is added, so a log that got through would read 6 and differ
    // from these bytes.
    const std::string old = OldLog({{"p", "5"}});
    const struct {
        const char* what;
        unsigned ops;
    } cases[] = {
        {"the rename over the log", kTestOpRename},
        {"the write of the new bytes", kTestOpWrite},
        {"the sync of the new file", kTestOpSync},
        {"making the new file", kTestOpOpen},
    };
    for (const auto& c : cases) {
        // A fresh environment for each row, so that no file or fault carries over. The scope is
        // declared after it and therefore ends first.
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_TRUE(env.PutFile("/logs/OrvLog.xml", old));
        m_log.Start("/logs/OrvLog.xml", nullptr);
        m_log.AddVisit("T", "{G}", "N", "p");
        // Set only after Start has read the old log, so the fault meets the calls of Write. Armed
        // earlier, the failing open could strike the reading instead.
        env.FailCall(c.ops, 1, EIO, true);
        EXPECT_FALSE(m_log.Write("/logs/OrvLog.xml", nullptr)) << c.what;
        // Cleared before the checks, which use the same environment to read the file and list the
        // folder.
        env.ClearFault();
        std::string now;
        ASSERT_TRUE(env.GetFile("/logs/OrvLog.xml", &now)) << c.what;
        EXPECT_EQ(now, old) << c.what;
        std::vector<ClOsDirEntry> entries;
        ASSERT_EQ(env.ListDir("/logs", &entries), 0);
        EXPECT_EQ(entries.size(), 1u) << c.what << ": no new file left behind";
    }
}

TEST_F(VisitLogTest, TheKeptCopyIsMadeBeforeAnythingIsWritten)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ASSERT_TRUE(env.PutFile("/logs/OrvLog.xml", "not a log"));
    // Start finds the file unreadable, but the copy is made only in Write, so the fault can still
    // be set in between.
    m_log.Start("/logs/OrvLog.xml", nullptr);
    // The copy cannot be made: the unreadable file stays and nothing is written.
    env.FailCall(kTestOpRename, 1, EACCES);
    // The first rename here is the one to ".bak", not the one over the log as in the test before.
    // Going on after it failed would replace the only copy of the old bytes, so Write has to give
    // up.
    EXPECT_FALSE(m_log.Write("/logs/OrvLog.xml", nullptr));
    std::string now;
    ASSERT_TRUE(env.GetFile("/logs/OrvLog.xml", &now));
    EXPECT_EQ(now, "not a log");
    EXPECT_FALSE(env.GetFile("/logs/OrvLog.xml.bak", &now));
}

TEST_F(VisitLogTest, TheShellCountsThroughItsPartsBetweenPostConnectAndExit)
{
    // The application starts the log at post-connect and writes it at exit
    // through its parts; here the library's own parts do the log's share.
    class ClLogParts : public shelltest::ClFakeParts {
    public:
        // Calls the library's base class by name, bypassing what ClFakeParts does for these two
        // calls, so a real log is read and written while the other parts stay fake.
        void StartVisitLog(LPCSTR logFile) override { ClGuiShellParts::StartVisitLog(logFile); }
        void WriteVisitLog(LPCSTR logFile, LPCSTR styleSheet) override
        {
            ClGuiShellParts::WriteVisitLog(logFile, styleSheet);
        }
    } parts;
    // Must come before Start, because the log is started during post-connect, and parts set later
    // would miss that call.
    GuiSetShellParts(&parts);
    WriteConfiguration("OrvLogFile = " + LogPath() + "\nOrvLogStyleSheet = OrvLog.xsl\n");
    Start();
    ClOrvParam visit = Param(BaseId(1), TypeID_TextDoc, "doc.htm");
    GuiShellParts()->RecordVisit(&visit);
    GuiShellParts()->RecordVisit(&visit);
    // The file is written during exit, so the log can be read only after this line.
    _OrvGuiExit();
    // The parts object is local to this test. The fixture's own parts are put back before it goes
    // out of scope, so the shell isn't left with a dangling pointer.
    GuiSetShellParts(&m_parts);
    const std::vector<std::string> lines = Lines(ReadFile(LogPath()));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "<?xml-stylesheet href=\"OrvLog.xsl\" type=\"text/xsl\"?>");
    EXPECT_EQ(ReadBack()->GetCount("", BaseId(1).c_str(), "doc.htm"), 2u);
}

}  // namespace
