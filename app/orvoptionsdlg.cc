/*
 * Builds a modal dialog with one notebook tab per page of the sheet, and runs it until a button or
 * the title bar ends it. The sheet creates and owns the pages; the dialog only lends each one a
 * panel to live in. Pages are activated after the layout is fixed and deactivated while their
 * panels still exist. Apply and OK both go through the sheet's ApplyAll.
 */
#include "app/orvoptionsdlg.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "app/orvoptionspages.h"
#include "app/orvoptionssheet.h"
#include "classlib/services/msgboxhook.h"
#include "platform/com/combase.h"
#include "platform/ui/uiapp.h"

namespace {

// Where the frame stands, on the screen.
constexpr int kFrameLeft = 50;
constexpr int kFrameTop = 50;

// Each page's tab, made with its title; the tab area as large as the
// largest page.
std::vector<wxPanel*> MakeTabs(wxNotebook* tabs, const std::vector<ISfcPropertyPage*>& pages)
{
    // A page whose GetPageInfo fails still gets a panel, so panels[i] and the sheet's page i stay
    // the same page.
    std::vector<wxPanel*> panels;
    wxSize largest(0, 0);
    for (ISfcPropertyPage* page : pages) {
        LPSTR title = nullptr;
        SIZE units{0, 0};
        auto* panel = new wxPanel(tabs, wxID_ANY);
        if (SUCCEEDED(page->GetPageInfo(&title, &units))) {
            // Pages give their size in dialog units, which depend on the font, so the panel itself
            // converts them to pixels.
            const wxSize size = panel->ConvertDialogToPixels(wxSize(units.cx, units.cy));
            largest.x = std::max(largest.x, size.x);
            largest.y = std::max(largest.y, size.y);
        }
        tabs->AddPage(panel, UiText(title != nullptr ? title : ""));
        // The title comes from the COM task allocator and is freed here, after the tab has its
        // text; a null title is allowed.
        CoTaskMemFree(title);
        panels.push_back(panel);
    }
    // The largest size is known only once the last page has been asked, hence a second loop.
    for (wxPanel* panel : panels)
        panel->SetMinSize(largest);
    return panels;
}

}  // namespace

int OrvRunOptionsDialog(HWND owner, const std::string& title)
{
    // Declared before the dialog and so destroyed after it: the button handlers hold a reference
    // to the sheet.
    ClOrvOptionsSheet sheet(OrvOptionsPages());
    wxWindow* ownerWindow = UiFindWindow(owner);
    wxDialog dialog(ownerWindow != nullptr ? wxGetTopLevelParent(ownerWindow) : nullptr, wxID_ANY,
                    UiText(title.c_str()), wxPoint(kFrameLeft, kFrameTop), wxDefaultSize,
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    auto* tabs = new wxNotebook(&dialog, wxID_ANY);
    const std::vector<wxPanel*> panels = MakeTabs(tabs, sheet.Pages());
    if (panels.empty())
        tabs->SetMinSize(dialog.ConvertDialogToPixels(wxSize(200, 100)));

    auto* ok = new wxButton(&dialog, wxID_OK, UiText("ОК"));
    auto* cancel = new wxButton(&dialog, wxID_CANCEL, UiText("Отмена"));
    auto* apply = new wxButton(&dialog, wxID_APPLY, UiText("&Применить"));
    ok->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (wxButton* button : {ok, cancel, apply})
        buttons->Add(button, 0, wxLEFT, 6);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(tabs, 1, wxEXPAND | wxALL, 6);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    dialog.SetSizerAndFit(column);
    dialog.Move(kFrameLeft, kFrameTop);

    // Neither handler calls Skip, so the toolkit's own button handling does not follow. Apply
    // leaves the dialog open; OK ends it whatever ApplyAll answers.
    apply->Bind(wxEVT_BUTTON, [&sheet](wxCommandEvent&) { sheet.ApplyAll(); });
    ok->Bind(wxEVT_BUTTON, [&sheet, &dialog](wxCommandEvent&) {
        sheet.ApplyAll();
        dialog.EndModal(wxID_OK);
    });

    for (size_t i = 0; i < panels.size(); ++i)
        sheet.Pages()[i]->Activate(UiHandle(panels[i]), nullptr);
    // The toolkit centres a dialog on its owner as it shows it: the place
    // is set again once it is on screen.
    dialog.CallAfter([&dialog] { dialog.Move(kFrameLeft, kFrameTop); });
    const int answer = dialog.ShowModal();
    // The dialog and its panels are destroyed only on return, so each page leaves a parent window
    // that still exists; the sheet releases the pages after that.
    for (ISfcPropertyPage* page : sheet.Pages())
        page->Deactivate();
    // Whatever ended the dialog other than OK counts as Cancel.
    return answer == wxID_OK ? IDOK : IDCANCEL;
}
