// The installed set-tree operations.
#include "recdb/dbltree.h"

namespace {

// Keeps the installed table of set-tree functions, all null until DblSetTreeOps copies one in, and
// orders entries by address, then type index.
DBL_TREE_OPS g_ops;

}  // namespace

void DblSetTreeOps(const DBL_TREE_OPS& ops) { g_ops = ops; }

const DBL_TREE_OPS& DblTreeOps() { return g_ops; }

int DblCompareEntry(DBL_ENTRY a, DBL_ENTRY b, bool typed)
{
    const int order = DbpCompareDba(a.m_dba, b.m_dba);
    if (order != 0 || !typed || a.m_type == b.m_type)
        return order;
    return a.m_type > b.m_type ? 1 : -1;
}
