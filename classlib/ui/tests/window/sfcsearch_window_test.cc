// The kit's edit and search controls on a display (run under xvfb-run;
// skipped without one): the find dialog with its Russian labels, typing
// into it searching once at its idle moment, a miss answered by the
// message box and a hit reordering its list; a modeless find dialog that
// deletes itself after Cancel; two search-history combo boxes in place of
// a dialog's placeholders sharing one history, dropped down; Alt+Up on an
// edit; the log edit's Type and menu; the debug box with a long and a
// short text; the tooltip's relay to its owner; typing into a property
// page's edit; a page made inside a frame's window, with its title, size
// and objects. Screenshots go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"
#include "classlib/ui/sfccombobox.h"
#include "classlib/ui/sfcdebugmsg.h"
#include "classlib/ui/sfcedit.h"
#include "classlib/ui/sfclocalsearchdlg.h"
#include "classlib/ui/sfcpropertypage.h"
#include "classlib/ui/sfcrichedit.h"
#include "classlib/ui/sfctooltip.h"
#include "classlib/ui/tests/fakelocalsearch.h"
#include "platform/com/combase.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uipopup.h"
#include "platform/ui/uiwndmap.h"

namespace {

using initest::IniObject;
using initest::TempDir;

// Template ids from the test resources. The tests rely on 102 holding the placeholders 2001 and
// 2002, and on 103 holding the edit 3001.
constexpr UINT kComboDialog = 102;
constexpr UINT kPageDialog = 103;

// Keeps the list's order, so a comparison also shows which entry came first. UiAnsiText brings the
// toolkit's strings to the encoding the kit's own strings use.
std::vector<std::string> ComboEntries(wxComboBox* combo)
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        entries.push_back(UiAnsiText(combo->GetString(i)));
    return entries;
}

// Gives null both when the control is missing and when it is of another class.
wxComboBox* FindCombo(CWnd& dialog)
{
    return dynamic_cast<wxComboBox*>(UiFindControl(dialog.GetWxWindow(), ClSfcLocalSearchDialog::IDC_TEXT));
}

void Type(wxComboBox* combo, const char* text)
{
    combo->SetValue(UiText(text));  // the toolkit reports the edit as the user's typing
}

// A dialog with two search-history combo boxes in place of its placeholders.
class ClComboDialog : public ClSfcDialog {
public:
    explicit ClComboDialog(ISrvIniData* ini) : ClSfcDialog(kComboDialog), m_ini(ini) {}
    BOOL OnInitDialog() override
    {
        // The base class's answer is what the framework gets. How the attaching went is kept in
        // m_attached instead, for the test to assert while the dialog runs.
        const BOOL result = ClSfcDialog::OnInitDialog();
        m_attached[0] = m_first.AttachCtrl(2001, this, m_ini, WS_VISIBLE | WS_TABSTOP, 0);
        // No ini object here, so the entries this box shows later have to come from the history it
        // shares with the first.
        m_attached[1] = m_second.AttachCtrl(2002, this, nullptr, WS_VISIBLE | WS_TABSTOP, 0);
        return result;
    }
    void OnEdited() { ++m_edits; }

    // Only borrowed: nothing here adds a reference, so the ini object has to outlive the dialog.
    ISrvIniData* m_ini;
    ClSfcComboBox m_first;
    ClSfcComboBox m_second;
    // Starts as FALSE, so the test also fails if OnInitDialog was not run at all.
    BOOL m_attached[2] = {FALSE, FALSE};
    int m_edits = 0;
    DECLARE_MESSAGE_MAP()
};

// Only box 2002 is mapped, so edits in 2001 leave m_edits alone.
BEGIN_MESSAGE_MAP(ClComboDialog, ClSfcDialog)
ON_CONTROL(CBN_EDITCHANGE, 2002, OnEdited)
END_MESSAGE_MAP()

class ClTestPage : public ClOlePropertyPage {
public:
    // Adds nothing to the base class, so whatever the test observes is the base page's own
    // behaviour.
    ClTestPage() : ClOlePropertyPage(kPageDialog, 0) {}
};

// An object handed to a page: counts its references.
struct ClCountedObject : public IUnknown {
    // Refuses every interface and clears the out pointer, as COM asks. A page can hold such an
    // object only through its plain IUnknown pointer.
    STDMETHOD(QueryInterface)(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Release only counts down and does not delete, so the objects can live on the stack and be
    // asked for their count afterwards.
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++m_refs); }
    STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--m_refs); }
    // The 1 stands for the test's own reference; a page holding the object once makes it 2.
    int m_refs = 1;
};

// The owner of a tooltip: answers 0x9000 with 7 and keeps its parameters.
class ClNotifyOwner : public CFrameWnd {
public:
    LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam)
    {
        m_wParam = wParam;
        m_lParam = lParam;
        // Any value other than 0 would do: the test's result starts at 0, so a 7 there can only
        // have come from this handler.
        return 7;
    }
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClNotifyOwner, CFrameWnd)
ON_MESSAGE(WM_SFC_USERNOTIFY, OnUserNotify)
END_MESSAGE_MAP()

class SfcSearchWindowTest : public ::testing::Test {
protected:
    // The toolkit is started once for the whole suite. The outcome is kept because the decision to
    // skip is made again in SetUp for each test.
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
    }
    void TearDown() override
    {
        // The runners capture locals of the test body by reference, and those are gone by now.
        // They have to be removed before another dialog or menu could call them.
        UiSetModalRunner(nullptr);
        UiSetPopupPresenter(nullptr);
        // Gives windows whose destruction was put off to the event loop a chance to go before the
        // next test.
        UiTestRunFor(20);
    }
    static bool s_ready;
};

bool SfcSearchWindowTest::s_ready = false;

}  // namespace

TEST_F(SfcSearchWindowTest, FindDialogSearchesOnceWhenIdleAndAnswersMissesAndHits)
{
    ClScriptedBoxes boxes;
    ClFakeLocalSearch target;
    ClSfcLocalSearchDialog dialog(SFC_LS_MATCHCASE | SFC_FIND_SHOWSELECT);
    // The runner takes the place of the modal loop: Start calls it with the dialog up, so all
    // these checks happen inside the Start call below. An ASSERT leaves only the lambda; the lines
    // after Start still run.
    UiSetModalRunner([&](CDialog& running) {
        wxComboBox* combo = FindCombo(running);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Найти");
        EXPECT_EQ(running.IsDlgButtonChecked(ClSfcLocalSearchDialog::IDC_MATCHCASE), 1u) << "preset by the flags";
        EXPECT_EQ(running.IsDlgButtonChecked(ClSfcLocalSearchDialog::IDC_DOWN), 1u);
        EXPECT_TRUE(UiFindControl(running.GetWxWindow(), ClSfcLocalSearchDialog::IDC_SELECT)->IsShown());

        // Two edits before the dialog is idle: one incremental search.
        Type(combo, "до");
        Type(combo, "док");
        EXPECT_TRUE(UiTestRunUntil([&] { return !target.m_calls.empty(); }, 5000));
        // The first search has arrived by now; the extra time is for a second one, which would
        // show that each edit had been searched for separately.
        UiTestRunFor(200);
        // Only the later text is searched for: "до" was replaced by "док" before the dialog became
        // idle.
        EXPECT_EQ(target.m_calls, std::vector<std::string>({"Search док 52"}));
        EXPECT_TRUE(boxes.m_calls.empty());

        // "Искать": a miss says so, a hit puts the text first.
        running.SendMessage(WM_COMMAND, MAKEWPARAM(ClSfcLocalSearchDialog::IDC_FIND, BN_CLICKED), 0);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "Больше вхождений \"док\" не найдено");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_OK | MB_ICONINFORMATION);
        // The scripted result 0 turns the next search into a hit. The one before had nothing
        // scripted and counted as a miss.
        target.m_results = {0};
        running.SendMessage(WM_COMMAND, MAKEWPARAM(ClSfcLocalSearchDialog::IDC_FIND, BN_CLICKED), 0);
        EXPECT_EQ(ComboEntries(combo), std::vector<std::string>({"док"}));
        UiTestRunFor(200);
        // The three calls are the idle search, the miss and the hit. A fourth would mean that
        // rewriting the list had been taken for typing and had started another idle search.
        EXPECT_EQ(target.m_calls.size(), 3u) << "setting the list is no edit";

        UiTestWaitForSize(running.GetWxWindow(), wxSize(100, 50), 5000);
        UiTestRunFor(200);
        UiTestScreenshot("find_dialog.png");
        // This has to come last, since it ends the dialog: Start then returns IDOK, with "Mark" as
        // the target's last call.
        running.SendMessage(WM_COMMAND, MAKEWPARAM(ClSfcLocalSearchDialog::IDC_SELECT, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.Start(&target, nullptr, nullptr, ""), IDOK);
    EXPECT_EQ(target.m_calls.back(), "Mark") << "Выбрать marks";
    // 0 is neither IDOK nor IDCANCEL, so a caller can tell that no dialog was run.
    EXPECT_EQ(dialog.Start(nullptr, nullptr, nullptr, ""), 0) << "without a target";
}

TEST_F(SfcSearchWindowTest, ModelessFindDialogDeletesItselfOnceAfterCancel)
{
    TempDir dir;
    // One old entry is enough to see the order later: the new text has to take index 0 and push
    // this one to 1.
    dir.Write("gui.ini", "[Gui]\nSrchDlgText_0 = старый\n");
    IniObject ini("Gui," + dir.File("gui.ini"));
    ClFakeLocalSearch target;
    // Made with new and not deleted here: in the MFC manner a frame disposes of itself when
    // DestroyWindow ends its window.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Список", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 620, 520}));
    EXPECT_EQ(ClSfcLocalSearchDialog::Create(nullptr, frame, TRUE, ini->GetIniData(), nullptr, "x"), nullptr);
    ClSfcLocalSearchDialog* dialog =
        ClSfcLocalSearchDialog::Create(&target, frame, TRUE, ini->GetIniData(), nullptr, "новый");
    ASSERT_NE(dialog, nullptr);
    // One reference is the test's own, the other the dialog's.
    EXPECT_EQ(target.m_refs, 2u);
    // The initial text "новый" is not in the list yet; it joins the history only when the dialog
    // closes.
    EXPECT_EQ(ComboEntries(FindCombo(*dialog)), std::vector<std::string>({"старый"}));
    // The initial text is searched for once the dialog is up and idle.
    EXPECT_TRUE(UiTestRunUntil([&] { return !target.m_calls.empty(); }, 5000));
    EXPECT_EQ(target.m_calls[0], "Search новый 48");

    bool gone = false;
    // Bound before Cancel is sent, because the dialog pointer must not be used after that. Skip
    // passes the event on to the other handlers of the window's destruction.
    dialog->GetWxWindow()->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        gone = true;
        event.Skip();
    });
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(UiTestRunUntil([&] { return gone; }, 5000));
    // Leaves time for the dialog object to go after its window. A second release would show as a
    // count below 1.
    UiTestRunFor(100);
    EXPECT_EQ(target.m_refs, 1u) << "released once, by the deleted dialog";
    // Cancel saves the history too: the text goes in front and the old entry moves down by one.
    EXPECT_EQ(ini.Value("SrchDlgText_0"), "новый");
    EXPECT_EQ(ini.Value("SrchDlgText_1"), "старый");
    frame->DestroyWindow();
}

TEST_F(SfcSearchWindowTest, HistoryComboBoxesShareOneHistory)
{
    TempDir dir;
    // StringNum gives the number of entries, and String0 is the first in the list.
    dir.Write("gui.ini", "[Gui]\n[Gui\\SearchParam10]\nStringNum = 2\nString0 = новое\nString1 = старое\n");
    IniObject ini("Gui," + dir.File("gui.ini"));
    // The history is static, so a combo box left alive by an earlier test would spoil the counts
    // below.
    ASSERT_EQ(ClSfcComboBox::s_lpStrings, nullptr);
    {
        // The inner block destroys the dialog and both its combo boxes before the checks after it,
        // which look at the released history and at what was written to the ini file.
        ClComboDialog dialog(ini->GetIniData());
        UiSetModalRunner([&](CDialog&) {
            ASSERT_TRUE(dialog.m_attached[0]);
            ASSERT_TRUE(dialog.m_attached[1]);
            EXPECT_EQ(ClSfcComboBox::s_UsNumSP, 2);
            EXPECT_EQ(UiFindControl(dialog.GetWxWindow(), 2001), dialog.m_first.GetWxWindow())
                << "the combo box took the placeholder's id, and the placeholder went";

            // Focus fills each list from the shared history; leaving with a
            // new text adds it for both.
            dialog.m_first.SendMessage(WM_SETFOCUS, 0, 0);
            EXPECT_EQ(ComboEntries(dialog.m_first.GetComboWindow()), std::vector<std::string>({"новое", "старое"}));
            // The trailing blanks are there to be trimmed: the entry appears below as "третье". It
            // becomes part of the history when the first box loses the focus, so that message has
            // to precede the second box's WM_SETFOCUS.
            dialog.m_first.SetWindowText("третье   ");
            dialog.m_first.SendMessage(WM_KILLFOCUS, 0, 0);
            dialog.m_second.SendMessage(WM_SETFOCUS, 0, 0);
            EXPECT_EQ(ComboEntries(dialog.m_second.GetComboWindow()),
                      std::vector<std::string>({"третье", "новое", "старое"}));

            // Choosing from the list counts as an edit for the parent.
            wxComboBox* combo = dialog.m_second.GetComboWindow();
            combo->SetSelection(0);
            // SetSelection sends no event in wxWidgets, so the event a user's choice would cause
            // is built and delivered by hand.
            wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
            picked.SetEventObject(combo);
            combo->GetEventHandler()->ProcessEvent(picked);
            // Waits for the count, as the parent may be told only from the event loop.
            EXPECT_TRUE(UiTestRunUntil([&] { return dialog.m_edits > 0; }, 5000));

            UiTestWaitForSize(dialog.GetWxWindow(), wxSize(100, 50), 5000);
            dialog.m_second.GetComboWindow()->Popup();
            UiTestRunFor(300);
            UiTestScreenshot("history_combo.png");
            // The list is closed before the dialog ends, so that no popup is left open over a
            // window that is going away.
            dialog.m_second.GetComboWindow()->Dismiss();
            UiTestRunFor(100);
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
    }
    EXPECT_EQ(ClSfcComboBox::s_lpStrings, nullptr) << "the last combo box deleted the history";
    EXPECT_EQ(ClSfcComboBox::s_UsNumSP, 0);
    // Value reads from the current section, so the ini object has to be moved from Gui to the
    // history's section first.
    ASSERT_EQ(ini->SetSubSection("SearchParam10"), S_OK);
    EXPECT_EQ(ini.Value("StringNum"), "3");
    EXPECT_EQ(ini.Value("String0"), "третье");
}

TEST_F(SfcSearchWindowTest, AltUpAndAltDownChangeAnEditsCase)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Правка", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 440, 200}));
    // A local whose window is a child of the frame. DestroyWindow at the end takes that window
    // away while the edit object still exists.
    ClSfcEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 300, 34}, frame, 100));
    edit.SetWindowText("ab cd");
    // Clears the mark left by setting the text, so that the GetModify check below can only be
    // satisfied by the key presses.
    edit.SetModify(FALSE);
    // Each step starts from the text the one before left, so the order matters. Alt+Up goes from
    // the first letter to the first letter of each word and then to all capitals; a single
    // Alt+Down from there gives all small letters, not the previous step.
    const struct {
        int m_key;
        const char* m_text;
    } presses[] = {{WXK_UP, "Ab cd"}, {WXK_UP, "Ab Cd"}, {WXK_UP, "AB CD"}, {WXK_DOWN, "ab cd"}};
    for (const auto& press : presses) {
        UiTestKey(edit.GetWxWindow(), press.m_key, wxMOD_ALT);
        EXPECT_STREQ(edit.GetWindowText(), press.m_text);
    }
    EXPECT_TRUE(edit.GetModify());

    edit.SetWindowText("ааа ббб");
    // Positions count characters: "ааа " takes 0 to 3, so 4 to 7 is exactly "ббб".
    edit.SetSel(4, 7);
    UiTestKey(edit.GetWxWindow(), WXK_UP, wxMOD_ALT);
    EXPECT_STREQ(edit.GetWindowText(), "ааа Ббб") << "only the selection";
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    // The same range stays selected, so pressing again would go on working on the same word.
    EXPECT_EQ(std::vector<int>({start, end}), std::vector<int>({4, 7}));
    frame->DestroyWindow();
}

TEST_F(SfcSearchWindowTest, RichEditTypesFormatsAndOffersItsMenu)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Журнал", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 560, 360}));
    ClSfcRichEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 480, 260}, frame, 100));
    edit.Type("Первая строка\n");
    edit.Format("%d документов найдено\n", 12);
    EXPECT_STREQ(edit.GetWindowText(), "Первая строка\n12 документов найдено\n");
    // Selects the six letters of "Первая". The next Type must neither replace them nor move the
    // selection.
    edit.SetSel(0, 6);
    edit.Type("третья\n");
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(std::vector<int>({start, end}), std::vector<int>({0, 6})) << "the reader's selection stays";

    // The menu from the keyboard opens at (10, 10) with what the control allows.
    std::vector<std::string> shown;
    wxPoint shownAt;
    // Stands in for the code that shows a popup menu: it is given the finished menu and returns
    // the id of the command to run.
    UiSetPopupPresenter([&](wxWindow* window, wxMenu& menu, const wxPoint& at) {
        shownAt = at;
        for (const wxMenuItem* item : menu.GetMenuItems())
            shown.push_back(item->IsSeparator() ? "-"
                                                : UiAnsiText(item->GetItemLabelText()) + (item->IsEnabled() ? "" : " (off)"));
        // Shown for real for the screenshot, then closed.
        auto* timer = new wxTimer;
        // The menu call below blocks in a loop of its own, so the timer has to be started first:
        // its handler takes the picture and then closes the menu, which lets the call return. The
        // menu reference stays good because the presenter is still inside that call.
        timer->Bind(wxEVT_TIMER, [&menu](wxTimerEvent&) {
            UiTestScreenshot("richedit_menu.png");
            using PopDown = void (*)(void*);
            // Looked up at run time, so the test need not link to GTK itself; if the symbol is
            // absent, nothing is called.
            if (auto popDown = reinterpret_cast<PopDown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown")))
                popDown(menu.m_menu);
        });
        timer->StartOnce(500);
        // Closing the menu from the timer chooses nothing, so this answer is dropped and the id of
        // "Выделить все" is returned instead, as though the user had picked it.
        const int chosen = window->GetPopupMenuSelectionFromUser(menu, at);
        delete timer;
        (void)chosen;
        return menu.FindItem(UiText("Выделить все"));
    });
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), kContextMenuFromKeyboard);
    EXPECT_EQ(shownAt, wxPoint(10, 10));
    // Asserted, not just expected, because the lines below index up to 7.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[2], "Вырезать");
    EXPECT_EQ(shown[3], "Копировать");
    EXPECT_EQ(shown[7], "Выделить все");
    edit.GetSel(start, end);
    EXPECT_EQ(end - start, edit.GetTextLength()) << "the chosen command ran";

    edit.SetReadOnly(TRUE);
    // With nothing selected there is nothing to copy, which is why "Копировать" is expected to be
    // off.
    edit.SetSel(0, 0);
    std::vector<std::string> texts;
    // Asks the control for its items directly, without a popup. A null text marks a separator.
    for (const SfcMenuItem& item : edit.MenuItems())
        texts.push_back(item.m_text != nullptr ? std::string(item.m_text) + (item.m_enabled ? "" : " (off)") : "-");
    EXPECT_EQ(texts, std::vector<std::string>({"Копировать (off)", "-", "Выделить все"}));
    frame->DestroyWindow();
}

TEST_F(SfcSearchWindowTest, DebugBoxShowsItsTextWithScrollBarsOnlyWhenNeeded)
{
    std::string longText;
    // Sixty lines of more than 200 characters overflow the box in both directions, and each brings
    // exactly one '\r'.
    for (int i = 0; i < 60; ++i)
        longText += "Строка " + std::to_string(i) + " " + std::string(200, 'x') + "\r\n";
    const struct {
        std::string m_text;
        const char* m_title;
        const char* m_caption;
        const char* m_shot;
    } cases[] = {
        {longText, "Отладка", "Отладка", "debug_long.png"},
        {"Короткий текст", "", nullptr, "debug_short.png"},
    };
    for (const auto& c : cases) {
        std::string shownText;
        std::string caption;
        // Set anew for each case, since it captures this round's strings and c by reference. The
        // text and caption are copied out because the dialog no longer exists once SfcDebugMessage
        // returns.
        UiSetModalRunner([&](CDialog& running) {
            auto* edit = dynamic_cast<wxTextCtrl*>(UiFindControl(running.GetWxWindow(), 8458));
            ASSERT_NE(edit, nullptr);
            shownText = UiAnsiText(edit->GetValue());
            caption = UiAnsiText(running.GetWxWindow()->GetLabel());
            UiTestWaitForSize(running.GetWxWindow(), wxSize(100, 50), 5000);
            UiTestRunFor(200);
            UiTestScreenshot(c.m_shot);
            running.EndDialog(IDOK);
        });
        SfcDebugMessage(nullptr, c.m_text.c_str(), c.m_title);
        EXPECT_EQ(shownText.find('\r'), std::string::npos);
        // Only the carriage returns may be missing: 60 for the long text, one for each line, and 0
        // for the short one.
        EXPECT_EQ(shownText.size(), c.m_text.size() - (c.m_text == longText ? 60 : 0));
        if (c.m_caption != nullptr)
            EXPECT_EQ(caption, c.m_caption);
        else
            EXPECT_FALSE(caption.empty()) << "the application's name";
    }
}

TEST_F(SfcSearchWindowTest, ToolTipRelaysReflectedNotificationsToItsOwner)
{
    auto* owner = new ClNotifyOwner;
    ASSERT_TRUE(owner->Create(nullptr, "Подсказки", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{80, 80, 380, 280}));
    ClSfcToolTip tip;
    ASSERT_TRUE(tip.Create(owner));
    // Filled in by hand and passed straight to OnChildNotify, as a reflected WM_NOTIFY would be.
    // The id 5 and the header's address have to reach the owner unchanged.
    NMHDR header{owner->m_hWnd, 5, NM_CLICK};
    LRESULT result = 0;
    EXPECT_TRUE(tip.OnChildNotify(WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header), &result));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(owner->m_wParam, 5u);
    EXPECT_EQ(owner->m_lParam, reinterpret_cast<LPARAM>(&header));
    EXPECT_FALSE(tip.OnChildNotify(WM_COMMAND, 5, 0, &result)) << "other messages are not handled";
    owner->DestroyWindow();
}

TEST_F(SfcSearchWindowTest, TypingIntoAPagesEditMarksItModified)
{
    ClTestPage page;
    // Static, so it is shared by all pages. It is set here by hand to see Deactivate clear it.
    ClOlePropertyPage::bIsCentered = TRUE;
    ASSERT_EQ(page.GetPageInterface()->Activate(nullptr, nullptr), S_OK);
    // Filling the page must not count as a change. S_FALSE is a success code too, so the exact
    // value is compared, not just success.
    EXPECT_EQ(page.GetPageInterface()->IsPageDirty(), S_FALSE);
    auto* edit = dynamic_cast<wxTextCtrl*>(UiFindControl(page.GetWxWindow(), 3001));
    ASSERT_NE(edit, nullptr);
    edit->SetValue(UiText("Имя базы"));  // as typed: the toolkit reports the change
    EXPECT_EQ(page.GetPageInterface()->IsPageDirty(), S_OK);
    // The page also remembers which control was changed, not only that something was.
    EXPECT_TRUE(page.GetControlStatus(3001));
    EXPECT_EQ(page.GetPageInterface()->Apply(), S_OK);
    EXPECT_EQ(page.GetPageInterface()->IsPageDirty(), S_FALSE);
    EXPECT_EQ(page.GetPageInterface()->Deactivate(), S_OK);
    UiTestRunFor(50);
    EXPECT_FALSE(ClOlePropertyPage::bIsCentered) << "cleared when a page goes";
}

TEST_F(SfcSearchWindowTest, APageInsideAFrameIsItsChildWithItsTitleAndObjects)
{
    auto* holder = new CFrameWnd;
    ASSERT_TRUE(holder->Create(nullptr, "Свойства", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{80, 80, 480, 380}));
    {
        ClOlePropertyPage page(kPageDialog, 3003);
        ISfcPropertyPage* face = page.GetPageInterface();
        LPSTR title = nullptr;
        SIZE size{};
        // Asked before Activate: title and size are available without a window.
        ASSERT_EQ(face->GetPageInfo(&title, &size), S_OK);
        EXPECT_STREQ(title, "Страница");
        EXPECT_EQ(size.cx, 200);
        EXPECT_EQ(size.cy, 60);
        // The title was allocated for the caller, who has to free it with the COM allocator.
        CoTaskMemFree(title);
        EXPECT_EQ(face->GetPageInfo(nullptr, &size), E_POINTER);

        ClCountedObject first;
        ClCountedObject second;
        IUnknown* objects[] = {&first, &second};
        ASSERT_EQ(face->SetObjects(2, objects), S_OK);
        // The test's reference and the page's make 2.
        EXPECT_EQ(first.m_refs, 2);
        const std::vector<IUnknown*> held = {&first, &second};
        EXPECT_EQ(page.GetObjects(), held);
        IUnknown* again[] = {&second};
        // second is in both lists and has to end with one page reference, not two and not none;
        // first is let go and falls back to 1.
        ASSERT_EQ(face->SetObjects(1, again), S_OK) << "a new list replaces the old";
        EXPECT_EQ(first.m_refs, 1);
        EXPECT_EQ(second.m_refs, 2);
        // A null array is refused when the count is 1, though it is accepted below with a count of
        // 0.
        EXPECT_EQ(face->SetObjects(1, nullptr), E_POINTER);

        ASSERT_EQ(face->Activate(holder->m_hWnd, nullptr), S_OK);
        wxWindow* window = page.GetWxWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetParent(), holder->GetWxWindow()) << "a child of the frame, no window of its own";
        EXPECT_FALSE(window->IsTopLevel());
        EXPECT_TRUE(window->IsShown());
        EXPECT_NE(UiFindControl(window, 3001), nullptr);
        EXPECT_EQ(face->Deactivate(), S_OK);
        // The window goes only when the event loop runs, and after that the page no longer knows
        // one.
        UiTestRunFor(20);
        EXPECT_EQ(page.GetWxWindow(), nullptr);
        // An empty list makes the page let go of what it holds. This has to happen before the
        // block ends: first and second were declared after page and are destroyed before it, so a
        // reference still held would outlive its object.
        ASSERT_EQ(face->SetObjects(0, nullptr), S_OK);
        EXPECT_EQ(second.m_refs, 1);
    }
    ClOlePropertyPage missing(999, 3003);
    LPSTR title = nullptr;
    SIZE size{};
    EXPECT_EQ(missing.GetPageInterface()->GetPageInfo(&title, &size), E_FAIL) << "no such dialog";
    // A failed call leaves the title null, so there is nothing to free.
    EXPECT_EQ(title, nullptr);
    holder->DestroyWindow();
}
