// The attribute dialog on a display (run under xvfb-run; skipped without
// one), with dialog 140 from the library's resources and the kit's editors
// created from the attribute's section through "_EditAttrib"
// ("common/gui/tests/kit/guikiteditor.h"):
// - a scripted editor: Start's refusals (null arguments, no editor, no form
//   interface, no "Name"), the caption with and without a name, the
//   default button and the focus, a failing InitialUpdate that ends the
//   dialog with 0 and takes the editor's window, the OK and Cancel tables
//   (the editor's answers, its changes and the question's answer), and
//   commands and keys offered to the editor first;
// - the form view with a form larger than the placeholder: the dialog
//   grows, is centred and keeps its buttons below the form (screenshot
//   orvattrdialog.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/window.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvattrdialog.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikiteditor.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"

namespace {

// The section of an attribute named name (none: no "Name") whose editor
// has the class id value clsid.
std::string Section(const char* name, const std::string& clsid)
{
    std::string text = "[Attr]\n";
    if (name)
        text += std::string("Name = ") + name + "\n";
    return text + "_EditAttrib = [Editor]\n[Editor]\nCLSID = " + clsid + "\n";
}

RECT ClientRectOf(wxWindow* window)
{
    const wxRect rect = window->GetRect();
    return RECT{rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1};
}

class AttrDialogWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        GuiKitEditorScript() = SGuiKitEditorScript();
        GuiKitEditorSeen() = SGuiKitEditorSeen();
        m_attr = new ClGuiKitAttr;
    }
    void TearDown() override
    {
        UiSetModalRunner(nullptr);
        if (m_attr)
            m_attr->Release();
        UiTestRunFor(20);
    }
    TavAttr* Attr() { return static_cast<TavAttrImg*>(m_attr); }
    // Starts a dialog over the section text; the runner drives it.
    int Run(const std::string& text, const UI_MODAL_RUNNER& runner)
    {
        OrvParamTestIni ini("Attr", text);
        const BOOL wasSilent = SfcSetSilentMode(FALSE);
        UiSetModalRunner(runner);
        ClOrvAttrDialog dialog;
        const int result = dialog.Start(ini.Get(), Attr());
        UiSetModalRunner(nullptr);
        SfcSetSilentMode(wasSilent);
        return result;
    }

    static SGuiKitEditorScript& Script() { return GuiKitEditorScript(); }
    static SGuiKitEditorSeen& Seen() { return GuiKitEditorSeen(); }

    static bool s_ready;
    ClGuiKitAttr* m_attr = nullptr;
};

bool AttrDialogWindowTest::s_ready = false;

ClOrvAttrDialog& AsAttrDialog(CDialog& dialog)
{
    return static_cast<ClOrvAttrDialog&>(dialog);
}

TEST_F(AttrDialogWindowTest, StartRefusesWhatItCannotEdit)
{
    OrvParamTestIni ini("Attr", Section("Автор", GuiKitEditorClsid()));
    ClOrvAttrDialog dialog;
    EXPECT_EQ(dialog.Start(nullptr, Attr()), -1);
    EXPECT_EQ(dialog.Start(ini.Get(), nullptr), -1);
    EXPECT_EQ(Seen().m_nAlive, 0) << "nothing made";

    int ran = 0;
    auto runner = [&ran](CDialog&) { ++ran; };
    EXPECT_EQ(Run("[Attr]\nName = Автор\n", runner), -1) << "no editor configured";
    EXPECT_EQ(Run(Section(nullptr, GuiKitEditorClsid()), runner), -1) << "no name";
    Script().m_bForm = false;
    EXPECT_EQ(Run(Section("Автор", GuiKitEditorClsid()), runner), -1) << "no form interface";
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Seen().m_nAlive, 0) << "the editors made were released";
}

TEST_F(AttrDialogWindowTest, TheEditorTakesThePlaceholderAndTheCaptionNamesTheAttribute)
{
    for (const char* name : {"Автор", ""}) {
        Seen() = SGuiKitEditorSeen();
        const int result = Run(Section(name, GuiKitEditorClsid()), [&](CDialog& running) {
            ClOrvAttrDialog& dialog = AsAttrDialog(running);
            UiTestRunFor(50);
            EXPECT_EQ(Seen().m_pInitIni != nullptr, true);
            EXPECT_EQ(Seen().m_pInitObject, static_cast<IUnknown*>(Attr())) << "the pair {ini data, attribute}";
            EXPECT_STREQ(dialog.GetWindowText(), *name ? "Редактирование атрибута - Автор" : "Редактирование атрибута");
            CWnd* editor = CWnd::FromHandle(Seen().m_hWindow);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(dialog.GetEditorWindow(), editor->m_hWnd);
            EXPECT_EQ(editor->GetDlgCtrlID(), ClOrvAttrDialog::kEditorId);
            EXPECT_EQ(Seen().m_dwStyle, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
            EXPECT_EQ(LOWORD(dialog.SendMessage(DM_GETDEFID)), ClOrvAttrDialog::kEditorId);
            // No form description: the editor sits where the placeholder was.
            RECT place{7, 7, 193, 83};
            dialog.MapDialogRect(&place);
            const RECT at = ClientRectOf(editor->GetWxWindow());
            EXPECT_EQ(at.left, place.left);
            EXPECT_EQ(at.top, place.top);
            EXPECT_EQ(at.right, place.right);
            EXPECT_EQ(at.bottom, place.bottom);
            EXPECT_EQ(UiFindControl(dialog.GetWxWindow(), ClOrvAttrDialog::kEditorId),
                      editor->GetWxWindow())
                << "the placeholder is gone";

            // Commands and keys are the editor's first, with its window.
            EXPECT_TRUE(dialog.OnCmdMsg(4242, 0, nullptr, nullptr));
            EXPECT_EQ(Seen().m_hRelayed, editor->m_hWnd);
            MSG key{dialog.m_hWnd, WM_KEYDOWN, 'Q', 0, 0, POINT{}};
            EXPECT_TRUE(dialog.PreTranslateMessage(&key));
            key.wParam = 'W';
            EXPECT_FALSE(dialog.PreTranslateMessage(&key));
            running.EndDialog(IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(Seen().m_calls,
                  (std::vector<std::string>{"CreateGui", "InitialUpdate", "DestroyGui(window)"}));
        EXPECT_EQ(Seen().m_nAlive, 0);
    }
}

TEST_F(AttrDialogWindowTest, AFailingEditorEndsTheDialogWithZero)
{
    Script().m_nInit = 1;
    int ran = 0;
    EXPECT_EQ(Run(Section("Автор", GuiKitEditorClsid()), [&ran](CDialog&) { ++ran; }), 0);
    EXPECT_EQ(ran, 0) << "never shown";
    EXPECT_EQ(Seen().m_calls, (std::vector<std::string>{"CreateGui", "InitialUpdate", "DestroyGui(window)"}));
    EXPECT_EQ(Seen().m_nAlive, 0);
}

TEST_F(AttrDialogWindowTest, OkAndCancelAskTheEditor)
{
    const struct {
        bool cancel;
        int ok;
        int editorCancel;
        int modify;
        int answer;  // the question's, 0: not asked
        int result;  // 0: the dialog stays
        std::vector<std::string> calls;
    } cases[] = {
        {false, 1, 0, 0, 0, IDOK, {"OnOK"}},
        {false, 0, 0, 0, 0, 0, {"OnOK"}},
        {true, 1, IDOK, 1, 0, IDCANCEL, {"OnCancel"}},  // the editor decides alone
        {true, 1, IDCANCEL, 0, 0, IDCANCEL, {"OnCancel", "GetModify"}},
        {true, 1, IDCANCEL, 1, IDCANCEL, 0, {"OnCancel", "GetModify"}},
        {true, 1, IDCANCEL, 1, IDNO, IDCANCEL, {"OnCancel", "GetModify"}},
        {true, 1, IDCANCEL, 1, IDYES, IDOK, {"OnCancel", "GetModify", "OnOK"}},
        {true, 0, IDCANCEL, 1, IDYES, 0, {"OnCancel", "GetModify", "OnOK"}},
    };
    for (const auto& c : cases) {
        Script().m_nOk = c.ok;
        Script().m_nCancel = c.editorCancel;
        Script().m_nModify = c.modify;
        ClScriptedBoxes boxes(c.answer);
        std::vector<std::string> calls;
        bool ended = false;
        int endedWith = 0;
        Run(Section("Автор", GuiKitEditorClsid()), [&](CDialog& running) {
            Seen().m_calls.clear();
            if (c.cancel)
                running.OnCancel();
            else
                running.OnOK();
            calls = Seen().m_calls;
            ended = running.IsEnded() != FALSE;
            endedWith = running.GetEndResult();
        });
        const std::string what = std::string(c.cancel ? "cancel" : "ok") + " editor " + std::to_string(c.ok) + "/" +
                                 std::to_string(c.editorCancel) + " modified " + std::to_string(c.modify) +
                                 " answer " + std::to_string(c.answer);
        EXPECT_EQ(calls, c.calls) << what;
        EXPECT_EQ(ended, c.result != 0) << what;
        if (c.result != 0) {
            EXPECT_EQ(endedWith, c.result) << what;
        }
        ASSERT_EQ(boxes.m_calls.size(), c.answer ? 1u : 0u) << what;
        if (c.answer) {
            EXPECT_EQ(boxes.m_calls[0].m_text, "Сохранить сделанные изменения ?");
            EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNOCANCEL | MB_ICONQUESTION);
        }
    }
}

TEST_F(AttrDialogWindowTest, ALargerFormGrowsTheDialogAndKeepsTheButtonsBelow)
{
    const int result = Run(Section("Город", GuiKitFormEditorClsid()), [](CDialog& running) {
        ClOrvAttrDialog& dialog = AsAttrDialog(running);
        wxWindow* window = dialog.GetWxWindow();
        wxWindow* editor = UiFindControl(window, ClOrvAttrDialog::kEditorId);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor, CWnd::FromHandle(dialog.GetEditorWindow())->GetWxWindow());
        EXPECT_TRUE(UiTestRunUntil([&] { return window->IsShown(); }, 3000));
        UiTestRunFor(300);

        // The form's size in the dialog's units, at the placeholder's corner.
        RECT form{0, 0, 260, 130};
        dialog.MapDialogRect(&form);
        RECT corner{7, 7, 0, 0};
        dialog.MapDialogRect(&corner);
        const RECT at = ClientRectOf(editor);
        EXPECT_EQ(at.left, corner.left);
        EXPECT_EQ(at.top, corner.top);
        EXPECT_EQ(at.right - at.left, form.right);
        EXPECT_EQ(at.bottom - at.top, form.bottom);

        // The dialog grew with it and the buttons stayed below it, in order.
        RECT designed{0, 0, 200, 112};
        dialog.MapDialogRect(&designed);
        RECT holder{7, 7, 193, 83};
        dialog.MapDialogRect(&holder);
        const wxSize client = window->GetClientSize();
        EXPECT_EQ(client.x, designed.right + form.right - (holder.right - holder.left));
        EXPECT_EQ(client.y, designed.bottom + form.bottom - (holder.bottom - holder.top));
        const RECT ok = ClientRectOf(UiFindControl(window, IDOK));
        const RECT cancel = ClientRectOf(UiFindControl(window, IDCANCEL));
        EXPECT_GE(ok.top, at.bottom);
        EXPECT_EQ(ok.top, cancel.top);
        EXPECT_LT(ok.right, cancel.left);
        EXPECT_LE(cancel.bottom, client.y);
        EXPECT_NEAR((ok.left + cancel.right) / 2, client.x / 2, 4) << "still centred under the form";

        // Centred on the screen (there is no owner).
        const wxRect screen = wxDisplay(0u).GetClientArea();
        const wxRect outer = window->GetScreenRect();
        EXPECT_NEAR(outer.x + outer.width / 2, screen.x + screen.width / 2, 4);
        EXPECT_NEAR(outer.y + outer.height / 2, screen.y + screen.height / 2, 4);
        UiTestScreenshot("orvattrdialog.png");

        running.OnCancel();  // the form has no changes: no question
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(AttrDialogWindowTest, RecalculateLayoutNeedsBothArguments)
{
    Run(Section("Автор", GuiKitEditorClsid()), [](CDialog& running) {
        ClOrvAttrDialog& dialog = AsAttrDialog(running);
        const RECT rect{0, 0, 10, 10};
        EXPECT_FALSE(dialog.RecalculateLayout(nullptr, &rect));
        EXPECT_FALSE(dialog.RecalculateLayout(CWnd::FromHandle(dialog.GetEditorWindow()), nullptr));
    });
}

}  // namespace
