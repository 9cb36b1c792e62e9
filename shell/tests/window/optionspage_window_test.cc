// The options page on a display (run under xvfb-run; skipped without
// one): made through the class object that post-connect registers, as the
// program's options dialog makes it, and shown in a tab of a frame like
// that dialog's. Its title and size are the library's resources; its list
// shows the configured styles with the current one selected; choosing
// another entry and applying writes it to the configuration. A screenshot
// of the frame goes to $ORV_SCREENSHOT_DIR.
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "shell/app/orvpropertypage.h"
#include "shell/tests/shelltestkit.h"

namespace {

class OptionsPageWindowTest : public shelltest::ShellTest {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        ShellTest::SetUp();
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        UiTestRunFor(20);
        ShellTest::TearDown();
    }

    static bool s_ready;
};

bool OptionsPageWindowTest::s_ready = false;

// Whether a static text inside window shows text.
bool HasLabel(wxWindow* window, const std::string& text)
{
    if (auto* label = dynamic_cast<wxStaticText*>(window); label && UiAnsiText(label->GetLabel()) == text)
        return true;
    for (wxWindow* child : window->GetChildren()) {
        if (HasLabel(child, text))
            return true;
    }
    return false;
}

TEST_F(OptionsPageWindowTest, ThePageShowsTheStylesAndApplyingAnotherWritesIt)
{
    WriteConfiguration("NavigatorStyle = Tree\nPilotListStyle = Table\n"
                       "_NavigatorStyle_1 = Tree, Table - Таблица документов\n"
                       "_NavigatorStyle_2 = Tree, List - Список документов\n");
    Start();
    ISfcPropertyPage* page = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_OrvPropertyPage, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                               IID_ISfcPropertyPage, reinterpret_cast<void**>(&page)),
              S_OK);
    ASSERT_NE(page, nullptr);
    LPSTR title = nullptr;
    SIZE units{0, 0};
    ASSERT_EQ(page->GetPageInfo(&title, &units), S_OK);
    EXPECT_STREQ(title, "Z9:БД Параметры");
    CoTaskMemFree(title);
    EXPECT_EQ(units.cx, 250);
    EXPECT_EQ(units.cy, 62);

    {
        // A frame as the options dialog makes one: the page in a tab.
        wxDialog frame(nullptr, wxID_ANY, UiText("Параметры"), wxPoint(50, 50), wxDefaultSize,
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        auto* tabs = new wxNotebook(&frame, wxID_ANY);
        auto* panel = new wxPanel(tabs, wxID_ANY);
        panel->SetMinSize(panel->ConvertDialogToPixels(wxSize(units.cx, units.cy)));
        tabs->AddPage(panel, UiText("Z9:БД Параметры"));
        frame.SetClientSize(tabs->GetBestSize());
        frame.Show();
        ASSERT_EQ(page->Activate(UiHandle(panel), nullptr), S_OK);

        auto* list = dynamic_cast<wxComboBox*>(panel->FindWindow(UiToolkitId(ClOrvPropertyPage::IDC_STYLE_LIST)));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 2u);
        EXPECT_EQ(UiAnsiText(list->GetString(0)), " Таблица документов");
        EXPECT_EQ(UiAnsiText(list->GetString(1)), " Список документов");
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_TRUE(HasLabel(panel, "Вид списка документов:"));

        list->SetSelection(1);
        EXPECT_TRUE(UiTestWaitForSize(list, wxSize(100, 10), 3000));
        EXPECT_TRUE(UiTestShot("options_page.png").IsOk());

        EXPECT_EQ(page->Apply(), S_OK);
        EXPECT_EQ(Setting("PilotListStyle"), "List");
        EXPECT_EQ(Setting("NavigatorStyle"), "Tree") << "unchanged: not written";
        EXPECT_EQ(m_windows.m_calls, (std::vector<std::string>{"hide", "show"}));
        page->Deactivate();
        frame.Hide();
    }
    page->Release();
}

}  // namespace
