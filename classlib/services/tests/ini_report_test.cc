// Broken ini texts: each gives its report text in an "Ini report" box (or
// only records it), never a crash; the report layouts of section lines,
// references and substitutions; reports cut at the 512-byte buffer;
// silent mode; files that include each other; an unreadable "#reginc".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "classlib/services/inireport.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"

using initest::ParsedText;
using initest::TempDir;

namespace {

// What to do with the parsed text before looking at the boxes.
enum class Action { parse, readKey, sectionOfKey };

// One table row. The text is parsed first, then the action names an extra step on key k of section
// S. The field loads is the expected result of LoadText, and message is only a part of the
// expected box text, since the full layouts are checked by the tests further down.
struct BrokenCase {
    const char* text;
    Action action;
    bool loads;
    const char* message;  // in the single box; null: no box
};

TEST(IniBrokenText, EachGivesItsReport)
{
    // A bad line seldom fails the load: only the include that names a key, [A:k], expects false,
    // while a missing file, an unknown section or an unclosed bracket still loads. Null messages
    // mark the silent cases: both "#reginc" rows, the unclosed quoted name, and an unknown macro
    // met by IniGetValue. The same macro met by IniGetSectionOfKey does give a box.
    const BrokenCase cases[] = {
        {"[Open\nk = v\n", Action::parse, true, "Неправильный формат секции"},
        {"[A]\n[..\\..\\X]\n", Action::parse, true, "Неправильный формат секции"},
        {"[S]\n#include = [A:k]\n", Action::parse, false, "Ссылка не на секцию"},
        {"[S]\n#include = nonsense\n", Action::parse, true, "Неправильный формат ссылки"},
        {"[S]\n#include = [A,,x=1]\n", Action::parse, true, "{,<Key>=<Value>} запрещено"},
        {"[S]\n#include = [A,missing.ini]\n", Action::parse, true, "Не найден файл включения"},
        {"[S]\n#include = [Nope]\n", Action::parse, true, "не найдена включаемая секция Nope"},
        {"[S]\n#include = [<nomacro>]\n", Action::parse, true, "Ошибка подстановки"},
        {"[S]\n#reginc = [A,HKXX\\Key\\Value]\n", Action::parse, true, nullptr},
        {"[S]\n#reginc = [A,HKCU\\NoSuchKey\\Value]\n", Action::parse, true, nullptr},
        {"[S]\nk = [A:b,missing.ini]\n", Action::readKey, true, "Не найден файл ссылки"},
        {"[S]\nk = [Nowhere:b]\n", Action::readKey, true, "не найдена секция ссылки \"Nowhere\""},
        {"[S]\nk = [S:nokey]\n", Action::readKey, true, "не найдена запись ссылки \"nokey\""},
        {"[S]\nk = [S:b\n", Action::readKey, true, "Неправильный формат ссылки"},
        {"[S]\nk = [S:b,,x=1]\nb = 1\n", Action::readKey, true, "{,<Key>=<Value>} запрещено"},
        {"[S]\nk = <nomacro>\n", Action::readKey, true, nullptr},
        {"[S]\nk = plain\n", Action::sectionOfKey, true, "Ссылка не на секцию"},
        {"[S]\nk = [S:b]\nb = 1\n", Action::sectionOfKey, true, "Ссылка не на секцию"},
        {"[S]\nk = <nomacro>\n", Action::sectionOfKey, true, "Ошибка подстановки"},
        {"[S]\nk = [Nowhere]\n", Action::sectionOfKey, true, "не найдена секция ссылки"},
        {"[S]\n\"unclosed = 1\n", Action::parse, true, nullptr},
    };
    for (const BrokenCase& c : cases) {
        // The boxes must be in place before the text, because ParsedText parses in its constructor
        // and may report from there. A fresh object for each row also makes m_calls[0] the first
        // box of that row.
        ClScriptedBoxes boxes;
        ParsedText text(c.text);
        EXPECT_EQ(text.Loaded() != 0, c.loads) << c.text;
        if (c.action != Action::parse) {
            ClIniKeyNode* key = IniFindKey(text.Section("S"), "k");
            ASSERT_NE(key, nullptr) << c.text;
            if (c.action == Action::readKey) {
                EXPECT_EQ(IniGetValue(key), nullptr) << c.text;
                // A reference that failed is never read as its own text.
                EXPECT_EQ(IniGetValue(key), nullptr) << c.text;
            } else {
                EXPECT_EQ(IniGetSectionOfKey(key), nullptr) << c.text;
            }
        }
        if (!c.message) {
            // The streamed m_calls[0] is evaluated only when the check fails, and then the list
            // has an element, so indexing it is valid here.
            EXPECT_TRUE(boxes.m_calls.empty()) << c.text << boxes.m_calls[0].m_text;
            continue;
        }
        // This must be fatal, as the lines below index the first box. Later boxes are not looked
        // at, so a second read of a failed reference may report again.
        ASSERT_FALSE(boxes.m_calls.empty()) << c.text;
        EXPECT_NE(boxes.m_calls[0].m_text.find(c.message), std::string::npos) << c.text << boxes.m_calls[0].m_text;
        EXPECT_EQ(boxes.m_calls[0].m_caption, "Ini report");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_OK);
    }
}

TEST(IniReportLayout, SectionLineShowsTheLineAndACaret)
{
    ClScriptedBoxes boxes;
    // The line has two blanks and no closing bracket. The whole box text is compared, so the
    // blanks before the caret, the "\r\n" after it and the plain "\n" elsewhere are all fixed by
    // this test.
    ParsedText text("[S]\n[Bad  \n");
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Файл /virtual/test.ini\n[S]\n[Bad      ^\r\n\nНеправильный формат секции");
}

TEST(IniReportLayout, ReferenceShowsFileSectionAndKey)
{
    ClScriptedBoxes boxes;
    // The reference is well formed and section S exists, so only the lookup of key none can fail.
    // The report then quotes the key's line and names the file, the section and the missing key.
    ParsedText text("[S]\nk = [S:none]\n");
    IniGetValue(IniFindKey(text.Section("S"), "k"));
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text,
              "Файл /virtual/test.ini\n[S]\nk = [S:none]\n\nВ файле \"/virtual/test.ini\", секции \"S\" не "
              "найдена запись ссылки \"none\"");
}

TEST(IniReportLayout, TopLevelKeyShowsTheFileAsItsSection)
{
    ClScriptedBoxes boxes;
    ParsedText text("k = [:none]\n");
    IniGetValue(IniFindKey(text.File(), "k"));
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    // A key above the first section line has no section name to show, so the file name stands in
    // the brackets too. Only this head is compared; the wording after it is left open.
    const std::string head = "Файл /virtual/test.ini\n[/virtual/test.ini]\nk = [:none]\n\n";
    EXPECT_EQ(boxes.m_calls[0].m_text.substr(0, head.size()), head);
}

TEST(IniReportLayout, SubstitutionListsTheChainNewestFirst)
{
    ClScriptedBoxes boxes;
    // Three keys lead to the failure: sec needs outer, outer needs inner, and inner needs none,
    // which no key defines. The expected list runs from the key that was asked for down to the one
    // that failed, each with its file and section path.
    ParsedText text("[S]\n[S\\T]\nouter = <inner>\ninner = <none>\nsec = <outer>\n");
    ClIniKeyNode* sec = IniFindKey(text.Section("S\\T"), "sec");
    // Asking for the section is what brings up the box; a plain IniGetValue of an unknown macro
    // stays silent.
    EXPECT_EQ(IniGetSectionOfKey(sec), nullptr);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text,
              "Ошибка подстановки\n\n"
              "/virtual/test.ini:\\S\\T: sec = <outer>\n"
              "/virtual/test.ini:\\S\\T: outer = <inner>\n"
              "/virtual/test.ini:\\S\\T: inner = <none>\n");
}

TEST(IniReportLayout, LongReportsAreCutAtTheBuffer)
{
    ClScriptedBoxes boxes;
    std::string longName(2000, 'n');
    ParsedText text("[" + longName + "\n");
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    // The name alone has 2000 characters, so the report fills the buffer, and one byte of it goes
    // to the ending zero: 512 bytes hold 511 characters.
    EXPECT_EQ(boxes.m_calls[0].m_text.size(), static_cast<size_t>(INI_REPORT_SIZE - 1));
    // A report made by a direct call, without any parsing, has to respect the same limit.
    // Measuring it with strlen also needs the ending zero to be in place.
    IniReportDuplicate(longName.c_str());
    EXPECT_EQ(std::strlen(IniReportText()), static_cast<size_t>(INI_REPORT_SIZE - 1));
}

TEST(IniReportLayout, SilentModeShowsNothing)
{
    ClScriptedBoxes boxes;
    // Silent mode outlasts this test, so the previous state is kept and put back right after the
    // parse, before any check.
    BOOL previous = SfcSetSilentMode(TRUE);
    ParsedText text("[Open\n");
    SfcSetSilentMode(previous);
    EXPECT_TRUE(boxes.m_calls.empty());
    // Silent mode drops only the box: the report is still composed and can be read from
    // IniReportText.
    EXPECT_NE(std::string(IniReportText()).find("Неправильный формат секции"), std::string::npos);
}

// Counts the section itself, its keys and everything below it. deepest is a running maximum that
// the caller must set to 0 first. A file with one section holding one key gives 1 + (1 + 1) = 3
// nodes and a deepest of 1.
int CountNodes(ClIniSectionNode* section, int depth, int& deepest)
{
    deepest = std::max(deepest, depth);
    int count = 1 + section->GetKeyCount();
    for (int i = 0; i < section->GetSectionCount(); ++i)
        count += CountNodes(section->GetSubSection(i), depth + 1, deepest);
    return count;
}

TEST(IniLimits, SectionsNestNoDeeperThanTheLimit)
{
    ClScriptedBoxes boxes;
    std::string path;
    for (int i = 0; i < INI_MAX_DEPTH + 50; ++i)
        path += "a\\";
    ParsedText text("[" + path + "]\nk = 1\n");
    int deepest = 0;
    CountNodes(text.File(), 0, deepest);
    // Equality, not just an upper bound: the sections down to the limit are made even though the
    // line as a whole is reported.
    EXPECT_EQ(deepest, INI_MAX_DEPTH);
    ASSERT_EQ(boxes.m_calls.size(), 1u);  // the section line's report, its long line cut
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(boxes.m_calls[0].m_text.rfind("Файл /virtual/test.ini\n[", 0), 0u);
    EXPECT_EQ(IniFindKey(text.File(), "k")->m_strValue, "1");  // the key stays where the section line left it
}

TEST(IniLimits, IncludesOfTheWholeFileStopAtTheTreeLimit)
{
    // Each section includes the whole file, with the copies earlier
    // sections made: every include doubles the tree.
    ClScriptedBoxes boxes;
    std::string text = "k = 1\n";
    // Without a limit, forty doublings would need more than 10^12 nodes, so the test can end only
    // if the includes stop early.
    for (int i = 0; i < 40; ++i)
        text += "[S" + std::to_string(i) + "]\n#include = []\n";
    ParsedText parsed(text);
    int deepest = 0;
    EXPECT_LE(CountNodes(parsed.File(), 0, deepest), INI_MAX_TREE_NODES);
    EXPECT_LE(deepest, INI_MAX_DEPTH);
    ASSERT_FALSE(boxes.m_calls.empty());
    // Only the last box has to name the size limit; earlier ones are not examined.
    EXPECT_NE(boxes.m_calls.back().m_text.find(INI_TOO_BIG_TEXT), std::string::npos);
}

TEST(IniIncludes, FilesIncludingEachOtherEnd)
{
    TempDir dir;
    dir.Write("a.ini", "[A]\n#include = [B,b.ini]\nfromA = 1\n");
    dir.Write("b.ini", "[B]\n#include = [A,a.ini]\nfromB = 2\n");
    ClScriptedBoxes boxes;
    auto* set = new ClIniFileSet;
    ClIniFileNode* a = set->GetOrLoad(dir.File("a.ini").c_str(), FALSE);
    ASSERT_NE(a, nullptr);
    ClIniSectionNode* sectionA = IniFindSection(a, "A", FALSE);
    // Section A has no fromB line, so finding it there shows that the include of B was carried out
    // in spite of the circle.
    EXPECT_NE(IniFindKey(sectionA, "fromB"), nullptr);
    // Two files in the set mean that the way back from b.ini found the a.ini already there and did
    // not add it again.
    EXPECT_EQ(set->GetFileCount(), 2);
    EXPECT_TRUE(boxes.m_calls.empty());
    set->Release();
}

}  // namespace
