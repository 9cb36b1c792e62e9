/*
 * Shows a debug-window model's lines in a tool frame and passes the user's actions back to it. The
 * list keeps only a row count and fetches text by index when it paints, so a change of the lines
 * shows properly only after ShowLines. The model is borrowed: painting, event handlers and the
 * destructor call it, so it must outlive the frame.
 */
#include "base/ui/debwinframe.h"

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/thread.h>

#include "base/debwinmodel.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"
#include "platform/win/codepage.h"

namespace {

constexpr int kListExtent = 750;  // the list's horizontal extent in pixels

// The toolkit keeps menu ids below 0x7FFF: the commands travel as small ids.
constexpr UINT kCommands[] = {kDebCmdClear, kDebCmdHide, kDebCmdSave, kDebCmdLog};
constexpr int kFirstMenuId = 100;

// A command's id is 100 plus its index in kCommands: the second entry travels as 101 and the menu
// handler subtracts 100 again. An unknown command gives wxID_NONE, which is negative and fails
// that handler's range check.
int MenuId(UINT command)
{
    for (int i = 0; i < 4; ++i) {
        if (kCommands[i] == command)
            return kFirstMenuId + i;
    }
    return wxID_NONE;
}

// A list that asks the model for its rows.
class ClDebLineView : public wxListCtrl {
public:
    ClDebLineView(wxWindow* parent, const ClDebWindow* model)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SIMPLE),
          m_model(model)
    {
        AppendColumn(wxString(), wxLIST_FORMAT_LEFT, kListExtent);
    }

    wxString OnGetItemText(long item, long column) const override
    {
        return UiText(m_model->LineAt(static_cast<size_t>(item)).c_str());
    }

private:
    const ClDebWindow* m_model;
};

}  // namespace

// The float style goes in only with an owner, because the toolkit demands a parent for it. The
// saved size is applied before the handlers are bound, so events sent during that call do not
// reach the model.
ClDebWndFrame::ClDebWndFrame(wxWindow* owner, ClDebWindow* model)
    : wxFrame(owner, wxID_ANY, "JXWDebugWindow", wxPoint(50, 50), wxSize(300, 200),
              (wxDEFAULT_FRAME_STYLE & ~wxCLOSE_BOX) | wxFRAME_TOOL_WINDOW | (owner ? wxFRAME_FLOAT_ON_PARENT : 0)),
      m_model(model)
{
    auto* menu = new wxMenu();
    menu->Append(MenuId(kDebCmdClear), UiText("Очистить"));
    menu->Append(MenuId(kDebCmdHide), UiText("Скрыть"));
    m_saveItem = menu->Append(MenuId(kDebCmdSave), UiText("Сохранить"));
    m_logItem = menu->AppendCheckItem(MenuId(kDebCmdLog), UiText("Протокол"));
    auto* bar = new wxMenuBar();
    bar->Append(menu, UiText("Список"));
    SetMenuBar(bar);
    m_list = new ClDebLineView(this, model);

    const DebWndPos pos = model->Settings().WindowPos();
    SetSize(static_cast<int>(pos.m_left), static_cast<int>(pos.m_top), static_cast<int>(pos.m_width),
            static_cast<int>(pos.m_height));

    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const int index = event.GetId() - kFirstMenuId;
        if (index >= 0 && index < 4)
            m_model->OnCommand(kCommands[index]);
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        const wxRect rect = GetRect();
        // A negative coordinate wraps in uint32_t: x = -8 becomes 4294967288, and a cast to int
        // like the constructor's turns that back into -8.
        m_model->OnMoved({static_cast<uint32_t>(rect.x), static_cast<uint32_t>(rect.y),
                          static_cast<uint32_t>(rect.width), static_cast<uint32_t>(rect.height)},
                         IsMaximized() || IsIconized());
        event.Skip();
    });
    // Not skipped, since the frame's default handler would stretch its only child to exactly the
    // client area and undo PlaceList.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { PlaceList(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        m_model->OnViewGone(this);
        wxFrame::Destroy();
    });
    Bind(ORV_EVT_MESSAGE, [this](ClUiMessageEvent& event) {
        if (event.Message() == kDebIconMessage)
            m_model->OnIconMessage(static_cast<UINT>(event.WParam()), static_cast<UINT>(event.LParam()));
    });
}

ClDebWndFrame::~ClDebWndFrame()
{
    // Destroyed with its owner, or late after a close: the model forgets
    // this view only if it is still its current one.
    m_model->OnViewGone(this);
}

HWND ClDebWndFrame::Handle() const
{
    return UiHandle(const_cast<ClDebWndFrame*>(this));
}

void ClDebWndFrame::LinesChanged(bool repaintNow)
{
    // A queued call reads the line count when it runs, so it shows whatever the model holds by
    // then.
    if (wxThread::IsMain())
        ShowLines(repaintNow);
    else
        CallAfter([this, repaintNow] { ShowLines(repaintNow); });
}

void ClDebWndFrame::ShowLines(bool repaintNow)
{
    const long count = static_cast<long>(m_model->LineCount());
    // The count is set before the last row is selected, since a virtual list knows only rows below
    // its count: with 14 lines, row 13 is chosen.
    m_list->SetItemCount(count);
    if (count > 0) {
        m_list->SetItemState(count - 1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_list->EnsureVisible(count - 1);
    }
    m_list->Refresh();
    if (repaintNow)
        m_list->Update();
}

void ClDebWndFrame::PlaceList()
{
    const wxSize client = GetClientSize();
    m_list->SetSize(-1, 0, client.x + 2, client.y + 2);
}

void ClDebWndFrame::SetLogMark(bool on)
{
    m_logItem->Check(on);
}

void ClDebWndFrame::EnableLogCommands(bool enabled)
{
    m_saveItem->Enable(enabled);
    m_logItem->Enable(enabled);
}

// State 1 hides, 2 maximizes, and any other value restores the normal size and raises the frame.
void ClDebWndFrame::SetShowState(int state)
{
    if (state == 1) {
        Hide();
        return;
    }
    Show();
    if (state == 2) {
        Maximize();
    } else {
        Restore();
        Raise();
    }
}

void ClDebWndFrame::DestroyView()
{
    wxFrame::Destroy();
}

void ClDebWndFrame::RunCommand(UINT command)
{
    wxCommandEvent event(wxEVT_MENU, MenuId(command));
    GetEventHandler()->ProcessEvent(event);
}

long ClDebWndFrame::ShownCount() const
{
    return m_list->GetItemCount();
}

wxString ClDebWndFrame::ShownLine(long row) const
{
    return m_list->GetItemText(row);
}

// The frame starts hidden until SetShowState shows it, and it goes away through Destroy, not a
// delete by the caller. An owner that is a child control is replaced by its top-level window.
IDebWndView* DebWndMakeFrame(HWND owner, ClDebWindow* model)
{
    wxWindow* parent = UiFindWindow(owner);
    return new ClDebWndFrame(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr, model);
}
