// The viewer's Save dialog, answered through the file dialog's seam: what
// it offers (title, name, the filter's types, the overwrite question), the
// chosen path and type back, a cancel, and a second dialog refused while
// one is shown.
#include <gtest/gtest.h>

#include <string>

#include "htmlview/mshtmlsavedlg.h"
#include "classlib/services/msgboxhook.h"
#include "platform/ui/uifiledlg.h"

namespace {

constexpr char kFilter[] = "Веб-страница (*.htm)|*.htm;*.html|Веб-страница, только HTML (*.htm)|*.htm;*.html|";

class MsHtmlSaveDialog : public ::testing::Test {
protected:
    void TearDown() override { UiSetFileDialogRunner(nullptr); }
};

TEST_F(MsHtmlSaveDialog, OffersItsTextsAndGivesTheChoiceBack)
{
    std::string offered;
    UiSetFileDialogRunner([&](CFileDialog& dialog) -> INT_PTR {
        offered = std::string(dialog.m_strTitle) + "|" + std::string(dialog.GetInitialName()) + "|" +
                  std::string(CFileDialog::ToolkitWildcard(dialog.GetFilter()));
        EXPECT_FALSE(dialog.IsOpenDialog());
        EXPECT_TRUE(dialog.m_dwFlags & OFN_OVERWRITEPROMPT);
        dialog.TestSetPathName("/tmp/страница");
        dialog.m_nFilterIndex = 2;
        return IDOK;
    });
    ClMsHtmlSaveChoice choice;
    ASSERT_TRUE(MsHtmlShowSaveDialog(nullptr, "Сохранение документа", "стр.htm", kFilter, "htm", choice));
    EXPECT_EQ(offered, "Сохранение документа|стр.htm|Веб-страница (*.htm)|*.htm;*.html|"
                       "Веб-страница, только HTML (*.htm)|*.htm;*.html");
    // A name without an extension gets the chosen type's.
    EXPECT_STREQ(choice.m_strPath, "/tmp/страница.htm");
    EXPECT_EQ(choice.m_nFilterIndex, 2u);

    // No filter: no type chosen; no name: the field starts empty.
    UiSetFileDialogRunner([&](CFileDialog& dialog) -> INT_PTR {
        offered = std::string(dialog.GetInitialName()) + "|" + std::string(dialog.GetFilter());
        dialog.TestSetPathName("/tmp/a.txt");
        return IDOK;
    });
    ASSERT_TRUE(MsHtmlShowSaveDialog(nullptr, nullptr, nullptr, nullptr, nullptr, choice));
    EXPECT_EQ(offered, "|");
    EXPECT_STREQ(choice.m_strPath, "/tmp/a.txt");
    EXPECT_EQ(choice.m_nFilterIndex, 0u);
}

TEST_F(MsHtmlSaveDialog, CancelledOrAlreadyShownGivesNothing)
{
    ClMsHtmlSaveChoice choice;
    UiSetFileDialogRunner([](CFileDialog&) -> INT_PTR { return IDCANCEL; });
    EXPECT_FALSE(MsHtmlShowSaveDialog(nullptr, nullptr, "a.htm", nullptr, nullptr, choice));
    EXPECT_STREQ(choice.m_strPath, "");

    // While the dialog is shown another page asks for one.
    bool nested = true;
    int runs = 0;
    UiSetFileDialogRunner([&](CFileDialog& dialog) -> INT_PTR {
        ++runs;
        ClMsHtmlSaveChoice inner;
        nested = MsHtmlShowSaveDialog(nullptr, nullptr, "b.htm", nullptr, nullptr, inner);
        dialog.TestSetPathName("/tmp/a.htm");
        return IDOK;
    });
    EXPECT_TRUE(MsHtmlShowSaveDialog(nullptr, nullptr, "a.htm", nullptr, nullptr, choice));
    EXPECT_FALSE(nested);
    EXPECT_EQ(runs, 1);
    // And once it is closed the next one shows.
    EXPECT_TRUE(MsHtmlShowSaveDialog(nullptr, nullptr, "a.htm", nullptr, nullptr, choice));
    EXPECT_EQ(runs, 2);
}

}  // namespace
