// The collection templates and their named classes: the array growth rule
// (an eighth of the size, at least 4 and at most 1024, or a given step),
// insertion and removal inside arrays, list walking and removal by
// POSITION, and map lookup, replacement, removal and a full walk.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/framework/collections.h"

TEST(CArrayGrowth, DefaultStepIsAnEighthBetween4And1024)
{
    struct Case { INT_PTR size; INT_PTR wantMax; };
    // Growing one past a full buffer of `size` elements.
    const Case cases[] = {{1, 5}, {4, 8}, {32, 36}, {40, 45}, {8000, 9000}, {16384, 17408}};
    for (const Case& c : cases) {
        CDWordArray a;
        a.SetSize(c.size);
        ASSERT_EQ(a.GetMaxSize(), c.size);
        a.Add(7);
        EXPECT_EQ(a.GetMaxSize(), c.wantMax) << c.size;
        EXPECT_EQ(a.GetSize(), c.size + 1);
        EXPECT_EQ(a[c.size], 7u);
        EXPECT_EQ(a[0], 0u);  // new elements are zero
    }
}

TEST(CArrayGrowth, GivenStep)
{
    CPtrArray a;
    a.SetSize(0, 1000);
    a.Add(nullptr);
    EXPECT_EQ(a.GetMaxSize(), 1000);
    a.SetSize(1000);
    a.Add(&a);
    EXPECT_EQ(a.GetMaxSize(), 2000);
    EXPECT_EQ(a[1000], &a);
}

TEST(CArray, InsertRemoveAndCopyTexts)
{
    CStringArray a;
    a.Add("b");
    a.Add("d");
    a.InsertAt(0, "a");
    a.InsertAt(2, "c", 2);
    a.InsertAt(7, "z");  // past the end: the gap is filled with empty texts
    ASSERT_EQ(a.GetSize(), 8);
    const char* want[] = {"a", "b", "c", "c", "d", "", "", "z"};
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(a[i], want[i]) << i;
    a.RemoveAt(2, 4);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_STREQ(a[2], "");
    EXPECT_STREQ(a[3], "z");

    a.Add(a[0]);  // an element of the array itself, across a regrowth
    EXPECT_STREQ(a[4], "a");

    CStringArray b;
    b.Copy(a);
    b.Append(b);
    EXPECT_EQ(b.GetSize(), 10);
    EXPECT_STREQ(b[9], "a");
    b.InsertAt(1, &a);
    EXPECT_EQ(b.GetSize(), 15);
    EXPECT_STREQ(b[1], "a");
    EXPECT_STREQ(b[6], "b");
    b.RemoveAll();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.GetMaxSize(), 0);
}

TEST(CList, WalkInsertFindRemove)
{
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    list.InsertBefore(c, "b2");
    list.InsertAfter(c, "d");
    ASSERT_EQ(list.GetCount(), 5);

    std::vector<std::string> seen;
    for (POSITION p = list.GetHeadPosition(); p;)
        seen.push_back(static_cast<const char*>(list.GetNext(p)));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b2", "c", "d"}));

    POSITION found = list.Find("b2");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(list.Find("b2", found), nullptr);
    EXPECT_EQ(list.FindIndex(3), c);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    list.RemoveAt(found);
    EXPECT_STREQ(list.RemoveHead(), "a");
    EXPECT_STREQ(list.RemoveTail(), "d");
    EXPECT_STREQ(list.GetHead(), "b");
    EXPECT_STREQ(list.GetTail(), "c");

    POSITION back = list.GetTailPosition();
    EXPECT_STREQ(list.GetPrev(back), "c");
    EXPECT_STREQ(list.GetPrev(back), "b");
    EXPECT_EQ(back, nullptr);

    list.AddTail(&list);  // a list appended to itself doubles once
    EXPECT_EQ(list.GetCount(), 4);
}

TEST(CMap, LookupReplaceRemoveAndWalk)
{
    CMapStringToString map;
    map.InitHashTable(3);  // few buckets, so chains form
    for (int i = 0; i < 20; ++i) {
        CString key;
        key.Format("key%d", i);
        map.SetAt(key, key + "v");
    }
    map["key5"] = "five";
    EXPECT_EQ(map.GetCount(), 20);

    CString value;
    EXPECT_TRUE(map.Lookup("key5", value));
    EXPECT_STREQ(value, "five");
    EXPECT_FALSE(map.Lookup("KEY5", value));  // text keys are case-sensitive
    EXPECT_TRUE(map.RemoveKey("key7"));
    EXPECT_FALSE(map.RemoveKey("key7"));

    std::set<std::string> keys;
    CString key;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, key, value);
        keys.insert(static_cast<const char*>(key));
    }
    EXPECT_EQ(keys.size(), 19u);
    EXPECT_EQ(keys.count("key7"), 0u);

    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMap, PointerAndWordKeys)
{
    CMapWordToPtr words;
    int a = 0, b = 0;
    words[1] = &a;
    words[2] = &b;  // hashes like 1: the two share a chain
    void* found = nullptr;
    EXPECT_TRUE(words.Lookup(2, found));
    EXPECT_EQ(found, &b);
    EXPECT_TRUE(words.Lookup(1, found));
    EXPECT_EQ(found, &a);

    CMapPtrToPtr ptrs;
    ptrs.SetAt(&a, &b);
    EXPECT_TRUE(ptrs.Lookup(&a, found));
    EXPECT_EQ(found, &b);
    EXPECT_FALSE(ptrs.Lookup(&b, found));
}
