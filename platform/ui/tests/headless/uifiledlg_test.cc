// The extension a file dialog gives a name chosen without one: the chosen
// type's, else the default extension's, never one over an extension
// typed.
#include <gtest/gtest.h>

#include "platform/ui/uifiledlg.h"

namespace {

TEST(UiFileDialog, ANameWithoutExtensionGetsTheChosenTypesOrTheDefault)
{
    const char* filter = "Текст (*.txt)|*.txt|Страница (*.htm)|*.htm|Все файлы (*.*)|*.*||";
    struct Case {
        const char* name;
        DWORD type;
        const char* defaultExtension;
        const char* result;
    } const cases[] = {
        {"C:\\Lists\\list", 1, "*.txt", "C:\\Lists\\list.txt"},
        {"C:\\Lists\\list", 2, "*.txt", "C:\\Lists\\list.htm"},
        {"C:\\Lists\\list", 0, nullptr, "C:\\Lists\\list.txt"},
        {"C:\\Lists\\list", 3, "txt", "C:\\Lists\\list.txt"},
        {"C:\\Lists\\list", 3, nullptr, "C:\\Lists\\list"},
        {"C:\\Lists\\list.doc", 2, "*.txt", "C:\\Lists\\list.doc"},
        {"C:\\My.Lists\\list", 2, nullptr, "C:\\My.Lists\\list.htm"},
        {"/tmp/a.b/list", 9, "*.txt", "/tmp/a.b/list.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileDialog::WithExtension(c.name, filter, c.type, c.defaultExtension), CString(c.result)) << c.name;
}

}  // namespace
