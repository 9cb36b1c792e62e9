// The set tree path and its position tests.
#include "recdb/settreepath.h"

#include "recdb/dbopen.h"
#include "recdb/settreenode.h"

bool DbtPathPush(DBT_PATH* path, dba node, int16_t index, uint8_t last)
{
    if (path->m_depth >= kDbtPathLevels) {
        // With depth 0, both position tests below answer false.
        path->m_depth = 0;
        _db_error = kDbtErrPath;
        return false;
    }
    path->m_levels[path->m_depth++] = DBT_LEVEL{node, index, last};
    return true;
}

namespace {

bool AtFirst(const DBT_PATH& path, int16_t innerFirst)
{
    if (path.m_depth == 0)
        return false;
    // The deepest level is left out because its index may be -1 or 0, which the final test
    // accepts; a path of depth 1 skips the loop.
    for (uint16_t i = 0; i + 1 < path.m_depth; ++i) {
        if (path.m_levels[i].m_index != innerFirst)
            return false;
    }
    return path.m_levels[path.m_depth - 1].m_index <= 0;
}

}  // namespace

bool DbtAtFirst(const DBT_PATH& path) { return AtFirst(path, -1); }

bool DbtNumAtFirst(const DBT_PATH& path) { return AtFirst(path, 0); }

bool DbtAtLast(const DBT_PATH& path)
{
    if (path.m_depth == 0)
        return false;
    // Unlike AtFirst, this tests the deepest level too and reads no index, so one function serves
    // both tree kinds.
    for (uint16_t i = 0; i < path.m_depth; ++i) {
        if (path.m_levels[i].m_last != kDbtLast)
            return false;
    }
    return true;
}
