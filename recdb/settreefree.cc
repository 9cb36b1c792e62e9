// A tree's first node, and freeing a whole tree.
#include <new>
#include <vector>

#include "recdb/dbopen.h"
#include "recdb/settree.h"

namespace {

bool FreeTree(uint16_t file, const ClSetTreeKind& kind, uint32_t linkValue)
{
    _db_error = kDbOk;
    if (!DbtIsNodePointer(linkValue))
        return true;
    // Depth first; each node's children are copied out before it goes. A
    // damaged tree that names a node twice stops at the second visit,
    // whose record is gone.
    std::vector<dba> pending;
    try {
        pending.push_back(linkValue);
        while (!pending.empty()) {
            const dba pointer = pending.back();
            pending.pop_back();
            ClSetNode node;
            if (!DbtReadNode(file, kind, pointer, &node))
                return false;
            if (node.m_inner) {
                if (!kind.m_numbered)
                    pending.push_back(node.m_first);
                pending.insert(pending.end(), node.m_children.begin(), node.m_children.end());
            }
            if (!DbtDeleteNode(file, pointer))
                return false;
        }
    } catch (const std::bad_alloc&) {
        _db_error = kDbtErrMemory;
        return false;
    }
    return true;
}

}  // namespace

bool DbtMakePair(uint16_t file, bool typed, DBT_ENTRY first, DBT_ENTRY second, dba* root)
{
    _db_error = kDbOk;
    ClSetNode leaf;
    leaf.m_entries = {first, second};
    return DbtCreateNode(file, ClSetTreeKind{typed, false}, 0, leaf, root);
}

bool DbtFreeTree(uint16_t file, bool typed, uint32_t linkValue)
{
    return FreeTree(file, ClSetTreeKind{typed, false}, linkValue);
}

bool DbtNumFreeTree(uint16_t file, bool typed, uint32_t linkValue)
{
    return FreeTree(file, ClSetTreeKind{typed, true}, linkValue);
}
