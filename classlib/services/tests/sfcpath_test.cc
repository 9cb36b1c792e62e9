// ClSfcPath: canonical comparison, dot collapsing that keeps the text's own
// case and slashes, combination of every kind of second path, the parts of
// a path, assignment from every text type, and use as a map key that
// ignores case and slash style.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/services/sfcpath.h"
#include "platform/framework/cmap.h"

// A "." part goes away with one slash, and a ".." part takes the nearest named part before it
// along.
TEST(ClSfcPath, CollapseDotsKeepsCaseAndSlashes)
{
    struct Case { const char* path; const char* want; };
    // In the fourth row from the top both ".." parts stay because no named part precedes them; in
    // the fifth the first one removes "a" and the second stays. A share name can be removed like a
    // folder, but the server name is kept.
    const Case cases[] = {
        {"c:/Data/./A/../b.ini", "c:/Data/b.ini"},
        {"C:\\.\\x\\.\\.\\y", "C:\\x\\y"},
        {"C:\\a\\b\\..\\..\\c", "C:\\c"},
        {"..\\..\\x", "..\\..\\x"},      // nothing to climb out of
        {"a\\..\\..\\x", "..\\x"},
        {"C:\\..\\x", "C:\\..\\x"},      // never above the root
        {"\\\\srv\\share\\..\\x", "\\\\srv\\x"},
        {"a\\\\..\\b", "a\\\\..\\b"},    // an empty part is stepped over
        {"C:\\a\\..", "C:\\a\\.."},      // only "\..\" sequences are collapsed
        {"", ""},
    };
    for (const Case& c : cases) {
        ClSfcPath p(c.path);
        p.CollapseDots();
        EXPECT_STREQ(p, c.want) << c.path;
    }
    ClSfcPath p("c:/Data/./A/../b.ini");
    p.CollapseDots();
    EXPECT_EQ(p.ComparePath("C:\\DATA\\B.INI"), 0);
    // A text that merely begins the other one must not compare as equal.
    EXPECT_NE(p.ComparePath("C:\\DATA\\B.IN"), 0);
    // In Windows-1251 "ё" lies outside the run of the other Russian letters, so case folding has
    // to cover it separately.
    EXPECT_EQ(ClSfcPath("C:/Ж/ё").ComparePath("c:\\ж\\Ё"), 0);
}

// The last part of the base counts as a file name and is dropped before a relative path is joined,
// even when the base has no folder at all.
TEST(ClSfcPath, Combine)
{
    struct Case { const char* base; const char* other; const char* want; };
    // A second path with one leading slash keeps just the drive or the server and share of the
    // base. Dots are collapsed after joining: "C:\Bases\" with "..\Z.ini" climbs out of Bases and
    // gives "C:\Z.ini". An empty second path leaves the base whole, file name included.
    const Case cases[] = {
        {"C:\\Bases\\Main.ini", "Lists\\Db.ini", "C:\\Bases\\Lists\\Db.ini"},
        {"C:\\Bases\\Main.ini", "\\Other\\X.ini", "C:\\Other\\X.ini"},
        {"C:\\Bases\\Main.ini", "D:\\Y.ini", "D:\\Y.ini"},
        {"C:\\Bases\\Main.ini", "..\\Z.ini", "C:\\Z.ini"},
        {"C:\\Bases\\Main.ini", "", "C:\\Bases\\Main.ini"},
        {"C:\\Bases\\Main.ini", "//srv/share/a", "//srv/share/a"},
        {"\\\\srv\\share\\dir\\f", "\\x", "\\\\srv\\share\\x"},
        {"\\\\srv", "\\x", "\\\\srv\\x"},
        {"\\plain\\f", "\\x", "\\x"},
        {"Main.ini", "Other.ini", "Other.ini"},
        {"C:/Bases/Main.ini", "./a/../b.ini", "C:/Bases/b.ini"},
    };
    for (const Case& c : cases) {
        ClSfcPath p(c.base);
        EXPECT_STREQ(p.Combine(c.other), c.want) << c.base << " + " << c.other;
        // With a null third argument the caller owns the returned string and has to delete it,
        // hence the unique_ptr.
        std::unique_ptr<CString> made(SfcCombinePath(c.base, c.other, nullptr));
        EXPECT_STREQ(*made, c.want);
    }
    CString text("a/./b");
    SfcCollapseDotsInPath(text);
    EXPECT_STREQ(text, "a/b");
}

TEST(ClSfcPath, Parts)
{
    ClSfcPath p("C:\\dir/sub\\file.ini");
    CString out;
    // The folder part keeps its closing slash, so folder and file name put together give the whole
    // path again.
    EXPECT_STREQ(p.GetPath(out), "C:\\dir/sub\\");
    EXPECT_STREQ(p.GetFileName(out), "file.ini");
    ClSfcPath bare("file");
    EXPECT_STREQ(bare.GetPath(out), "");
    EXPECT_STREQ(bare.GetFileName(out), "file");
    // Index 6 is the forward slash after "C:\dir"; an index past the end answers false instead of
    // reading there.
    EXPECT_TRUE(p.IsSlash(6));
    EXPECT_FALSE(p.IsSlash(100));
    EXPECT_EQ(p[0], 'C');
    EXPECT_EQ(p[-1], '\0');
    // This changes the object's own text, so it has to follow the checks that expect the mixed
    // slashes.
    p.Canonicalize();
    EXPECT_STREQ(p, "C:\\DIR\\SUB\\FILE.INI");
}

TEST(ClSfcPath, MapKeyIgnoresCaseAndSlashStyle)
{
    // Lookups go through the path versions of HashKey and CompareElements, and the map finds a key
    // only if both ignore the same differences.
    CMap<ClSfcPath, LPCTPATH, int, int> map;
    map[LPCTPATH{"C:\\Bases\\Main.ini"}] = 1;
    int value = 0;
    EXPECT_TRUE(map.Lookup(LPCTPATH{"c:/bases/MAIN.INI"}, value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(map.Lookup(LPCTPATH{"c:/bases/other.ini"}, value));
}

TEST(ClSfcPath, AssignmentsHoldTheText)
{
    ClSfcPath p;
    EXPECT_STREQ(p, "");
    // Assignment stores the text as given; the forward slash and the lower-case letter stay.
    p = CString("C:/a");
    EXPECT_STREQ(p, "C:/a");
    p = '\\';
    EXPECT_STREQ(p, "\\");
    p = "C:\\Путь";
    EXPECT_STREQ(p, "C:\\Путь");
    p = u"D:\\Путь";  // UTF-16 text becomes Windows-1251
    EXPECT_STREQ(p, "D:\\Путь");
    const unsigned char bytes[] = "E:\\x";
    p = bytes;
    EXPECT_STREQ(p, "E:\\x");
    // The copy must hold its own text, so the later assignment to p may not show in it.
    ClSfcPath copy(p);
    p = "other";
    EXPECT_STREQ(copy, "E:\\x");
    copy = p;
    EXPECT_STREQ(copy, "other");
    // Given a character, IsSlash needs no object; given an integer, as in the Parts test, it looks
    // at that position of the path.
    EXPECT_TRUE(ClSfcPath::IsSlash(ClSfcPath::chCanonicSlash));
    EXPECT_TRUE(ClSfcPath::IsSlash(ClSfcPath::chNonCanonicSlash));
    EXPECT_FALSE(ClSfcPath::IsSlash(':'));
}

TEST(ClSfcPath, KeyHelpersIgnoreCaseAndSlashStyle)
{
    struct Case { const char* a; const char* b; bool same; };
    // A trailing blank counts as a difference, since keys are not trimmed.
    const Case cases[] = {
        {"C:\\Bases\\Main.ini", "c:/bases/MAIN.INI", true},
        {"\\\\srv\\Папка", "//SRV/папка", true},
        {"C:\\Bases\\Main.ini", "C:\\Bases\\Main.ini ", false},
        {"C:\\a\\..\\b", "C:\\b", false},  // comparison does not collapse dots
    };
    for (const Case& c : cases) {
        ClSfcPath element(c.a);
        LPCTPATH key{c.b};
        EXPECT_EQ((CompareElements<ClSfcPath, LPCTPATH>(&element, &key) != FALSE), c.same) << c.a << " / " << c.b;
        // Equal keys must share a hash or a lookup would search the wrong bucket. Unequal keys may
        // collide, so nothing is asked of their hashes.
        if (c.same) {
            EXPECT_EQ(HashKey<LPCTPATH>(LPCTPATH{c.a}), HashKey<LPCTPATH>(key)) << c.a;
        }
    }
}
