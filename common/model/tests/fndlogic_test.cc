// The three-valued logic tree: truth tables of and, or, "+" and not, both
// when combining (decided results become constants, the rest operator
// nodes) and when evaluating leaves' states; ownership of the assignment
// forms (moved contents, taken and deleted arguments) and of a move, by
// construction and by assignment;
// flattened operand runs and counts; normalisation (Update) with object merging,
// simplification of double negations and repeated leaves of one run, and
// distribution of an operator (OperUp); the object list's index of keys
// against the list as it grows and shrinks. Trees are compared as texts:
// leaves by name, T/F for constants, () for empty nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/model/fndlogicnode.h"

namespace {

struct Word : ClFndLogicObj {
    explicit Word(std::string text) : m_text(std::move(text)) {}
    int IsEqual(const ClFndLogicObj& other) const override
    {
        auto* word = dynamic_cast<const Word*>(&other);
        return word && word->m_text == m_text;
    }
    // Words of one first letter share a key: a list's index meets unequal
    // objects of one key.
    uint64_t GetKey() const override { return m_text.empty() ? 0 : static_cast<unsigned char>(m_text[0]); }
    std::string m_text;
};

// An object without a key of its own: every listed one is a candidate.
struct Unkeyed : ClFndLogicObj {
    explicit Unkeyed(int value) : m_value(value) {}
    int IsEqual(const ClFndLogicObj& other) const override
    {
        auto* unkeyed = dynamic_cast<const Unkeyed*>(&other);
        return unkeyed && unkeyed->m_value == m_value;
    }
    int m_value;
};

std::string Render(const ClFndLogicNode* node)
{
    if (!node)
        return "-";
    if (node->IsLeaf())
        return static_cast<const Word*>(node->GetObj())->m_text;
    switch (node->GetOp()) {
    case ClFndLogicNode::OP_AND:
        return "(" + Render(node->GetOp1()) + " & " + Render(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_OR:
        return "(" + Render(node->GetOp1()) + " | " + Render(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_PLUS:
        return "(" + Render(node->GetOp1()) + " + " + Render(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_NOT:
        return "!" + Render(node->GetOp1());
    default:
        return node->GetState() == 1 ? "T" : node->GetState() == -1 ? "F" : "()";
    }
}

std::string Render(const ClFndLogicNode& node) { return Render(&node); }

// A node that counts its destructions and exposes the distribution step.
struct Tracked : ClFndLogicNode {
    explicit Tracked(int* deaths, ClFndLogicObj& obj) : ClFndLogicNode(obj), m_deaths(deaths) {}
    ~Tracked() override { ++*m_deaths; }
    int* m_deaths;
};

struct Distributing : ClFndLogicNode {
    explicit Distributing(const ClFndLogicNode& node) : ClFndLogicNode(node) {}
    using ClFndLogicNode::OperUp;
};

class FndLogicTest : public ::testing::Test {
protected:
    Word m_a{"a"}, m_b{"b"}, m_c{"c"}, m_d{"d"}, m_p{"p"};
    ClFndLogicNode a{m_a}, b{m_b}, c{m_c}, d{m_d}, p{m_p};
    ClFndLogicNode T{true}, F{false};
};

TEST_F(FndLogicTest, CombiningDecidesOnlyWhatIsDecided)
{
    struct Case {
        const ClFndLogicNode* left;
        const ClFndLogicNode* right;
        const char* andResult;
        const char* orResult;
        const char* plusResult;
    } cases[] = {
        {&T, &T, "T", "T", "(T + T)"},
        {&T, &F, "F", "T", "F"},
        {&F, &T, "F", "T", "F"},
        {&F, &F, "F", "F", "F"},
        {&T, &a, "(T & a)", "T", "(T + a)"},
        {&a, &T, "(a & T)", "T", "(a + T)"},
        {&F, &a, "F", "(F | a)", "F"},
        {&a, &F, "F", "(a | F)", "F"},
        {&a, &b, "(a & b)", "(a | b)", "(a + b)"},
    };
    for (const Case& c : cases) {
        const std::string what = Render(c.left) + "," + Render(c.right);
        EXPECT_EQ(Render(*c.left & *c.right), c.andResult) << what;
        EXPECT_EQ(Render(*c.left | *c.right), c.orResult) << what;
        EXPECT_EQ(Render(*c.left + *c.right), c.plusResult) << what;

        ClFndLogicNode assigned(*c.left);
        assigned &= *c.right;
        EXPECT_EQ(Render(&assigned), c.andResult) << what;
        ClFndLogicNode taken(*c.left);
        taken |= new ClFndLogicNode(*c.right);
        EXPECT_EQ(Render(&taken), c.orResult) << what;
    }
    EXPECT_EQ(Render(!T), "F");
    EXPECT_EQ(Render(!F), "T");
    EXPECT_EQ(Render(!a), "!a");
}

TEST_F(FndLogicTest, EvaluationTruthTables)
{
    const LONG states[] = {1, 0, -1};
    // Indexed [left][right] in the order of states.
    const LONG andTable[3][3] = {{1, 0, -1}, {0, 0, -1}, {-1, -1, -1}};
    const LONG orTable[3][3] = {{1, 1, 1}, {1, 0, 0}, {1, 0, -1}};
    const LONG plusTable[3][3] = {{0, 0, -1}, {0, 0, -1}, {-1, -1, -1}};
    for (int l = 0; l < 3; ++l) {
        for (int r = 0; r < 3; ++r) {
            ClFndLogicNode trees[] = {a & b, a | b, a + b};
            const LONG(*tables[])[3] = {andTable, orTable, plusTable};
            for (int t = 0; t < 3; ++t) {
                trees[t].GetOp1()->SetState(states[l]);
                trees[t].GetOp2()->SetState(states[r]);
                EXPECT_EQ(trees[t].Calculate(), tables[t][l][r]) << Render(&trees[t]) << " " << l << r;
                EXPECT_EQ(trees[t].GetState(), tables[t][l][r]);
            }
        }
        ClFndLogicNode negation = !a;
        negation.GetOp1()->SetState(states[l]);
        EXPECT_EQ(negation.Calculate(), -states[l]);
    }
    // true "+" true stays undetermined, while true and true is true.
    ClFndLogicNode plus = T + T;
    EXPECT_EQ(plus.Calculate(), 0);
}

TEST_F(FndLogicTest, CalculatedStatesStickUntilSetUndef)
{
    ClFndLogicNode tree = a & (b | c);
    tree.GetOp1()->SetState(1);
    tree.GetOp2()->GetOp1()->SetState(1);
    EXPECT_EQ(tree.Calculate(), 1);
    tree.GetOp1()->SetState(-1);
    EXPECT_EQ(tree.Calculate(), 1);  // a decided node is not looked into again
    tree.SetUndef();
    EXPECT_EQ(tree.GetOp2()->GetOp1()->GetState(), 0);
    tree.GetOp1()->SetState(-1);
    EXPECT_EQ(tree.Calculate(), -1);

    ClFndLogicNode constant(true);
    constant.SetUndef();
    EXPECT_TRUE(constant.IsEmpty());
}

TEST_F(FndLogicTest, AssignmentFormsMoveThisNodeAndOwnTheirArgument)
{
    ClFndLogicNode tree = a | b;
    ClFndLogicNode* oldOp1 = tree.GetOp1();
    tree &= c;
    EXPECT_EQ(Render(&tree), "((a | b) & c)");
    EXPECT_EQ(tree.GetOp1()->GetOp1(), oldOp1);  // the sub-tree moved, not copied
    EXPECT_EQ(tree.GetState(), 0);

    int deaths = 0;
    auto* taken = new Tracked(&deaths, m_d);
    tree += taken;
    EXPECT_EQ(tree.GetOp2(), taken);
    EXPECT_EQ(deaths, 0);

    // A decided result deletes the node passed in.
    ClFndLogicNode falseNode(false);
    falseNode &= new Tracked(&deaths, m_d);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Render(&falseNode), "F");

    // Combining with itself or its own part is safe.
    ClFndLogicNode self = a & b;
    self |= self;
    EXPECT_EQ(Render(&self), "((a & b) | (a & b))");
    self = *self.GetOp1()->GetOp2();
    EXPECT_EQ(Render(&self), "b");
}

TEST_F(FndLogicTest, CopiesAreDeepAndShareLeafObjects)
{
    ClFndLogicNode tree = a & !b;
    ClFndLogicNode copy(tree);
    EXPECT_NE(copy.GetOp1(), tree.GetOp1());
    EXPECT_EQ(copy.GetOp1()->GetObj(), &m_a);
    copy.GetOp2()->GetOp1()->SetState(1);
    EXPECT_EQ(tree.GetOp2()->GetOp1()->GetState(), 0);
}

TEST_F(FndLogicTest, AMoveTakesTheTreeAndLeavesTheSourceEmpty)
{
    ClFndLogicNode tree = a & !b;
    const std::string shape = Render(&tree);
    ClFndLogicNode* first = tree.GetOp1();
    ClFndLogicNode moved(std::move(tree));
    EXPECT_EQ(moved.GetOp1(), first);  // the same nodes, not copies
    EXPECT_EQ(Render(&moved), shape);
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.GetOp1(), nullptr);
    EXPECT_EQ(tree.GetOp2(), nullptr);
}

TEST_F(FndLogicTest, AMoveAssignmentTakesTheTreeAndDropsTheOldOne)
{
    int deaths = 0;
    ClFndLogicNode target = a & b;
    target |= new Tracked(&deaths, m_d);
    ClFndLogicNode source = c | !p;
    const std::string shape = Render(&source);
    ClFndLogicNode* first = source.GetOp1();
    target = std::move(source);
    EXPECT_EQ(deaths, 1);                 // the old tree is deleted
    EXPECT_EQ(target.GetOp1(), first);    // the same nodes, not copies
    EXPECT_EQ(Render(&target), shape);
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_EQ(source.GetOp1(), nullptr);

    // The source may be a node of the target's own tree, deleted with it.
    ClFndLogicNode self = (a | b) & c;
    ClFndLogicNode* inner = self.GetOp1()->GetOp2();
    self = std::move(*self.GetOp1());
    EXPECT_EQ(Render(&self), "(a | b)");
    EXPECT_EQ(self.GetOp2(), inner);
}

TEST_F(FndLogicTest, ChildrenFlattenOneOperatorRun)
{
    struct Case {
        ClFndLogicNode tree;
        const char* children;
        int count;
    } cases[] = {
        {a & (b & c), "a b c", 3},
        {a & (b | c), "a (b | c)", 2},
        {(a | b) | (c | d), "a b c d", 4},
        {!(a & b), "(a & b)", 1},
        {ClFndLogicNode(m_a), "", 0},
        {ClFndLogicNode(true), "", 0},
    };
    for (Case& c : cases) {
        std::string seen;
        for (ClFndLogicNode* child = c.tree.GetFirstChild(); child; child = c.tree.GetNextChild())
            seen += (seen.empty() ? "" : " ") + Render(child);
        EXPECT_EQ(seen, c.children) << Render(&c.tree);
        EXPECT_EQ(c.tree.GetChildsCount(0), c.count) << Render(&c.tree);
    }
}

TEST_F(FndLogicTest, CountsNodesAndLeaves)
{
    ClFndLogicNode tree = a | (b | (c & d));
    EXPECT_EQ(tree.GetChildsCount(0), 3);
    EXPECT_EQ(tree.GetChildsCount(ClFndLogicNode::OP_AND), 1);
    const ClFndCountStruct count = tree.GetNodeCount();
    EXPECT_EQ(count.m_nodes, 7);
    EXPECT_EQ(count.m_leaves, 4);
}

TEST_F(FndLogicTest, UpdateNormalises)
{
    ClFndLogicNode empty;
    struct Case {
        ClFndLogicNode tree;
        const char* expected;
    } cases[] = {
        {T & a, "a"},
        {a & T, "a"},
        {T + a, "a"},
        {a + T, "a"},
        {T + T, "T"},  // "+" over two trues keeps the right one
        {F | a, "a"},
        {a | F, "a"},
        {a & empty, "a"},
        {empty | b, "b"},
        {empty & empty, "()"},
        {!empty, "()"},
        {!(T & a), "!a"},
        {(T & a) & (F | b), "(a & b)"},
        {a & b, "(a & b)"},
    };
    for (Case& c : cases) {
        const std::string before = Render(&c.tree);
        c.tree.Update(0, nullptr);
        EXPECT_EQ(Render(&c.tree), c.expected) << before;
    }
}

TEST_F(FndLogicTest, UpdateTurnsDecidedStatesIntoConstants)
{
    struct Case {
        ClFndLogicNode tree;
        int operand;  // 1 or 2
        LONG state;
        const char* expected;
    } cases[] = {
        {a & b, 2, -1, "F"},
        {a | b, 1, 1, "T"},
        {a + b, 1, -1, "F"},
        {!a, 1, 1, "F"},
        {!a, 1, -1, "T"},
        {a | b, 2, -1, "a"},
    };
    for (Case& c : cases) {
        (c.operand == 1 ? c.tree.GetOp1() : c.tree.GetOp2())->SetState(c.state);
        c.tree.Update(0, nullptr);
        EXPECT_EQ(Render(&c.tree), c.expected);
        if (c.tree.GetState() != 0) {
            EXPECT_EQ(c.tree.GetOp1(), nullptr);  // a plain constant keeps no operands
            EXPECT_EQ(c.tree.GetOp2(), nullptr);
        }
    }
}

TEST_F(FndLogicTest, UpdateMergesEqualObjects)
{
    Word otherA("a");
    ClFndLogicNode tree = a & (b | ClFndLogicNode(otherA));
    tree.Update(1, nullptr);
    EXPECT_EQ(tree.GetOp2()->GetOp2()->GetObj(), &m_a);
    EXPECT_EQ(tree.GetOp2()->GetOp1()->GetObj(), &m_b);

    ClFndLogicObjList list;
    list.AddTail(&otherA);
    ClFndLogicNode leaf(m_a);
    leaf.Update(1, &list);
    EXPECT_EQ(leaf.GetObj(), &otherA);
}

TEST(FndLogicObjListTest, FindsTheFirstEqualListedObjectAsTheListChanges)
{
    Word a1("a"), a2("a"), ab("ab"), b("b");
    Unkeyed one(1), otherOne(1), two(2);
    ClFndLogicObjList list;
    list.AddTail(&ab);
    EXPECT_EQ(list.FindOrAdd(&a1), &a1);  // ab shares the key, not the word
    list.AddTail(&a2);                    // appended past the list's own calls
    list.AddTail(&one);
    EXPECT_EQ(list.Find(&a2), &a1);  // the first of two equal ones
    EXPECT_EQ(list.Find(&ab), &ab);
    EXPECT_EQ(list.Find(&b), nullptr);
    EXPECT_EQ(list.FindOrAdd(&otherOne), &one);
    EXPECT_EQ(list.FindOrAdd(&two), &two);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.Find(nullptr), nullptr);

    // Shorter than it was: the objects gone are no longer found.
    list.RemoveAll();
    list.AddTail(&a2);
    EXPECT_EQ(list.Find(&a1), &a2);
    EXPECT_EQ(list.Find(&one), nullptr);
    EXPECT_EQ(list.Find(&ab), nullptr);
}

// Short lists are read through and long ones indexed: either way Find
// gives what a plain walk of the list gives, also once a list has shrunk
// from one length to the other and grown again.
TEST(FndLogicObjListTest, FindsAsAPlainWalkAtEveryLength)
{
    // Words of a few first letters and endings, so that keys and texts
    // repeat along the list.
    std::vector<std::unique_ptr<Word>> words;
    auto wordAt = [&](size_t i) {
        while (words.size() <= i) {
            const size_t n = words.size();
            words.push_back(std::make_unique<Word>(std::string(1, static_cast<char>('a' + n % 3)) +
                                                   std::to_string(n % 7)));
        }
        return words[i].get();
    };
    auto plainFind = [](const std::vector<Word*>& listed, const std::string& text) -> ClFndLogicObj* {
        for (Word* word : listed)
            if (word->m_text == text)
                return word;
        return nullptr;
    };
    ClFndLogicObjList list;
    std::vector<Word*> listed;
    size_t next = 0;  // the next word never listed before
    for (const size_t length : {3u, 16u, 17u, 60u, 2u, 40u, 1u, 100u}) {
        SCOPED_TRACE(length);
        list.RemoveAll();
        listed.clear();
        while (listed.size() < length) {
            Word* word = wordAt(next);
            // Every other one through FindOrAdd, which lists only new texts.
            if (next++ % 2 == 0) {
                ClFndLogicObj* got = list.FindOrAdd(word);
                ClFndLogicObj* expected = plainFind(listed, word->m_text);
                EXPECT_EQ(got, expected ? expected : word);
                if (!expected)
                    listed.push_back(word);
                continue;
            }
            list.AddTail(word);
            listed.push_back(word);
        }
        for (const char* text : {"a0", "b1", "c2", "a3", "b6", "c5", "d0", "a9"}) {
            const Word probe(text);
            EXPECT_EQ(list.Find(&probe), plainFind(listed, text)) << text;
        }
    }
}

TEST_F(FndLogicTest, SimplifyRemovesDoubleNegationAndRepeatsWithinARun)
{
    Word otherA("a");
    ClFndLogicNode a2(otherA);
    struct Case {
        ClFndLogicNode tree;
        const char* expected;
    } cases[] = {
        {a & (b & a2), "(a & b)"},
        {(a | b) | (a2 | c), "((a | b) | c)"},
        {a | (b & a2), "(a | (b & a))"},  // another operator's run keeps its own leaves
        {!!a, "a"},
        {!!!a, "!a"},
        {(a & a2) | !!b, "(a | b)"},
        {T & !!(a & a2), "a"},
    };
    for (Case& c : cases) {
        const std::string before = Render(&c.tree);
        c.tree.Simplify();
        EXPECT_EQ(Render(&c.tree), c.expected) << before;
    }
}

TEST_F(FndLogicTest, OperUpDistributes)
{
    Distributing first((a | b) & p);
    first.OperUp(1);
    EXPECT_EQ(Render(&first), "((a & p) | (b & p))");

    Distributing second(p & (a | b));
    second.OperUp(2);
    EXPECT_EQ(Render(&second), "((p & a) | (p & b))");

    Distributing orOverAnd(c | (a & b));
    orOverAnd.OperUp(2);
    EXPECT_EQ(Render(&orOverAnd), "((c | a) & (c | b))");

    // Not an operand operator node, or not a binary operator here: unchanged.
    Distributing leafOperand(a & b);
    leafOperand.OperUp(1);
    EXPECT_EQ(Render(&leafOperand), "(a & b)");
    Distributing negation(!(a | b));
    negation.OperUp(1);
    EXPECT_EQ(Render(&negation), "!(a | b)");
}

}  // namespace
