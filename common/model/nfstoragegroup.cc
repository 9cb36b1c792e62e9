// ClNfDbGroup: deep copies and forgetting a storage.
#include "common/model/nfstoragegroup.h"

// Complete, so that the array of storages it does not own can be destroyed.
#include "common/model/nfstorageinfo.h"

// The flags set ownership: true deletes the sub-groups along with their array, false leaves the
// listed storages alone.
ClNfDbGroup::ClNfDbGroup() : m_arrSubGroups(true), m_arrStorages(false)
{
}

ClNfDbGroup::ClNfDbGroup(const ClNfDbGroup& other) : m_arrSubGroups(true), m_arrStorages(false)
{
    CopyFrom(other);
}

ClNfDbGroup& ClNfDbGroup::operator=(const ClNfDbGroup& other)
{
    // CopyFrom only appends, so both lists are emptied first; on self-assignment that would wipe
    // the source, hence the check.
    if (this != &other) {
        m_arrSubGroups.RemoveAll();
        m_arrStorages.RemoveAll();
        CopyFrom(other);
    }
    return *this;
}

ClNfDbGroup::~ClNfDbGroup() = default;

void ClNfDbGroup::CopyFrom(const ClNfDbGroup& other)
{
    m_strName = other.m_strName;
    m_strGroup = other.m_strGroup;
    for (int i = 0; i < other.m_arrSubGroups.GetCount(); ++i) {
        // The copy constructor calls CopyFrom again, so the whole tree below is copied.
        auto* copy = new ClNfDbGroup(*other.m_arrSubGroups.GetAt(i));
        // A refused copy has no owner yet and would leak.
        if (m_arrSubGroups.Add(copy) < 0)
            delete copy;
    }
    for (int i = 0; i < other.m_arrStorages.GetCount(); ++i)
        m_arrStorages.Add(other.m_arrStorages.GetAt(i));
}

bool ClNfDbGroup::ForgetStorage(const ClNfStorageInfo* storage)
{
    bool found = false;
    // Runs backwards so that a removal does not shift entries still to be checked; duplicates go
    // too.
    for (int i = m_arrStorages.GetCount() - 1; i >= 0; --i) {
        if (m_arrStorages.GetAt(i) == storage) {
            m_arrStorages.RemoveAt(i);
            found = true;
        }
    }
    // The call stands left of ||, so an earlier hit does not skip the remaining sub-groups.
    for (int i = 0; i < m_arrSubGroups.GetCount(); ++i)
        found = m_arrSubGroups.GetAt(i)->ForgetStorage(storage) || found;
    return found;
}
