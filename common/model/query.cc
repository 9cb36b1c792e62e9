/*
 * Builds, copies and frees the query tree, in which a node owns its operands and one reference to
 * its leaf object. The operators allocate their second operand and hand it to Combine, which puts
 * a copy of this query under a new node, or to CombineInPlace, which pushes the present contents
 * down into a new first operand. Either way the resulting node owns both operands. Empty frees a
 * tree from the top, and Detach makes a moved-from node forget what it has handed on.
 */
#include "common/model/query.h"

#include <utility>

namespace {

// Recursive: the copy constructor calls this again for both operands, until a null operand ends
// the branch.
ClQuery* CopyOf(const ClQuery* query)
{
    return query ? new ClQuery(*query) : nullptr;
}

}  // namespace

ClQuery::ClQuery(IUnknown* object)
{
    SetObject(object);
}

ClQuery::ClQuery(const ClQuery& other) : m_pOp1(CopyOf(other.m_pOp1)), m_pOp2(CopyOf(other.m_pOp2)), m_type(other.m_type)
{
    // m_pObj is still null here, so this only adds the new node's reference to the shared leaf.
    SetObject(other.m_pObj);
}

ClQuery::ClQuery(ClQuery&& other) noexcept
    : m_pObj(other.m_pObj), m_pOp1(other.m_pOp1), m_pOp2(other.m_pOp2), m_type(other.m_type)
{
    // Without this, other's destructor would delete the operands and release the leaf now held
    // here.
    other.Detach();
}

ClQuery::ClQuery(ClQuery* source)
{
    if (!source)
        return;
    CreateWChilds(*source);
    // Both nodes point to the same operands from here on; the caller must clear source's pointers,
    // or they are deleted twice.
    m_pOp1 = source->m_pOp1;
    m_pOp2 = source->m_pOp2;
}

ClQuery::ClQuery(FND_OP type, ClQuery* op1, ClQuery* op2)
{
    // The types are told apart by bits: not is 64 (0x40), while and, or and subtraction are 32 to
    // 34 and share 0x20. The constants 16 and 17 have neither bit.
    if (type & FND_OP_UNARY) {
        m_type = type;
        m_pOp1 = op1;
    } else if (type & FND_OP_BINARY) {
        m_type = type;
        m_pOp1 = op1;
        m_pOp2 = op2;
    }
}

ClQuery::~ClQuery()
{
    Empty();
}

void ClQuery::SetObject(IUnknown* object)
{
    // AddRef before Release: object may be the one held.
    if (object)
        object->AddRef();
    if (m_pObj)
        m_pObj->Release();
    m_pObj = object;
}

void ClQuery::Empty()
{
    // Each delete runs the operand's destructor, which calls Empty in turn, so the whole sub-tree
    // goes.
    delete m_pOp1;
    delete m_pOp2;
    m_pOp1 = m_pOp2 = nullptr;
    SetObject(nullptr);
    m_type = FND_OP_NONE;
}

void ClQuery::Detach()
{
    m_pObj = nullptr;
    m_pOp1 = m_pOp2 = nullptr;
    m_type = FND_OP_NONE;
}

void ClQuery::CreateWChilds(const ClQuery& other)
{
    SetObject(other.m_pObj);
    m_type = other.m_type;
}

ClQuery& ClQuery::operator=(const ClQuery& other)
{
    if (this == &other)
        return *this;
    // Copies first: other may lie inside this query's tree.
    ClQuery* op1 = CopyOf(other.m_pOp1);
    ClQuery* op2 = CopyOf(other.m_pOp2);
    // other's leaf and type must also be read before the deletes below, which may destroy other
    // itself.
    CreateWChilds(other);
    delete m_pOp1;
    delete m_pOp2;
    m_pOp1 = op1;
    m_pOp2 = op2;
    return *this;
}

ClQuery& ClQuery::operator=(ClQuery&& other) noexcept
{
    if (this == &other)
        return *this;
    Empty();
    m_pObj = other.m_pObj;
    m_pOp1 = other.m_pOp1;
    m_pOp2 = other.m_pOp2;
    m_type = other.m_type;
    other.Detach();
    return *this;
}

IUnknown* ClQuery::GetBase() const
{
    // The added reference belongs to the caller, who must release it.
    if (m_pObj)
        m_pObj->AddRef();
    return m_pObj;
}

ClQuery ClQuery::Combine(FND_OP type, ClQuery* second) const
{
    return ClQuery(type, new ClQuery(*this), second);
}

ClQuery& ClQuery::CombineInPlace(FND_OP type, ClQuery* second)
{
    // The pointer argument selects the protected constructor that takes the operands over, so
    // nothing below this node is copied.
    ClQuery* moved = new ClQuery(this);
    // Cleared, not deleted: moved owns them now. The leaf is different, since moved has added its
    // own reference and this node's must be released.
    m_pOp1 = m_pOp2 = nullptr;
    SetObject(nullptr);
    m_type = type;
    m_pOp1 = moved;
    m_pOp2 = second;
    return *this;
}

ClQuery ClQuery::operator&(bool value) const { return Combine(FND_OP_AND, new ClQuery(value)); }
ClQuery ClQuery::operator&(IUnknown* object) const { return Combine(FND_OP_AND, new ClQuery(object)); }
ClQuery ClQuery::operator&(const ClQuery& other) const { return Combine(FND_OP_AND, new ClQuery(other)); }
ClQuery& ClQuery::operator&=(bool value) { return CombineInPlace(FND_OP_AND, new ClQuery(value)); }
ClQuery& ClQuery::operator&=(IUnknown* object) { return CombineInPlace(FND_OP_AND, new ClQuery(object)); }
// The copy is finished before CombineInPlace rearranges this node, so q &= q gives an and node
// over two equal trees.
ClQuery& ClQuery::operator&=(const ClQuery& other) { return CombineInPlace(FND_OP_AND, new ClQuery(other)); }

ClQuery ClQuery::operator|(bool value) const { return Combine(FND_OP_OR, new ClQuery(value)); }
ClQuery ClQuery::operator|(IUnknown* object) const { return Combine(FND_OP_OR, new ClQuery(object)); }
ClQuery ClQuery::operator|(const ClQuery& other) const { return Combine(FND_OP_OR, new ClQuery(other)); }
ClQuery& ClQuery::operator|=(bool value) { return CombineInPlace(FND_OP_OR, new ClQuery(value)); }
ClQuery& ClQuery::operator|=(IUnknown* object) { return CombineInPlace(FND_OP_OR, new ClQuery(object)); }
ClQuery& ClQuery::operator|=(const ClQuery& other) { return CombineInPlace(FND_OP_OR, new ClQuery(other)); }

ClQuery ClQuery::operator-(bool value) const { return Combine(FND_OP_SUB, new ClQuery(value)); }
ClQuery ClQuery::operator-(IUnknown* object) const { return Combine(FND_OP_SUB, new ClQuery(object)); }
// Operand order matters for subtraction: this query is the first operand and other is what is
// taken away.
ClQuery ClQuery::operator-(const ClQuery& other) const { return Combine(FND_OP_SUB, new ClQuery(other)); }
ClQuery& ClQuery::operator-=(bool value) { return CombineInPlace(FND_OP_SUB, new ClQuery(value)); }
ClQuery& ClQuery::operator-=(IUnknown* object) { return CombineInPlace(FND_OP_SUB, new ClQuery(object)); }
ClQuery& ClQuery::operator-=(const ClQuery& other) { return CombineInPlace(FND_OP_SUB, new ClQuery(other)); }

ClQuery* ClQuery::MovedOperand(ClQuery&& other) const
{
    // q op= move(q) keeps q as the first operand, so the second is a copy.
    return &other == this ? new ClQuery(other) : new ClQuery(std::move(other));
}

ClQuery& ClQuery::operator&=(ClQuery&& other) { return CombineInPlace(FND_OP_AND, MovedOperand(std::move(other))); }
ClQuery& ClQuery::operator|=(ClQuery&& other) { return CombineInPlace(FND_OP_OR, MovedOperand(std::move(other))); }
ClQuery& ClQuery::operator-=(ClQuery&& other) { return CombineInPlace(FND_OP_SUB, MovedOperand(std::move(other))); }

ClQuery ClQuery::operator!() const
{
    return ClQuery(FND_OP_NOT, new ClQuery(*this), nullptr);
}

ClQuery& ClQuery::Not()
{
    // Applied twice, this gives a not node over a not node; nothing cancels out.
    return CombineInPlace(FND_OP_NOT, nullptr);
}
