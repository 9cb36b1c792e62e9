// WFAllForms writes every form of one lexeme (and only of that lexeme: the
// noun "стать" and the verb "стать" have different forms) as NUL-ended
// strings closed by an empty string, within the capacity the caller gives.
// When the forms do not fit it refuses with WF_ERR_SPACE, leaves only the
// empty list and writes nothing at or past the capacity; WFLexForm likewise
// fills no more entries than its count allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/wordforms/tests/kitmodule.h"

namespace {

// Fills buffers before a call so that any byte the kit writes shows up. It is not zero, so a
// missing terminator cannot pass for a written one. Untouched ClTestEntries text is compared with
// it too.
constexpr char kSentinel = 0x55;

// One module and one handle serve all tests of the suite, so a test must not close the dictionary
// or end the handle.
class KitForms : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        unsetenv("ORV_HUNSPELL_DICT");
        s_kit = new ClTestKitModule("InWF32ML_16.so");
        ASSERT_TRUE(s_kit->IsLoaded());
        ASSERT_EQ(s_kit->m_init(&s_handle), WF_OK);
        ASSERT_EQ(s_kit->m_openMdt(s_handle, "/usr/share/hunspell/ru_RU.aff"), WF_OK);
    }
    static void TearDownTestSuite()
    {
        // The handle is ended through s_kit, so this has to come before the delete.
        s_kit->m_terminate(s_handle);
        delete s_kit;
        s_kit = nullptr;
    }

    // The forms with a generous buffer; the result code in *rc.
    static std::vector<std::string> Forms(const char* lemma, int pos, int* rc)
    {
        std::vector<char> output(25000, kSentinel);
        *rc = s_kit->m_allForms(s_handle, lemma, pos, output.data(), static_cast<int>(output.size()));
        // The buffer is parsed only on WF_OK. After a refusal the list is empty, so callers assert
        // rc before using forms.front().
        return *rc == WF_OK ? TestSplitForms(output.data()) : std::vector<std::string>();
    }

    static bool Has(const std::vector<std::string>& forms, const char* form)
    {
        return std::find(forms.begin(), forms.end(), form) != forms.end();
    }

    static ClTestKitModule* s_kit;
    static int s_handle;
};

ClTestKitModule* KitForms::s_kit = nullptr;
int KitForms::s_handle = 0;

TEST_F(KitForms, FormsOfOneLexemeOnly)
{
    struct Case {
        const char* m_lemma;
        WFPOS m_pos;
        std::vector<const char*> m_present;
        std::vector<const char*> m_absent;
    };
    // The absent forms tell apart lexemes that share a spelling or a stem: "статью" belongs to the
    // noun "стать" and "стал" to the verb, while "моет" comes from "мыть", not from "мыться".
    const Case cases[] = {
        {"стол", WFPOS_NOUN, {"стол", "столы", "столов", "столам", "столом"}, {}},
        {"стать", WFPOS_VERB, {"стать", "стал", "стала", "стали"}, {"статью"}},
        {"стать", WFPOS_NOUN, {"стать", "стати", "статью"}, {"стал"}},
        {"мыться", WFPOS_VERB, {"мыться", "моется", "мылся"}, {"моет"}},
        {"красный", WFPOS_ADJECTIVE, {"красный", "красного", "красная"}, {}},
    };
    for (const Case& c : cases) {
        // The literals are Windows-1251 bytes, as the kit takes them, and are converted to UTF-8
        // for messages only.
        SCOPED_TRACE(TestIconv(c.m_lemma, "CP1251", "UTF-8") + " " + std::to_string(c.m_pos));
        int rc = -1;
        const std::vector<std::string> forms = Forms(c.m_lemma, c.m_pos, &rc);
        ASSERT_EQ(rc, WF_OK);
        EXPECT_EQ(forms.front(), c.m_lemma);
        for (const char* form : c.m_present)
            EXPECT_TRUE(Has(forms, form)) << TestIconv(form, "CP1251", "UTF-8");
        for (const char* form : c.m_absent)
            EXPECT_FALSE(Has(forms, form)) << TestIconv(form, "CP1251", "UTF-8");
        EXPECT_EQ(std::set<std::string>(forms.begin(), forms.end()).size(), forms.size()) << "no repeats";
    }
}

TEST_F(KitForms, FunctionWordFormsComeFromTheList)
{
    int rc = -1;
    const std::vector<std::string> forms = Forms("он", WFPOS_PRONOUN, &rc);
    ASSERT_EQ(rc, WF_OK);
    // Compares the whole vector, so order counts as well as content, and "нём" and "нем" are both
    // expected as separate spellings.
    EXPECT_EQ(forms, (std::vector<std::string>{"он", "его", "него", "ему", "нему", "им", "ним", "нём", "нем"}));
}

TEST_F(KitForms, UnknownLexemesAndBadArguments)
{
    std::vector<char> output(64, kSentinel);
    // WF_NO_LEXEME covers both a known word asked for as the wrong part of speech and an invented
    // word; an empty lemma has its own code, WF_NOT_A_WORD.
    const struct {
        const char* m_lemma;
        int m_pos;
        char* m_output;
        int m_capacity;
        int m_expected;
    } cases[] = {
        {"стол", WFPOS_VERB, output.data(), 64, WF_NO_LEXEME},
        {"зюзюка", WFPOS_NOUN, output.data(), 64, WF_NO_LEXEME},
        {"", WFPOS_NOUN, output.data(), 64, WF_NOT_A_WORD},
        {"стол", WFPOS_NOUN, nullptr, 64, WF_ERR_ARGUMENT},
        {nullptr, WFPOS_NOUN, output.data(), 64, WF_ERR_ARGUMENT},
        {"стол", WFPOS_NOUN, output.data(), -1, WF_ERR_ARGUMENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s_kit->m_allForms(s_handle, c.m_lemma, c.m_pos, c.m_output, c.m_capacity), c.m_expected);
}

TEST_F(KitForms, CapacityIsCheckedToTheByte)
{
    int rc = -1;
    const std::vector<std::string> forms = Forms("стол", WFPOS_NOUN, &rc);
    ASSERT_EQ(rc, WF_OK);
    // Starts at 1 for the closing empty string; each form adds its length and a NUL. "стол" and
    // "столы" alone would need 1 + 5 + 6 = 12 bytes.
    size_t needed = 1;
    for (const std::string& form : forms)
        needed += form.size() + 1;

    // An exact fit, one byte short, room for the empty list only, and no room at all.
    for (const size_t capacity : {needed, needed - 1, size_t{1}, size_t{0}}) {
        SCOPED_TRACE(capacity);
        // The 16 extra bytes lie past even the largest capacity, so an overrun lands in memory the
        // test can inspect.
        std::vector<char> output(needed + 16, kSentinel);
        const int result = s_kit->m_allForms(s_handle, "стол", WFPOS_NOUN, output.data(), static_cast<int>(capacity));
        EXPECT_EQ(result, capacity == needed ? WF_OK : WF_ERR_SPACE);
        if (result == WF_OK) {
            EXPECT_EQ(TestSplitForms(output.data()), forms);
        } else if (capacity > 0) {
            EXPECT_EQ(output[0], '\0') << "a refused call leaves the empty list";
        }
        // After a refusal only byte 0 may have changed, and with capacity 0 not even that. At
        // needed - 1 this also shows that no partial list was written.
        const size_t untouchedFrom = result == WF_OK ? capacity : std::min<size_t>(capacity, 1);
        for (size_t i = untouchedFrom; i < output.size(); ++i)
            ASSERT_EQ(output[i], kSentinel) << "byte " << i;
    }
}

TEST_F(KitForms, LexFormFillsNoMoreEntriesThanItsCount)
{
    ClTestEntries entries;
    // "стали" has two readings, as the count of 2 below shows. With room for one the call still
    // succeeds and cuts the list short, unlike WFAllForms; only a count of 0 gives WF_ERR_SPACE.
    unsigned short count = 1;
    ASSERT_EQ(s_kit->LexForm(s_handle, "стали", &count, entries.Get()), WF_OK);
    EXPECT_EQ(count, 1);
    // This id and the sentinel text mark an entry the kit has not touched.
    EXPECT_EQ(entries.Get()[1].id, 0xDEADBEEFu);
    EXPECT_EQ(entries.Get()[1].text[0], kSentinel);

    // count is both input and output, so it is set again before each call.
    count = 0;
    EXPECT_EQ(s_kit->LexForm(s_handle, "стали", &count, entries.Get()), WF_ERR_SPACE);
    EXPECT_EQ(count, 0);

    count = 1000;  // more than the kit ever fills
    EXPECT_EQ(s_kit->LexForm(s_handle, "стали", &count, entries.Get()), WF_OK);
    EXPECT_EQ(count, 2);

    // An entry without a buffer is refused before anything is written.
    ClTestEntries noBuffer;
    // The second entry lacks the buffer, so a kit that checked entries while filling them would
    // already have changed entry 0, which the last expectation would catch.
    noBuffer.Get()[1].text = nullptr;
    count = WF_MAX_ENTRIES;
    EXPECT_EQ(s_kit->LexForm(s_handle, "стали", &count, noBuffer.Get()), WF_ERR_ARGUMENT);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(noBuffer.Get()[0].id, 0xDEADBEEFu);
}

}  // namespace
