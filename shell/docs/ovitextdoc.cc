/*
 * Chooses where a document window's GUI objects come from and reports a document that will not
 * open. GetObjEnum tries the parameter's base first and turns to the configuration only when no
 * base binds; for the start list it also writes the path it found back into the parameter. The
 * configuration object is shared, so sections are selected only under guards.
 */
#include "shell/docs/ovitextdoc.h"

#include "common/model/guiobjenum.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/framework/winmsg.h"
#include "shell/docs/guicommandids.h"
#include "shell/docs/guihistoryitem.h"
#include "shell/app/guinavigate.h"
#include "shell/docs/ovidirview.h"

IMPLEMENT_DYNCREATE(ClOviTextDoc, ClOviTabDoc)

BEGIN_MESSAGE_MAP(ClOviTextDoc, ClOviTabDoc)
ON_COMMAND(ID_ORV_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

constexpr char kDocumentHelp[] = "OrvP://<DBID_HELP>/<RefID>::HELP_DOC";
constexpr char kDocBrowse[] = "_DocBrowse";
constexpr char kDbListStart[] = "_DbListStart";
constexpr char kDbListStartDoc[] = "DbListStartDoc";

}  // namespace

BOOL ClOviTextDoc::OpenParam(ClOrvParam* param)
{
    // The base class does the opening; this override only adds the message when that fails.
    if (ClOviTabDoc::OpenParam(param))
        return TRUE;
    GuiShowDocUnavailable(param);
    return FALSE;
}

BOOL ClOviTextDoc::RefusesNavigation()
{
    return FALSE;
}

HRESULT ClOviTextDoc::GetObjEnum(ClOrvParam* param, ISrvEnum** out)
{
    if (out == nullptr)
        return E_FAIL;
    *out = nullptr;
    if (param == nullptr)
        return E_FAIL;
    // A base that binds settles the matter: without a storage the call fails and does not fall
    // through to the configuration.
    if (ClNfDataBase* base = BindBase(param))
        return base->m_pStorage != nullptr ? base->m_pStorage->GetGuiDocEnum(param, out) : E_FAIL;

    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ISrvIniData* ini = master != nullptr ? master->GetIni() : nullptr;
    if (ini == nullptr)
        return E_FAIL;
    IniSectionGuard keep(ini);
    if (FAILED(ini->SetSection(master->GetMainIniSection())))
        return E_FAIL;
    if (!param->m_strPath.IsEmpty())
        return OvcGetGuiObjEnum(ini, kDocBrowse, param, out);

    CString path;
    {
        IniSectionGuard main(ini);
        LPCSTR start = nullptr;
        // A missing key and an empty start text both fail here, before the parameter or the
        // history item has been touched.
        if (FAILED(ini->SetSection(kDbListStart)) || FAILED(ini->GetKeyValue(kDbListStartDoc, &start, nullptr)) ||
            start == nullptr || *start == '\0')
            return E_FAIL;
        if (!ClOrvParam::Substitute(start, &path, ini, nullptr))
            return E_FAIL;
    }
    // The parameter itself is changed, so a second call with it finds a path and, if no base
    // binds, takes the "_DocBrowse" branch above.
    param->m_strPath = path;
    if (ClOrvGuiHistoryItem* current = HistoryCurrent())
        current->m_bNoRestore = TRUE;
    return OvcGetGuiObjEnum(ini, kDbListStart, param, out);
}

void ClOviTextDoc::OnIdle()
{
    ClOviTabDoc::OnIdle();
    if (auto* view = dynamic_cast<ClOviDirView*>(GetView(0)))
        view->OnTreeIdle();
}

void ClOviTextDoc::OnHelp()
{
    // The command receives a pointer to this local text, which is gone once OnHelp returns.
    CString address = kDocumentHelp;
    OnUserCommand(SFC_UCMD_NAVIGATE_TEXT, reinterpret_cast<LPARAM>(&address));
}
