/*
 * Supplies the tab document with the objects its base's storage enumerates, and turns the help
 * command into an ordinary navigation by address text.
 */
#include "shell/docs/ovidbdoc.h"

#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "platform/framework/winmsg.h"
#include "shell/docs/guicommandids.h"

IMPLEMENT_DYNCREATE(ClOviDbDoc, ClOviTabDoc)

BEGIN_MESSAGE_MAP(ClOviDbDoc, ClOviTabDoc)
ON_COMMAND(ID_ORV_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

constexpr char kPilotHelp[] = "OrvP://<DBID_HELP>/<RefID>::HELP_PILOT";

}  // namespace

HRESULT ClOviDbDoc::GetObjEnum(ClOrvParam* param, ISrvEnum** out)
{
    if (out == nullptr)
        return E_FAIL;
    *out = nullptr;
    // The answer is already null here, so neither failure below leaves the caller an old pointer.
    ClNfDataBase* base = param != nullptr ? BindBase(param) : nullptr;
    if (base == nullptr || base->m_pStorage == nullptr)
        return E_FAIL;
    return base->m_pStorage->GetGuiObjEnum(param, out);
}

void ClOviDbDoc::OnHelp()
{
    CString address = kPilotHelp;
    // The address is a local, valid only until this call returns.
    OnUserCommand(SFC_UCMD_NAVIGATE_TEXT, reinterpret_cast<LPARAM>(&address));
}
