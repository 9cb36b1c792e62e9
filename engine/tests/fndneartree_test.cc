// Near trees: the rewriting into near groups of simple members, shown as
// text for a table of query shapes (near over and on either side, or in
// near context and outside it, a near nested in an or, members that
// others make redundant, not refused); or in place of and; the node cap
// that stops an exponential rewriting at once; and the conversions to and
// from synonym expressions.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/query/fndneartree.h"
#include "engine/wordindex/fndsyntree.h"
#include "engine/query/fndwordobj.h"

namespace {

// A named leaf; leaves are the same only when they are one object.
struct Leaf : ClFndLogicObj {
    explicit Leaf(std::string n) : name(std::move(n)) {}
    int IsEqual(const ClFndLogicObj& other) const override { return &other == this; }
    std::string name;
};

std::string ShowNearTree(const ClFndLogicNode* node)
{
    if (!node)
        return "?";
    if (node->IsLeaf()) {
        if (const auto* leaf = dynamic_cast<const Leaf*>(node->GetObj()))
            return leaf->name;
        return "#";
    }
    switch (node->GetOp()) {
    case ClFndLogicNode::OP_AND:
        return "(" + ShowNearTree(node->GetOp1()) + " & " + ShowNearTree(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_OR:
        return "(" + ShowNearTree(node->GetOp1()) + " | " + ShowNearTree(node->GetOp2()) + ")";
    case ClFndNearTree::OP_NEAR:
        return "(" + ShowNearTree(node->GetOp1()) + " near " + ShowNearTree(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_NOT:
        return "!" + ShowNearTree(node->GetOp1());
    default:
        return node->GetState() == 0 ? "empty" : node->GetState() > 0 ? "true" : "false";
    }
}

// Trees written in a small language: leaves are names, "&", "|", " " (near),
// "!" and brackets; operators bind from the left without precedence, so
// every test writes its brackets.
class Builder {
public:
    ClFndLogicNode Parse(const std::string& text)
    {
        m_text = text;
        m_at = 0;
        return Expr();
    }
    Leaf* Get(const std::string& name)
    {
        auto& leaf = m_leaves[name];
        if (!leaf)
            leaf = std::make_unique<Leaf>(name);
        return leaf.get();
    }

private:
    ClFndLogicNode Expr()
    {
        ClFndLogicNode left = Term();
        while (m_at < m_text.size() && m_text[m_at] != ')') {
            const char op = m_text[m_at++];
            if (op == ' ' && m_at < m_text.size() && (m_text[m_at] == '&' || m_text[m_at] == '|'))
                continue;
            while (m_at < m_text.size() && m_text[m_at] == ' ')
                ++m_at;
            ClFndLogicNode right = Term();
            left = op == '&' ? left & right : op == '|' ? left | right : left + right;
        }
        return left;
    }
    ClFndLogicNode Term()
    {
        const char c = m_text[m_at++];
        if (c == '(') {
            ClFndLogicNode inner = Expr();
            ++m_at;
            return inner;
        }
        if (c == '!')
            return !Term();
        std::string name(1, c);
        while (m_at < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[m_at])))
            name += m_text[m_at++];
        return ClFndLogicNode(*Get(name));
    }

    std::string m_text;
    size_t m_at = 0;
    std::map<std::string, std::unique_ptr<Leaf>> m_leaves;
};

TEST(FndNearTreeTest, ConvertLTBringsNearGroupsIntoShape)
{
    const struct {
        const char* query;
        int result;
        const char* shaped;  // after a result of 1
    } cases[] = {
        {"(a & b) c", 1, "((a near c) & (b near c))"},
        {"c (a & b)", 1, "((c near a) & (c near b))"},
        // The or is distributed because it stands in near context.
        {"(a | (b & c)) d", 1, "(((a | b) near d) & ((a | c) near d))"},
        // Outside any near node nothing moves.
        {"a | (b & c)", 1, "(a | (b & c))"},
        {"(a | (b c)) e", 1, "(((a | b) near (a | c)) near e)"},
        {"(a & b) | (c d)", 1, "((a & b) | (c near d))"},
        // A member holding every leaf of another asks nothing more: it goes.
        {"(a | b) a", 1, "a"},
        {"a (a | b) c", 1, "(a near c)"},
        // Of two members with the same leaves the later goes.
        {"(a | b) (b | a)", 1, "(a | b)"},
        {"(a | b) (a | c)", 1, "((a | b) near (a | c))"},
        // A repeated leaf of a near run is one member.
        {"(c a) a", 1, "(c near a)"},
        {"a", 1, "a"},
        {"!a", 0, ""},
        {"(a & !b) c", 0, ""},
        {"a | (b & (c | !d))", 0, ""},  // visited on the first pass, far from any near
    };
    for (const auto& c : cases) {
        Builder builder;
        ClFndNearTree tree(builder.Parse(c.query));
        ASSERT_EQ(tree.ConvertLT(), c.result) << c.query;
        if (c.result) {
            EXPECT_EQ(ShowNearTree(&tree), c.shaped) << c.query;
        }
    }
}

TEST(FndNearTreeTest, CopiesShareTheLeavesOfTheTreeTheyCopy)
{
    Builder builder;
    const ClFndLogicNode parsed = builder.Parse("(a & b) c");
    ClFndNearTree tree(parsed);
    ClFndNearTree copy(tree);
    ASSERT_EQ(copy.ConvertLT(), 1);
    EXPECT_EQ(ShowNearTree(&tree), "((a & b) near c)") << "the copy is rewritten alone";
    tree = copy;
    EXPECT_EQ(ShowNearTree(&tree), "((a near c) & (b near c))");
    EXPECT_EQ(tree.GetOp1()->GetOp2()->GetObj(), builder.Get("c"));
    EXPECT_EQ(tree.GetOp2()->GetOp2()->GetObj(), builder.Get("c"));
}

TEST(FndNearTreeTest, ReplaceAndTurnsEveryAndIntoOr)
{
    const struct {
        const char* query;
        const char* replaced;
    } cases[] = {
        {"(a b) & (c | d)", "((a near b) | (c | d))"},
        {"((a & b) & c) (d & e)", "(((a | b) | c) near (d | e))"},
        {"a", "a"},
    };
    for (const auto& c : cases) {
        Builder builder;
        ClFndNearTree tree(builder.Parse(c.query));
        tree.ReplaceAnd();
        EXPECT_EQ(ShowNearTree(&tree), c.replaced) << c.query;
    }
}

// Each and-pair beside another doubles the rewritten tree: a few pairs are
// rewritten, twenty would need millions of nodes and are refused at once.
TEST(FndNearTreeTest, TheNodeCapStopsAnExponentialRewriting)
{
    const auto pairs = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += std::string(i ? " " : "") + "(a" + std::to_string(i) + " & b" + std::to_string(i) + ")";
        return text;
    };
    Builder builder;
    ClFndNearTree six(builder.Parse(pairs(6)));
    ASSERT_EQ(six.ConvertLT(), 1);
    EXPECT_EQ(six.GetChildsCount(ClFndLogicNode::OP_AND), 64);
    EXPECT_LE(six.GetNodeCount().m_nodes, ClFndNearTree::kMaxNodes);

    ClFndNearTree twenty(builder.Parse(pairs(20)));
    EXPECT_EQ(twenty.ConvertLT(), 0);
}

TEST(FndNearTreeTest, SynonymTreesBecomeWordLeavesAndBack)
{
    // a | (b & c) as a synonym expression.
    ClFndSynTree syn(new ClFndSynObj(0, 1, false));
    syn |= (ClFndLogicNode(*new ClFndSynObj(0, 2, true)) & ClFndLogicNode(*new ClFndSynObj(1, 3, false)));
    ClFndWordObjArr leaves;
    std::unique_ptr<ClFndNearTree> near(ClFndNearTree::SynToNear(&syn, nullptr, 7, &leaves));
    ASSERT_NE(near, nullptr);
    ASSERT_EQ(leaves.GetSize(), 3);
    EXPECT_EQ(near->GetOp(), ClFndLogicNode::OP_OR);
    EXPECT_EQ(near->GetOp1()->GetObj(), leaves[0]);
    EXPECT_EQ(near->GetOp2()->GetOp(), ClFndLogicNode::OP_AND);
    EXPECT_EQ(near->GetOp2()->GetOp1()->GetObj(), leaves[1]);
    EXPECT_EQ(near->GetOp2()->GetOp2()->GetObj(), leaves[2]);
    const struct {
        uint16_t high;
        uint32_t low;
        bool exact;
    } words[] = {{0, 1, false}, {0, 2, true}, {1, 3, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(leaves[i]->GetId().GetHightId(), words[i].high);
        EXPECT_EQ(leaves[i]->GetId().GetLowId(), words[i].low);
        EXPECT_EQ(leaves[i]->GetId().GetField(), 7u);
        EXPECT_EQ(leaves[i]->IsExact(), words[i].exact);
    }

    std::unique_ptr<ClFndSynTree> back(ClFndNearTree::NearToSyn(near.get()));
    ASSERT_NE(back, nullptr);
    std::vector<BYTE> packedBack;
    std::vector<BYTE> packedSyn;
    ASSERT_TRUE(back->Pack(&packedBack));
    ASSERT_TRUE(syn.Pack(&packedSyn));
    EXPECT_EQ(packedBack, packedSyn);
    EXPECT_EQ(static_cast<const ClFndSynObj*>(back->GetOp2()->GetOp1()->GetObj())->m_exact, 1);

    // A near tree whose leaves are not words has no synonym form.
    Builder builder;
    ClFndNearTree plain(builder.Parse("a b"));
    EXPECT_EQ(ClFndNearTree::NearToSyn(&plain), nullptr);

    for (INT_PTR i = 0; i < leaves.GetSize(); ++i)
        delete leaves[i];
}

TEST(FndDocObjTest, EqualByDocumentId)
{
    const ClFndDocObj a(ClDocId(3, 0x10000));
    ClFndDocObj b;
    EXPECT_EQ(b.m_id, ClDocId(0, 0));
    EXPECT_FALSE(a.IsEqual(b));
    b = a;
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(Leaf("a")));
}

}  // namespace
