#include "shell/app/guinavigate.h"

#include "classlib/services/msgboxhook.h"
#include "common/gui/orvrefdlg.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "shell/app/guiapp.h"
#include "shell/app/guinavorigin.h"
#include "shell/app/guitemplates.h"
#include "shell/app/guiwindows.h"
#include "shell/docs/ovidoc.h"

namespace {

constexpr char kOrvpScheme[] = "orvp";
constexpr char kDocUnavailable[] = "Документ недоступен.";
constexpr UINT kEditToolBar = 342;
// A reference file may hold a reference to itself, or two that name each
// other: the chain of references one navigation follows is cut here.
constexpr int kMaxReferenceHops = 8;

int g_nReferenceHops = 0;

// Opens the document with the parameter and gets it a frame from the
// program; FALSE leaves the document to the caller.
BOOL OpenInFrame(ClOviDoc* doc, ClOrvParam* param, const SOrvDocTemplate& entry)
{
    CString prefix;
    if (param->GetStObjID(&prefix, TRUE) == nullptr)
        return FALSE;
    param->m_strObjPrefix = prefix;
    if (!doc->OpenParam(param))
        return FALSE;
    PFN_Orv7CreateFrame createFrame = GuiApp().CreateFrameCallback();
    if (createFrame == nullptr)
        return FALSE;
    // A base in edit mode has the configuration toolbar in the main window.
    ClNfDataBase* base = doc->GetDb();
    PFN_Orv7AddToolBarResource addToolBar = GuiApp().AddToolBarCallback();
    if (base != nullptr && (base->DbMode(0xFFFFFFFF, 0) & NF_DB_MODE_EDIT) != 0 && addToolBar != nullptr)
        addToolBar(kEditToolBar, 0);
    // A frame that fails may close the document it was given; the document
    // stays the caller's to delete until a frame holds it.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = createFrame(entry.m_nResourceId, doc);
    doc->m_bAutoDelete = autoDelete;
    return frame != nullptr ? TRUE : FALSE;
}

// Every start address of the base that param names, each completed from
// param and opened by template: the AND of the results, TRUE without any.
BOOL OpenStartWindows(ClOrvParam* param)
{
    ClNfStorageMaster* master = GuiApp().StorageMaster();
    if (master == nullptr || !param->UpdateParam(nullptr, ClOrvParam::kAllParts) || param->m_pDb == nullptr)
        return FALSE;
    // A copy: opening windows may touch the base's configuration.
    CStringArray starts;
    starts.Copy(param->m_pDb->m_arrStartUrls);
    BOOL result = TRUE;
    for (int i = 0; i < starts.GetSize(); ++i) {
        ClOrvParam start;
        BOOL opened = start.Parse(starts.GetAt(i), master->GetIni(), param->GetDbSection());
        if (opened) {
            start.Combine(param);
            opened = GuiOpenByTemplate(&start);
        }
        result = opened && result;
    }
    return result;
}

// The address stored for the reference, navigated.
BOOL NavigateReference(ClOrvParam* param)
{
    CString found;
    if (g_nReferenceHops >= kMaxReferenceHops || ClOrvRefDlg::OrvGetRefUrl(param, &found) == nullptr)
        return FALSE;
    ++g_nReferenceHops;
    // The stored address is the base's, whoever asked for the reference.
    ClGuiNavigationOrigin inside(false);
    const BOOL result = GuiNavigateText(found);
    --g_nReferenceHops;
    return result;
}

}  // namespace

BOOL GuiNavigateText(LPCSTR text)
{
    ClNfStorageMaster* master = GuiApp().StorageMaster();
    if (text == nullptr || master == nullptr)
        return FALSE;
    ClOrvParam param;
    if (!param.Parse(text, master->GetIni(), master->GetMainIniSection()))
        return FALSE;
    // Another scheme's address is the desktop's, as it was given: read as
    // one of ours, its "@" would go as a macro and its "//" as an empty host.
    if (!param.m_strProtocol.IsEmpty() && param.m_strProtocol.CompareNoCase(kOrvpScheme) != 0)
        return GuiShellParts()->OpenWithDesktop(text);
    return GuiNavigateParam(&param);
}

BOOL GuiNavigateParam(ClOrvParam* param)
{
    if (param == nullptr)
        return FALSE;
    ClGuiWaitCursor wait;
    if (param->m_strProtocol.IsEmpty()) {
        param->m_strProtocol = kOrvpScheme;
    } else if (param->m_strProtocol.CompareNoCase(kOrvpScheme) != 0) {
        CString full;
        param->GetUrl(&full);
        return GuiShellParts()->OpenWithDesktop(full);
    }
    GUID id = GUID_NULL;
    const bool hasId = param->GetObjID(&id) != nullptr;
    if (!hasId || (id == GUID_NULL && !param->m_strPath.IsEmpty())) {
        if (!param->SetObjID(TypeID_TextDoc))
            return FALSE;
        return GuiOpenByTemplate(param);
    }
    if (id == GUID_NULL)
        return OpenStartWindows(param);
    if (id == OID_RunFile)
        return GuiShellParts()->RunFile(param);
    if (id == OID_Reference)
        return NavigateReference(param);
    return GuiOpenByTemplate(param);
}

BOOL GuiOpenByTemplate(ClOrvParam* param)
{
    GUID type = GUID_NULL;
    if (param == nullptr || param->GetObjID(&type) == nullptr)
        return FALSE;
    GuiShellParts()->RecordVisit(param);
    GUID base = GUID_NULL;
    const SOrvDocTemplate* entry = GuiFindTemplate(&type, param->GetDbid(&base));
    if (entry == nullptr || entry->m_pDocClass == nullptr)
        return FALSE;
    if (auto* active = DYNAMIC_DOWNCAST(ClOviDoc, GuiWindows()->ActiveDocument()))
        active->OnNewWindow();
    CObject* object = entry->m_pDocClass->CreateObject();
    auto* doc = DYNAMIC_DOWNCAST(ClOviDoc, object);
    if (doc == nullptr) {
        delete object;
        return FALSE;
    }
    if (OpenInFrame(doc, param, *entry))
        return TRUE;
    delete doc;
    return FALSE;
}

void GuiShowDocUnavailable(const ClOrvURL* address)
{
    if (g_nOrvDocUnavailableMsg == 0)
        return;
    CString text = kDocUnavailable;
    if (_bOrvSystemKey && address != nullptr) {
        CString full;
        address->GetUrl(&full);
        text += "\nUrl = ";
        text += full;
    }
    SfcMessageBox(nullptr, text, nullptr, MB_ICONEXCLAMATION);
}
