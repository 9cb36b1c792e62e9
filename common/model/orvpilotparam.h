// ClOrvPilotParam: the navigation parameter of the pilot navigator, which
// shows a folder tree beside a document list. Besides the address it
// carries the state of both panes, all of it travelling in the address:
// the tree's folder path in the path, the list's item, index and sort
// direction, the current view ("PltCurView") and the list type
// ("PltLstType") in the query.
//
// Flag bits in ClOrvParam's flags: 0x1 base, 0x10 current view bound, 0x20
// list type bound. A pilot parameter made from a plain ClOrvParam takes its
// flags, where 0x10 or 0x20 may mean something else; the current view
// therefore starts at 0 so that it is never written undefined.
#pragma once

#include "common/model/orvlistparam.h"
#include "common/model/orvparam.h"
#include "common/model/orvtreeparam.h"

class ClOrvPilotParam : public ClOrvParam {
    DECLARE_DYNCREATE(ClOrvPilotParam)

public:
    static constexpr DWORD kCurViewBound = 0x10;
    static constexpr DWORD kListTypeBound = 0x20;

    ClOrvPilotParam();
    // The address and the ClOrvParam fields, flags included; no pane state.
    explicit ClOrvPilotParam(const ClOrvParam& other);
    ClOrvPilotParam(const ClOrvPilotParam& other);
    ~ClOrvPilotParam() override;

    using ClOrvParam::operator=;
    ClOrvPilotParam& operator=(const ClOrvPilotParam& other);
    ClOrvParam* Duplicate() const override;

    // Nothing is bound (result 1) when the address (null: this) is not of
    // this parameter's object; else the base, the list, the tree, then the
    // current view and the list type. 0 at the first part that fails.
    int UpdateParam(ClOrvURL* url, DWORD mask) override;
    // Writes the base, the list, the tree, then the current view and the
    // list type into the address (null: this). 0 at the first part that
    // fails; a list with nothing bound fails after the base was written.
    int UpdateUrl(ClOrvURL* url, DWORD mask) override;

    ClOrvTreeParam m_tree;
    ClOrvListParam m_list;
    DWORD m_dwCurView = 0;
    CString m_strListType;

protected:
    void _Copy(const ClOrvPilotParam& other);
};
