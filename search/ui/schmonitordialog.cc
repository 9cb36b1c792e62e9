/*
 * Shows the nodes of a traced search as list rows and holds the search at a node entered or left
 * until a button lets it go on. The tracing calls change m_rows first, redraw the list from it,
 * then block in a nested event loop. The button handlers run inside that loop, change the state of
 * m_rows where needed and ask the loop to exit. Both sides share m_pWait, which is set only while
 * a step waits.
 */
#include "search/ui/schmonitordialog.h"

#include <wx/evtloop.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include "classlib/services/sfcwin.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uiresource.h"
#include "platform/win/module.h"

BEGIN_MESSAGE_MAP(ClSchMonitorDialog, ClSfcDialog)
ON_COMMAND(1001, OnStep)
ON_COMMAND(1002, OnRun)
ON_COMMAND(1003, OnBreak)
END_MESSAGE_MAP()

namespace {

constexpr UINT kTemplate = 129;
constexpr int kList = 1000;

const struct {
    const char* m_title;
    int m_width;
} kColumns[] = {{"Node", 293}, {"Cur", 170}, {"Arg", 190}, {"Ret", 170}};

// The function's own address identifies the module holding this code, so resources are not looked
// up in whichever program loaded it.
HINSTANCE OwnModule()
{
    return reinterpret_cast<HINSTANCE>(ModuleFromAddress(reinterpret_cast<const void*>(&OwnModule)));
}

}  // namespace

ClSchMonitorDialog::ClSchMonitorDialog(CWnd* parent) : ClSfcDialog(kTemplate, parent)
{
}

ClSchMonitorDialog::~ClSchMonitorDialog()
{
    ReleaseStep();
}

BOOL ClSchMonitorDialog::Create()
{
    SFC_MANAGE_RESOURCE resources(OwnModule());
    return ClSfcDialog::Create();
}

BOOL ClSchMonitorDialog::OnInitDialog()
{
    const BOOL result = ClSfcDialog::OnInitDialog();
    auto* list = dynamic_cast<wxListCtrl*>(UiFindControl(GetWxWindow(), kList));
    if (list == nullptr)
        return result;
    list->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New")));
    list->SetWindowStyleFlag(list->GetWindowStyleFlag() | wxLC_HRULES | wxLC_VRULES);
    // Small images from bitmap 130, 16 pixels wide, teal (0x808000) transparent.
    ClUiResourceModule module;
    wxImage strip;
    if (module.Attach(reinterpret_cast<HMODULE>(OwnModule())) && module.LoadPicture("bitmap", "130", &strip)) {
        // As a COLORREF, 0x808000 has its bytes in the order blue, green, red: red 0, green 128,
        // blue 128.
        strip.SetMaskColour(0, 128, 128);
        auto* images = new wxImageList(16, strip.GetHeight(), true);
        // Only whole cells are taken: a strip 40 wide gives the cells at 0 and 16, as one at 32
        // would need 48.
        for (int x = 0; x + 16 <= strip.GetWidth(); x += 16)
            images->Add(wxBitmap(strip.GetSubImage(wxRect(x, 0, 16, strip.GetHeight()))));
        // Assigning, unlike SetImageList, makes the list the owner, so the images are not deleted
        // here.
        list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    }
    for (int i = 0; i < 4; ++i)
        list->InsertColumn(i, kColumns[i].m_title, wxLIST_FORMAT_LEFT, kColumns[i].m_width);
    return result;
}

void ClSchMonitorDialog::_AddNode(const void* key, int level, LPCSTR text)
{
    m_rows.AddNode(key, level, text);
    ShowRows();
}

void ClSchMonitorDialog::_OnEnter(const void* key, const ClDocId& current, const ClDocId& argument, int mode)
{
    // While running, the call ends before the rows are touched, so they keep the positions last
    // shown.
    if (!m_rows.WaitsForStep())
        return;
    m_rows.OnEnter(key, current, argument, mode);
    ShowRows();
    WaitForStep();
}

void ClSchMonitorDialog::_OnLeave(const void* key, const ClDocId& current, const ClDocId& result)
{
    if (!m_rows.WaitsForStep())
        return;
    m_rows.OnLeave(key, current, result);
    ShowRows();
    WaitForStep();
}

void ClSchMonitorDialog::_Close()
{
    m_rows.Close();
    ReleaseStep();
    ShowRows();
    EndDialog(0);
}

void ClSchMonitorDialog::OnStep()
{
    ReleaseStep();
}

void ClSchMonitorDialog::OnRun()
{
    // Set before the release, so that the next node entered already finds that it need not wait.
    m_rows.Run();
    ReleaseStep();
}

void ClSchMonitorDialog::OnBreak()
{
    m_rows.Break();
    ReleaseStep();
}

void ClSchMonitorDialog::WaitForStep()
{
    // A second wait would overwrite m_pWait and then clear it, leaving the outer loop with nothing
    // to release it. Without a window there is no button to end the wait.
    if (m_pWait != nullptr || GetWxWindow() == nullptr)
        return;
    wxGUIEventLoop loop;
    m_pWait = &loop;
    loop.Run();
    // The loop is a local, so the pointer must not outlast it.
    m_pWait = nullptr;
    // A break has no debugger to stop in here: it is taken and the search goes on.
    m_rows.TakeBreak();
}

void ClSchMonitorDialog::ReleaseStep()
{
    // This only requests the exit: WaitForStep goes on after the calling handler has returned.
    if (m_pWait != nullptr)
        m_pWait->ScheduleExit();
}

void ClSchMonitorDialog::ShowRows()
{
    auto* list = dynamic_cast<wxListCtrl*>(UiFindControl(GetWxWindow(), kList));
    if (list == nullptr)
        return;
    const std::vector<ClSchMonitorRows::Row>& rows = m_rows.GetRows();
    // A changed row count rebuilds the list; otherwise the cells are rewritten in place.
    if (list->GetItemCount() != static_cast<int>(rows.size()))
        list->DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long item = static_cast<long>(i);
        if (item >= list->GetItemCount())
            list->InsertItem(item, wxString());
        list->SetItem(item, 0, UiText(rows[i].node), rows[i].image);
        list->SetItem(item, 1, UiText(rows[i].cur));
        list->SetItem(item, 2, UiText(rows[i].arg));
        list->SetItem(item, 3, UiText(rows[i].ret));
    }
    if (m_rows.GetMarkedRow() >= 0)
        list->EnsureVisible(m_rows.GetMarkedRow());
}
