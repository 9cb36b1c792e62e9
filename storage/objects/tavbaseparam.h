// ClTavBaseParam ("Z9-Kq.DbTavBaseParam.1"): the base parameters
// (SBaseParam, contracts/baseparam.h) of a base that is not open. Given the
// configuration standing on a base's section ("DBID", "DEFPATH",
// "DBPATH"), it opens the base's attributes store alone, in technical
// mode, takes the parameters from its SYSTEM record and closes it again;
// the store, once made, is closed and released whatever happened. The
// storage master makes it by class id when it collects the bases' dates,
// which it takes from the version field.
//
// Interface map: TavBaseParam. No state of its own; holds the server lock.
// GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"
#include "contracts/tavinterfaces.h"

class ClTavBaseParam : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavBaseParam)

public:
    ClTavBaseParam();
    ~ClTavBaseParam() override;

    HRESULT GetBaseParam(ISrvIniData* ini, SBaseParam* out);

protected:
    BEGIN_INTERFACE_PART(BaseParam, TavBaseParam)
        STDMETHOD(GetBaseParam)(ISrvIniData* ini, SBaseParam* out) override;
    END_INTERFACE_PART(BaseParam)

    DECLARE_INTERFACE_MAP()
};
