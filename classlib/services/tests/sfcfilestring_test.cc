// ClSfcFileString over the in-memory OS seam, with a word item class:
// reading cuts lines at every kind of break and skips empty and ";" lines
// whether or not the last line ends in a break; rejected lines make no item;
// Save replaces the file's whole text, leaving out items that save nothing;
// a failed write, flush or rename is reported and leaves the old file whole;
// Add copies, replaces an equal item in place (deleting the old one) or
// appends; Create refuses null and classes that are not items.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "classlib/services/sfcfilestring.h"
#include "platform/framework/cmdtarget.h"
#include "platform/win/testenv.h"

namespace {

// An item holding one word. Lines starting with '!' are rejected, the word
// "hidden" saves nothing and the word "nocopy" cannot be copied. Words
// compare ignoring case.
class ClWordItem : public ClSfcFileStringItem {
    DECLARE_DYNCREATE(ClWordItem)

public:
    ClWordItem() { ++s_alive; }
    explicit ClWordItem(const char* word) : m_word(word) { ++s_alive; }
    ~ClWordItem() override { --s_alive; }

    BOOL Create(const char* line) override
    {
        if (line[0] == '!')
            return FALSE;
        m_word = line;
        return TRUE;
    }
    const char* Save(CString* text) const override
    {
        if (m_word == "hidden")
            return nullptr;
        *text = m_word;
        return *text;
    }
    BOOL Copy(const ClSfcFileStringItem* item) override
    {
        const auto* word = static_cast<const ClWordItem*>(item);
        if (word->m_word == "nocopy")
            return FALSE;
        m_word = word->m_word;
        m_tag = word->m_tag;
        return TRUE;
    }
    BOOL IsEqual(ClSfcFileStringItem* item) const override
    {
        return m_word.CompareNoCase(static_cast<ClWordItem*>(item)->m_word) == 0;
    }

    CString m_word;
    int m_tag = 0;
    static inline int s_alive = 0;
};
IMPLEMENT_DYNCREATE(ClWordItem, ClSfcFileStringItem)

constexpr char kWinList[] = "C:\\lists\\words.txt";
constexpr char kHostList[] = "/lists/words.txt";

class SfcFileStringTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_list.Create(RUNTIME_CLASS(ClWordItem)), S_OK); }

    std::vector<std::string> Words() const
    {
        std::vector<std::string> words;
        for (int i = 0; i < m_list.GetCountItem(); ++i)
            words.push_back(static_cast<const char*>(static_cast<ClWordItem*>(m_list.GetItem(i))->m_word));
        return words;
    }
    std::string FileText()
    {
        std::string bytes;
        EXPECT_TRUE(m_env.GetFile(kHostList, &bytes));
        return bytes;
    }

    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
    ClSfcFileString m_list;
};

TEST_F(SfcFileStringTest, ReadCutsLinesAndSkipsEmptyAndCommentLines)
{
    const std::vector<std::string> twoWords = {"alpha", "gamma"};
    const struct {
        const char* m_what;
        std::string m_bytes;
        std::vector<std::string> m_words;
    } cases[] = {
        {"CR LF", "alpha\r\n;beta\r\n\r\ngamma\r\n", twoWords},
        {"CR LF, last line without a break", "alpha\r\n;beta\r\n\r\ngamma", twoWords},
        {"LF", "alpha\n;beta\n\ngamma\n", twoWords},
        {"CR", "alpha\r;beta\r\rgamma", twoWords},
        {"mixed, a rejected line, ';' not first", "\n\nalpha\n\r!rejected\r\n  ;\n;x\ngamma", {"alpha", "  ;", "gamma"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_what);
        ASSERT_EQ(m_list.Create(RUNTIME_CLASS(ClWordItem)), S_OK);
        ASSERT_TRUE(m_env.PutFile(kHostList, c.m_bytes));
        ASSERT_EQ(m_list.Read(kWinList, GENERIC_READ), S_OK);
        EXPECT_EQ(Words(), c.m_words);
        m_list.Close();
    }
}

TEST_F(SfcFileStringTest, ReadAppendsToTheItemsAlreadyThere)
{
    ASSERT_TRUE(m_env.PutFile(kHostList, "one\r\ntwo\r\n"));
    ASSERT_EQ(m_list.Read(kWinList, GENERIC_READ), S_OK);
    ASSERT_EQ(m_list.Read(kWinList, GENERIC_READ), S_OK);
    EXPECT_EQ(Words(), (std::vector<std::string>{"one", "two", "one", "two"}));
}

TEST_F(SfcFileStringTest, ReadFailures)
{
    ClSfcFileString noClass;
    ASSERT_TRUE(m_env.PutFile(kHostList, "one\r\n"));
    EXPECT_EQ(noClass.Read(kWinList, GENERIC_READ), E_FAIL);
    EXPECT_EQ(m_list.Read(nullptr, GENERIC_READ), E_FAIL);
    EXPECT_EQ(m_list.Read("C:\\lists\\missing.txt", GENERIC_READ), E_FAIL);
    m_env.FailCall(kTestOpRead, 1, EIO);
    EXPECT_EQ(m_list.Read(kWinList, GENERIC_READ | GENERIC_WRITE), E_FAIL);
    EXPECT_EQ(m_list.GetCountItem(), 0);
    // The unread file was closed: a save cannot empty it.
    EXPECT_EQ(m_list.Save(), E_FAIL);
    std::string bytes;
    ASSERT_TRUE(m_env.GetFile(kHostList, &bytes));
    EXPECT_EQ(bytes, "one\r\n");
}

TEST_F(SfcFileStringTest, WriteAccessCreatesAMissingFile)
{
    ASSERT_EQ(m_env.MakeDir("/lists"), 0);
    ASSERT_EQ(m_list.Read(kWinList, GENERIC_READ | GENERIC_WRITE), S_OK);
    EXPECT_EQ(m_list.GetCountItem(), 0);
    EXPECT_EQ(FileText(), "");
}

TEST_F(SfcFileStringTest, SaveRewritesTheFileFromItsStart)
{
    ASSERT_TRUE(m_env.PutFile(kHostList, "; a comment that is long enough to be cut off\r\nalpha\nbeta\nhidden\n"));
    ASSERT_EQ(m_list.Read(kWinList, GENERIC_READ | GENERIC_WRITE), S_OK);
    ClWordItem delta("delta");
    ASSERT_EQ(m_list.Add(&delta, FALSE), S_OK);
    ASSERT_EQ(m_list.Save(), S_OK);
    EXPECT_EQ(FileText(), "alpha\r\nbeta\r\ndelta\r\n");
    // A second save of the same items writes the same bytes.
    ASSERT_EQ(m_list.Save(), S_OK);
    EXPECT_EQ(FileText(), "alpha\r\nbeta\r\ndelta\r\n");
}

TEST_F(SfcFileStringTest, SaveReportsFailures)
{
    EXPECT_EQ(m_list.Save(), E_FAIL);  // no file open
    ASSERT_TRUE(m_env.PutFile(kHostList, "alpha\r\nbeta\r\n"));
    ASSERT_EQ(m_list.Read(kWinList, GENERIC_READ | GENERIC_WRITE), S_OK);
    const struct {
        unsigned m_op;
        int m_err;
    } cases[] = {
        {kTestOpWrite, ENOSPC},
        {kTestOpWrite, EIO},
        {kTestOpSync, EIO},
        {kTestOpRename, EIO},  // putting the new file in place
    };
    ClWordItem gamma("gamma");
    ASSERT_EQ(m_list.Add(&gamma, FALSE), S_OK);
    for (const auto& c : cases) {
        m_env.FailCall(c.m_op, 1, c.m_err);
        const HRESULT hr = m_list.Save();
        EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
        m_env.ClearFault();
        // The old file stays whole and no work file is left beside it.
        EXPECT_EQ(FileText(), "alpha\r\nbeta\r\n");
        std::string leftover;
        EXPECT_FALSE(m_env.GetFile(std::string(kHostList) + ".new~", &leftover));
    }
    EXPECT_EQ(m_list.Save(), S_OK);
    EXPECT_EQ(FileText(), "alpha\r\nbeta\r\ngamma\r\n");
    // The list keeps the saved file open: a second save replaces it again.
    ClWordItem delta("delta");
    ASSERT_EQ(m_list.Add(&delta, FALSE), S_OK);
    EXPECT_EQ(m_list.Save(), S_OK);
    EXPECT_EQ(FileText(), "alpha\r\nbeta\r\ngamma\r\ndelta\r\n");
    m_list.Close();
    EXPECT_EQ(m_list.Save(), E_FAIL);
}

TEST_F(SfcFileStringTest, AddCopiesReplacesOrAppends)
{
    const int aliveBefore = ClWordItem::s_alive;
    for (const char* word : {"alpha", "beta", "gamma"}) {
        ClWordItem item(word);
        ASSERT_EQ(m_list.Add(&item, FALSE), S_OK);
    }
    ClWordItem replacement("BETA");
    replacement.m_tag = 7;
    ASSERT_EQ(m_list.Add(&replacement, TRUE), S_OK);
    EXPECT_EQ(Words(), (std::vector<std::string>{"alpha", "BETA", "gamma"}));
    EXPECT_EQ(static_cast<ClWordItem*>(m_list.GetItem(1))->m_tag, 7);
    EXPECT_NE(m_list.GetItem(1), &replacement);  // a copy is stored
    EXPECT_EQ(ClWordItem::s_alive - aliveBefore, 4);  // the old "beta" was deleted

    ClWordItem unequal("delta");
    ASSERT_EQ(m_list.Add(&unequal, TRUE), S_OK);
    ClWordItem duplicate("alpha");
    ASSERT_EQ(m_list.Add(&duplicate, FALSE), S_OK);
    ClWordItem noCopy("nocopy");
    EXPECT_EQ(m_list.Add(&noCopy, FALSE), S_OK);
    EXPECT_EQ(Words(), (std::vector<std::string>{"alpha", "BETA", "gamma", "delta", "alpha"}));
    EXPECT_EQ(m_list.FindItem(&duplicate), 0);
    EXPECT_EQ(m_list.FindItem(&noCopy), -1);
    EXPECT_EQ(m_list.GetItem(-1), nullptr);
    EXPECT_EQ(m_list.GetItem(5), nullptr);

    EXPECT_EQ(m_list.Add(nullptr, FALSE), E_FAIL);
    ClSfcFileString noClass;
    EXPECT_EQ(noClass.Add(&duplicate, FALSE), E_FAIL);
}

TEST_F(SfcFileStringTest, CreateEmptiesTheListAndRefusesOtherClasses)
{
    const int aliveBefore = ClWordItem::s_alive;
    ClWordItem item("alpha");
    ASSERT_EQ(m_list.Add(&item, FALSE), S_OK);
    EXPECT_EQ(m_list.Create(nullptr), E_FAIL);
    EXPECT_EQ(m_list.Create(RUNTIME_CLASS(CCmdTarget)), E_FAIL);
    EXPECT_EQ(m_list.GetCountItem(), 1);
    ASSERT_EQ(m_list.Create(RUNTIME_CLASS(ClWordItem)), S_OK);
    EXPECT_EQ(m_list.GetCountItem(), 0);
    EXPECT_EQ(ClWordItem::s_alive, aliveBefore + 1);
}

}  // namespace
