#include "common/model/fndlogicobj.h"

void ClFndLogicObjList::Follow() const
{
    if (GetCount() < m_indexed) {
        m_index.clear();
        m_indexed = 0;
    }
    if (GetCount() == m_indexed)
        return;
    // The new objects are the list's last ones: back from its tail to the
    // first of them, then in list order into the index.
    POSITION pos = GetTailPosition();
    for (INT_PTR n = GetCount() - m_indexed; n > 1; --n)
        GetPrev(pos);
    while (pos) {
        auto* listed = static_cast<ClFndLogicObj*>(GetNext(pos));
        if (listed)
            m_index[listed->GetKey()].push_back(listed);
    }
    m_indexed = GetCount();
}

ClFndLogicObj* ClFndLogicObjList::Find(const ClFndLogicObj* obj) const
{
    if (!obj)
        return nullptr;
    const uint64_t key = obj->GetKey();
    if (GetCount() <= kReadThrough) {
        // The same answer as the index gives: the first listed object of
        // the key that accepts obj. An index built while the list was longer
        // is of objects no longer listed.
        if (GetCount() < m_indexed) {
            m_index.clear();
            m_indexed = 0;
        }
        for (POSITION pos = GetHeadPosition(); pos;) {
            auto* listed = static_cast<ClFndLogicObj*>(GetNext(pos));
            if (listed && listed->GetKey() == key && listed->IsEqual(*obj))
                return listed;
        }
        return nullptr;
    }
    Follow();
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return nullptr;
    for (ClFndLogicObj* listed : found->second) {
        if (listed->IsEqual(*obj))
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
