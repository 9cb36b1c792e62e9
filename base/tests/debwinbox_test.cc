// KitCom's message box without a window: the button table row by row
// (texts, visibility, places after the layout moves, answers, Esc), the
// icon from the style, MessageBoxF's task-modal 20-second box answering
// IDCANCEL with its text cut to the 252-byte buffer, the answer when no
// window layer can show a box, and string resources read from their file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "base/debwinbox.h"
#include "platform/win/moduleres.h"
#include "platform/win/module.h"

namespace {

// One expected row of the button table. The results cover hidden buttons too: a hidden button
// still carries an answer, and the test compares it.
struct RowCase {
    UINT m_style;
    const char* m_texts[3];  // "" for a hidden button
    int m_results[3];
    int m_firstX, m_lastX;   // places of the first and last buttons
};

// The low digit of the style picks the row, and styles past 5 share row 5's texts, answers and
// places. In the one-button row the first button takes x 78, the place of the hidden middle one.
const RowCase kRowCases[] = {
    {0x0, {"Ok", "", ""}, {1, 2, 2}, 78, 115},                               // OK: in the middle
    {0x1, {"Ok", "", "Отмена"}, {1, 2, 2}, 42, 115},                          // OKCANCEL
    {0x2, {"Прервать", "Повторить", "Пропустить"}, {3, 4, 5}, 20, 136},       // ABORTRETRYIGNORE
    {0x3, {"Да", "Нет", "Отмена"}, {6, 7, 2}, 20, 136},                       // YESNOCANCEL
    {0x4, {"Да", "", "Нет"}, {6, 2, 7}, 42, 115},                             // YESNO: template places
    {0x5, {"Повторить", "", "Отмена"}, {4, 2, 2}, 42, 115},                   // RETRYCANCEL
    {0x6, {"Повторить", "", "Отмена"}, {4, 2, 2}, 42, 115},                   // above 5: row 5
    {0xF, {"Повторить", "", "Отмена"}, {4, 2, 2}, 42, 115},
};

const SrvBoxLayout* g_shown = nullptr;
std::string g_text;
SrvBoxLayout g_copy;

// Stands in for the window: it answers at once as if the time had run out, so no test waits. The
// text is copied into a string, so the checks after the call don't depend on how long the box's
// own buffer lives.
int RecordAndTimeOut(HWND, const SrvBoxLayout* box)
{
    g_copy = *box;
    g_text = box->m_text;
    g_shown = &g_copy;
    return box->m_timeoutResult;
}

}  // namespace

TEST(DebBoxLayout, ButtonTable)
{
    for (const RowCase& row : kRowCases) {
        SCOPED_TRACE(row.m_style);
        const SrvBoxLayout box = SrvMakeBoxLayout("t", "c", row.m_style, 0, 0);
        for (int i = 0; i < 3; ++i) {
            const SrvBoxButton& button = box.m_buttons[i];
            // An empty expected text means the button must be hidden. Its text is then not
            // compared, but its answer and its y are.
            EXPECT_EQ(button.m_shown, *row.m_texts[i] != 0) << i;
            if (button.m_shown) {
                EXPECT_STREQ(button.m_text, row.m_texts[i]) << i;
            }
            EXPECT_EQ(button.m_result, row.m_results[i]) << i;
            EXPECT_EQ(button.m_place.m_y, 60);
        }
        EXPECT_EQ(box.m_buttons[0].m_place.m_x, row.m_firstX);
        // The middle button keeps x 78 in each row; only the outer two move.
        EXPECT_EQ(box.m_buttons[1].m_place.m_x, 78);
        EXPECT_EQ(box.m_buttons[2].m_place.m_x, row.m_lastX);
        EXPECT_EQ(box.ResultOf(kBoxButtonFirst), row.m_results[0]);
        EXPECT_EQ(box.ResultOf(kBoxButtonLast), row.m_results[2]);
        // An id that belongs to no button answers 0, which differs from every answer in the table.
        EXPECT_EQ(box.ResultOf(12345), 0);
    }
}

TEST(DebBoxLayout, IconsAndEmptyTexts)
{
    const struct {
        UINT m_style;
        // The icon is the style's second hex digit taken alone: 0x24 gives 0x20 and 0x31 gives
        // 0x30. Values above 0x40, such as 0x50, give no icon.
        UINT m_icon;
    } cases[] = {{0x10, 0x10}, {0x24, 0x20}, {0x31, 0x30}, {0x40, 0x40}, {0x00, 0}, {0x50, 0}, {0xF0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SrvMakeBoxLayout(nullptr, nullptr, c.m_style, 0, 0).m_icon, c.m_icon) << c.m_style;
    const SrvBoxLayout box = SrvMakeBoxLayout(nullptr, nullptr, 0, 3, 7);
    EXPECT_STREQ(box.m_text, "");
    EXPECT_STREQ(box.m_caption, "");
    EXPECT_EQ(box.m_timeoutSeconds, 3);
    EXPECT_EQ(box.m_timeoutResult, 7);
}

TEST(DebMessageBox, FormattedBoxesCloseAfterTwentySecondsWithCancel)
{
    // The hook stays set for the whole process until it is cleared below. While it is set, the
    // checks of the no-window answer could not be reached.
    SrvSetDialogBoxHook(&RecordAndTimeOut);
    // The answer is 2 although a Yes/No box shows no cancel button: it comes from the time-out,
    // not from a button.
    EXPECT_EQ(MessageBoxF(0x4, "Вопрос", "Удалить %d файлов?", 3), 2);
    EXPECT_EQ(g_copy.m_timeoutSeconds, 20);
    EXPECT_EQ(g_copy.m_style, 0x4u | 0x2000u) << "task-modal";
    EXPECT_EQ(g_text, "Удалить 3 файлов?");
    EXPECT_STREQ(g_copy.m_buttons[0].m_text, "Да");
    EXPECT_STREQ(g_copy.m_buttons[2].m_text, "Нет");

    // 251 letters and the closing NUL fill the 252 bytes.
    const std::string longText(600, 'z');
    MessageBoxF(0, nullptr, "%s", longText.c_str());
    EXPECT_EQ(g_text, longText.substr(0, 251)) << "cut to the 252-byte buffer";
    MessageBoxF(0, nullptr, nullptr);
    EXPECT_EQ(g_text, "");
    // With no string found for the ids, the box is still shown, with an empty text, and still
    // answers 2.
    EXPECT_EQ(MessageBoxFId(0x1, 1, 2, 5), 2);
    EXPECT_EQ(g_text, "");
    EXPECT_EQ(MessageBoxX(nullptr, "x", "y", 0, 5, 11), 11);
    SrvSetDialogBoxHook(nullptr);

    // Nobody to ask: the time-out's answer, or 0 without a time-out.
    EXPECT_EQ(MessageBoxX(nullptr, "x", "y", 0, 5, 11), 11);
    // With 0 seconds there is no time-out, so the 11 passed as its answer is not used.
    EXPECT_EQ(MessageBoxX(nullptr, "x", "y", 0, 0, 11), 0);
}

TEST(DebResStrings, ReadByIdCutAndConverted)
{
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "debresXXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first read. Binary mode keeps the CR LF as written.
    std::ofstream(folder + "/strings.txt", std::ios::binary)
        << "; KitCom\n"
           "100 \xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0\r\n"  // "Ошибка" in UTF-8, CR LF
        << reinterpret_cast<const char*>(u8"101\tФайл %s\\nне найден\n")
        << "100 second\n"
           "x102 not an id\n"
           "103\n";
    char text[64];
    // The length counts converted characters: six letters, though they take twelve bytes on disk.
    EXPECT_EQ(LoadFolderString(folder, 100, text, sizeof text), 6);
    EXPECT_STREQ(text, "Ошибка") << "UTF-8 on disk, Windows-1251 inside; the first line wins";
    // The backslash and n in the file become one line feed: 7 characters before it, the feed
    // itself and 9 after it make 17.
    EXPECT_EQ(LoadFolderString(folder, 101, text, sizeof text), 17);
    EXPECT_STREQ(text, "Файл %s\nне найден");
    EXPECT_EQ(LoadFolderString(folder, 101, text, 5), 4);
    EXPECT_STREQ(text, "Файл") << "cut to the buffer";
    // 102 occurs only behind an x, 103 has no text and 999 is absent. The x put in the buffer
    // first proves that a miss empties it.
    for (UINT missing : {102u, 103u, 999u}) {
        text[0] = 'x';
        EXPECT_EQ(LoadFolderString(folder, missing, text, sizeof text), 0) << missing;
        EXPECT_STREQ(text, "");
    }
    EXPECT_EQ(LoadFolderString(folder + "/none", 100, text, sizeof text), 0);
    EXPECT_EQ(LoadFolderString(folder, 100, text, 0), 0);
    std::filesystem::remove_all(folder);

    // Any address inside a module identifies it, so the function's own address leads to the
    // library that holds it.
    const std::string kitFolder = ModuleResourceFolder(ModuleFromAddress(reinterpret_cast<const void*>(&MessageBoxX)));
    EXPECT_EQ(std::filesystem::path(kitFolder).filename(), "libKitCom.res");
    EXPECT_EQ(ModuleResourceFolder(reinterpret_cast<HMODULE>(&text)), "") << "not a module";
}
