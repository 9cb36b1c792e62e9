// ClQuery: the query that crosses deliverables. A binary expression tree
// whose leaves are search objects (COM objects: a base, an attribute
// condition, an earlier result) or truth constants, and whose inner nodes
// are and, or, subtraction (and-not) and not.
//
// Copies are deep for the tree and shared for the leaves: each node holds
// one reference to its leaf object. Moves take the tree over and leave the
// source empty. No operator simplifies: true and q is an and node with a
// constant operand; the search evaluation decides.
#pragma once

#include "platform/com/unknwn.h"

enum FND_OP : int32_t {
    FND_OP_NONE = 0,     // a leaf when the object is set, else the empty query
    FND_OP_FALSE = 16,
    FND_OP_TRUE = 17,
    FND_OP_AND = 32,
    FND_OP_OR = 33,
    FND_OP_SUB = 34,     // the first operand's documents that are not in the second
    FND_OP_NOT = 64,
    FND_OP_BINARY = 0x20,
    FND_OP_UNARY = 0x40,
};

class ClQuery {
public:
    ClQuery() = default;
    explicit ClQuery(bool value) : m_type(value ? FND_OP_TRUE : FND_OP_FALSE) {}
    // A leaf holding object with one reference; null gives the empty query.
    explicit ClQuery(IUnknown* object);
    ClQuery(const ClQuery& other);
    ClQuery(ClQuery&& other) noexcept;
    virtual ~ClQuery();

    // Deep copy; assigning a query's own sub-tree is safe.
    virtual ClQuery& operator=(const ClQuery& other);
    // Takes other's tree over; other must not lie inside this query's tree.
    ClQuery& operator=(ClQuery&& other) noexcept;

    virtual ClQuery operator&(bool value) const;
    virtual ClQuery operator&(IUnknown* object) const;
    virtual ClQuery operator&(const ClQuery& other) const;
    virtual ClQuery& operator&=(bool value);
    virtual ClQuery& operator&=(IUnknown* object);
    virtual ClQuery& operator&=(const ClQuery& other);
    virtual ClQuery operator|(bool value) const;
    virtual ClQuery operator|(IUnknown* object) const;
    virtual ClQuery operator|(const ClQuery& other) const;
    virtual ClQuery& operator|=(bool value);
    virtual ClQuery& operator|=(IUnknown* object);
    virtual ClQuery& operator|=(const ClQuery& other);
    virtual ClQuery operator-(bool value) const;
    virtual ClQuery operator-(IUnknown* object) const;
    virtual ClQuery operator-(const ClQuery& other) const;
    virtual ClQuery& operator-=(bool value);
    virtual ClQuery& operator-=(IUnknown* object);
    virtual ClQuery& operator-=(const ClQuery& other);
    // The same nodes as the copying forms, with other's tree taken over
    // instead of copied (other is left empty); other must not lie inside
    // this query's tree, and this query itself is copied.
    ClQuery& operator&=(ClQuery&& other);
    ClQuery& operator|=(ClQuery&& other);
    ClQuery& operator-=(ClQuery&& other);
    // A not node over a copy of this query.
    virtual ClQuery operator!() const;
    // Turns this query in place into a not node over its former contents.
    virtual ClQuery& Not();
    // Does nothing: the search evaluation takes the tree as it is.
    virtual void Simplify() {}

    virtual FND_OP GetType() const { return m_type; }
    // The operands (null when absent); they stay the query's.
    virtual ClQuery* GetOp1() const { return m_pOp1; }
    virtual ClQuery* GetOp2() const { return m_pOp2; }
    // The leaf object with one added reference for the caller; null when none.
    virtual IUnknown* GetBase() const;

    // Deletes the operands, releases the leaf, type 0.
    void Empty();
    bool IsEmpty() const { return m_type == FND_OP_NONE && !m_pObj; }

protected:
    // Same type and leaf (one more reference); the operand pointers are
    // taken over, and the caller detaches them from source.
    explicit ClQuery(ClQuery* source);
    // An operator node: a unary type keeps op1 only, a binary type both;
    // any other type gives the empty query and keeps neither pointer.
    ClQuery(FND_OP type, ClQuery* op1, ClQuery* op2);
    // Takes other's leaf (one more reference) and type; operands untouched.
    void CreateWChilds(const ClQuery& other);

private:
    ClQuery Combine(FND_OP type, ClQuery* second) const;
    ClQuery& CombineInPlace(FND_OP type, ClQuery* second);
    // The second operand for an assignment form moving other.
    ClQuery* MovedOperand(ClQuery&& other) const;
    // Leaves this query empty without deleting or releasing anything.
    void Detach();
    void SetObject(IUnknown* object);

    IUnknown* m_pObj = nullptr;
    ClQuery* m_pOp1 = nullptr;
    ClQuery* m_pOp2 = nullptr;
    FND_OP m_type = FND_OP_NONE;
};
