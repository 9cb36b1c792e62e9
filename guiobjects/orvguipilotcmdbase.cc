// ClOrvGuiPilot's commands on the base: the selection to the binder or to
// the favourites, the list saved to a text file, a file put into the base,
// documents removed from it, a document sent to a registered program, and
// the context menu that offers them.
//
// Paths made from base data are hostile: a document's file is its content
// attribute's text joined to the base's file root and must stay under that
// root (PilotDocumentFile); a program gets it as one argument of a vector,
// never through a command line, and a path holding a quotation mark or a
// control character is not handed on at all.
#include <memory>

#include "base/comhelp.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/clsplitter.h"
#include "common/gui/orvdeletefilesdlg.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvguibookmark.h"
#include "guiobjects/guiobjresources.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvnavnotify.h"
#include "guiobjects/orvpilotcmdids.h"
#include "platform/com/combase.h"
#include "platform/win/childreaper.h"
#include "platform/win/spawn.h"
#include "platform/win/winpath.h"

namespace {

// The number prefix of the saved list's first level.
constexpr char kSaveNumberPrefix[] = "1";

}  // namespace

void ClOrvGuiPilot::SendSelectionTo(ClOrvGuiBookMark* dialog)
{
    if (!dialog)
        return;
    IUnknown* data = nullptr;
    HRESULT hr = E_FAIL;
    switch (GetActivePane()) {
    case kTreePane:
        hr = m_pTree ? m_pTree->GetDataObject(&data) : E_FAIL;
        break;
    case kListPane:
        hr = m_pList ? m_pList->GetDataObject(&data) : E_FAIL;
        break;
    default:
        break;
    }
    if (FAILED(hr) || !data)
        return;
    dialog->SendToBookMarkDialog(data);
    data->Release();
}

void ClOrvGuiPilot::OnSaveList()
{
    // No current object: the folder object's current folder heads the list.
    if (m_pFolder)
        SaveList(nullptr, kSaveNumberPrefix, nullptr, true, m_pOuter);
}

void ClOrvGuiPilot::OnAddFileToDb()
{
    int item = -1;
    TavCurObj* object = FocusedObject(&item);
    if (!object)
        return;
    const bool added = !object->IsBaseDocument() && SUCCEEDED(object->AddToBase(m_pIni));
    object->Release();
    if (!added)
        return;
    if (m_pFolder)
        m_pFolder->Flush();
    std::unique_ptr<ClOrvDocParam> param(MakeDocParam(item, nullptr));
    if (param && SendToContainer(ORV_NOTIFY_NAVIGATE, reinterpret_cast<LPARAM>(param.get())))
        param.release();  // the container took it
    TellChanged();
}

bool ClOrvGuiPilot::DocumentFile(TavCurObj* object, TavAttr** contents, CString* path)
{
    if (m_strFileRoot.IsEmpty() || !object)
        return false;
    if (*contents) {
        if (FAILED((*contents)->SetCurObj(object)))
            return false;
    } else {
        ISrvIniData* ini = nullptr;
        IniSectionGuard back(m_pIni);
        ClOrvDocParam param;
        if (!EnterSection(&ini) || FAILED(param.GetDocContentsIAttr(contents, object, ini, &m_section)) ||
            !*contents) {
            *contents = nullptr;
            return false;
        }
    }
    return PilotDocumentFile(m_strFileRoot, (*contents)->GetValueText(0), path);
}

INT_PTR ClOrvGuiPilot::OfferFilesToDelete(const CStringArray& paths)
{
    return ClOrvDeleteFilesDlg::Start(paths, m_pFrame);
}

void ClOrvGuiPilot::OnRemoveFromDb()
{
    if (GetActivePane() < 0 || !m_pList || !m_pListData)
        return;
    int* selected = nullptr;
    const int count = m_pList->GetSelectedItems(&selected);
    std::unique_ptr<int, void (*)(void*)> items(selected, CoTaskMemFree);
    if (count <= 0 || !items)
        return;
    if (SfcMessageBox(m_hFrame, PilotRemoveQuestion(count), nullptr, kPilotRemoveBoxFlags) != IDYES)
        return;
    CStringArray paths;
    TavAttr* contents = nullptr;
    for (int i = 0; i < count; ++i) {
        const int item = items.get()[i];
        if (m_pListData->ItemIsFolder(item) || !m_pDocList || FAILED(m_pDocList->SetCurrent(item)))
            continue;
        TavCurObj* object = nullptr;
        if (FAILED(m_pDocList->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&object))) || !object)
            continue;
        if (object->IsBaseDocument()) {
            CString path;
            if (DocumentFile(object, &contents, &path))
                paths.Add(path);
            object->DeleteFromBase(m_pIni);
        }
        object->Release();
    }
    ComRelease(contents);
    if (paths.GetSize() > 0)
        OfferFilesToDelete(paths);
    if (m_pFolder)
        m_pFolder->Flush();
    TellChanged();
}

DWORD ClOrvGuiPilot::StartProgram(const CString& program, const CString& file)
{
    std::string hostProgram;
    std::string hostFile;
    if (const DWORD error = WinResolvePath(program, &hostProgram))
        return error;
    if (const DWORD error = WinResolvePath(file, &hostFile))
        return error;
    int pid = 0;
    const DWORD error = WinSpawnProcess(hostProgram, {hostFile}, &pid);
    // The program runs on for the user; it is reaped once it ends.
    if (error == 0)
        WinForgetProcess(pid);
    return error;
}

void ClOrvGuiPilot::OnSendTo(UINT id)
{
    LPCSTR progId = PilotSendToProgId(id);
    if (!progId || GetActivePane() != kListPane)
        return;
    int item = -1;
    TavCurObj* object = FocusedObject(&item);
    if (!object)
        return;
    TavAttr* contents = nullptr;
    CString file;
    const bool found = DocumentFile(object, &contents, &file);
    ComRelease(contents);
    object->Release();
    if (!found || !PilotArgumentSafe(file))
        return;
    char program[MAX_PATH];
    if (!GetExeFromProgID(progId, program, sizeof program))
        return;
    StartProgram(PilotProgramPath(program), file);
}

UINT ClOrvGuiPilot::TrackMenu(LPCSTR popup, const POINT& point)
{
    // The chosen command goes to the frame, whose routing brings it here.
    if (!m_hFrame)
        return 0;
    SFC_MANAGE_RESOURCE own(GuiObjResourceModule());
    return SfcContextMenu(IDR_PILOT_MENU, popup, &point, m_hFrame);
}

void ClOrvGuiPilot::ContextMenu(int kind, const POINT* point)
{
    RECT pane{0, 0, 0, 0};
    if (const HWND handle = PaneHandle(kind))
        SfcGetWindowRect(handle, FALSE, &pane);
    TrackMenu(PilotMenuName(m_nBaseWritable != 0), PilotMenuPoint(point, pane));
}
