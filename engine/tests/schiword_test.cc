// The word iterator made by run-time class over a word index written by
// the word-index writer: its stream of documents from the start, to the
// end and again after a reset, the next-or-equal step on the position it
// stands on, a refinement value restricting the fields, initialisation
// failures, its dump, its interfaces and the module lock it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfccreate.h"
#include "engine/query/fndwordobj.h"
#include "engine/query/schiword.h"
#include "engine/tests/refbookidkit.h"
#include "engine/tests/searchkit.h"
#include "engine/tests/storekit.h"
#include "platform/framework/olelock.h"

namespace {

using searchtest::ClWordIndex;

using enginetest::Id;

// The word (1, 5) stands in all four documents, with field values whose lower halves are 1, 3, 1
// and 3; the refinement test relies on that pattern. The second word occurs only in document 2,
// beside the first.
ClWordIndexSource Source()
{
    ClWordIndexSource source;
    source.m_words = {{"стол", {1, 5}}, {"книга", {0, 7}}};
    source.m_documents = {{1, 0x10001, {{{1, 5}, {3}}}},
                          {2, 0x10003, {{{1, 5}, {1}}, {{0, 7}, {2}}}},
                          {3, 0x20001, {{{1, 5}, {2}}}},
                          {4, 0x20003, {{{1, 5}, {4}}}}};
    return source;
}

// The iterator of a word, made as the query parser makes it.
struct Iterator {
    // The word's address itself travels as the initialisation data, hence the cast and the size 0.
    // If creation fails, both pointers stay null, so a test has to check result before it uses the
    // iterator. Tests declare the word before the iterator, so that the iterator is destroyed
    // first.
    explicit Iterator(ClFndWordObj* word)
    {
        result = SfcNewInstance(RUNTIME_CLASS(ClSchIWord), nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown),
                                reinterpret_cast<LPBYTE>(word), 0);
        if (unknown)
            unknown->QueryInterface(IID_ISchIterator, reinterpret_cast<void**>(&it));
    }
    ~Iterator()
    {
        if (it)
            it->Release();
        if (unknown)
            unknown->Release();
    }
    // Every position from the start with GetNext.
    std::vector<ClDocId> Walk()
    {
        // GetNext overwrites the position it is given, so each answer is the start of the next
        // step. The end is not an error: it comes as S_OK with document 0, which is why the loop
        // tests both.
        std::vector<ClDocId> out;
        ClDocId pos(0, 0);
        while (it->GetNext(&pos) == S_OK && pos.GetArtId() != 0)
            out.push_back(pos);
        return out;
    }

    HRESULT result = E_FAIL;
    IUnknown* unknown = nullptr;
    ISchIterator* it = nullptr;
};

class SchIWordTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running on an index that did not open.
    void SetUp() override { ASSERT_TRUE(m_index.Open(Source())); }
    void TearDown() override { CleareError(); }

    ClWordIndex m_index;
};

TEST_F(SchIWordTest, StreamsTheWordsDocumentsToTheEndAndAgainAfterAReset)
{
    ClFndWordObj word(Id(1, 5), m_index.Store(), 0, false);
    Iterator iterator(&word);
    ASSERT_EQ(iterator.result, S_OK);
    const std::vector<ClDocId> all = {{1, 0x10001}, {2, 0x10003}, {3, 0x20001}, {4, 0x20003}};
    EXPECT_EQ(iterator.Walk(), all);
    // After the end the answer stays (0, 0) and S_OK.
    ClDocId pos(4, 0x20003);
    EXPECT_EQ(iterator.it->GetNext(&pos), S_OK);
    EXPECT_EQ(pos, ClDocId(0, 0));

    EXPECT_EQ(iterator.it->Reset(), S_OK);
    // The iterator steps the connection inside the word itself, so a reset can be seen there as
    // the position (0, 0).
    EXPECT_EQ(word.GetCon().GetCurrentId(), ClDocId(0, 0));
    EXPECT_EQ(iterator.Walk(), all);
}

TEST_F(SchIWordTest, NextOrEqualOnTheCurrentPositionStaysThere)
{
    ClFndWordObj word(Id(1, 5), m_index.Store(), 0, false);
    Iterator iterator(&word);
    ASSERT_EQ(iterator.result, S_OK);
    // One iterator takes these steps in order, so each starts where the one before left it. From
    // (2, 0x10000) the next entry is 0x10003 in the same document; a plain next from there moves
    // to document 3. Nothing lies at or after document 5, which gives (0, 0).
    const struct {
        ClDocId from;
        bool orEqual;
        ClDocId to;
    } steps[] = {
        {{2, 0x10000}, true, {2, 0x10003}},
        {{2, 0x10003}, true, {2, 0x10003}},  // where it stands: no step
        {{2, 0x10003}, true, {2, 0x10003}},
        {{2, 0x10003}, false, {3, 0x20001}},
        {{1, 0}, true, {1, 0x10001}},  // behind it: rewound, then sought
        {{5, 0}, true, {0, 0}},
    };
    for (const auto& step : steps) {
        ClDocId pos = step.from;
        EXPECT_EQ(step.orEqual ? iterator.it->GetNextOrEqual(&pos) : iterator.it->GetNext(&pos), S_OK);
        EXPECT_EQ(pos, step.to) << step.from.GetArtId();
    }
}

// The refinement value of the word leaf is its connection's filter field.
TEST_F(SchIWordTest, ARefinementDeliversOnlyItsFields)
{
    ClFndWordObj word(Id(1, 5), m_index.Store(), 3, false);
    Iterator iterator(&word);
    ASSERT_EQ(iterator.result, S_OK);
    // The value 3 is matched against the lower half of the field: 0x10003 and 0x20003 pass, while
    // 0x10001 and 0x20001 are left out.
    EXPECT_EQ(iterator.Walk(), (std::vector<ClDocId>{{2, 0x10003}, {4, 0x20003}}));
}

TEST_F(SchIWordTest, InitFailsWithoutAWordOrItsDocuments)
{
    EXPECT_EQ(CRuntimeClass::FromName("ClSchIWord"), RUNTIME_CLASS(ClSchIWord));

    // A null word still runs the initialisation, which refuses it, and no object is handed out.
    // The id (0, 99) below is refused the same way because the index has no such word.
    Iterator none(nullptr);
    EXPECT_EQ(none.result, E_FAIL);
    EXPECT_EQ(none.unknown, nullptr);

    ClFndWordObj missing(Id(0, 99), m_index.Store(), 0, false);
    Iterator iterator(&missing);
    EXPECT_EQ(iterator.result, E_FAIL);
    EXPECT_EQ(iterator.unknown, nullptr);

    // An iterator never initialised has no word to step.
    IUnknown* unknown = nullptr;
    // SfcNoInitData makes creation skip the initialisation, unlike a null pointer, and so yields a
    // live object without a word. Its steps and its reset must fail, while Dump still succeeds
    // with zeros and an empty text.
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClSchIWord), nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown),
                             SfcNoInitData(), 0),
              S_OK);
    ISchIterator* it = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_ISchIterator, reinterpret_cast<void**>(&it)), S_OK);
    ClDocId pos(0, 0);
    EXPECT_EQ(it->GetNext(&pos), E_FAIL);
    EXPECT_EQ(it->GetNextOrEqual(&pos), E_FAIL);
    EXPECT_EQ(it->Reset(), E_FAIL);
    char text[64];
    EXPECT_EQ(it->Dump(text, sizeof text), S_OK);
    EXPECT_STREQ(text, "EngSchWord: 00000000, 0 \"\"");
    ISrvInitInstance* init = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
    EXPECT_EQ(init->Init(nullptr, 0), E_FAIL);
    init->Release();
    it->Release();
    unknown->Release();
}

TEST_F(SchIWordTest, DumpsTheWordCutToTheBuffer)
{
    ClFndWordObj word(Id(1, 5), m_index.Store(), 0, false);
    word.GetCon().SetText("стол");
    Iterator iterator(&word);
    ASSERT_EQ(iterator.result, S_OK);
    // The dump gives the low part padded to eight digits, then the high part, then the text set on
    // the word's connection.
    const std::string full = "EngSchWord: 00000005, 1 \"стол\"";
    // The size includes the closing zero. One more than the text's length holds all of it, the
    // exact length loses the final quote, 11 leaves the ten characters of "EngSchWord", and 1
    // leaves an empty string.
    const struct {
        int size;
        std::string text;
    } cases[] = {
        {512, full},
        {static_cast<int>(full.size()) + 1, full},
        {static_cast<int>(full.size()), full.substr(0, full.size() - 1)},
        {11, "EngSchWord"},
        {1, ""},
    };
    for (const auto& c : cases) {
        // Eight spare bytes filled with x follow the size that Dump is told, so a write just past
        // the end shows up as a changed byte.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 8, 'x');
        EXPECT_EQ(iterator.it->Dump(buffer.data(), c.size), S_OK);
        EXPECT_EQ(std::string(buffer.data()), c.text) << c.size;
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], 'x') << "nothing written past the buffer";
    }
}

TEST_F(SchIWordTest, AnswersBothSearchInterfacesFromOnePartAndHoldsTheModuleLock)
{
    // The count is compared with its value before the iterator, not with zero, so locks held
    // elsewhere do not matter.
    const LONG locksBefore = AfxOleGetLockCount();
    {
        ClFndWordObj word(Id(1, 5), m_index.Store(), 0, false);
        Iterator iterator(&word);
        ASSERT_EQ(iterator.result, S_OK);
        EXPECT_FALSE(AfxOleCanExitApp());
        EXPECT_EQ(AfxOleGetLockCount(), locksBefore + 1);
        ISchObject* object = nullptr;
        ASSERT_EQ(iterator.unknown->QueryInterface(IID_ISchObject, reinterpret_cast<void**>(&object)), S_OK);
        // Equal addresses show that one part of the object answers for both interfaces.
        EXPECT_EQ(static_cast<void*>(object), static_cast<void*>(iterator.it));
        // A non-null start value proves that GetFind really writes the null.
        ClFind* find = reinterpret_cast<ClFind*>(1);
        EXPECT_EQ(object->GetFind(&find), S_OK);
        EXPECT_EQ(find, nullptr);
        object->Release();
        ClDocId pos(1, 0x10001);
        int answer = 7;
        EXPECT_EQ(iterator.it->Check(&pos, &answer), E_NOTIMPL);
    }
    // The inner scope has ended, so the iterator is gone and its lock with it.
    EXPECT_EQ(AfxOleGetLockCount(), locksBefore);
}

// A stream that fails makes the steps fail.
TEST(SchIWordSpyTest, AFailingStreamFailsTheStep)
{
    auto* store = new searchtest::ClSpyStore;
    // The log is shared with the store, which lets the test change the stream's behaviour after
    // the word is in use.
    std::shared_ptr<searchtest::ClSpyLog> log = store->AddWord(1, {searchtest::Entry(1, 0x10001)});
    {
        ClFndWordObj word(Id(0, 1), store, 0, false);
        Iterator iterator(&word);
        ASSERT_EQ(iterator.result, S_OK);
        // Failure is switched on only after the iterator was made, because its initialisation must
        // succeed for the steps to be what fails.
        log->m_failFind = true;
        ClDocId pos(0, 0);
        EXPECT_EQ(iterator.it->GetNext(&pos), E_FAIL);
        EXPECT_EQ(iterator.it->GetNextOrEqual(&pos), E_FAIL);
        EXPECT_EQ(iterator.it->GetNext(nullptr), E_FAIL);
    }
    // The test's reference goes last, after the scope has destroyed the word and the iterator that
    // use the store.
    store->Release();
}

}  // namespace
