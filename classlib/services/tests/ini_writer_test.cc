// The ini writer: literal names and values with every character the
// reader gives a role survive a save and a fresh read; values that would
// read back as a reference to a key (or cannot be written on one line) are
// refused where they are set; the whole-file writer keeps every key of its
// file in order with "#default" and the include directives, and leaves out
// what includes merged in.
#include <gtest/gtest.h>

#include "classlib/services/iniwriter.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"

using initest::IniObject;
using initest::TempDir;

namespace {

TEST(IniWriter, LiteralTextsRoundTrip)
{
    // Each row holds something the reader would otherwise act on: comment marks, escapes, macros,
    // quotes, outer blanks, brackets or a directive name. A value like [Other] names only a
    // section and reads as its own text, so it may be saved, unlike [Other:key].
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"semi", "a;b ; c"},
        {"at", "user@host @@"},
        {"macro", "<StpSrc> and <unknown>"},
        {"quotes", "\"quoted\""},
        {"half quote", "say \"hi"},
        {"blanks", "  both ends  "},
        {"tab", "a\tb"},
        {"section text", "[Other]"},
        {"section with extra", "[Other,,a=1|b=2]"},
        {"empty", ""},
        {"name=with;marks<x>", "v"},
        {"[bracketed]", "v"},
        {"#default", "not a directive"},
        {"\"quoted name\"", "v"},
        {" padded name ", "v"},
        {"кириллица", "значение"},
    };
    TempDir dir;
    dir.Write("main.ini", "[S]\n");
    std::string init = "S," + dir.File("main.ini") + "," + dir.File("main.prm");
    {
        IniObject ini(init);
        ASSERT_EQ(ini.InitResult(), S_OK);
        for (const auto& c : cases)
            ASSERT_EQ(ini->SetKeyValue(c.name, c.value, TRUE, TRUE), S_OK) << c.name;
        // Without a path, Save writes to the second file of the init text, here main.prm.
        ASSERT_EQ(ini->Save(nullptr), S_OK);
    }
    // The first object is gone by now, so the values below can come only from the files. The boxes
    // start here to catch reports of the fresh read alone.
    ClScriptedBoxes boxes;
    IniObject again(init);
    ASSERT_EQ(again.InitResult(), S_OK);
    for (const auto& c : cases) {
        LPCSTR value = nullptr;
        ClIniKeyNode* key = IniFindKey(again->GetCurrentNode(), c.name);
        ASSERT_NE(key, nullptr) << c.name << "\n" << dir.Read("main.prm");
        EXPECT_EQ(again->GetKeyValue(c.name, &value, "<missing>"), S_OK) << c.name;
        EXPECT_STREQ(value, c.value) << c.name << "\n" << dir.Read("main.prm");
    }
    // An equal count shows that no name was split into two keys and no stray line was read as a
    // key.
    EXPECT_EQ(again->GetCurrentNode()->GetKeyCount(), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(boxes.m_calls.empty());
}

TEST(IniWriter, ValuesThatWouldReadAsReferencesAreRefused)
{
    TempDir dir;
    dir.Write("main.ini", "[S]\nk = old\n");
    IniObject ini("S," + dir.File("main.ini") + "," + dir.File("main.prm"));
    // The first two would read back as links to a key and the third as a broken reference. The
    // last two hold line ends, which a single line cannot carry.
    const char* refused[] = {"[S:k]", "[Other:key,file.ini]", "[broken", "two\nlines", "cr\r"};
    for (const char* value : refused) {
        EXPECT_EQ(ini->SetKeyValue("k", value, TRUE, FALSE), HRESULT_FROM_WIN32(ERROR_INVALID_DATA)) << value;
        EXPECT_EQ(ini->SetKeyValue("new", value, TRUE, TRUE), HRESULT_FROM_WIN32(ERROR_INVALID_DATA)) << value;
        // AddKey refuses the same values but returns the plain E_FAIL, not the more exact code of
        // SetKeyValue.
        EXPECT_EQ(ini->AddKey("new", value), E_FAIL) << value;
    }
    EXPECT_EQ(ini.Value("k"), "old");
    EXPECT_EQ(IniFindKey(ini->GetCurrentNode(), "new"), nullptr);
    // A refusal must leave no trace: the old value stays, no key is added and the section is not
    // marked for saving.
    EXPECT_FALSE(ini->GetCurrentNode()->IsModified());
}

TEST(IniWriter, ARefusedLiteralStopsTheWholeSave)
{
    // A tree restored from elsewhere may hold such a literal: nothing is written.
    TempDir dir;
    dir.Write("main.ini", "[S]\nk = old\n");
    dir.Write("main.prm", "untouched");
    IniObject ini("S," + dir.File("main.ini") + "," + dir.File("main.prm"));
    ClIniKeyNode* key = IniFindKey(ini->GetCurrentNode(), "k");
    // Writing the fields directly goes round the check in SetKeyValue. The resolved flag makes the
    // text count as a literal, and Mark makes the key one that has to be saved.
    key->m_strValue = "[S:k]";
    key->m_dwFlags |= INI_VALUE_RESOLVED;
    key->Mark();
    EXPECT_EQ(ini->Save(nullptr), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
    // The old content survives only if the refusal comes before the file is emptied for writing.
    EXPECT_EQ(dir.Read("main.prm"), "untouched");
}

TEST(IniWriter, SaveFailsWhenTheFileCannotBeCreated)
{
    TempDir dir;
    dir.Write("main.ini", "[S]\nk = old\n");
    IniObject ini("S," + dir.File("main.ini"));
    ini->SetKeyValue("k", "new", TRUE, FALSE);
    // The init text names no second file, so a save without a path has no target. That gives a
    // different code from a path whose folder does not exist.
    EXPECT_EQ(ini->Save(nullptr), E_UNEXPECTED);
    EXPECT_EQ(ini->Save(dir.File("no/such/folder/x.prm").c_str()), E_FAIL);
}

TEST(IniWriter, WholeFileKeepsItsOwnNodesAndDirectives)
{
    TempDir dir;
    dir.Write("inc.ini", "[Lib]\nlibKey = 1\n[Lib\\Deep]\nd = 1\n");
    dir.Write("main.ini",
              "top = t\n[A]\n#default = <top>-da\n#include = [Lib,inc.ini]\na1 = <top>\na2 = x@;y\n"
              "q = \"a;b \"\n\"odd ; name\" = v\nm = <top>\\x\n   [Indented] = i\n[A\\B]\nb = 2\n[C]\n");
    ClScriptedBoxes boxes;
    auto* set = new ClIniFileSet;
    ClIniFileNode* file = set->GetOrLoad(dir.File("main.ini").c_str(), FALSE);
    ASSERT_NE(file, nullptr);
    ClIniSectionNode* a = IniFindSection(file, "A", FALSE);
    // This shows that the include really merged libKey into A; otherwise its absence from the
    // written file would prove nothing.
    ASSERT_NE(IniFindKey(a, "libKey"), nullptr);
    // Reading expands values in memory; the file keeps what the lines said.
    for (const char* key : {"a2", "q", "odd ; name", "m", "[Indented]"})
        ASSERT_NE(IniGetValue(IniFindKey(a, key)), nullptr) << key;
    IniGetValue(a);
    // Only a1 gets a new value, so only its line is made anew, and the ";" needs an "@" to survive
    // the next read.
    IniSetKeyValue(IniFindKey(a, "a1"), "changed;", TRUE);
    ASSERT_EQ(IniWriteFile(file, dir.File("out.ini").c_str()), S_OK);
    // Unchanged keys keep their text, such as <top> and the quotes that guard a blank at the end.
    // [Indented] loses its indent and gets quotes, because at the start of a line it would be
    // taken for a section line.
    EXPECT_EQ(dir.Read("out.ini"),
              "top = t\n\n[A]\n#default = <top>-da\n#include = [Lib,inc.ini]\na1 = changed@;\na2 = x@;y\n"
              "q = \"a;b \"\n\"odd ; name\" = v\nm = <top>\\x\n\"[Indented]\" = i\n\n[A\\B]\nb = 2\n\n[C]\n");
    set->Release();
    EXPECT_TRUE(boxes.m_calls.empty());
}

TEST(IniWriter, SaveKeepsQuotedSecondFileValues)
{
    TempDir dir;
    dir.Write("main.ini", "[S]\nk = file\n");
    dir.Write("main.prm", "[S]\nk = \"a;b \"\nm = <k>!\n");
    std::string init = "S," + dir.File("main.ini") + "," + dir.File("main.prm");
    {
        IniObject ini(init);
        // A change to another key forces a save, while k and m are written back from what their
        // lines said: m must stay <k>! and not become its expanded text.
        ini->SetKeyValue("new", "n", TRUE, TRUE);
        ASSERT_EQ(ini->Save(nullptr), S_OK);
    }
    EXPECT_EQ(dir.Read("main.prm"), "\n[S]\nk = \"a;b \"\nm = <k>!\nnew = n\n");
    IniObject again(init);
    // The value comes from main.prm and not from main.ini, and its last blank is kept only because
    // the quotes were written again.
    EXPECT_EQ(again.Value("k"), "a;b ");
    EXPECT_EQ(again.Value("m"), "a;b !");
}

}  // namespace
