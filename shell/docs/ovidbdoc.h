// ClOviDbDoc: the document of a base window (run-time class "ClOviDbDoc"):
// the GUI objects of the base window that the base's storage makes from
// its configuration. It takes no navigation of its own. Help opens the
// pilot's help page.
#pragma once

#include "shell/docs/ovitabdoc.h"

class ClOviDbDoc : public ClOviTabDoc {
    DECLARE_DYNCREATE(ClOviDbDoc)

public:
    // The base's window objects (the storage's GUI-object enumerator); a
    // parameter without a base is bound first. E_FAIL without a parameter
    // or a base.
    HRESULT GetObjEnum(ClOrvParam* param, ISrvEnum** out) override;

protected:
    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()
};
