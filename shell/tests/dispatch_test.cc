// The GUI command channel's dispatcher, reached as the program reaches it
// (the application object's command routing): navigation by text and by
// parameter with their results, the reference dialog, closing the windows
// of a locked base, the address shown, the rebuild of the storage master
// reopening the windows it closed, and codes that are not the dispatcher's.
// No payload is freed or changed in ownership by the dispatcher.
#include <filesystem>

#include "common/model/orvparam.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiwinapp.h"
#include "shell/tests/navtestkit.h"

using navtest::DocLog;
using navtest::NavTest;
using shelltest::BaseId;

namespace {

using navtest::kTextDoc;

// Sends command codes through the application object's routing, so the routing is tested together
// with the handler. WriteConfiguration, where a test needs it, comes before StartNav, and windows
// are opened only after that.
class DispatchTest : public NavTest {
protected:
    // The result is whatever the routing answers. The payload is only borrowed for the call, so
    // the tests pass addresses of locals and go on using them afterwards.
    static LRESULT Send(UINT code, const void* payload)
    {
        // The message goes into the high 16 bits and the code into the low 16. A code above 0xFFFF
        // would spill into the message half.
        const int command = static_cast<int>((WM_SFC_USERCOMMAND << 16) | code);
        return GuiApp().OnCmdMsg(0, command, const_cast<void*>(payload), nullptr);
    }
    static std::string DocAddress(int base) { return "OrvP://" + BaseId(base) + "/" + kTextDoc + "::a.htm"; }
    // One document window on each of the first count bases.
    void OpenBaseWindows(int count)
    {
        // A failed ASSERT here leaves this helper only. The calling test goes on, so its own
        // checks must also hold for fewer windows.
        for (int n = 1; n <= count; ++n)
            ASSERT_TRUE(_OrvNavigate(DocAddress(n).c_str()));
        ASSERT_EQ(OpenWindows().size(), static_cast<size_t>(count));
    }
    // The bases of the shell's open windows, as base numbers.
    static std::vector<ClNfDataBase*> WindowBases()
    {
        // The order is that of the templates and, within one, of its documents. The rebuild test
        // compares it as a sequence. The pointers are borrowed from the documents.
        std::vector<ClNfDataBase*> bases;
        CWinApp* app = AfxGetApp();
        // The loop header has no step because GetNextDocTemplate moves the position on and makes
        // it null after the last template. The inner loop works the same way.
        for (POSITION t = app->GetFirstDocTemplatePosition(); t != nullptr;) {
            CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
            for (POSITION d = docTemplate->GetFirstDocPosition(); d != nullptr;) {
                // A document of another class gives null here and is left out, so the list can be
                // shorter than the number of open documents.
                if (auto* doc = DYNAMIC_DOWNCAST(ClOviDoc, docTemplate->GetNextDoc(d)))
                    bases.push_back(doc->GetDb());
            }
        }
        return bases;
    }
};

TEST_F(DispatchTest, NavigationCodesAnswerTheNavigationAndLeaveThePayloadToItsSender)
{
    StartNav();
    const CString text = DocAddress(1).c_str();
    EXPECT_EQ(Send(SFC_UCMD_NAVIGATE_TEXT, &text), 1);
    // Base 1 was reached by the call before, so the 0 is owed to the document part of this address
    // and not to the base.
    const CString wrong = ("OrvP://" + BaseId(1) + "/{12345678-0000-0000-0000-000000000000}").c_str();
    EXPECT_EQ(Send(SFC_UCMD_NAVIGATE_TEXT, &wrong), 0);
    EXPECT_EQ(Send(SFC_UCMD_NAVIGATE_TEXT, nullptr), 0);

    // The object is on the stack and read again after both calls, so a dispatcher that freed it
    // would be noticed here.
    ClOrvParam param;
    ASSERT_TRUE(param.Parse(("//" + BaseId(2) + "/" + kTextDoc + "::b.htm").c_str(), 0));
    EXPECT_EQ(Send(SFC_UCMD_NAVIGATE_PARAM, &param), 1);
    EXPECT_EQ(Send(SFC_UCMD_NAVIGATE_PARAM, nullptr), 0);
    EXPECT_EQ(navtest::Url(param), "orvp://" + BaseId(2) + "/" + kTextDoc + "::b.htm") << "the scheme completed";
    // One window each for the text and the parameter; the refused calls opened none.
    EXPECT_EQ(OpenWindows().size(), 2u);
}

TEST_F(DispatchTest, TheReferenceDialogAndTheAddressBoxShowTheAddress)
{
    StartNav();
    const CString reference = DocAddress(1).c_str();
    // The answer is 0 with a dialog and without one, so only the recorded dialogs tell this call
    // from the one with null.
    EXPECT_EQ(Send(SFC_UCMD_REFERENCE, &reference), 0);
    EXPECT_EQ(m_windows.m_referenceDialogs, std::vector<std::string>{"master " + DocAddress(1)});
    EXPECT_EQ(Send(SFC_UCMD_REFERENCE, nullptr), 0);
    EXPECT_EQ(m_windows.m_referenceDialogs.size(), 1u);

    struct Case {
        std::string text;
        std::string shown;
    };
    // An address beginning with "//" is shown with a scheme put in front; one that has a scheme is
    // shown letter for letter, capitals included.
    const Case cases[] = {
        {"//" + BaseId(1) + "/x", "shell_tests-orvp://" + BaseId(1) + "/x"},
        {"OrvP://" + BaseId(1) + "/Ab::Doc.htm", "OrvP://" + BaseId(1) + "/Ab::Doc.htm"},
    };
    for (const Case& c : cases) {
        m_windows.m_debugTexts.clear();
        m_windows.m_debugCaptions.clear();
        const CString text = c.text.c_str();
        EXPECT_EQ(Send(SFC_UCMD_SHOW_ADDRESS, &text), 0);
        EXPECT_EQ(m_windows.m_debugTexts, std::vector<std::string>{c.shown});
        EXPECT_EQ(m_windows.m_debugCaptions, std::vector<std::string>{"Ссылка"});
    }
    // Showing an address or its reference dialog must not navigate to it.
    EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(DispatchTest, ALockedBaseClosesItsWindowsAndAnUnknownConfigurationClosesAll)
{
    WriteConfiguration("", 2);
    StartNav();
    OpenBaseWindows(2);
    // The payload is the base's ini pointer. The lookup is checked first, because an ini that no
    // base owns closes every window and would hide what is tested here.
    ClNfDataBase* locked = GuiApp().StorageMaster()->GetDbFromIni(Base(2)->GetIni());
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(Send(SFC_UCMD_CLOSE_BASE, locked->GetIni()), 0);
    const std::vector<ClNfDataBase*> left = WindowBases();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0], locked);
    EXPECT_EQ(DocLog().m_deleted, 1);

    // The address of a local belongs to no base, so the remaining window closes too and the
    // deleted count goes from 1 to 2.
    int unknown = 0;
    EXPECT_EQ(Send(SFC_UCMD_CLOSE_BASE, &unknown), 0);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_EQ(DocLog().m_deleted, 2);
}

TEST_F(DispatchTest, CodesThatAreNotTheDispatchersDoNothing)
{
    StartNav();
    OpenBaseWindows(1);
    // The payload is not null, so the codes are ignored for their own sake and not for want of a
    // payload.
    int payload = 0;
    for (UINT code : {0u, 4u, 9u, 288u, 12u}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Send(code, &payload), 0);
    }
    EXPECT_EQ(OpenWindows().size(), 1u);
    EXPECT_TRUE(m_boxes.m_calls.empty());
    EXPECT_TRUE(m_windows.m_debugTexts.empty());
}

TEST_F(DispatchTest, ARebuildReopensTheWindowsOfEveryBaseWithFreshBindings)
{
    WriteConfiguration("", 2);
    StartNav();
    OpenBaseWindows(2);

    EXPECT_EQ(Send(SFC_UCMD_REBUILD, nullptr), 0);

    ClNfStorageMaster* after = GuiApp().StorageMaster();
    ASSERT_NE(after, nullptr);
    // Addresses get the master through ClOrvParam, so its pointer must move to the new master
    // together with the application's.
    EXPECT_EQ(ClOrvParam::GetSMaster(), after);
    EXPECT_EQ(DocLog().m_deleted, 2);
    // The first pair is from OpenBaseWindows, the second from the reopening, which keeps the
    // order.
    EXPECT_EQ(DocLog().m_bases, (std::vector<std::string>{BaseId(1), BaseId(2), BaseId(1), BaseId(2)}));
    EXPECT_EQ(WindowBases(), (std::vector<ClNfDataBase*>{Base(1), Base(2)}));
    EXPECT_EQ(m_windows.m_waitCursors, 0);
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

TEST_F(DispatchTest, ARebuildThatCannotReadTheConfigurationEndsTheProgram)
{
    StartNav();
    OpenBaseWindows(1);
    std::filesystem::permissions(m_dir / "Orv.ini", std::filesystem::perms::none);
    // Opening the file is the real test, since a privileged user can read it whatever its
    // permissions say.
    const bool unreadable = !std::ifstream(m_dir / "Orv.ini").is_open();
    if (!unreadable)
        std::filesystem::remove(m_dir / "Orv.ini");  // permissions do not bind this user

    EXPECT_EQ(Send(SFC_UCMD_REBUILD, nullptr), 0);

    EXPECT_EQ(GuiApp().StorageMaster(), nullptr);
    EXPECT_TRUE(OpenWindows().empty());
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка инициализации");
    EXPECT_EQ(m_boxes.m_calls[0].m_type, MB_ICONHAND);
    // The end of the program is only recorded, so the test process lives on to check it.
    EXPECT_EQ(m_windows.m_calls, std::vector<std::string>{"exit"});
    // The single entry is the window opened before the rebuild; nothing was reopened.
    EXPECT_EQ(DocLog().m_opened.size(), 1u);
    // Only for a file that is still there: after the removal above this call would throw.
    if (unreadable)
        std::filesystem::permissions(m_dir / "Orv.ini", std::filesystem::perms::owner_all);
}

}  // namespace
