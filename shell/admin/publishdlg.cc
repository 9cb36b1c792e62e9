/*
 * Shows a publication model in a virtual list: the control stores no rows and asks for each text
 * and image by index through OnGetDispInfo. Changes therefore go to m_model first, and the list is
 * then recounted or redrawn to match. Start-up, Enter and browsing all meet in LoadFolder, which
 * refills the list through FillList. Button states are never kept apart; UpdateButtons works them
 * out again from the selection and the model after each change. Moving a base alters the model's
 * order, and OnSave is the step that asks the model to save it.
 */
#include "shell/admin/publishdlg.h"

#include <string>

#include <wx/anybutton.h>
#include <wx/listctrl.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfcdlgbar.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uifolderdlg.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uimenu.h"
#include "platform/ui/uimenubar.h"
#include "platform/win/codepage.h"
#include "platform/win/module.h"
#include "shell/admin/dlgbuttonenable.h"
#include "shell/app/guidesktop.h"

// The button and the menu entry for deleting share one handler. The range relies on the five file
// commands being consecutive, 32771 to 32775; ID_LIST_DELETE, 32776, lies just past it and must
// stay outside.
BEGIN_MESSAGE_MAP(ClOrvPublishDlg, CDialog)
ON_NOTIFY(LVN_GETDISPINFO, ClOrvPublishDlg::IDC_LIST, OnGetDispInfo)
ON_NOTIFY(LVN_ITEMCHANGED, ClOrvPublishDlg::IDC_LIST, OnItemChanged)
ON_WM_CONTEXTMENU()
ON_COMMAND(ClOrvPublishDlg::IDC_BROWSE, OnBrowse)
ON_COMMAND(ClOrvPublishDlg::IDC_DELETE, OnDelete)
ON_COMMAND(ClOrvPublishDlg::ID_LIST_DELETE, OnDelete)
ON_COMMAND(ClOrvPublishDlg::IDC_MOVE_UP, OnMoveUp)
ON_COMMAND(ClOrvPublishDlg::IDC_MOVE_DOWN, OnMoveDown)
ON_COMMAND(ClOrvPublishDlg::IDC_SAVE, OnSave)
ON_COMMAND_RANGE(ClOrvPublishDlg::ID_LIST_INI, ClOrvPublishDlg::ID_LIST_EXPLORE, OnOpenFile)
END_MESSAGE_MAP()

namespace {

constexpr char kFolderKey[] = "CDPath";
constexpr char kListPopup[] = "List";
constexpr char kBrowseTitle[] = "Выберите путь до публикации";
constexpr char kNoBases[] = "Каталог %s не содержит баз данных";
constexpr char kBadDescription[] = "Ошибка в описании БД.\rБаза данных не удалена.";
constexpr char kRemoveQuestion[] = "ВНИМАНИЕ !\rБаза данных \"%s\" будет удалена из публикации.\r\rПродолжить ?";
constexpr char kRemoveFailed[] = "Ошибка !!!\rБаза данных не удалена.";

// The columns: heading, width in dialog units, alignment.
constexpr struct {
    const char* m_heading;
    int m_width;
    int m_format;
} kColumns[] = {
    {"    База данных", 170, LVCFMT_LEFT},
    {"Системная", 10, LVCFMT_LEFT},
    {"Версия", 32, LVCFMT_RIGHT},
    {"Заголовок CD", 170, LVCFMT_LEFT},
};

}  // namespace

ClOrvPublishDlg::ClOrvPublishDlg(ISrvIniData* config, CWnd* parent) : CDialog(IDD, parent), m_pConfig(config)
{
    // Balanced by the Release in the destructor.
    if (m_pConfig)
        m_pConfig->AddRef();
}

ClOrvPublishDlg::~ClOrvPublishDlg()
{
    // m_list is a member and outlives this body, so it must let go of the image list before the
    // list is destroyed below.
    if (m_list.GetSafeHwnd())
        m_list.SetImageList(nullptr, LVSIL_SMALL);
    UiImageListDestroy(m_hImages);
    for (HICON icon : m_icons)
        UiIconDestroy(icon);
    if (m_pConfig)
        m_pConfig->Release();
}

BOOL ClOrvPublishDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The two arrays run in parallel with m_icons: button i gets icon i. A further button needs an
    // entry in both, a larger m_icons and a higher loop bound.
    const int buttons[] = {IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_SAVE};
    const int icons[] = {IDI_MOVE_UP, IDI_MOVE_DOWN, IDI_SAVE};
    for (int i = 0; i < 3; ++i) {
        CWnd* button = GetDlgItem(buttons[i]);
        if (!button)
            continue;
        // The resource is looked up by its number written as text, for example "28711".
        m_icons[i] = UiModuleIcon(SfcGetResourceHandle(), std::to_string(icons[i]).c_str());
        if (auto* shown = dynamic_cast<wxAnyButton*>(button->GetWxWindow()); shown && m_icons[i])
            shown->SetBitmap(wxBitmapBundle(UiIconOf(m_icons[i])));
        button->EnableWindow(FALSE);
    }
    RECT place;
    // Without the list the dialog still opens, but no folder is loaded. This is why the other
    // methods test the list's window before using it.
    if (!SfcTakePlaceholder(this, IDC_LIST, &place) ||
        !m_list.Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, place,
                       this, IDC_LIST))
        return TRUE;
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The rows' images: 16 pixels wide, in the library's own resources.
    m_hImages = UiModuleImageList(SfcGetResourceHandle(), std::to_string(IDB_ROWS).c_str(), 16);
    m_list.SetImageList(m_hImages, LVSIL_SMALL);
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        // MapDialogRect turns dialog units into pixels in place; with left at 0, right is the
        // width. Horizontal units are quarters of the average character width, so at 8 pixels a
        // character 170 units become 340.
        RECT width = {0, 0, kColumns[column].m_width, 0};
        MapDialogRect(&width);
        m_list.InsertColumn(column, kColumns[column].m_heading, kColumns[column].m_format, width.right);
    }
    if (wxListCtrl* rows = m_list.GetListWindow())
        rows->Bind(wxEVT_MOTION, [this, rows](wxMouseEvent& event) {
            int flags = 0;
            // Off the rows HitTest gives -1, which ShowRowTip takes as "no tip".
            ShowRowTip(static_cast<int>(rows->HitTest(event.GetPosition(), flags)));
            // Lets the list go on to handle the motion itself.
            event.Skip();
        });
    m_list.EnableWindow(FALSE);
    EnableButton(IDC_DELETE, false);
    LPCSTR folder = nullptr;
    // Comes last because LoadFolder fills the list, which needs its columns and images by then.
    if (m_pConfig && SUCCEEDED(m_pConfig->GetKeyValue(kFolderKey, &folder, "")) && folder && *folder)
        LoadFolder(folder);
    return TRUE;
}

// The base class's OnOK is not called, so Enter loads the folder and leaves the dialog open.
void ClOrvPublishDlg::OnOK()
{
    CString folder;
    GetDlgItemText(IDC_FOLDER, folder);
    LoadFolder(folder);
}

void ClOrvPublishDlg::LoadFolder(const CString& folder)
{
    SetDlgItemText(IDC_FOLDER, folder);
    const BOOL loaded = m_model.Load(folder);
    // Refilled after a failed load too, so the rows on screen match what the model now holds.
    FillList();
    if (!loaded) {
        CString message;
        message.Format(kNoBases, folder.GetString());
        SfcMessageBox(m_hWnd, message, nullptr, MB_OK);
        return;
    }
    // Reached only after a successful load, so a mistyped folder does not replace the remembered
    // one.
    if (m_pConfig)
        m_pConfig->SetKeyValue(kFolderKey, folder, TRUE, TRUE);
}

void ClOrvPublishDlg::FillList()
{
    // The same row number may now stand for another base, so the tip must be made afresh at the
    // next mouse move.
    m_nTipRow = -1;
    if (!m_list.GetSafeHwnd())
        return;
    m_list.SetItemCount(m_model.GetCount());
    m_list.RedrawItems(0, m_model.GetCount() - 1);
    SelectRow(-1);
    m_list.EnableWindow(m_model.IsLoaded());
    UpdateButtons();
}

int ClOrvPublishDlg::SelectedRow() const
{
    // With several rows selected there is no single base to act on, so the answer is -1, as for
    // none.
    if (!m_list.GetSafeHwnd() || m_list.GetSelectedCount() != 1)
        return -1;
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void ClOrvPublishDlg::SelectRow(int row)
{
    // Each search starts after the row just cleared, so one pass forward finds every selected row.
    for (int at = m_list.GetNextItem(-1, LVNI_SELECTED); at >= 0; at = m_list.GetNextItem(at, LVNI_SELECTED))
        m_list.SetItemState(at, 0, LVIS_SELECTED);
    if (row >= 0) {
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(row, FALSE);
    }
    UpdateButtons();
}

void ClOrvPublishDlg::EnableButton(int id, bool enable)
{
    DlgEnableButton(this, id, enable, &m_list);
}

void ClOrvPublishDlg::UpdateButtons()
{
    const int row = SelectedRow();
    // one guards the row tests below. With three bases, row 0 can only move down, row 1 both ways
    // and row 2 only up.
    const bool one = m_model.IsLoaded() && row >= 0;
    EnableButton(IDC_DELETE, one);
    EnableButton(IDC_MOVE_UP, one && row > 0);
    EnableButton(IDC_MOVE_DOWN, one && row + 1 < m_model.GetCount());
    // Saving depends on the model alone, so it stays possible with no row selected.
    EnableButton(IDC_SAVE, m_model.IsLoaded() && m_model.IsChanged());
}

void ClOrvPublishDlg::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    *result = 0;
    // An index outside the model is left unanswered, since RowText and RowImage would be asked for
    // a row that is not there.
    if (item.iItem < 0 || item.iItem >= m_model.GetCount())
        return;
    // The mask tells which parts are wanted, and one request may ask for both. The text goes into
    // the control's own buffer, with its size passed along.
    if ((item.mask & LVIF_TEXT) && item.pszText)
        UiCopyText(item.pszText, item.cchTextMax, m_model.RowText(item.iItem, item.iSubItem));
    if (item.mask & LVIF_IMAGE)
        item.iImage = m_model.RowImage(item.iItem);
}

void ClOrvPublishDlg::OnItemChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    UpdateButtons();
}

void ClOrvPublishDlg::ShowRowTip(int row)
{
    wxListCtrl* rows = m_list.GetListWindow();
    // Motion events come in a stream; leaving while the pointer stays on one row avoids setting
    // the same tip over and over.
    if (!rows || row == m_nTipRow)
        return;
    m_nTipRow = row;
    CString tip = row >= 0 && row < m_model.GetCount() ? m_model.RowTip(row) : CString();
    // The model parts its lines with "\r", while the tip window breaks lines at "\n".
    tip.Replace('\r', '\n');
    if (tip.IsEmpty())
        rows->UnsetToolTip();
    else
        rows->SetToolTip(UiText(tip));
}

std::vector<UiPopupItem> ClOrvPublishDlg::MenuItems() const
{
    std::vector<UiPopupItem> items;
    std::string text;
    std::vector<UiMenuEntry> entries;
    // When the menu resource cannot be read, the result is an empty list.
    if (!UiLoadResourceText(SfcGetResourceHandle(), "menu", IDR_LIST_MENU, &text) ||
        !UiReadPopup(text, kListPopup, &entries))
        return items;
    const int row = SelectedRow();
    const bool one = m_model.IsLoaded() && row >= 0;
    for (const UiMenuEntry& entry : entries) {
        if (entry.m_popup)
            continue;
        // Entries not named in the switch, such as those for the versions and setup files, stay
        // enabled whatever is selected.
        bool enabled = true;
        switch (entry.m_command) {
        case ID_LIST_DELETE:
        case ID_LIST_EXPLORE:
            enabled = one;
            break;
        case ID_LIST_INI:
            // one is tested first because row may be -1, which GetAt must not be given.
            enabled = one && !m_model.GetAt(row).m_strIniFile.IsEmpty();
            break;
        case ID_LIST_LST:
            enabled = one && !m_model.GetAt(row).m_strLstFile.IsEmpty();
            break;
        default:
            break;
        }
        items.push_back({entry.m_command, Utf8ToAnsi(entry.m_text), enabled ? TRUE : FALSE});
    }
    return items;
}

void ClOrvPublishDlg::OnContextMenu(CWnd* window, POINT screenPoint)
{
    if (!m_list.GetSafeHwnd() || window == nullptr || window->GetSafeHwnd() != m_list.GetSafeHwnd())
        return;
    wxListCtrl* rows = m_list.GetListWindow();
    wxWindow* self = GetWxWindow();
    if (!rows || !self)
        return;
    wxPoint at(screenPoint.x, screenPoint.y);
    // Windows sends -1,-1 when the menu is called up by key and there is no mouse position.
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        // From the keyboard: under the selected row's label, else at 5,5 of the list.
        wxPoint inList(5, 5);
        wxRect label;
        if (const int row = SelectedRow(); row >= 0 && rows->GetItemRect(row, label, wxLIST_RECT_LABEL))
            inList = label.GetBottomLeft();
        at = rows->ClientToScreen(inList);
    }
    // Both ways of getting here leave at in screen coordinates; the popup is given a point
    // relative to the dialog.
    at = self->ScreenToClient(at);
    // Zero means nothing was chosen. A choice is sent as WM_COMMAND, so it runs through the
    // message map like a button press.
    if (const UINT command = UiTrackPopupMenu(m_hWnd, MenuItems(), POINT{at.x, at.y}))
        SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void ClOrvPublishDlg::OnBrowse()
{
    CString current;
    GetDlgItemText(IDC_FOLDER, current);
    CString chosen;
    // Picking the folder already shown, in whatever case, does not load it again and so keeps an
    // unsaved order.
    if (UiBrowseForFolder(m_hWnd, kBrowseTitle, current, &chosen) && chosen.CompareNoCase(current) != 0)
        LoadFolder(chosen);
}

void ClOrvPublishDlg::OnDelete()
{
    const int row = SelectedRow();
    if (!m_model.IsLoaded() || row < 0)
        return;
    // Checked before the question, so the user is not asked to confirm a removal that cannot be
    // done.
    if (!m_model.CanRemove(row)) {
        SfcMessageBox(m_hWnd, kBadDescription, nullptr, MB_ICONERROR);
        return;
    }
    CString question;
    question.Format(kRemoveQuestion, m_model.GetAt(row).m_strIniName.GetString());
    if (SfcMessageBox(m_hWnd, question, nullptr, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    if (!m_model.Remove(row))
        SfcMessageBox(m_hWnd, kRemoveFailed, nullptr, MB_ICONERROR);
    // Runs after a failure too, so the list shows whatever the model holds by then.
    FillList();
}

void ClOrvPublishDlg::Move(bool down)
{
    const int row = SelectedRow();
    if (row < 0 || !m_model.Move(row, down ? TRUE : FALSE))
        return;
    // A move leaves the number of rows as it was, so redrawing is enough and the item count stays.
    m_list.RedrawItems(0, m_model.GetCount() - 1);
    // The selection follows the base: moved up from row 2, it is selected at row 1. SelectRow also
    // refreshes the buttons, Save among them.
    SelectRow(down ? row + 1 : row - 1);
}

void ClOrvPublishDlg::OnMoveUp()
{
    Move(false);
}

void ClOrvPublishDlg::OnMoveDown()
{
    Move(true);
}

void ClOrvPublishDlg::OnSave()
{
    m_model.SaveOrder();
    // Reads IsChanged again, so Save greys out once the model reports no change.
    UpdateButtons();
}

void ClOrvPublishDlg::OnOpenFile(UINT command)
{
    // The first two commands need a selected row, the other three only a loaded folder. Whatever
    // is not available leaves path empty, and nothing is opened.
    const int row = SelectedRow();
    CString path;
    switch (command) {
    case ID_LIST_INI:
        path = row >= 0 ? m_model.GetAt(row).m_strIniFile : CString();
        break;
    case ID_LIST_LST:
        path = row >= 0 ? m_model.GetAt(row).m_strLstFile : CString();
        break;
    case ID_LIST_VERSIONS:
        path = m_model.IsLoaded() ? m_model.VersionsFile() : CString();
        break;
    case ID_LIST_SETUP:
        path = m_model.IsLoaded() ? m_model.SetupFile() : CString();
        break;
    case ID_LIST_EXPLORE:
        path = m_model.IsLoaded() ? m_model.Folder() : CString();
        break;
    default:
        break;
    }
    if (!path.IsEmpty())
        GuiOpenFileWithDesktop(path);
}
