/*
 * Decides whether a document takes a navigation itself or leaves it to the application.
 * OnUserCommand tries TakeNavigation first; that resolves references, compares the address with
 * the document's own and calls OpenParam when both name the same object. What is not taken goes
 * through Dispatch as a command message to the application. The document owns its parameter but
 * only points at its base, and the navigation tests need a parameter from an earlier OpenParam.
 */
#include "shell/docs/ovidoc.h"

#include "common/gui/orvrefdlg.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiclosewindows.h"

// Six commands share OnAdminDialog. Each is mapped as a range of one id because range handlers are
// given the id, which tells the commands apart.
IMPLEMENT_DYNCREATE(ClOviDoc, ClDoc)

BEGIN_MESSAGE_MAP(ClOviDoc, ClDoc)
ON_COMMAND_RANGE(ID_COMPILE_DB, ID_COMPILE_DB, OnAdminDialog)
ON_UPDATE_COMMAND_UI(ID_COMPILE_DB, OnUpdateAdminDialog)
ON_COMMAND_RANGE(ID_COPY_DB, ID_COPY_DB, OnAdminDialog)
ON_UPDATE_COMMAND_UI(ID_COPY_DB, OnUpdateAdminDialog)
ON_COMMAND_RANGE(ID_EXPORT_DB, ID_EXPORT_DB, OnAdminDialog)
ON_UPDATE_COMMAND_UI(ID_EXPORT_DB, OnUpdateAdminDialog)
ON_COMMAND_RANGE(ID_DUPLICATE_DB, ID_DUPLICATE_DB, OnAdminDialog)
ON_UPDATE_COMMAND_UI(ID_DUPLICATE_DB, OnUpdateAdminDialog)
ON_COMMAND_RANGE(ID_DB_PROPERTIES, ID_DB_PROPERTIES, OnAdminDialog)
ON_UPDATE_COMMAND_UI(ID_DB_PROPERTIES, OnUpdateAdminDialog)
ON_COMMAND_RANGE(ID_WEB_PUBLISH, ID_WEB_PUBLISH, OnAdminDialog)
ON_UPDATE_COMMAND_UI(ID_WEB_PUBLISH, OnUpdateAdminDialog)
ON_COMMAND(ID_CD_IMAGE, OnCdImage)
ON_UPDATE_COMMAND_UI(ID_CD_IMAGE, OnUpdateAdminDialog)
ON_COMMAND(ID_DELETE_DB, OnDeleteDb)
ON_UPDATE_COMMAND_UI(ID_DELETE_DB, OnUpdateDbCommand)
ON_COMMAND(ID_DB_LIST, OnDbList)
ON_UPDATE_COMMAND_UI(ID_DB_LIST, OnUpdateDbCommand)
ON_UPDATE_COMMAND_UI(ID_DO_LAYOUT, OnUpdateDoLayout)
ON_UPDATE_COMMAND_UI(ID_ORV_HELP, OnUpdateHelp)
END_MESSAGE_MAP()

namespace {

constexpr char kOrvpScheme[] = "orvp";
constexpr char kViewerObject[] = "<ViewerID>";

// When param is a reference, param becomes the address stored for it
// (an empty object part naming the viewer), its marker kept.
void ResolveReference(ClOrvParam* param)
{
    CString stored;
    if (ClOrvRefDlg::OrvGetRefUrl(param, &stored) == nullptr)
        return;
    // The address is worked out in a separate parameter, so that param stays unchanged unless
    // parsing, decoding and substitution have all worked.
    ClOrvParam target;
    target.m_lUserValue = param->m_lUserValue;
    if (!target.ClOrvURL::Parse(stored, 0))
        return;
    if (!target.m_strProtocol.IsEmpty() && target.m_strProtocol.CompareNoCase(kOrvpScheme) != 0)
        return;
    if (target.m_strObjPath.IsEmpty())
        target.m_strObjPath = kViewerObject;
    if (target.Decode(&target) && target.Substitute(&target, param->GetIni(), param->GetDbSection()))
        *param = target;
}

}  // namespace

ClOviDoc::ClOviDoc() : m_pHistory(GuiApp().History())
{
}

ClOviDoc::~ClOviDoc()
{
    delete m_pParam;
}

BOOL ClOviDoc::OnNewDocument()
{
    // The base pointer is dropped before the base class resets the document; OpenParam sets it
    // again afterwards.
    m_pDb = nullptr;
    return ClDoc::OnNewDocument();
}

BOOL ClOviDoc::TakeNavigation(ClOrvParam* param)
{
    if (param == nullptr)
        return FALSE;
    // The hook runs even when the navigation is then refused.
    OnNewWindow();
    if (RefusesNavigation())
        return FALSE;
    // This changes the caller's parameter, so a navigation refused further down is dispatched with
    // the resolved address.
    ResolveReference(param);
    if (m_pParam == nullptr)
        return FALSE;
    // An address without a protocol counts as a match, and case does not matter.
    if (!param->m_strProtocol.IsEmpty() && param->m_strProtocol.CompareNoCase(m_pParam->m_strProtocol) != 0)
        return FALSE;
    GUID own = GUID_NULL;
    GUID asked = GUID_NULL;
    // Both addresses must yield an object id and the ids must be equal; one that has none is never
    // taken.
    if (m_pParam->GetObjID(&own) == nullptr || param->GetObjID(&asked) == nullptr || own != asked)
        return FALSE;
    if (param->m_dwParamFlags & kForNewWindow) {
        // Left to the dispatcher, which opens another window.
        param->m_dwParamFlags &= ~kForNewWindow;
        return FALSE;
    }
    // The document's own prefix replaces the one in the address, so it stays the same across
    // navigations.
    param->m_strObjPrefix = m_pParam->m_strObjPrefix;
    OpenParam(param);
    return TRUE;
}

void ClOviDoc::Reserved()
{
}

BOOL ClOviDoc::OpenParam(ClOrvParam* param)
{
    if (param == nullptr)
        return FALSE;
    OnNewDocument();
    // The document keeps a copy and the caller keeps param. Copying comes before the delete, so
    // that a failed copy leaves the old parameter in place.
    ClOrvParam* copy = param->Duplicate();
    if (copy == nullptr)
        return FALSE;
    delete m_pParam;
    m_pParam = copy;
    m_pDb = param->m_pDb;
    return TRUE;
}

BOOL ClOviDoc::RefusesNavigation()
{
    // By default no navigation is taken; a derived document has to override this to take any.
    return TRUE;
}

void ClOviDoc::OnNewWindow()
{
}

// After S_OK the document may be gone, since it deletes itself when auto-delete was set, so the
// caller must not touch it again.
HRESULT ClOviDoc::CloseBaseWindows()
{
    if (m_pDb == nullptr || GuiApp().StorageMaster() == nullptr)
        return E_FAIL;
    // This document is among the windows closed: it must survive the
    // closing so that it can be deleted once, here.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    GuiCloseBaseWindows(m_pDb, nullptr);
    m_bAutoDelete = autoDelete;
    if (autoDelete)
        delete this;
    return S_OK;
}

LRESULT ClOviDoc::OnUserCommand(UINT code, LPARAM data)
{
    switch (code) {
    case SFC_UCMD_NAVIGATE_PARAM: {
        auto* param = reinterpret_cast<ClOrvParam*>(data);
        if (TakeNavigation(param)) {
            // A visit is recorded only for a navigation taken here, after the document has opened
            // it.
            GuiShellParts()->RecordVisit(param);
            return 1;
        }
        return Dispatch(code, data);
    }
    case SFC_UCMD_CLOSE_WINDOW:
        GuiCloseDocument(this);
        return 1;
    default:
        return Dispatch(code, data);
    }
}

LRESULT ClOviDoc::Dispatch(UINT code, LPARAM data)
{
    // The message goes in the high word and the code in the low word, as the framework's command
    // routing expects: message 0x9002 with code 2 gives 0x90020002. A code must therefore fit in
    // 16 bits.
    return GuiApp().OnCmdMsg(0, static_cast<int>((WM_SFC_USERCOMMAND << 16) | code), reinterpret_cast<void*>(data),
                             nullptr);
}

BOOL ClOviDoc::IsDbOpen() const
{
    return m_pDb != nullptr && m_pDb->IsOpenDb();
}

void ClOviDoc::OnUpdateHelp(CCmdUI* ui)
{
    ui->Enable(GuiApp().HasHelpBase());
}
