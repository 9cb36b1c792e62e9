// Pilot navigator state carried in addresses: the list's item, index and
// sort direction and the tree's folder path bound from an address and
// written back (other query keys kept, a list with nothing bound refused);
// pilot parameters bound from an address of their own object only, written
// back and read again through the address text; copies keep the pane state;
// query values that hold blanks, quotes, "#", "?", "%" or "&" survive, kept
// as objects and through the address text.
#include <gtest/gtest.h>

#include <memory>

#include "common/model/orvpilotparam.h"
#include "common/model/orvparamquery.h"

namespace {

// A part binds when its key is in the query with a value and its bit is in the mask. UpdateParam
// still returns 1 when nothing binds, so callers must look at m_dwFlags to learn what was found.
TEST(OrvListParam, BindsWhatTheQueryHolds)
{
    struct Case {
        const char* query;
        DWORD mask;
        DWORD flags;
        DWORD item;
        DWORD index;
        DWORD sortDir;
    };
    const DWORD none = ClOrvListParam::kNone;
    // The flag bits are 1 for the item, 2 for the index and 4 for the sort direction. In the
    // second row mask 0x5 lets through 1 and 4, so LstIndex=3 is passed over and the index stays
    // kNone. "010" is read as octal, giving 8, and key names match in any case. A quoted empty
    // value is accepted but binds nothing. An unbound sort direction reads 0, not kNone.
    const Case cases[] = {
        {"LstItem=0x1a LstIndex=3", 0xFFFFFFFF, 0x3, 26, 3, 0},
        {"LstItem=0x1a LstIndex=3 LstSortDir=1", 0x5, 0x5, 26, none, 1},
        {"lstitem=010", 0xFFFFFFFF, 0x1, 8, none, 0},
        {"LstItem=\"\" LstIndex=7", 0xFFFFFFFF, 0x2, none, 7, 0},
        {"Other=1", 0xFFFFFFFF, 0, none, none, 0},
        {"", 0xFFFFFFFF, 0, none, none, 0},
    };
    for (const Case& c : cases) {
        ClOrvURL url;
        url.m_strQuery = c.query;
        // A fresh list for each row, because a part bound by an earlier row would not be replaced.
        ClOrvListParam list;
        EXPECT_EQ(list.UpdateParam(&url, c.mask), 1) << c.query;
        EXPECT_EQ(list.m_dwFlags, c.flags) << c.query;
        EXPECT_EQ(list.m_dwItem, c.item) << c.query;
        EXPECT_EQ(list.m_dwIndex, c.index) << c.query;
        EXPECT_EQ(list.m_dwSortDir, c.sortDir) << c.query;
    }
}

// The first address to bind a part wins. Item 5 is already bound, so the second address's 9 is
// ignored, while the index, still unbound, takes 2.
TEST(OrvListParam, BoundPartsAreNotReplaced)
{
    ClOrvListParam list;
    ClOrvURL first;
    first.m_strQuery = "LstItem=5";
    ASSERT_EQ(list.UpdateParam(&first, 0xFFFFFFFF), 1);
    ClOrvURL second;
    second.m_strQuery = "LstItem=9 LstIndex=2";
    ASSERT_EQ(list.UpdateParam(&second, 0xFFFFFFFF), 1);
    EXPECT_EQ(list.m_dwItem, 5u);
    EXPECT_EQ(list.m_dwIndex, 2u);
}

TEST(OrvListParam, RefusesAddressesItCannotRead)
{
    ClOrvListParam list;
    EXPECT_EQ(list.UpdateParam(nullptr, 0xFFFFFFFF), 0);
    ClOrvURL broken;
    // A key with "=" and no value makes the whole query unreadable, unlike LstItem="" above, which
    // is a valid empty value.
    broken.m_strQuery = "LstItem=";
    EXPECT_EQ(list.UpdateParam(&broken, 0xFFFFFFFF), 0);
}

TEST(OrvListParam, WritesBoundPartsAndKeepsOtherKeys)
{
    ClOrvURL url;
    url.m_strQuery = "Keep=yes LstIndex=4";
    ClOrvListParam list;
    // With no part bound at all the list reports 0 and leaves the query alone. OrvPilotParam's
    // writing fails for the same reason further down.
    EXPECT_EQ(list.UpdateUrl(&url, 0xFFFFFFFF), 0) << "nothing bound";
    EXPECT_STREQ(url.m_strQuery, "Keep=yes LstIndex=4");

    ClOrvURL source;
    source.m_strQuery = "LstItem=26";
    ASSERT_EQ(list.UpdateParam(&source, 0xFFFFFFFF), 1);
    EXPECT_EQ(list.UpdateUrl(&url, 0xFFFFFFFF), 1);
    // The bound item is added in hexadecimal, 26 as 0x1a. LstIndex=4 stays because the list's own
    // index is unbound and so does not overwrite it.
    EXPECT_STREQ(url.m_strQuery, "Keep=yes LstIndex=4 LstItem=0x1a");

    ClOrvURL masked;
    masked.m_strQuery = "A=1";
    // The item is bound but the mask asks for the index. Having something bound is enough for the
    // answer 1, even though nothing is written.
    EXPECT_EQ(list.UpdateUrl(&masked, ClOrvListParam::kIndexBound), 1);
    EXPECT_STREQ(masked.m_strQuery, "A=1") << "nothing under the mask: query untouched";
}

// Both "/" and "\" separate folders, and a leading separator adds no empty element: "/a/b" gives 2
// elements and is written as "a/b". Unlike the list, a tree with nothing bound still answers 1
// when writing.
TEST(OrvTreeParam, PathRoundTrip)
{
    struct Case {
        const char* path;
        DWORD flags;
        int count;
        const char* written;
    };
    const Case cases[] = {
        {"/a/b", 1, 2, "a/b"},
        {"a\\b\\c", 1, 3, "a/b/c"},
        {"single", 1, 1, "single"},
        {"", 0, 0, "keep"},
    };
    for (const Case& c : cases) {
        ClOrvURL url;
        url.m_strPath = c.path;
        ClOrvTreeParam tree;
        EXPECT_EQ(tree.UpdateParam(&url, 0xFFFFFFFF), 1) << c.path;
        EXPECT_EQ(tree.m_dwFlags, c.flags) << c.path;
        EXPECT_EQ(tree.m_arrPath.GetSize(), c.count) << c.path;
        ClOrvURL target;
        // A preset path tells an untouched target from one overwritten with an empty path.
        target.m_strPath = "keep";
        EXPECT_EQ(tree.UpdateUrl(&target, 0xFFFFFFFF), 1);
        EXPECT_STREQ(target.m_strPath, c.written) << c.path;
    }
    ClOrvTreeParam tree;
    EXPECT_EQ(tree.UpdateParam(nullptr, 1), 0);
    EXPECT_EQ(tree.UpdateUrl(nullptr, 1), 0);
}

// A pilot parameter whose base part counts as bound, so binding needs no
// storage master.
ClOrvPilotParam BoundPilot(const char* prefix)
{
    ClOrvPilotParam pilot;
    // Binding takes addresses whose object path fits this prefix; the tests below that pass ""
    // bind from the address of {a} as well.
    pilot.m_strObjPrefix = prefix;
    pilot.m_dwParamFlags = ClOrvParam::kBaseBound;
    return pilot;
}

TEST(OrvPilotParam, StateRoundTripsThroughTheAddressText)
{
    ClOrvPilotParam pilot = BoundPilot("{a}");
    // The query mixes "&" and blanks between its keys and holds an unknown key x, which must not
    // disturb the ones after it.
    ClOrvURL source("Orvp://dbid/{a}::/Folders/Saved?LstItem=0x1a&x=1 LstIndex=3 PltCurView=2 PltLstType=Table");
    ASSERT_EQ(pilot.UpdateParam(&source, 0xFFFFFFFF), 1);
    EXPECT_EQ(pilot.m_list.m_dwItem, 26u);
    EXPECT_EQ(pilot.m_list.m_dwIndex, 3u);
    EXPECT_EQ(pilot.m_tree.m_arrPath.GetSize(), 2);
    EXPECT_EQ(pilot.m_dwCurView, 2u);
    EXPECT_STREQ(pilot.m_strListType, "Table");
    // 0x31 has three bits: the base bit set by BoundPilot, 0x10 for the current view, and the list
    // type's bit. What the list and the tree have bound is kept in their own m_dwFlags.
    EXPECT_EQ(pilot.m_dwParamFlags, 0x31u);

    ClOrvURL target("Orvp://dbid/{a}");
    ASSERT_EQ(pilot.UpdateUrl(&target, 0xFFFFFFFF), 1);
    EXPECT_STREQ(target.m_strPath, "Folders/Saved");
    // Numbers come out in hexadecimal whatever their input form, so 3 becomes 0x3. The source's
    // x=1 is gone: foreign keys are kept from the target's query, not carried over by the
    // parameter.
    EXPECT_STREQ(target.m_strQuery, "LstItem=0x1a LstIndex=0x3 PltCurView=0x2 PltLstType=Table");

    CString text;
    target.GetUrl(&text);
    ClOrvPilotParam again = BoundPilot("{a}");
    ClOrvURL reparsed(text.GetString());
    ASSERT_EQ(again.UpdateParam(&reparsed, 0xFFFFFFFF), 1);
    EXPECT_EQ(again.m_list.m_dwItem, 26u);
    EXPECT_EQ(again.m_list.m_dwIndex, 3u);
    EXPECT_EQ(again.m_dwCurView, 2u);
    EXPECT_STREQ(again.m_strListType, "Table");
    EXPECT_EQ(again.m_tree.m_arrPath.GetText(1), CString("Saved"));
}

// An address of {b} is no error for a parameter of {a}: the answer is 1 and the pane state and
// flags stay as they were. The return value alone does not show that anything was bound.
TEST(OrvPilotParam, AnotherObjectsAddressBindsNothing)
{
    ClOrvPilotParam pilot = BoundPilot("{a}");
    ClOrvURL other("Orvp://dbid/{b}::x?LstItem=1 PltCurView=2");
    EXPECT_EQ(pilot.UpdateParam(&other, 0xFFFFFFFF), 1);
    EXPECT_EQ(pilot.m_list.m_dwFlags, 0u);
    EXPECT_EQ(pilot.m_dwParamFlags, ClOrvParam::kBaseBound);
}

// The quoted empty value does replace "old", yet the bound bit stays clear, so the text and its
// flag have to be read separately.
TEST(OrvPilotParam, EmptyListTypeIsTakenButNotBound)
{
    ClOrvPilotParam pilot = BoundPilot("");
    pilot.m_strListType = "old";
    ClOrvURL url("Orvp://dbid/{a}?PltLstType=\"\"");
    ASSERT_EQ(pilot.UpdateParam(&url, 0xFFFFFFFF), 1);
    EXPECT_STREQ(pilot.m_strListType, "");
    EXPECT_EQ(pilot.m_dwParamFlags & ClOrvPilotParam::kListTypeBound, 0u);
}

// The base part is written before the list, and the list's 0 ends the call before the view is
// reached. A failed UpdateUrl can therefore leave the target partly changed: the object path is
// set while PltCurView stays 9.
TEST(OrvPilotParam, WritingWithNothingListedFailsAfterTheBase)
{
    ClOrvPilotParam pilot = BoundPilot("{a}");
    pilot.m_dwParamFlags |= ClOrvPilotParam::kCurViewBound;
    ClOrvURL target;
    target.m_strQuery = "PltCurView=9";
    EXPECT_EQ(pilot.UpdateUrl(&target, 0xFFFFFFFF), 0);
    EXPECT_STREQ(target.m_strObjPath, "{a}") << "the base part was written";
    EXPECT_STREQ(target.m_strQuery, "PltCurView=9");
}

TEST(OrvPilotParam, CurrentViewIsDefinedBeforeItIsBound)
{
    // A plain parameter whose flags carry 0x10 with another meaning.
    ClOrvParam plain;
    plain.m_dwParamFlags = ClOrvParam::kBaseBound | ClOrvPilotParam::kCurViewBound;
    // The flags are copied from the plain parameter, so 0x10 now counts as a bound view although
    // no view was ever given. The constructor must set m_dwCurView to 0, or the write below would
    // put an undefined number into the address.
    ClOrvPilotParam pilot(plain);
    // Some list part must be bound, otherwise UpdateUrl answers 0 before it writes the view.
    pilot.m_list.m_dwFlags = ClOrvListParam::kItemBound;
    pilot.m_list.m_dwItem = 1;
    ClOrvURL target("Orvp://dbid/{a}");
    ASSERT_EQ(pilot.UpdateUrl(&target, 0xFFFFFFFF), 1);
    EXPECT_STREQ(target.m_strQuery, "LstItem=0x1 PltCurView=0x0");
}

TEST(OrvPilotParam, CopiesKeepThePaneState)
{
    ClOrvPilotParam pilot = BoundPilot("{a}");
    ClOrvURL source("Orvp://dbid/{a}::/x?LstItem=4 PltCurView=3 PltLstType=Grid");
    ASSERT_EQ(pilot.UpdateParam(&source, 0xFFFFFFFF), 1);
    // Duplicate hands over a new object through a base pointer, and the caller deletes it. The
    // cast and the class name check that the copy is a whole pilot parameter, not just its base
    // part.
    std::unique_ptr<ClOrvParam> copy(pilot.Duplicate());
    auto* duplicate = dynamic_cast<ClOrvPilotParam*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_STREQ(duplicate->GetRuntimeClass()->m_lpszClassName, "ClOrvPilotParam");
    EXPECT_EQ(duplicate->m_dwCurView, 3u);
    EXPECT_STREQ(duplicate->m_strListType, "Grid");
    EXPECT_EQ(duplicate->m_list.m_dwItem, 4u);
    EXPECT_EQ(duplicate->m_tree.m_arrPath.GetText(0), CString("x"));
    ClOrvPilotParam assigned;
    // Assignment is checked apart from Duplicate; the flags must travel with the values, or the
    // copied parts would count as unbound.
    assigned = *duplicate;
    EXPECT_EQ(assigned.m_dwCurView, 3u);
    EXPECT_EQ(assigned.m_dwParamFlags, pilot.m_dwParamFlags);
}

TEST(OrvParamQuery, ValuesWithRoleAndAddressCharactersSurvive)
{
    // Each value threatens a different step: "#", "?" and "::" could move the split of the
    // address, "%41" and "&amp;" could be decoded by parsing, blanks and quotes could end the
    // value early, and "@23" and "@3A:" look like this encoding's own escapes.
    const char* const values[] = {"Table",  "two words", "a=b;c", "\"quoted\"", "x#y", "what?",
                                  "100%",   "%41",       "&amp;", "mail@host", "@23", "end@", "tab\t", "\nline", "",
                                  "a::b",   "::",        ":::",   ":",     "end:",      "http://host/x?y#z",
                                  "c:\\dir", "@3A:"};
    // With and without an object-path separator of the address's own.
    for (const char* address : {"Orvp://dbid/{a}#top", "Orvp://dbid/{a}::/x#top"}) {
        for (const char* value : values) {
            ClOrvPilotParam pilot = BoundPilot("");
            pilot.m_list.m_dwFlags = ClOrvListParam::kItemBound;
            pilot.m_list.m_dwItem = 1;
            pilot.m_strListType = value;
            pilot.m_dwParamFlags |= ClOrvPilotParam::kListTypeBound;
            ClOrvURL target(address);
            ASSERT_EQ(pilot.UpdateUrl(&target, 0xFFFFFFFF), 1) << value;

            // Kept as an object.
            ClOrvPilotParam back = BoundPilot("");
            ASSERT_EQ(back.UpdateParam(&target, 0xFFFFFFFF), 1) << value;
            EXPECT_STREQ(back.m_strListType, value) << target.m_strQuery.GetString();

            // And through the address text, which is decoded before it is split.
            CString text;
            target.GetUrl(&text);
            ClOrvURL reparsed(text.GetString());
            // These parts come after or before the query in the text, so a value character taken
            // for a separator would show up here even if the list type happened to survive.
            EXPECT_STREQ(reparsed.m_strAnchor, "top") << text.GetString();
            EXPECT_STREQ(reparsed.m_strObjPath, target.m_strObjPath) << text.GetString();
            EXPECT_STREQ(reparsed.m_strPath, target.m_strPath) << text.GetString();
            ClOrvPilotParam again = BoundPilot("");
            ASSERT_EQ(again.UpdateParam(&reparsed, 0xFFFFFFFF), 1) << text.GetString();
            EXPECT_STREQ(again.m_strListType, value) << text.GetString();
        }
    }
}

// An escape is "@" and two hex digits of the character code, so "#" becomes @23. "@" is itself
// escaped, so "@23" becomes "@4023" and decodes back to "@23" rather than "#". A colon is escaped
// when another follows it: ":::" gives "@3A@3A:", while the single colon in "c:\dir" stays.
// Decoding also takes lower-case digits, as "@3f" shows.
TEST(OrvParamQuery, EscapesOnlyWhatAddressesWouldTake)
{
    struct Case {
        const char* value;
        const char* encoded;
    };
    const Case cases[] = {
        {"0xff", "0xff"}, {"a#b?c%d&e", "a@23b@3Fc@25d@26e"}, {"@23", "@4023"}, {"x@", "x@40"}, {"a\tb\x01", "a@09b@01"}, {"", ""},
        {"a::b", "a@3A:b"}, {":::", "@3A@3A:"}, {"c:\\dir", "c:\\dir"}, {"http://h", "http://h"}, {"@3A", "@403A"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ClOrvParamQuery::EncodeValue(c.value), c.encoded);
        EXPECT_STREQ(ClOrvParamQuery::DecodeValue(c.encoded), c.value);
    }
    // Escapes of other characters, of NUL, and cut ones are left as they are.
    EXPECT_STREQ(ClOrvParamQuery::DecodeValue("@3f@41@00@2"), "?@41@00@2");
}

}  // namespace
