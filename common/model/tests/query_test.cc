// Queries: construction of leaves, constants and the protected operator
// nodes; the value and assignment forms of and, or and subtraction with
// each argument kind, and negation; deep copies whose leaves are shared
// by reference counting; moves that take a tree over without copying it. A counting fake search object proves every
// AddRef is matched: each test ends with all references released.
#include <gtest/gtest.h>

#include <utility>

#include "common/model/query.h"

namespace {

// A search object that counts its references and never deletes itself.
class CountingObject : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown))
            return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        EXPECT_GT(m_refs, 0u) << "released more often than referenced";
        return --m_refs;
    }
    ULONG m_refs = 0;
};

// Exposes the protected constructors.
struct OpenQuery : ClQuery {
    OpenQuery(FND_OP type, ClQuery* op1, ClQuery* op2) : ClQuery(type, op1, op2) {}
};

class QueryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(m_x.m_refs, 0u);
        EXPECT_EQ(m_y.m_refs, 0u);
    }
    CountingObject m_x, m_y;
};

TEST_F(QueryTest, Construction)
{
    EXPECT_TRUE(ClQuery().IsEmpty());
    EXPECT_TRUE(ClQuery(static_cast<IUnknown*>(nullptr)).IsEmpty());
    EXPECT_EQ(ClQuery(true).GetType(), FND_OP_TRUE);
    EXPECT_EQ(ClQuery(false).GetType(), FND_OP_FALSE);
    EXPECT_FALSE(ClQuery(true).IsEmpty());
    {
        ClQuery leaf(&m_x);
        EXPECT_EQ(leaf.GetType(), FND_OP_NONE);
        EXPECT_FALSE(leaf.IsEmpty());
        EXPECT_EQ(m_x.m_refs, 1u);
        IUnknown* base = leaf.GetBase();
        EXPECT_EQ(base, &m_x);
        EXPECT_EQ(m_x.m_refs, 2u);
        base->Release();
        leaf.Empty();
        EXPECT_TRUE(leaf.IsEmpty());
        EXPECT_EQ(m_x.m_refs, 0u);
    }
    EXPECT_EQ(ClQuery(true).GetBase(), nullptr);
}

TEST_F(QueryTest, ProtectedOperatorNodesKeepWhatTheirTypeTakes)
{
    auto* first = new ClQuery(&m_x);
    auto* second = new ClQuery(&m_y);
    {
        OpenQuery binary(FND_OP_SUB, first, second);
        EXPECT_EQ(binary.GetOp1(), first);
        EXPECT_EQ(binary.GetOp2(), second);
    }
    first = new ClQuery(&m_x);
    second = new ClQuery(&m_y);
    {
        OpenQuery unary(FND_OP_NOT, first, second);
        EXPECT_EQ(unary.GetOp1(), first);
        EXPECT_EQ(unary.GetOp2(), nullptr);
    }
    delete second;
    first = new ClQuery(&m_x);
    second = new ClQuery(&m_y);
    {
        OpenQuery constant(FND_OP_FALSE, first, second);
        EXPECT_TRUE(constant.IsEmpty());
        EXPECT_EQ(constant.GetOp1(), nullptr);
    }
    delete first;
    delete second;
}

TEST_F(QueryTest, OperatorsBuildNodesWithoutSimplifying)
{
    const ClQuery q(&m_x);
    struct Case {
        ClQuery result;
        FND_OP type;
        FND_OP secondType;  // FND_OP_NONE for a leaf of m_y
    } cases[] = {
        {q & true, FND_OP_AND, FND_OP_TRUE},
        {q & &m_y, FND_OP_AND, FND_OP_NONE},
        {q & ClQuery(false), FND_OP_AND, FND_OP_FALSE},
        {q | false, FND_OP_OR, FND_OP_FALSE},
        {q | &m_y, FND_OP_OR, FND_OP_NONE},
        {q - true, FND_OP_SUB, FND_OP_TRUE},
        {q - &m_y, FND_OP_SUB, FND_OP_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.GetType(), c.type);
        ASSERT_NE(c.result.GetOp1(), nullptr);
        EXPECT_EQ(c.result.GetOp1()->GetType(), FND_OP_NONE);
        IUnknown* firstBase = c.result.GetOp1()->GetBase();
        EXPECT_EQ(firstBase, &m_x);
        firstBase->Release();
        ASSERT_NE(c.result.GetOp2(), nullptr);
        EXPECT_EQ(c.result.GetOp2()->GetType(), c.secondType);
    }
    EXPECT_EQ(m_x.m_refs, 1u + std::size(cases));
    EXPECT_EQ(m_y.m_refs, 3u);

    ClQuery negated = !q;
    EXPECT_EQ(negated.GetType(), FND_OP_NOT);
    EXPECT_EQ(negated.GetOp2(), nullptr);
    EXPECT_EQ(negated.GetOp1()->GetType(), FND_OP_NONE);
}

TEST_F(QueryTest, AssignmentFormsMoveTheQueryIntoTheFirstOperand)
{
    ClQuery q(&m_x);
    q &= &m_y;
    ClQuery r = ClQuery(&m_y) | true;
    ClQuery* rFirst = r.GetOp1();
    q -= r;
    EXPECT_EQ(q.GetType(), FND_OP_SUB);
    EXPECT_EQ(q.GetBase(), nullptr);
    ASSERT_NE(q.GetOp1(), nullptr);
    EXPECT_EQ(q.GetOp1()->GetType(), FND_OP_AND);
    ASSERT_NE(q.GetOp2(), nullptr);
    EXPECT_EQ(q.GetOp2()->GetType(), FND_OP_OR);
    EXPECT_NE(q.GetOp2()->GetOp1(), rFirst);  // a copy of r
    EXPECT_EQ(r.GetOp1(), rFirst);            // r keeps its own operands
    EXPECT_EQ(m_y.m_refs, 3u);

    q.Not();
    EXPECT_EQ(q.GetType(), FND_OP_NOT);
    EXPECT_EQ(q.GetOp1()->GetType(), FND_OP_SUB);
    EXPECT_EQ(q.GetOp2(), nullptr);

    ClQuery leaf(&m_x);
    leaf |= false;
    EXPECT_EQ(leaf.GetType(), FND_OP_OR);
    IUnknown* moved = leaf.GetOp1()->GetBase();
    EXPECT_EQ(moved, &m_x);  // the moved leaf holds its own reference
    moved->Release();
    EXPECT_EQ(m_x.m_refs, 2u);  // one in q's tree, one in leaf's

    // Combining with itself copies before it changes.
    ClQuery self(&m_y);
    self &= self;
    EXPECT_EQ(self.GetType(), FND_OP_AND);
    EXPECT_EQ(self.GetOp2()->GetType(), FND_OP_NONE);
    EXPECT_EQ(m_y.m_refs, 5u);
}

TEST_F(QueryTest, CopiesShareLeavesAndSurviveTheirSource)
{
    ClQuery a;
    {
        auto* b = new ClQuery((ClQuery(&m_x) & &m_y) | !ClQuery(&m_x));
        EXPECT_EQ(m_x.m_refs, 2u);
        a = *b;
        EXPECT_EQ(m_x.m_refs, 4u);
        EXPECT_EQ(m_y.m_refs, 2u);
        delete b;
    }
    EXPECT_EQ(m_x.m_refs, 2u);
    EXPECT_EQ(a.GetType(), FND_OP_OR);
    IUnknown* inner = a.GetOp2()->GetOp1()->GetBase();
    EXPECT_EQ(inner, &m_x);
    inner->Release();

    // Assigning a query its own part.
    a = *a.GetOp1();
    EXPECT_EQ(a.GetType(), FND_OP_AND);
    EXPECT_EQ(m_x.m_refs, 1u);
    EXPECT_EQ(m_y.m_refs, 1u);
    a = *a.GetOp2();
    EXPECT_EQ(a.GetType(), FND_OP_NONE);
    EXPECT_EQ(m_x.m_refs, 0u);
    EXPECT_EQ(m_y.m_refs, 1u);
    a = a;
    EXPECT_EQ(m_y.m_refs, 1u);

    ClQuery copy(a);
    EXPECT_EQ(m_y.m_refs, 2u);
}

TEST_F(QueryTest, MovesTakeTheTreeOverAndLeaveTheSourceEmpty)
{
    ClQuery source = ClQuery(&m_x) & &m_y;
    ClQuery* first = source.GetOp1();
    ClQuery moved(std::move(source));
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_EQ(source.GetOp1(), nullptr);
    EXPECT_EQ(moved.GetType(), FND_OP_AND);
    EXPECT_EQ(moved.GetOp1(), first);  // the same node, not a copy
    EXPECT_EQ(m_x.m_refs, 1u);

    // Move assignment releases what the target held.
    ClQuery target(&m_y);
    EXPECT_EQ(m_y.m_refs, 2u);
    target = std::move(moved);
    EXPECT_EQ(target.GetOp1(), first);
    EXPECT_TRUE(moved.IsEmpty());
    EXPECT_EQ(m_y.m_refs, 1u);
    target = std::move(target);
    EXPECT_EQ(target.GetOp1(), first);

    // The assignment forms take the operand's tree as their second operand.
    struct Case {
        FND_OP type;
        ClQuery& (ClQuery::*combine)(ClQuery&&);
    };
    const Case cases[] = {
        {FND_OP_AND, &ClQuery::operator&=}, {FND_OP_OR, &ClQuery::operator|=}, {FND_OP_SUB, &ClQuery::operator-=}};
    for (const Case& c : cases) {
        ClQuery q(&m_x);
        ClQuery operand = ClQuery(&m_y) | false;
        ClQuery* operandFirst = operand.GetOp1();
        (q.*c.combine)(std::move(operand));
        EXPECT_EQ(q.GetType(), c.type);
        ASSERT_NE(q.GetOp2(), nullptr);
        EXPECT_EQ(q.GetOp2()->GetType(), FND_OP_OR);
        EXPECT_EQ(q.GetOp2()->GetOp1(), operandFirst);
        EXPECT_TRUE(operand.IsEmpty());
        EXPECT_EQ(m_x.m_refs, 2u);
        EXPECT_EQ(m_y.m_refs, 2u);
    }

    // Combining with itself moved keeps itself as the first operand and a
    // copy as the second.
    ClQuery self(&m_x);
    self |= std::move(self);
    EXPECT_EQ(self.GetType(), FND_OP_OR);
    EXPECT_EQ(self.GetOp2()->GetType(), FND_OP_NONE);
    EXPECT_EQ(m_x.m_refs, 3u);  // one in target, two in self
}

}  // namespace
