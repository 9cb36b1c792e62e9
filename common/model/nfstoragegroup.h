// ClNfDbGroup: a group of storages as the base list shows them, with its
// sub-groups (owned) and the storages it shows (not owned).
//
// Copies are deep: a copy gets its own sub-groups (copied in turn) and its
// own list of the same storages, so that no two groups own one sub-group.
#pragma once

#include "common/model/tfarray.h"
#include "platform/framework/cstring.h"

class ClNfStorageInfo;

class ClNfDbGroup {
public:
    ClNfDbGroup();
    ClNfDbGroup(const ClNfDbGroup& other);
    ClNfDbGroup& operator=(const ClNfDbGroup& other);
    ~ClNfDbGroup();

    // Takes storage out of this group's list and of every sub-group's;
    // true when some list held it.
    bool ForgetStorage(const ClNfStorageInfo* storage);

    // Fields, in order (other deliverables read them).
    CString m_strName;                       // key "Name"
    CString m_strGroup;                      // key "Group": the id
    TFArray<ClNfDbGroup> m_arrSubGroups;     // owning
    TFArray<ClNfStorageInfo> m_arrStorages;  // not owning

private:
    void CopyFrom(const ClNfDbGroup& other);
};
