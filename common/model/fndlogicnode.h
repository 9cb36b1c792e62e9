// ClFndLogicNode: a node of the three-valued query logic tree on which the
// document base engine builds its query texts, synonym and distance trees.
//
// Truth states: 1 true, -1 false, 0 undetermined. A node is one of:
// - a leaf: a leaf object (not owned; several leaves may share one);
// - an operator node: and (0x42), or (0x43), "+" (0x44: an and whose
//   result is never true by evaluation) over two owned operands, or not
//   (0x81) over its first operand;
// - a constant: state 1 or -1 and nothing else;
// - empty: no object, no operator, state 0.
//
// Combining never keeps a constant operand when the result is decided:
// false and x is the constant false. Otherwise an operator node is built
// (true and x stays an and node until Update). Value forms work on deep
// copies; assignment forms move this node into the first operand; the
// pointer forms take ownership of their argument (and delete it when the
// result is a constant).
//
// Every operation is virtual so that the engine's subclasses can replace it.
#pragma once

#include "common/model/fndlogicobj.h"
#include "platform/framework/object.h"

class ClFndLogicNode : public CObject {
    DECLARE_DYNAMIC(ClFndLogicNode)

public:
    enum : BYTE {
        OP_NONE = 0,
        OP_AND = 0x42,
        OP_OR = 0x43,
        OP_PLUS = 0x44,
        OP_NOT = 0x81,
        OP_BINARY = 0x40,
        OP_UNARY = 0x80,
    };

    ClFndLogicNode() = default;
    explicit ClFndLogicNode(int state) : m_state(state) {}
    explicit ClFndLogicNode(bool value) : m_state(value ? 1 : -1) {}
    explicit ClFndLogicNode(ClFndLogicObj& obj) : m_pObj(&obj) {}
    // Copies state, operator and leaf object; deep-copies the operands.
    ClFndLogicNode(const ClFndLogicNode& other);
    // Takes over other's state, operator, leaf object and operands, leaving
    // other empty; other's iteration, if one was running, ends (the new
    // node starts none).
    ClFndLogicNode(ClFndLogicNode&& other) noexcept;
    ~ClFndLogicNode() override;

    // State 0, operator 0, no leaf object, no iteration; the operands are
    // deleted when deleteOperands is non-zero, else left as they are.
    virtual void RemoveAll(int deleteOperands);
    // State 0 here and in every node below.
    virtual void SetUndef();

    // Deep copy of other; assigning a node's own sub-tree is safe.
    virtual ClFndLogicNode& operator=(const ClFndLogicNode& other);
    // Takes over other's tree as the move constructor does, without a copy;
    // other may lie inside this node's tree.
    ClFndLogicNode& operator=(ClFndLogicNode&& other) noexcept;

    virtual ClFndLogicNode operator&(const ClFndLogicNode& other) const;
    virtual ClFndLogicNode& operator&=(ClFndLogicNode* other);
    virtual ClFndLogicNode& operator&=(const ClFndLogicNode& other);
    virtual ClFndLogicNode operator|(const ClFndLogicNode& other) const;
    virtual ClFndLogicNode& operator|=(ClFndLogicNode* other);
    virtual ClFndLogicNode& operator|=(const ClFndLogicNode& other);
    virtual ClFndLogicNode operator+(const ClFndLogicNode& other) const;
    virtual ClFndLogicNode& operator+=(ClFndLogicNode* other);
    virtual ClFndLogicNode& operator+=(const ClFndLogicNode& other);
    virtual ClFndLogicNode operator!() const;

    // The operands of this node's operator run, flattened: a and (b and c)
    // gives a, b, c. A not node gives its operand; other nodes nothing.
    virtual ClFndLogicNode* GetFirstChild();
    virtual ClFndLogicNode* GetNextChild();
    // Operands counted through runs of op (0: this node's own operator).
    virtual int GetChildsCount(BYTE op);
    ClFndCountStruct GetNodeCount() const;

    LONG GetState() const { return m_state; }
    void SetState(LONG state) { m_state = state; }
    virtual ClFndLogicObj* GetObj() const { return m_pObj; }
    virtual BYTE GetOp() const { return m_op; }
    virtual ClFndLogicNode* GetOp1() const { return m_pOp1; }
    virtual ClFndLogicNode* GetOp2() const { return m_pOp2; }
    virtual bool IsLeaf() const { return m_pObj != nullptr; }
    virtual bool IsTree() const { return m_pObj == nullptr; }
    virtual bool IsEmpty() const { return !m_pObj && m_op == OP_NONE && m_state == 0; }
    // The decided state of op over the operand states, or 0 when a node is
    // needed. Inline: the near filter combines states at every document.
    static LONG Combine(BYTE op, LONG left, LONG right)
    {
        switch (op) {
        case OP_AND:
            if (left == -1 || right == -1)
                return -1;
            return left == 1 && right == 1 ? 1 : 0;
        case OP_OR:
            if (left == 1 || right == 1)
                return 1;
            return left == -1 && right == -1 ? -1 : 0;
        case OP_PLUS:
            // Never true by evaluation.
            return left == -1 || right == -1 ? -1 : 0;
        case OP_NOT:
            return left == 1 ? -1 : (left == -1 ? 1 : 0);
        default:
            return 0;
        }
    }

    // Evaluates the tree after the leaves' states were set.
    virtual LONG Calculate();
    // Calculate of this node alone, from its operands' states as they
    // stand: what Calculate gives once the operands are evaluated.
    LONG CalculateHere();
    // Normalises the tree; with mergeObjects equal leaf objects become one
    // (the list's first, or a list made for this call).
    virtual void Update(int mergeObjects, ClFndLogicObjList* list);
    // Update, then remove double negations and repeated leaves of an
    // operator run until nothing changes.
    virtual void Simplify();

protected:
    // Takes over source's contents without copying; the caller detaches
    // them from source (and deletes its shell).
    virtual ClFndLogicNode& operator=(ClFndLogicNode* source);
    virtual void GetFirstChild(ClFndLogicNavigate& navigate);
    // One pass: 1 when nothing changed, else 0.
    virtual int Simplify(ClFndLogicObjList* list, BYTE op);
    // Distributes this node's operator over the operator of its first
    // (where 1) or second (where 2) operand.
    virtual void OperUp(int where);

private:
    ClFndLogicNode CombineValue(BYTE op, const ClFndLogicNode& other) const;
    ClFndLogicNode& CombineAssign(BYTE op, ClFndLogicNode* owned, LONG otherState);
    // Applies the assignment form of op to target with a copy of arg (or arg itself when owned).
    static void AssignOp(BYTE op, ClFndLogicNode* target, ClFndLogicNode* arg, bool owned);
    // This node takes over keep's contents; the other operand is deleted.
    void ReplaceBy(ClFndLogicNode* keep);
    void MakeConstant(LONG state);
    void DetachOperands() { m_pOp1 = m_pOp2 = nullptr; }

    ClFndLogicNavigate* m_pNavigate = nullptr;
    LONG m_state = 0;
    BYTE m_op = OP_NONE;
    ClFndLogicNode* m_pOp1 = nullptr;
    ClFndLogicNode* m_pOp2 = nullptr;
    ClFndLogicObj* m_pObj = nullptr;
};
