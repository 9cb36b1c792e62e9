// Object addresses against other addresses: tables of relative addresses
// resolved against a base (CombineUrl), of start and partial addresses
// completed from a base (Combine, CombineObjSpace), the similarity test,
// and the base and object GUIDs read from and written into an address.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "common/model/orvurl.h"

namespace {

constexpr const char* kGuid1 = "{00000000-0000-0000-0000-0000000000A1}";
constexpr const char* kGuid2 = "{00000000-0000-0000-0000-0000000000B2}";

struct Pair {
    const char* own;
    const char* other;
    const char* want;
};

CString Composed(const ClOrvURL& url)
{
    CString out;
    url.GetUrl(&out);
    return out;
}

TEST(ClOrvURLCombine, CombineUrlResolvesAgainstTheAddress)
{
    const char* base = "orvp://{A}/{B}::dir/a.htm?Pos=1#t";
    const Pair cases[] = {
        // A relative path replaces the file name; query and anchor are the other's, even empty.
        {base, "b.htm", "orvp://{A}/{B}::dir/b.htm"},
        {base, "../c.htm?x=1", "orvp://{A}/{B}::c.htm?x=1"},
        {base, "#top", "orvp://{A}/{B}::dir/a.htm#top"},
        // A document path is never relative.
        {base, "|0x00000005", "orvp://{A}/{B}::|0x00000005"},
        // Another protocol: the other address as it is.
        {base, "http://host/x.htm", "http://host/x.htm"},
        {"dir/a.htm", "orvp://{A}/{B}", "orvp://{A}/{B}"},
        // Another name space: the other address with this protocol.
        {base, "//{C}/{D}::p", "orvp://{C}/{D}::p"},
        {base, "ORVP://{C}/{D}::p", "ORVP://{C}/{D}::p"},
        // The same protocol and name space in another case: they stay; the
        // object path and path are the other's.
        {base, "ORVP://{a}/{E}::q.htm", "orvp://{A}/{E}::q.htm"},
        {base, "{E}::q.htm", "orvp://{A}/{E}::q.htm"},
    };
    for (const Pair& c : cases) {
        ClOrvURL url(c.own);
        ClOrvURL other(c.other);
        url.CombineUrl(&other);
        EXPECT_STREQ(Composed(url), c.want) << c.own << " + " << c.other;
    }
}

TEST(ClOrvURLCombine, CombineUrlFlags)
{
    ClOrvURL url("orvp://{A}/{B}::dir/a.htm");
    url.m_dwFlags = 1;
    ClOrvURL relative("b.htm");
    relative.m_dwFlags = 2;
    url.CombineUrl(&relative);
    EXPECT_EQ(url.m_dwFlags, 1u);
    ClOrvURL web("http://host/");
    web.m_dwFlags = 4;
    url.CombineUrl(&web);
    EXPECT_EQ(url.m_dwFlags, 4u);
    url.CombineUrl(nullptr);
    EXPECT_STREQ(Composed(url), "http://host");
}

TEST(ClOrvURLCombine, CombineCompletesFromTheBase)
{
    const char* base = "orvp://{A}/{B}::dir/a.htm?Pos=1#t";
    const Pair cases[] = {
        // The path joins the base's path as relative; query and anchor stay its own.
        {"sub/b.htm", base, "orvp://{A}/{B}::dir/sub/b.htm"},
        {"../b.htm#x", base, "orvp://{A}/{B}::b.htm#x"},
        {"", base, "orvp://{A}/{B}::dir/a.htm"},
        // Its own name space: only a missing protocol is taken.
        {"//{X}/{C}", base, "orvp://{X}/{C}"},
        // Its own object path: protocol and name space are taken, the rest stays.
        {"{C}::x.htm", base, "orvp://{A}/{C}::x.htm"},
        // Different protocols: nothing changes.
        {"http:x.htm", base, "http:x.htm"},
        {"ORVP:x.htm", base, "ORVP://{A}/{B}::dir/x.htm"},
    };
    for (const Pair& c : cases) {
        ClOrvURL url(c.own);
        ClOrvURL other(c.other);
        url.Combine(&other);
        EXPECT_STREQ(Composed(url), c.want) << c.own << " + " << c.other;
    }
}

TEST(ClOrvURLCombine, CombineObjSpaceKeepsTheOwnPath)
{
    const char* base = "orvp://{A}/{B}::dir/x.htm";
    const Pair cases[] = {
        {"a/./b/../c.htm", base, "orvp://{A}/{B}::a/c.htm"},
        {"", base, "orvp://{A}/{B}"},
        {"{C}::x.htm", base, "orvp://{A}/{C}::x.htm"},
        {"//{X}/a/../b.htm", base, "orvp://{X}/a/../b.htm"},
        {"http:x.htm", base, "http:x.htm"},
    };
    for (const Pair& c : cases) {
        ClOrvURL url(c.own);
        ClOrvURL other(c.other);
        url.CombineObjSpace(&other);
        EXPECT_STREQ(Composed(url), c.want) << c.own << " + " << c.other;
    }
}

TEST(ClOrvURLCombine, SimilarityIgnoresCaseQueryAnchorAndFlags)
{
    ClOrvURL url("orvp://{A}/{B}::Dir/A.htm?Pos=1#x");
    struct {
        const char* other;
        int want;
    } cases[] = {
        {"ORVP://{a}/{b}::dir/a.HTM", 1},
        {"orvp://{A}/{B}::Dir/A.htm?Pos=2#y", 1},
        {"orvp://{A}/{B}::Dir/B.htm", 0},
        {"orvp://{A}/{C}::Dir/A.htm", 0},
        {"http://{A}/{B}::Dir/A.htm", 0},
    };
    for (const auto& c : cases) {
        ClOrvURL other(c.other);
        other.m_dwFlags = 7;
        EXPECT_EQ(url.IsSimilarity(&other), c.want) << c.other;
    }
    EXPECT_EQ(url.IsSimilarity(nullptr), 0);
}

TEST(ClOrvURLCombine, BaseIds)
{
    ClOrvURL named("orvp://store/{B}");
    EXPECT_EQ(named.GetStDbid(), nullptr);
    GUID guid{};
    EXPECT_EQ(named.GetDbid(&guid), nullptr);

    ClOrvURL url;
    url.m_strNameSpace = kGuid1;
    EXPECT_STREQ(url.GetStDbid(), kGuid1);
    ASSERT_EQ(url.GetDbid(&guid), &guid);
    EXPECT_EQ(guid.Data4[7], 0xA1);
    EXPECT_EQ(url.GetDbid(nullptr), nullptr);

    // Braces and length alone are not enough: the text must convert.
    ClOrvURL bad;
    bad.m_strNameSpace = "{0000000Z-0000-0000-0000-0000000000A1}";
    EXPECT_NE(bad.GetStDbid(), nullptr);
    GUID refused{};
    EXPECT_EQ(bad.GetDbid(&refused), nullptr);

    ClOrvURL written;
    ASSERT_EQ(written.SetDbid(guid), 1);
    EXPECT_STREQ(written.m_strNameSpace, kGuid1);
}

TEST(ClOrvURLCombine, BaseAndObjectIdEquality)
{
    ClOrvURL a("orvp://store/x.htm");
    ClOrvURL b("orvp://other/y.htm");
    // Neither has a base id: equal; neither has an object id: not equal.
    EXPECT_EQ(a.DbidIsEqual(&b), 1);
    EXPECT_EQ(a.ObjIdIsEqual(&b), 0);

    ClOrvURL c((CString("orvp://") + kGuid1 + "/" + kGuid2).GetString());
    ClOrvURL d((CString("ORVP://") + kGuid1 + "/" + kGuid2 + "::p").GetString());
    EXPECT_EQ(a.DbidIsEqual(&c), 0);
    EXPECT_EQ(c.DbidIsEqual(&a), 0);
    EXPECT_EQ(c.DbidIsEqual(&d), 1);
    EXPECT_EQ(c.ObjIdIsEqual(&d), 1);
    ClOrvURL e((CString("orvp://") + kGuid2 + "/" + kGuid1).GetString());
    EXPECT_EQ(c.DbidIsEqual(&e), 0);
    EXPECT_EQ(c.ObjIdIsEqual(&e), 0);
    EXPECT_EQ(c.DbidIsEqual(nullptr), 0);
    EXPECT_EQ(c.ObjIdIsEqual(nullptr), 0);
}

TEST(ClOrvURLCombine, ObjectIdsReadFromTheFirstElement)
{
    struct {
        const char* objPath;
        int guidOnly;
        const char* want;  // null: no id
    } cases[] = {
        {"<ViewerID>/x", 0, "<ViewerID>"},
        {"<ViewerID>/x", 1, nullptr},
        {"\\{B}\\sub", 0, "{B}"},
        {"", 0, nullptr},
        {"/", 0, ""},
    };
    for (const auto& c : cases) {
        ClOrvURL url;
        url.m_strObjPath = c.objPath;
        CString out("old");
        LPCSTR got = url.GetStObjID(&out, c.guidOnly);
        if (c.want) {
            EXPECT_STREQ(got, c.want) << c.objPath;
        } else {
            EXPECT_EQ(got, nullptr) << c.objPath;
            EXPECT_STREQ(out, "") << c.objPath;
        }
    }
    ClOrvURL url;
    url.m_strObjPath = CString(kGuid2) + "/sub";
    EXPECT_EQ(url.GetStObjID(nullptr, 0), nullptr);
    GUID guid{};
    ASSERT_EQ(url.GetObjID(&guid), &guid);
    EXPECT_EQ(guid.Data4[7], 0xB2);
}

TEST(ClOrvURLCombine, SetObjIdReplacesTheFirstElement)
{
    GUID guid{};
    ClOrvURL source;
    source.m_strNameSpace = kGuid1;
    ASSERT_NE(source.GetDbid(&guid), nullptr);
    const Pair cases[] = {
        {"{old}/sub", nullptr, "{00000000-0000-0000-0000-0000000000A1}/sub"},
        {"", nullptr, "{00000000-0000-0000-0000-0000000000A1}"},
        // A leading separator is not kept; "\" separators become "/".
        {"\\{old}\\sub\\leaf", nullptr, "{00000000-0000-0000-0000-0000000000A1}/sub/leaf"},
    };
    for (const Pair& c : cases) {
        ClOrvURL url;
        url.m_strObjPath = c.own;
        ASSERT_EQ(url.SetObjID(guid), 1);
        EXPECT_STREQ(url.m_strObjPath, c.want) << c.own;
    }
}

}  // namespace
