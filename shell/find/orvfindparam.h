// ClOrvFindParam: the navigation parameter that opens a search window
// (run-time class "ClOrvFindParam"): an address with the query-history
// folder to restore the inquiry from, 0 for an empty inquiry.
//
// The folder id is pointer-sized: the find panes hand over a value of
// their own in it (the new-query command's payload), which may be a
// pointer. Copying and duplicating copy it; assigning a parameter of
// another class leaves it as it was.
#pragma once

#include "common/model/orvparam.h"

class ClOrvFindParam : public ClOrvParam {
    DECLARE_DYNCREATE(ClOrvFindParam)

public:
    ClOrvFindParam();
    ClOrvFindParam(const ClOrvFindParam& other);
    ~ClOrvFindParam() override;

    ClOrvFindParam& operator=(const ClOrvFindParam& other);
    // The folder id comes along when other is a search parameter too.
    ClOrvParam& operator=(const ClOrvParam& other) override;
    ClOrvParam* Duplicate() const override;

    ULONG_PTR m_nFolderId = 0;
};
