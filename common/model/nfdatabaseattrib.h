// ClNfAttrib: one search attribute of a base, a sub-section of the base's
// "FindAttributes" section. Its name is "Name" (default "???"), its comment
// "Rem"; the numbers below are read with atoi.
#pragma once

#include "common/model/nfstorageaccess.h"

class ClNfDataBase;
struct OrvIForm;

class ClNfAttrib : public ClNfIniAccess {
public:
    ClNfAttrib();
    ~ClNfAttrib() override;

    // The base entry's Init, then the keys; 0 when the own section cannot
    // be made current.
    int Init(ClSrvIniSection* section, ISrvIniData* ini) override;
    // The attribute's form object, or null.
    OrvIForm* GetAttrForm();

    // Fields after the base, in order (other deliverables read them).
    LONG m_nPriority = 0;      // "Priority", default 50
    LONG m_nType = 0;          // "Type"
    LONG m_nVisible = 0;       // "Visible"
    LPSTR m_pOptions = nullptr;  // "Options", owned heap copy
    LONG m_nIdAttrib = 0;      // "IdAttrib"
    LONG m_nIdRootAttrib = 0;  // "IdRootAttrib"
    LONG m_nHasDefault = 0;    // "HasDefault"
    ClNfDataBase* m_pOwner = nullptr;
};
