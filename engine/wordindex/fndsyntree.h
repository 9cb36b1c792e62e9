// ClFndSynTree: a synonym expression, a logic tree whose leaves are
// ClFndSynObj. The tree owns every leaf object in it, whatever class the
// nodes below it are of (combining moves contents into plain nodes): the
// objects are deleted when the tree is destroyed or its contents removed.
// Copies are not made, so each object keeps exactly one owner.
//
// Packed form, pre-order, one tag byte per node:
//   TAG        FOLLOWED BY         MEANING
//   0x00       u32 low part        leaf, high part 0
//   0x01       u32 low part        leaf, high part not 0
//   0x11       -                   constant true
//   0x12       -                   constant false
//   0x81       one operand         not
//   0x42-0x44  two operands        and, or, "+"
// Any other tag makes the record unreadable. A packed tree holds at most
// 65535 bytes (its record's length field is 16 bits) and nests at most
// kMaxDepth levels.
#pragma once

#include <cstddef>
#include <vector>

#include "common/model/fndlogicnode.h"
#include "engine/wordindex/fndsynobj.h"

class ClFndSynTree : public ClFndLogicNode {
public:
    enum : BYTE { TAG_WORD = 0, TAG_ITEM = 1, TAG_TRUE = 17, TAG_FALSE = 18 };
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxPacked = 0xFFFF;

    ClFndSynTree() = default;
    explicit ClFndSynTree(bool value) : ClFndLogicNode(value) {}
    // The node takes obj over.
    explicit ClFndSynTree(ClFndSynObj* obj) : ClFndLogicNode(*obj) {}
    ClFndSynTree(const ClFndSynTree&) = delete;
    ClFndSynTree& operator=(const ClFndSynTree&) = delete;
    ~ClFndSynTree() override;

    // Leaf objects of this node's tree are deleted when operands are.
    void RemoveAll(int deleteOperands) override;

    // The packed form; false (out empty) when a node is undetermined, an
    // operand is missing, an operator is not packable or the form would
    // exceed kMaxPacked bytes.
    bool Pack(std::vector<BYTE>* out) const;
    // A new tree from exactly [data, data + size); null when the bytes are
    // not one whole packed tree.
    static ClFndSynTree* UnPack(const BYTE* data, size_t size);
    // The leaf objects of the tree in pre-order (the tree keeps them).
    std::vector<const ClFndSynObj*> Leaves() const;

private:
    static bool AddToPack(const ClFndLogicNode& root, std::vector<BYTE>* out);
};
