#include "common/model/fndlogicobj.h"

ClFndLogicObj* ClFndLogicObjList::Find(const ClFndLogicObj* obj) const
{
    if (!obj)
        return nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* listed = static_cast<ClFndLogicObj*>(GetNext(pos));
        if (listed && listed->IsEqual(*obj))
            return listed;
    }
    return nullptr;
}

ClFndLogicObj* ClFndLogicObjList::FindOrAdd(ClFndLogicObj* obj)
{
    if (ClFndLogicObj* found = Find(obj))
        return found;
    if (obj)
        AddTail(obj);
    return obj;
}

ClFndLogicNode* ClFndLogicNavigate::Next()
{
    if (!m_pos)
        return nullptr;
    return static_cast<ClFndLogicNode*>(GetNext(m_pos));
}
