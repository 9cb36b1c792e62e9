// Named objects: texts copied on construction and by the setters (null
// stays null), setters that answer the old id and type, and a node that
// "has a file" only with exactly one child of type 7.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/model/q4baseobj.h"

namespace {

TEST(Q4BaseObj, KeepsCopiesOfItsTexts)
{
    char name[] = "Поиск";
    Q4BaseObj parent;
    Q4BaseObj obj(&parent, 12, name, nullptr);
    // An object that kept the caller's pointer would show the changed first letter from here on.
    name[0] = 'X';
    EXPECT_STREQ(obj.GetName(), "Поиск");
    EXPECT_EQ(obj.GetComment(), nullptr);
    EXPECT_EQ(obj.GetStId(), nullptr);
    EXPECT_EQ(obj.GetParent(), &parent);
    EXPECT_EQ(obj.GetType(), Q4_TYPE_PLAIN);

    LPCSTR stored = obj.SetNewComment("note");
    // Addresses are compared, not texts: the setter answers the object's own copy, the same
    // pointer the getter gives.
    EXPECT_EQ(stored, obj.GetComment());
    EXPECT_STREQ(stored, "note");
    EXPECT_EQ(obj.SetNewName(nullptr), nullptr);
    EXPECT_EQ(obj.GetName(), nullptr);
    EXPECT_STREQ(obj.SetNewStId("{id}"), "{id}");

    EXPECT_EQ(obj.SetID(40), 12u);
    EXPECT_EQ(obj.GetId(), 40u);
    EXPECT_EQ(obj.SetType(Q4_TYPE_INQUIRY), Q4_TYPE_PLAIN);
    EXPECT_EQ(obj.GetType(), Q4_TYPE_INQUIRY);
}

TEST(Q4BaseObj, NullTextsStayNull)
{
    Q4BaseObj obj(nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(obj.GetName(), nullptr);
    EXPECT_EQ(obj.GetComment(), nullptr);
    EXPECT_EQ(obj.GetParent(), nullptr);
}

TEST(Q4Node, HasAFileOnlyWithOneFileChild)
{
    Q4BaseObj file;
    file.SetType(Q4_TYPE_FILE);
    Q4BaseObj other;
    // The pair with the file child stands in both orders, so a check of only the first or only the
    // last child would fail here.
    struct Case {
        std::vector<Q4BaseObj*> children;
        bool expected;
    } cases[] = {
        {{}, false},
        {{&file}, true},
        {{&other}, false},
        {{&file, &other}, false},
        {{&other, &file}, false},
    };
    for (const Case& c : cases) {
        // A fresh node for each case, since added children would otherwise pile up from case to
        // case.
        Q4Node node;
        EXPECT_EQ(node.GetType(), Q4_TYPE_NODE);
        for (Q4BaseObj* child : c.children)
            node.m_children.AddTail(child);
        EXPECT_EQ(node.IsHaveFile(), c.expected) << c.children.size();
    }
    Q4Node node;
    EXPECT_EQ(node.m_text[0], '\0');
    // Compares each byte with its neighbour: with the first byte zero, equal neighbours mean that
    // the whole buffer is zero.
    EXPECT_EQ(std::memcmp(node.m_text, node.m_text + 1, sizeof node.m_text - 1), 0);
}

}  // namespace
