// ClOviTextDoc: the document of a document window (run-time class
// "ClOviTextDoc"): the GUI objects that show one document of a base, or,
// without a base, the configuration's document browser or its start list
// of bases. It takes the navigations to its own object, so that following
// a link inside the window keeps the window. Help opens the document
// window's help page. A document that cannot be opened is reported as
// unavailable. Its view is the directory view ("shell/docs/ovidirview.h").
#pragma once

#include "shell/docs/ovitabdoc.h"

class ClOviTextDoc : public ClOviTabDoc {
    DECLARE_DYNCREATE(ClOviTextDoc)

public:
    BOOL OpenParam(ClOrvParam* param) override;
    // FALSE: the window takes the navigations to its own object.
    BOOL RefusesNavigation() override;
    // With a base, the storage's document enumerator. Without one, from the
    // main section of the configuration: "_DocBrowse" when the address has
    // a path; otherwise "_DbListStart", whose "DbListStartDoc" (macros
    // expanded) becomes the path, the current history item marked
    // no-restore. E_FAIL without a parameter, a storage master, or a start
    // document.
    HRESULT GetObjEnum(ClOrvParam* param, ISrvEnum** out) override;
    // The tab objects' idle time, then the directory view's tree's.
    void OnIdle() override;

protected:
    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()
};
