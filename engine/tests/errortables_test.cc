// The message tables of the folder stores (module 7000) and the attributes
// store (module 8000): texts looked up by code, kept byte for byte
// (misspellings included), shared texts, the fallback for unknown codes,
// and what the Set functions put on the error chain. The document group
// (4000) has no texts.
#include <gtest/gtest.h>

#include <string>

#include "classlib/services/errchain.h"
#include "engine/store/attrerror.h"
#include "engine/store/docerror.h"
#include "engine/store/fldrerror.h"

namespace {

// The tests call the lookup and Set functions of the stores from tables of cases and compare the
// texts, the return values and the record at the head of the error chain. The chain is state
// shared by all the Set functions and outlives a single call, so the fixture empties it before and
// after each test. Tests that call a Set function several times also rely on it being empty again
// before the next call.
class ErrorTables : public ::testing::Test {
protected:
    void SetUp() override { CleareError(); }
    void TearDown() override { CleareError(); }
};

struct TextCase {
    uint16_t code;
    const char* text;
};

TEST_F(ErrorTables, FolderTextsByCode)
{
    // The last rows must give the fallback: 7471 lies just past the last code with a text here,
    // and 4300 belongs to another module's range.
    const TextCase cases[] = {
        {7001, "Ошибка при создании объекта - связь \"SYSTEM-Folder\""},
        {7022, "Ошибка при открытиии индекса \"Folder-Folder\""},
        {7035, "Ошибка при удалении папки"},
        {7059, "CREATE_WORD_ERROR"},
        {7062, "Недостоверный идентификатоор документа"},
        {7071, "При создании папки обнаружено, что папка с\nтаким идентификатором уже существует, однако\nимена "
               "различаются"},
        {7240, "Ошибка в функции GetRec class FOLDER_FOLDER; ClEngFolderFolder"},
        {7350, "Ошибка инициализации БД справочников"},
        {7454, "зацикливание пути"},
        {7460, "Ошибка при считыавнии елемента глоссария"},
        {7470, "Ошибка при преобразовании закладки"},
        {7471, "Неопознанная ошибка"},
        {7000, "Неопознанная ошибка"},
        {0, "Неопознанная ошибка"},
        {4300, "Неопознанная ошибка"},
    };
    for (const TextCase& c : cases)
        EXPECT_STREQ(FldrGetErrorMess(c.code), c.text) << c.code;
}

TEST_F(ErrorTables, FolderCodesSharingATextGiveTheSameBytes)
{
    const std::pair<uint16_t, uint16_t> pairs[] = {{7026, 7068}, {7030, 7301}, {7201, 7205}, {7231, 7232},
                                                   {7462, 7463}};
    for (const auto& [a, b] : pairs) {
        EXPECT_STREQ(FldrGetErrorMess(a), FldrGetErrorMess(b)) << a << " " << b;
        // Two unknown codes would also compare equal through the fallback, so this shows that the
        // shared text is a real one. Checking one code of the pair is enough, as the line above
        // ties the other to it.
        EXPECT_STRNE(FldrGetErrorMess(a), "Неопознанная ошибка") << a;
    }
}

TEST_F(ErrorTables, AttributeTextsByCode)
{
    // 7035 has a text in the folder table but gets the fallback here: each lookup knows its own
    // codes only.
    const TextCase cases[] = {
        {8001, "Ошибка при открытиии БД атрибутов"},
        {8015, "Ошибка при считывании коментария документа"},
        {8020, "BAD_PARM_ERROR"},
        {8058, "Ошибка при создании объекта \"справочник\""},
        {8060, "Недопустимый параметр \"способ хранения атрибута\""},
        {8064, "Ошибка при удалении документа"},
        {8151, "Недостоверный индекс при обращении к массиву выходных данных документа"},
        {8205, "Ошибка при считывании даты (Выходные даные документа)"},
        {8206, "Ошибка при удалении записи\"ClDocAttrN\""},
        {8571, "Ошибка при сортировке по датам"},
        {8003, "Неопознанная ошибка"},
        {0, "Неопознанная ошибка"},
        {7035, "Неопознанная ошибка"},
    };
    for (const TextCase& c : cases)
        EXPECT_STREQ(AttrGetErrorMess(c.code), c.text) << c.code;
    EXPECT_STREQ(AttrGetErrorMess(8018), AttrGetErrorMess(8019));
}

// The texts are the system's Windows-1251 bytes, not UTF-8.
TEST_F(ErrorTables, TextsAreWindows1251)
{
    const std::string text = FldrGetErrorMess(7035);
    ASSERT_FALSE(text.empty());
    // The cast matters where char is signed: the byte 0xCE would then read as -50 and never equal
    // 206.
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xCEu);  // "О"
    EXPECT_EQ(text.size(), std::string("Ошибка при удалении папки").size());
    // One byte a character: 22 letters and 3 spaces make 25. In UTF-8 each of these letters takes
    // two bytes, which would make 47.
    EXPECT_EQ(text.size(), 25u);
}

// One row is one call of a Set function with the record it must leave. The three functions share a
// signature, so a pointer to any of them fits; a null text asks for the table's own.
struct SetCase {
    const char* name;
    uint16_t (*set)(uint16_t, const char*);
    uint16_t code;
    const char* text;
    uint16_t module;
    const char* expected;  // null: no text recorded
};

TEST_F(ErrorTables, SetRecordsCodeModuleLevelAndText)
{
    // The module comes from the function called, not from the code: 4300 set through the folder
    // function is recorded under 7000, with its code unchanged and the fallback text. A given text
    // takes the place of the table's.
    const SetCase cases[] = {
        {"folder, table text", FldrSetErrorCode, 7035, nullptr, 7000, "Ошибка при удалении папки"},
        {"folder, given text", FldrSetErrorCode, 7035, "свой текст", 7000, "свой текст"},
        {"folder, unknown code", FldrSetErrorCode, 4300, nullptr, 7000, "Неопознанная ошибка"},
        {"attributes, table text", AttrSetErrorCode, 8064, nullptr, 8000, "Ошибка при удалении документа"},
        {"attributes, foreign code", AttrSetErrorCode, 4300, nullptr, 8000, "Неопознанная ошибка"},
        {"documents, no table", CDocSetErrorCode, 4206, nullptr, 4000, nullptr},
        {"documents, given text", CDocSetErrorCode, 4206, "x", 4000, "x"},
    };
    for (const SetCase& c : cases) {
        // Without this the record of the previous row would still be on the chain, and the check
        // for no previous error below would fail from the second row on.
        CleareError();
        EXPECT_EQ(c.set(c.code, c.text), c.code) << c.name;
        ERRORS* head = ERRORS::GetLastErrors();
        // The lines below read through head, so a missing record has to end the test here.
        ASSERT_NE(head, nullptr) << c.name;
        EXPECT_EQ(head->m_code, c.code) << c.name;
        EXPECT_EQ(head->m_module, c.module) << c.name;
        EXPECT_EQ(head->m_level, ERROR_LEVEL_ERROR) << c.name;
        if (c.expected)
            EXPECT_STREQ(head->get_mess(), c.expected) << c.name;
        else
            EXPECT_EQ(head->get_mess(), nullptr) << c.name;
        EXPECT_EQ(head->get_prev_error(), nullptr) << c.name;
    }
}

TEST_F(ErrorTables, CodeZeroAndIgnoredErrorsRecordNothing)
{
    for (auto set : {FldrSetErrorCode, AttrSetErrorCode, CDocSetErrorCode}) {
        // Code 0 means no error: nothing is recorded even though a text is given.
        EXPECT_EQ(set(0, "any"), 0);
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
        SetIgnoreError(true);
        // The result is 0 and not the 7035 passed in, so a caller cannot count on getting its code
        // back while errors are ignored.
        EXPECT_EQ(set(7035, nullptr), 0);
        // The fixture does not reset this switch. Left on, it would silence the Set calls of later
        // tests in the same process; the check above is an EXPECT, so a failure there still
        // reaches this line.
        SetIgnoreError(false);
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    }
}

TEST_F(ErrorTables, ClearFunctionsEmptyTheWholeChain)
{
    // Each clear function faces one folder record and one attributes record, and must remove both,
    // whichever store it is named for.
    for (auto clear : {FldrCleareError, AttrCleareError, CDocCleareError}) {
        FldrSetErrorCode(7035, nullptr);
        AttrSetErrorCode(8001, nullptr);
        clear(nullptr);
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    }
}

}  // namespace
