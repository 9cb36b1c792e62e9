// The reference dialog without its window: the bases it lists and the one
// it chooses, the address it shows, and saving into a base's reference
// file with the user's answers scripted: replacing asks first, No changes
// nothing, identifiers that would not read back are refused, line breaks
// leave the address, and a save that fails half-way keeps the old file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvrefdlg.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/orvparamtestbase.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/win/testenv.h"

namespace {

// The first two are the DBIDs of the bases that SetUp adds. kOther belongs to neither, so an
// address carrying it makes the choice fall back to m_nCurStor.
constexpr char kLaw[] = "{11111111-2222-3333-4444-555555555555}";
constexpr char kTax[] = "{22222222-2222-3333-4444-555555555555}";
constexpr char kOther[] = "{33333333-2222-3333-4444-555555555555}";

// Takes the GUID out of a made-up address through PrepareAddress itself, so a comparison with
// Guid() shows that two addresses name the same base, not how the bytes are laid out. The return
// value is ignored; guid starts zeroed so it is defined either way.
GUID Guid(const char* text)
{
    GUID guid{};
    CString shown;
    ClOrvRefDlg::PrepareAddress((std::string("orvp://") + text + "/x").c_str(), &shown, &guid);
    return guid;
}

// Writes the fields directly, untrimmed, so Save meets blanks and line breaks just as given here.
void SetItem(ClOrvRefDlg* dialog, const char* id, const char* url)
{
    dialog->m_item.m_strID = id;
    dialog->m_item.m_strUrl = url;
}

// The combo box's answers are the test's.
class ClWindowlessRefDlg : public ClOrvRefDlg {
public:
    using ClOrvRefDlg::ClOrvRefDlg;
    int GetBaseSelection() const override { return m_nSelection; }
    CString GetBaseText() const override { return m_strBaseText; }
    // The defaults name the first listed base, so a test that sets neither saves into refs.txt.
    // The index and the text are independent: a test changing one must change the other to match.
    int m_nSelection = 0;
    CString m_strBaseText = "Law";
};

// A master of two storages: "Law" (its reference file refs.txt in a
// temporary folder) in the first, "Tax" (without one) in the second.
class RefDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("orvrefdlg_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "refs.txt").string();
        // The order matters: Law gets index 0 and Tax index 1, and the tests use these numbers as
        // selections.
        AddBase("Law", kLaw, "ReferFile = " + m_path + "\n");
        AddBase("Tax", kTax, "");
        // The mode outlives the fixture, so the previous one is kept for TearDown to put back.
        m_wasSilent = SfcSetSilentMode(FALSE);
        // This static carries the last choice from one dialog to the next; without the reset a
        // test would depend on those run before it.
        ClOrvRefDlg::m_nCurStor = 0;
    }
    void TearDown() override
    {
        SfcSetSilentMode(m_wasSilent);
        // Releases the ini objects while m_master still exists. Left to member destruction,
        // m_master would go first, being declared after m_inis.
        for (auto& ini : m_inis)
            ini.reset();
        std::filesystem::remove_all(m_dir);
    }
    // The text in more lands in the same [Base] section, after DBID. A failing ASSERT leaves only
    // this method, so SetUp would still go on.
    void AddBase(const std::string& name, const char* dbid, const std::string& more)
    {
        m_inis.push_back(std::make_unique<OrvParamTestIni>(
            "Base", "[Base]\nDBName = " + name + "\nDBID = " + dbid + "\n" + more));
        ASSERT_EQ(OrvParamTestAddBase(m_master, m_inis.back()->Get()), 1);
    }
    // The address text is the same for each dialog; only the GUID made from dbid tells them apart.
    // With no window, the bases are listed by hand, and that has to happen before GetBases or Save
    // is used.
    std::unique_ptr<ClWindowlessRefDlg> Dialog(const char* dbid = kLaw)
    {
        auto dialog = std::make_unique<ClWindowlessRefDlg>(&m_master, "orvp://x/y::z", Guid(dbid));
        dialog->ListBases();
        return dialog;
    }
    // Binary mode keeps "\r\n" exactly as given, and the temporary stream closes at the end of the
    // statement, so the bytes are in the file before a dialog reads it.
    void Put(const std::string& bytes) { std::ofstream(m_path, std::ios::binary) << bytes; }
    std::string Read() const
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::filesystem::path m_dir;
    std::string m_path;
    std::vector<std::unique_ptr<OrvParamTestIni>> m_inis;
    ClNfStorageMaster m_master;
    BOOL m_wasSilent = FALSE;
};

TEST_F(RefDlgTest, ListsEveryBaseAndChoosesTheAddresssBase)
{
    const struct {
        const char* m_dbid;
        int m_last;
        int m_chosen;
    } cases[] = {
        {kTax, 0, 1},
        {kLaw, 1, 0},
        {kOther, 1, 1},  // not listed: the one chosen last
        {kOther, 5, 0},  // that one is gone: the first
    };
    for (const auto& c : cases) {
        // Has to be set before the dialog is made, since listing the bases both reads and replaces
        // it. With kTax and a last choice of 0 it ends as 1: the address's own base wins over the
        // last choice.
        ClOrvRefDlg::m_nCurStor = c.m_last;
        auto dialog = Dialog(c.m_dbid);
        ASSERT_EQ(dialog->GetBases().size(), 2u);
        EXPECT_STREQ(dialog->GetBases()[1]->GetName(), "Tax");
        EXPECT_EQ(ClOrvRefDlg::m_nCurStor, c.m_chosen) << c.m_dbid << " " << c.m_last;
    }
}

TEST_F(RefDlgTest, AnAddressWithoutProtocolIsShownWithOne)
{
    CString shown;
    GUID dbid;
    ASSERT_TRUE(ClOrvRefDlg::PrepareAddress((std::string("//") + kLaw + "/{A}::z").c_str(), &shown, &dbid));
    // Only the missing "Orvp:" is put in front; the rest of the text stays as it was.
    EXPECT_EQ(std::string(shown), std::string("Orvp://") + kLaw + "/{A}::z");
    EXPECT_EQ(dbid, Guid(kLaw));
    // A foreign protocol is accepted and shown unchanged, blank included.
    ASSERT_TRUE(ClOrvRefDlg::PrepareAddress("http://host/a b", &shown, &dbid));
    EXPECT_STREQ(shown, "http://host/a b");
    EXPECT_FALSE(ClOrvRefDlg::PrepareAddress(nullptr, &shown, &dbid));
    // Nothing is shown without a master or an address.
    ClOrvRefDlg::StartDlg(nullptr, "orvp://x/y", nullptr);
    ClOrvRefDlg::StartDlg(&m_master, "", nullptr);
}

TEST_F(RefDlgTest, SavingAddsTheLineWithoutLineBreaks)
{
    Put("REF1 A\r\n");
    auto dialog = Dialog();
    // The identifier loses its outer blanks. The break inside the address has to go, or "/y" would
    // start a line of its own and read back as another identifier.
    SetItem(dialog.get(), " new ", "orvp://x\r\n/y");
    ClScriptedBoxes boxes;
    EXPECT_EQ(dialog->Save(), 1);
    EXPECT_TRUE(boxes.m_calls.empty());
    EXPECT_EQ(Read(), "REF1 A\r\nnew orvp://x/y\r\n");
}

TEST_F(RefDlgTest, AnExistingIdentifierIsReplacedOnlyWhenTheUserAgrees)
{
    const std::string before = "; refs\r\nREF1 A\r\nother B";
    for (int answer : {IDNO, IDYES}) {
        // Written anew for each answer, so both rounds start from the same bytes.
        Put(before);
        auto dialog = Dialog();
        SetItem(dialog.get(), "ref1", "C");
        ClScriptedBoxes boxes(answer);
        EXPECT_EQ(dialog->Save(), answer == IDYES ? 1 : 0);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "Запись с идентификатором 'ref1' уже существует\n Заменить ?");
        EXPECT_EQ(boxes.m_calls[0].m_caption, "<null>");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNO | MB_ICONQUESTION);
        // Agreeing rewrites the file: the new line takes the old one's place with the identifier
        // as typed, the comment line is dropped, and the last line gains its line break. Refusing
        // leaves each byte alone.
        EXPECT_EQ(Read(), answer == IDYES ? "ref1 C\r\nother B\r\n" : before);
    }
}

TEST_F(RefDlgTest, WhatCannotBeSavedIsToldAndNothingIsWritten)
{
    const struct {
        const char* m_id;
        int m_selection;
        const char* m_baseText;
        std::string m_message;
    } cases[] = {
        {"  ", 0, "Law", "Не указан идентификатор"},
        {"a b", 0, "Law", "Идентификатор 'a b' недопустим:\nпробелы внутри и ';' в начале не допускаются"},
        {";x", 0, "Law", "Идентификатор ';x' недопустим:\nпробелы внутри и ';' в начале не допускаются"},
        {"id", -1, "", "Ошибка при работе с базой данных:\n''"},
        {"id", 1, "Tax", "Ошибка при чтении ключа 'ReferFile'\n база данных:  'Tax'"},
    };
    Put("REF1 A\r\n");
    for (const auto& c : cases) {
        auto dialog = Dialog();
        SetItem(dialog.get(), c.m_id, "B");
        dialog->m_nSelection = c.m_selection;
        dialog->m_strBaseText = c.m_baseText;
        // Even a user who would agree to anything gets one plain message and no write.
        ClScriptedBoxes boxes(IDYES);
        EXPECT_EQ(dialog->Save(), 0) << c.m_id;
        ASSERT_EQ(boxes.m_calls.size(), 1u) << c.m_id;
        EXPECT_EQ(boxes.m_calls[0].m_text, c.m_message);
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_ICONEXCLAMATION);
        EXPECT_EQ(Read(), "REF1 A\r\n");
    }
    // A file that cannot be opened.
    auto dialog = Dialog();
    ClRefItem item("id", "B");
    ClScriptedBoxes boxes;
    // The folder "no" is never created, so the file cannot be opened.
    const std::string missing = (m_dir / "no" / "refs.txt").string();
    EXPECT_EQ(dialog->WriteFile(&item, missing.c_str()), 0);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка при чтении файла '" + missing + "'");
}

TEST_F(RefDlgTest, ASaveFailingHalfWayKeepsTheOldFile)
{
    auto dialog = Dialog();
    ClTestEnv env;
    // From here file calls go to env's files. Declared after env, the scope ends before env is
    // destroyed.
    ClTestEnvScope scope(&env);
    env.PutFile("/base/refs.txt", "REF1 A\r\nREF2 B\r\n");
    // The failure is used up by the first save, so the second one below succeeds with nothing
    // reset.
    env.FailCall(kTestOpWrite, 1, ENOSPC);
    ClRefItem item("REF3", "C");
    ClScriptedBoxes boxes;
    EXPECT_EQ(dialog->WriteFile(&item, "/base/refs.txt"), 0);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка при записи в файл '/base/refs.txt'");
    std::string bytes;
    ASSERT_TRUE(env.GetFile("/base/refs.txt", &bytes));
    EXPECT_EQ(bytes, "REF1 A\r\nREF2 B\r\n");
    // The next save goes through.
    EXPECT_EQ(dialog->WriteFile(&item, "/base/refs.txt"), 1);
    ASSERT_TRUE(env.GetFile("/base/refs.txt", &bytes));
    EXPECT_EQ(bytes, "REF1 A\r\nREF2 B\r\nREF3 C\r\n");
}

}  // namespace
