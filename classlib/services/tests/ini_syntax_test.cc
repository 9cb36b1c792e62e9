// The ini text syntax: key lines, references and extra keys parsed from
// tables of lines; section paths, comments, quotes, escapes, directives,
// duplicates and macros in texts parsed into a file set without a disk.
// A quoted name without its closing quote is refused without reading past
// the line; a key whose value is its own macro reads as unavailable
// without hanging and without a box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "classlib/services/iniline.h"
#include "classlib/services/inireport.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"

using initest::ParsedText;

namespace {

// One line and its expected split. The name and value are compared only where isKey is true, so
// the other rows leave them empty.
struct KeyLineCase {
    const char* line;
    bool isKey;
    const char* name;
    const char* value;
};

TEST(IniKeyLine, ParsesNamesAndValuesAsWritten)
{
    // Values keep their escapes at this stage: a@;b stays as it is, and the "@" goes only when the
    // value is read. Quotes go only if they enclose the whole value, so "a;b" loses them while x
    // "a;b" y keeps them. A quoted name is already unescaped here, but the plain name a@=b is not.
    // A tab inside a value becomes a blank, and a ";" before the "=" leaves no key at all.
    const KeyLineCase cases[] = {
        {"k = v", true, "k", "v"},
        {"  k\t=\tv  ", true, "k", "v"},
        {"k = v ; note", true, "k", "v"},
        {"k = a@;b", true, "k", "a@;b"},
        {"k = \"a;b\"", true, "k", "a;b"},
        {"k = x \"a;b\" y ; note", true, "k", "x \"a;b\" y"},
        {"k = \"a@\";b\" ; note", true, "k", "a@\";b"},
        {"k = a\tb", true, "k", "a b"},
        {"k = v@ ", true, "k", "v@ "},
        {"k =", true, "k", ""},
        {"two  words = v", true, "two  words", "v"},
        {"a@=b = v", true, "a@=b", "v"},
        {"\"quoted ; name\" = v", true, "quoted ; name", "v"},
        {"\"say @\"hi@\"\" = v", true, "say \"hi\"", "v"},
        {"\"unclosed = v", false, "", ""},
        {"no equals sign", false, "", ""},
        {"; comment = x", false, "", ""},
        {"   ", false, "", ""},
        {"name ; = v", false, "", ""},
    };
    for (const KeyLineCase& c : cases) {
        IniKeyLine line;
        // The end pointer is one past the last character; the parser works on this range and not
        // up to an ending zero.
        BOOL parsed = IniParseKeyLine(c.line, c.line + std::strlen(c.line), line);
        EXPECT_EQ(parsed != 0, c.isKey) << c.line;
        if (c.isKey) {
            EXPECT_STREQ(line.m_strName, c.name) << c.line;
            EXPECT_STREQ(line.m_strValue, c.value) << c.line;
        }
    }
}

TEST(IniKeyLine, QuotedNameStopsAtTheLimit)
{
    // The text goes on past the limit: the parser must not look there.
    const char text[] = "\"abc\" = v";
    IniKeyLine line;
    // Three characters leave only the opening quote, a and b. The closing quote is at index 4,
    // beyond the limit, so the name counts as unclosed.
    EXPECT_FALSE(IniParseKeyLine(text, text + 3, line));
}

// One reference text and its expected parts. An empty string means that the part was not given.
struct ReferenceCase {
    const char* text;
    bool valid;
    const char* section;
    const char* key;
    const char* file;
    const char* extra;
};

TEST(IniReferenceSyntax, SplitsTargetFileAndExtraKeys)
{
    // The parts come in the order section, key after a colon, file, extra keys. Extra keys keep
    // their leading comma, so [Sec,f.ini,A=1|B=2] gives ",A=1|B=2", the form IniParseExtraKeys is
    // given in the next test. [,,X=1] is valid with no target at all, and blanks around the
    // brackets do not matter.
    const ReferenceCase cases[] = {
        {"[Sec:Key]", true, "Sec", "Key", "", ""},
        {"[Sec:Key,other.ini]", true, "Sec", "Key", "other.ini", ""},
        {"[Sec]", true, "Sec", "", "", ""},
        {"  [Sec,other.ini]  ", true, "Sec", "", "other.ini", ""},
        {"[Sec,f.ini,A=1|B=2]", true, "Sec", "", "f.ini", ",A=1|B=2"},
        {"[,,X=1]", true, "", "", "", ",X=1"},
        {"[A\\B:K]", true, "A\\B", "K", "", ""},
        {"[Sec", false, "", "", "", ""},
        {"Sec]", false, "", "", "", ""},
        {"[", false, "", "", "", ""},
    };
    for (const ReferenceCase& c : cases) {
        IniReference reference;
        EXPECT_EQ(IniParseReference(c.text, reference) != 0, c.valid) << c.text;
        if (!c.valid)
            continue;
        EXPECT_STREQ(reference.m_strSection, c.section) << c.text;
        EXPECT_STREQ(reference.m_strKey, c.key) << c.text;
        EXPECT_STREQ(reference.m_strFile, c.file) << c.text;
        EXPECT_STREQ(reference.m_strExtra, c.extra) << c.text;
    }
}

TEST(IniReferenceSyntax, ExtraKeysSplitOutsideQuotes)
{
    // The text splits at each "|" outside quotes into four pieces. The one without an "=" is
    // dropped, which leaves A, B and C. Each piece follows the key line rules, so the quotes of B
    // and the comment after C go as well.
    auto items = IniParseExtraKeys(",A=1|B=\"x|y\"|junk|C = 3 ; note");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[0].m_strName, "A");
    EXPECT_STREQ(items[0].m_strValue, "1");
    EXPECT_STREQ(items[1].m_strValue, "x|y");
    EXPECT_STREQ(items[2].m_strName, "C");
    EXPECT_STREQ(items[2].m_strValue, "3");
}

TEST(IniSections, PathsWithBothSlashesDotsAndTheTopLevel)
{
    ParsedText text("[A\\B]\none = 1\n[A/B]\ntwo = 2\n[A\\..\\C]\nthree = 3\n[]\ntop = t\n[.]\ntop2 = t2\n");
    ASSERT_TRUE(text.Loaded());
    EXPECT_EQ(text.Value("A\\B", "one"), "1");
    EXPECT_EQ(text.Value("A/B", "two"), "2");
    // One child only: [A/B] adds no second section to A, and [A\..\C] steps back up and makes C at
    // the top level instead of under A.
    EXPECT_EQ(text.Section("A")->GetSectionCount(), 1);
    EXPECT_EQ(text.Value("C", "three"), "3");
    EXPECT_EQ(text.Value("", "top"), "t");
    EXPECT_EQ(text.Value(".", "top2"), "t2");
    // Two steps down and two up end at the top level, so both paths must give the same node, not
    // just an equal one.
    EXPECT_EQ(text.Section("A\\B\\..\\..\\C"), text.Section("C"));
    // A step above the file has nowhere to go and gives null, although a section C exists.
    EXPECT_EQ(text.Section("..\\C"), nullptr);
}

TEST(IniSections, IndentedSectionLinesAndLinesWithoutEqualsAreIgnored)
{
    ClScriptedBoxes boxes;
    // The indented bracket line does not open a section, and having no "=" it is no key either, so
    // k still lands in S. The "\r" of the last line must not become part of the value of k2.
    ParsedText text("[S]\n  [T]\nk = 1\njust text\n\r\n\r\nk2 = 2\r\n");
    EXPECT_EQ(text.Section("T"), nullptr);
    EXPECT_EQ(text.Section("S")->GetKeyCount(), 2);
    EXPECT_EQ(text.Value("S", "k2"), "2");
    EXPECT_TRUE(boxes.m_calls.empty());
}

TEST(IniValues, CommentsEscapesAndQuotesAfterExpansion)
{
    // Here the values are read and not just split, so "@" gives up its role: a@;b becomes a;b,
    // x@@y becomes x@y and @<lit@> becomes <lit> without any macro lookup.
    ParsedText text("[S]\nk = v ; note\ne = a@;b\nq = \"a;b\"\nat = x@@y\nlt = @<lit@>\n");
    EXPECT_EQ(text.Value("S", "k"), "v");
    EXPECT_EQ(text.Value("S", "e"), "a;b");
    EXPECT_EQ(text.Value("S", "q"), "a;b");
    EXPECT_EQ(text.Value("S", "at"), "x@y");
    EXPECT_EQ(text.Value("S", "lt"), "<lit>");
}

TEST(IniValues, FirstKeyLineWinsWithoutABox)
{
    ClScriptedBoxes boxes;
    // Key names are compared without regard to case, so K is a second line for k and is dropped
    // silently.
    ParsedText text("[S]\nk = first\nK = second\n");
    EXPECT_EQ(text.Value("S", "k"), "first");
    EXPECT_EQ(text.Section("S")->GetKeyCount(), 1);
    EXPECT_TRUE(boxes.m_calls.empty());
}

TEST(IniDirectives, CapitalIncludeIsAKeyAndImportDoesNothing)
{
    // Directive names do depend on case: "#Include" is an ordinary key, and its section reference
    // reads as plain text even though no section X exists. The "#default" text becomes the value
    // of the section itself and is not counted among its keys, which leaves one key.
    ParsedText text("[S]\n#Include = [X]\n#import = [Y,none.ini]\n#default = dflt\n");
    ASSERT_TRUE(text.Loaded());
    EXPECT_EQ(text.Value("S", "#Include"), "[X]");
    EXPECT_EQ(IniFindKey(text.Section("S"), "#import"), nullptr);
    EXPECT_EQ(text.Section("S")->GetKeyCount(), 1);
    EXPECT_STREQ(IniGetValue(text.Section("S")), "dflt");
}

TEST(IniDirectives, IncludeOfTheSameFileMergesAfterOwnKeys)
{
    // The include stands before the own key but must not win: S keeps its own a at index 0 and
    // takes only b from Base, two keys in all.
    ParsedText text("[Base]\na = base-a\nb = base-b\n[S]\n#include = [Base]\na = own-a\n");
    ClIniSectionNode* s = text.Section("S");
    ASSERT_EQ(s->GetKeyCount(), 2);
    EXPECT_STREQ(s->GetKey(0)->m_strName, "a");
    EXPECT_EQ(text.Value("S", "a"), "own-a");
    EXPECT_EQ(text.Value("S", "b"), "base-b");
}

TEST(IniMacros, ExpandFromTheSectionAndItsEnclosingSections)
{
    // Macros are looked up in the key's own section and then outwards: b finds a in section A and
    // top at file level. For nest the inner macro goes first: <<which>> becomes <b>, which then
    // gives T-A/T.
    ParsedText text("top = T\n[A]\na = <top>-A\n[A\\B]\nb = <a>/<top>\nnest = <<which>>\nwhich = b\n");
    EXPECT_EQ(text.Value("A\\B", "b"), "T-A/T");
    EXPECT_EQ(text.Value("A\\B", "nest"), "T-A/T");
}

TEST(IniMacros, SubstitutedValuesAreNotExpandedAgain)
{
    // x's value is the literal text "<x>"; reading y must give it once.
    ParsedText text("[S]\nx = @<x@>\ny = [<x>]\nz = <x><x>\n");
    // Both macros give the text <x>, and the joined result is not scanned again. A second scan
    // would replace them once more.
    EXPECT_EQ(text.Value("S", "z"), "<x><x>");
    EXPECT_EQ(text.Value("S", "y"), "[<x>]");
}

TEST(IniMacros, OwnMacroIsUnavailableWithoutHangOrBox)
{
    ClScriptedBoxes boxes;
    ParsedText text("[S]\nself = <self>\na = <b>\nb = <a>\nunknown = <nothing>\n");
    EXPECT_EQ(text.Value("S", "self"), "<none>");
    EXPECT_EQ(text.Value("S", "a"), "<none>");
    EXPECT_EQ(text.Value("S", "unknown"), "<none>");
    // Only the latest read counts: its chain holds the single key unknown, and nothing is left
    // over from the longer circle of a and b.
    EXPECT_EQ(IniSubstCount(), 1);
    // A failed expansion stays unresolved: a later read tries again.
    EXPECT_FALSE(IniFindKey(text.Section("S"), "unknown")->HasFlag(INI_VALUE_RESOLVED));
    EXPECT_TRUE(boxes.m_calls.empty());
}

TEST(IniMacros, NamesExpandOnFirstUse)
{
    // A name may hold macros and escapes like a value. Looking up BigSize has to expand <kind>Size
    // first, while the escaped brackets of the second name stay literal.
    ParsedText text("kind = Big\n[S]\n<kind>Size = 10\nplain@<x@> = 1\n");
    EXPECT_EQ(text.Value("S", "BigSize"), "10");
    EXPECT_EQ(text.Value("S", "plain<x>"), "1");
}

TEST(IniMacros, NamesThatCannotExpandAreTriedAgainOnlyAfterAChange)
{
    // Each name needs a macro that no key defines (but the last one), so
    // every lookup meets every other name unexpanded: without remembering
    // failures this takes factorial time.
    std::string text = "[S]\n";
    for (int i = 0; i < 200; ++i)
        text += "<m" + std::to_string(i) + ">k" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    text += "m150 = X\n";
    ParsedText parsed(text);
    ClIniSectionNode* s = parsed.Section("S");
    EXPECT_EQ(parsed.Value("S", "Xk150"), "150");
    // No key defines m151, so this name never expands and its key cannot be found, although the
    // line is in the section.
    EXPECT_EQ(parsed.Value("S", "Xk151"), "<none>");
    // The section holds 201 keys, but the 199 whose names cannot expand are left out of the list.
    EXPECT_EQ(IniListNodes(s, nullptr, FALSE).size(), 2u);  // Xk150 and m150

    // Defining a macro later counts as a change: the name expands then.
    ClIniKeyNode* existing = nullptr;
    ASSERT_NE(IniAddKey(s, "m7", "Y", &existing), nullptr);
    EXPECT_EQ(parsed.Value("S", "Yk7"), "7");
}

TEST(IniReferences, KeyReferencesLinkAndFollowTheirTarget)
{
    // A section name is looked for near the key first: far finds Sub inside B, and up finds A
    // outside it. An empty section part, as in [:k], means the section the key is in. A reference
    // without a key reads as its own text.
    ParsedText text("[A]\nk = target\nr = [A:k]\nsame = [:k]\n[B]\nup = [A:k]\nfar = [Sub:x]\n[B\\Sub]\nx = deep\n"
                    "[C]\nsection = [A]\nextra = [A:k,,X=1]\n");
    EXPECT_EQ(text.Value("A", "r"), "target");
    EXPECT_EQ(text.Value("A", "same"), "target");
    EXPECT_EQ(text.Value("B", "up"), "target");
    EXPECT_EQ(text.Value("B", "far"), "deep");
    EXPECT_EQ(text.Value("C", "section"), "[A]");
    ClIniKeyNode* r = IniFindKey(text.Section("A"), "r");
    EXPECT_TRUE(r->HasFlag(INI_LINKED_KEY));
    // The link points to the very node of k, so r follows its target and does not just hold an
    // equal text.
    EXPECT_EQ(r->m_pLink, IniFindKey(text.Section("A"), "k"));
}

TEST(IniReferences, SectionOfAKeyIsBuiltOnceWithExtraKeysFirst)
{
    // The built section takes the extra keys y=9 and z=3 first and then merges Other behind them.
    // Only x is new there, as y is already taken, so it ends with three keys and y reads 9 and not
    // 2. The "#default" of Other comes along too.
    ParsedText text("[Other]\n#default = od\nx = 1\ny = 2\n[S]\nref = [Other,,y=9|z=3]\n");
    ClIniKeyNode* ref = IniFindKey(text.Section("S"), "ref");
    ClIniSectionNode* made = IniGetSectionOfKey(ref);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->m_strName, "ref.Other");
    EXPECT_EQ(made->m_pParent, text.Section("S"));
    EXPECT_TRUE(made->HasFlag(INI_SECTION_FROM_KEY));
    ASSERT_EQ(made->GetKeyCount(), 3);
    EXPECT_STREQ(made->GetKey(0)->m_strName, "y");
    EXPECT_STREQ(IniGetValue(made->GetKey(0)), "9");
    EXPECT_STREQ(IniGetValue(IniFindKey(made, "x")), "1");
    EXPECT_STREQ(IniGetValue(made), "od");
    // A second call must return the section already made; the count below shows that no twin was
    // added to S.
    EXPECT_EQ(IniGetSectionOfKey(ref), made);
    EXPECT_EQ(text.Section("S")->GetSectionCount(), 1);
}

}  // namespace
