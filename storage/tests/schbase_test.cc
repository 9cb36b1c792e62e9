// The server's base search objects on their own. The all-documents object
// over a scripted attributes store: its stepping past the other parts of a
// document, GetNextOrEqual keeping the field asked for, and the progress
// it reports over 640 documents. The folder object over scripted folder
// streams: the size of its init record, the empty id, a folder without a
// stream, its stepping by document and field number, its dump, its name
// and its 6-byte archive form.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/tests/attribkit.h"
#include "engine/tests/searchkit.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "search/tests/fakesearch.h"
#include "storage/search/schiallbase.h"
#include "storage/search/schtreebase.h"
#include "storage/tests/schkit.h"
#include "storage/tests/tavobjectkit.h"

namespace {

using searchtest::Entry;

class SchIAllBaseTest : public SearchTest {
protected:
    // An all-documents object over ids; its iterator.
    ISchIterator* Make(const std::vector<ClDocId>& ids)
    {
        m_store = new schtest::ClScriptedAttrStore(ids);
        m_object = new ClSchIAllBase;
        EXPECT_EQ(m_object->TestAttach(m_store), S_OK);
        return static_cast<ISchIterator*>(m_object->GetInterface(&IID_ISchIterator));
    }
    void TearDown() override
    {
        if (m_object)
            m_object->InternalRelease();
        if (m_store)
            m_store->Release();
        SearchTest::TearDown();
    }

    // Documents 2, 4, 6, ... 600, every third of them in two parts.
    static std::vector<ClDocId> EvenDocuments()
    {
        std::vector<ClDocId> ids;
        for (DWORD doc = 2; doc <= 600; doc += 2) {
            ids.emplace_back(doc, 0);
            if (doc % 3 == 0)
                ids.emplace_back(doc, 0x10000);
        }
        return ids;
    }
    // Runs of consecutive documents (the one asked for is then as many
    // elements ahead as its number) broken by gaps, two-part documents and
    // a two-part document right after a gap of one: 1-100, 151-250 with
    // 200 in two parts, 252 in two parts, 256-400.
    static std::vector<ClDocId> RunsOfDocuments()
    {
        std::vector<ClDocId> ids;
        for (DWORD doc = 1; doc <= 400; ++doc) {
            if ((doc > 100 && doc < 151) || doc == 251 || (doc > 252 && doc < 256))
                continue;
            ids.emplace_back(doc, 0);
            if (doc == 200 || doc == 252)
                ids.emplace_back(doc, 0x10000);
        }
        return ids;
    }
    // Where a walk over ids lands from from: the first document after it
    // (or it, with orEqual); 0 past the end.
    static DWORD Held(const std::vector<ClDocId>& ids, DWORD from, bool orEqual)
    {
        for (const ClDocId& id : ids)
            if (id.GetArtId() > from || (orEqual && id.GetArtId() == from))
                return id.GetArtId();
        return 0;
    }

    // The steps of the test below over ids, on a new object.
    void StepsLandOnTheNextDocumentHeld(const std::vector<ClDocId>& ids);

    schtest::ClScriptedAttrStore* m_store = nullptr;
    ClSchIAllBase* m_object = nullptr;
};

TEST_F(SchIAllBaseTest, StepsOverThePartsOfADocument)
{
    ISchIterator* all = Make({ClDocId(5, 0), ClDocId(5, 0x10000), ClDocId(7, 0)});
    struct Step {
        bool orEqual;
        ClDocId from;
        ClDocId to;
    };
    const Step steps[] = {
        {false, ClDocId(0, 0), ClDocId(5, 0)},
        {false, ClDocId(5, 0), ClDocId(7, 0)},  // (5, 0x10000) is document 5 again
        {false, ClDocId(7, 0), ClDocId(0, 0)},
    };
    for (const Step& step : steps) {
        ClDocId pos = step.from;
        ASSERT_EQ(all->GetNext(&pos), S_OK);
        EXPECT_EQ(pos.GetArtId(), step.to.GetArtId()) << step.from.GetArtId();
        EXPECT_EQ(pos.GetFieldId(), step.to.GetFieldId()) << step.from.GetArtId();
    }
    // The document moves to the next one held; the field asked for stays.
    ASSERT_EQ(all->Reset(), S_OK);
    ClDocId pos(6, 0x20000);
    ASSERT_EQ(all->GetNextOrEqual(&pos), S_OK);
    EXPECT_EQ(pos.GetArtId(), 7u);
    EXPECT_EQ(pos.GetFieldId(), 0x20000u);
    pos = ClDocId(8, 0);
    ASSERT_EQ(all->GetNextOrEqual(&pos), S_OK);
    EXPECT_TRUE(pos.IsUndef());
    // After the end the search starts at the first element again.
    pos = ClDocId(5, 0x10000);
    ASSERT_EQ(all->GetNextOrEqual(&pos), S_OK);
    EXPECT_EQ(pos.GetArtId(), 5u);
    EXPECT_EQ(pos.GetFieldId(), 0x10000u);

    int answer = 0;
    EXPECT_EQ(all->Check(&pos, &answer), E_NOTIMPL);
    char dump[64];
    ASSERT_EQ(all->Dump(dump, sizeof dump), S_OK);
    EXPECT_STREQ(dump, "IteratorEx, All base");
    ASSERT_EQ(all->Dump(dump, 11), S_OK);
    EXPECT_STREQ(dump, "IteratorEx");
    IUnknown* persist = nullptr;
    EXPECT_EQ(all->QueryInterface(IID_ISchPersist, reinterpret_cast<void**>(&persist)), E_NOINTERFACE);
}

TEST_F(SchIAllBaseTest, StepsOfEveryLengthLandOnTheNextDocumentHeld)
{
    // From each start, steps ahead by 0, 1, 2, ... 299 documents, both
    // ways of stepping: each lands where a walk over the list says.
    for (const std::vector<ClDocId>& ids : {EvenDocuments(), RunsOfDocuments()})
        StepsLandOnTheNextDocumentHeld(ids);
}

void SchIAllBaseTest::StepsLandOnTheNextDocumentHeld(const std::vector<ClDocId>& ids)
{
    if (m_object)
        m_object->InternalRelease();
    if (m_store)
        m_store->Release();
    ISchIterator* all = Make(ids);
    for (bool orEqual : {false, true}) {
        for (DWORD start : {1u, 2u, 3u, 99u, 150u, 199u, 250u, 299u, 598u}) {
            ASSERT_EQ(all->Reset(), S_OK);
            DWORD at = start;
            for (DWORD ahead = 0; ahead < 300 && at != 0; ++ahead) {
                const DWORD from = at + ahead;
                ClDocId pos(from, orEqual ? 0x20000 : 0);
                ASSERT_EQ(orEqual ? all->GetNextOrEqual(&pos) : all->GetNext(&pos), S_OK);
                ASSERT_EQ(pos.GetArtId(), Held(ids, from, orEqual)) << from << (orEqual ? " or equal" : "");
                at = pos.GetArtId();
            }
        }
    }
}

// Several searches may walk one object in turn (the include and exclude
// texts of one search control), each asking for places ahead of its own
// last one but behind another's: without a reset between them, every step
// from any place lands where a walk over the list says.
TEST_F(SchIAllBaseTest, SearchesTakingTurnsEachLandOnTheNextDocumentHeld)
{
    const std::vector<ClDocId> ids = EvenDocuments();
    ISchIterator* all = Make(ids);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int step = 0; step < 2000; ++step) {
        const bool orEqual = random() % 2 == 0;
        const DWORD from = 1 + random() % 605;
        ClDocId pos(from, 0);
        ASSERT_EQ(orEqual ? all->GetNextOrEqual(&pos) : all->GetNext(&pos), S_OK);
        ASSERT_EQ(pos.GetArtId(), Held(ids, from, orEqual)) << from << (orEqual ? " or equal" : "");
    }
}

TEST_F(SchIAllBaseTest, ReportsProgressPastEachSixtyFourthOfTheBase)
{
    std::vector<ClDocId> ids;
    for (DWORD n = 1; n <= 640; ++n)
        ids.emplace_back(n, 0);
    ISchIterator* all = Make(ids);
    ClFakeProgress* sink = MakeProgress();
    auto* set = static_cast<ISrvSetProgressNotify*>(m_object->GetInterface(&IID_ISrvSetProgressNotify));
    ASSERT_EQ(set->SetProgressNotify(sink), S_OK);
    EXPECT_EQ(sink->m_ranges, (std::vector<std::pair<int, int>>{{0, 640}}));
    ClDocId pos;
    int walked = 0;
    do {
        ASSERT_EQ(all->GetNext(&pos), S_OK);
        walked += pos.IsUndef() ? 0 : 1;
    } while (!pos.IsUndef());
    EXPECT_EQ(walked, 640);
    // Step 640 / 64 = 10: a report only once the index is more than 10 past
    // the last one; the range is given once.
    std::vector<int> expected;
    for (int i = 11; i < 640; i += 11)
        expected.push_back(i);
    EXPECT_EQ(sink->m_positions, expected);
    EXPECT_EQ(sink->m_ranges.size(), 1u);
    EXPECT_EQ(set->Terminate(), E_NOTIMPL);
    // A detached sink is let go.
    ASSERT_EQ(set->SetProgressNotify(nullptr), S_OK);
}

TEST(SchIAllBase, InitWantsAStorage)
{
    ClServerCounts counts;
    auto* object = new ClSchIAllBase;
    auto* init = static_cast<ISrvInitInstance*>(object->GetInterface(&IID_ISrvInitInstance));
    EXPECT_EQ(init->Init(nullptr, 0), E_FAIL);
    // An object that is no storage.
    auto* leaf = new ClFakeSearch(counts, kFakeIterator, {});
    leaf->AddRef();
    EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(leaf->Unknown()), 0), E_FAIL);
    leaf->Release();
    // Uninitialised, it is an empty stream.
    auto* all = static_cast<ISchIterator*>(object->GetInterface(&IID_ISchIterator));
    ClDocId pos(3, 0);
    EXPECT_EQ(all->GetNext(&pos), S_OK);
    EXPECT_TRUE(pos.IsUndef());
    object->InternalRelease();
}

// --- the folder object --------------------------------------------------------

class SchTreeBaseTest : public ::testing::Test {
protected:
    void SetUp() override { CleareError(); }
    void TearDown() override
    {
        if (m_object)
            m_object->InternalRelease();
        m_spy->Release();
        CleareError();
    }
    // A folder object made with the full id (high, low) of store.
    HRESULT Make(ACCESS_DOC_BASE* store, uint32_t low, int length = sizeof(FULL_REF_BOOK_ID), uint16_t high = 0)
    {
        m_object = new ClSchTreeBase;
        FULL_REF_BOOK_ID id(high, low, store);
        return tavtest::InitWith(Unknown(), &id, length);
    }
    IUnknown* Unknown() { return static_cast<IUnknown*>(m_object->GetInterface(&IID_IUnknown)); }
    ISchIterator* Iterator() { return static_cast<ISchIterator*>(m_object->GetInterface(&IID_ISchIterator)); }
    ISchPersist* Persist() { return static_cast<ISchPersist*>(m_object->GetInterface(&IID_ISchPersist)); }
    std::string Dump(int size = 512)
    {
        std::vector<char> buffer(static_cast<size_t>(size));
        EXPECT_EQ(Iterator()->Dump(buffer.data(), size), S_OK);
        return buffer.data();
    }

    searchtest::ClSpyStore* m_spy = new searchtest::ClSpyStore;
    ClSchTreeBase* m_object = nullptr;
};

TEST_F(SchTreeBaseTest, InitRecordIsTheFullIdOfThisSystem)
{
    // The record holds a pointer: its size here is not the 18 bytes of a
    // 32-bit build, and a length of 18 (or 0, from an ini section) is refused.
    const int sizes[] = {0, 18, static_cast<int>(sizeof(FULL_REF_BOOK_ID)) - 1,
                         static_cast<int>(sizeof(FULL_REF_BOOK_ID)) + 1};
    for (int size : sizes) {
        EXPECT_EQ(Make(m_spy, 1, size), E_FAIL) << size;
        m_object->InternalRelease();
        m_object = nullptr;
    }
    EXPECT_EQ(Make(m_spy, 1), S_OK);
    // A full id without a store is refused.
    m_object->InternalRelease();
    EXPECT_EQ(Make(nullptr, 1), E_FAIL);
}

TEST_F(SchTreeBaseTest, EmptyIdFailsEveryMove)
{
    ASSERT_EQ(Make(m_spy, 0), S_OK);
    ClDocId pos;
    int answer = 0;
    EXPECT_EQ(Iterator()->GetNext(&pos), E_FAIL);
    EXPECT_EQ(Iterator()->GetNextOrEqual(&pos), E_FAIL);
    EXPECT_EQ(Iterator()->Check(&pos, &answer), E_FAIL);
    EXPECT_EQ(Iterator()->Reset(), E_FAIL);
}

TEST_F(SchTreeBaseTest, FolderWithoutAStreamIsEmpty)
{
    // The spy store has no stream for folder 9 and records no error.
    ASSERT_EQ(Make(m_spy, 9), S_OK);
    // The object keeps nothing of the store.
    EXPECT_EQ(m_spy->AddRef(), 1);
    m_spy->Release();
    ClDocId pos(4, 0x10000);
    EXPECT_EQ(Iterator()->GetNext(&pos), S_OK);
    EXPECT_TRUE(pos.IsUndef());
    pos = ClDocId(4, 0);
    EXPECT_EQ(Iterator()->GetNextOrEqual(&pos), S_OK);
    EXPECT_TRUE(pos.IsUndef());
    pos = ClDocId(4, 0);
    int answer = 0;
    EXPECT_EQ(Iterator()->Check(&pos, &answer), S_OK);
    EXPECT_TRUE(pos.IsUndef());
    EXPECT_EQ(answer, SCH_NONE_MATCH);
    EXPECT_EQ(Iterator()->Reset(), S_OK);
    EXPECT_EQ(Dump(), "IteratorEx\"???\" Id 9(00000009)");
    const char* name = "before";
    EXPECT_EQ(Persist()->GetName(&name), E_FAIL);
}

TEST_F(SchTreeBaseTest, StreamThatFailsWithAnErrorFailsInit)
{
    m_spy->FailWord(9);
    EXPECT_EQ(Make(m_spy, 9), E_FAIL);
    ClDocId pos;
    EXPECT_EQ(Iterator()->GetNext(&pos), E_FAIL);
}

TEST_F(SchTreeBaseTest, StepsByDocumentAndFieldNumber)
{
    m_spy->AddWord(3, {Entry(3, 0x10001, {}, 0), Entry(3, 0x10002, {}, 0), Entry(3, 0x20000, {}, 0),
                       Entry(5, 0, {}, 0)});
    ASSERT_EQ(Make(m_spy, 3), S_OK);
    struct Step {
        ClDocId from;
        ClDocId to;
    };
    // Each answer lies in another document, or under another field number.
    const Step steps[] = {
        {ClDocId(0, 0), ClDocId(3, 0x10001)},
        {ClDocId(3, 0x10001), ClDocId(3, 0x20000)},
        {ClDocId(3, 0x20000), ClDocId(5, 0)},
        {ClDocId(5, 0), ClDocId(0, 0)},
    };
    for (const Step& step : steps) {
        ClDocId pos = step.from;
        ASSERT_EQ(Iterator()->GetNext(&pos), S_OK);
        EXPECT_EQ(pos.GetArtId(), step.to.GetArtId()) << step.from.GetFieldId();
        EXPECT_EQ(pos.GetFieldId(), step.to.GetFieldId()) << step.from.GetFieldId();
    }
    ASSERT_EQ(Iterator()->Reset(), S_OK);
    // The sub-position of the entry found is cleared.
    ClDocId pos(3, 0x10000);
    ASSERT_EQ(Iterator()->GetNextOrEqual(&pos), S_OK);
    EXPECT_EQ(pos.GetArtId(), 3u);
    EXPECT_EQ(pos.GetFieldId(), 0x10000u);
    pos = ClDocId(6, 0);
    ASSERT_EQ(Iterator()->GetNextOrEqual(&pos), S_OK);
    EXPECT_TRUE(pos.IsUndef());
    int answer = 0;
    EXPECT_EQ(Iterator()->Check(&pos, &answer), E_NOTIMPL);
}

// A reference book with an empty stream for every folder.
class ClStreamingBook : public attribtest::ClFakeRefBook {
public:
    SEARCH_CON* CreateSearchCon(const REF_BOOK_ID&, void*) override
    {
        return new searchtest::ClSpyStream({}, std::make_shared<searchtest::ClSpyLog>(), m_alive);
    }

private:
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

TEST_F(SchTreeBaseTest, DumpAndNameOfAFolder)
{
    attribtest::ClFakeRefBook::Reset();
    auto* book = new ClStreamingBook;
    book->m_names[255] = "Папка";
    ASSERT_EQ(Make(book, 255), S_OK);
    const std::string title = book->GetTitle();
    EXPECT_EQ(Dump(), "IteratorEx\"" + title + "\" Id 255(000000FF)");
    // Cut to the buffer, terminated.
    EXPECT_EQ(Dump(12), "IteratorEx\"");
    const char* name = nullptr;
    EXPECT_EQ(Persist()->GetName(&name), S_OK);
    EXPECT_STREQ(name, "Папка");
    m_object->InternalRelease();
    m_object = nullptr;
    book->Release();
    attribtest::ClFakeRefBook::Reset();
}

std::vector<uint8_t> Stored(ISchPersist* persist)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(persist->Serialize(&ar), S_OK);
        ar.Close();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

HRESULT Load(ISchPersist* persist, std::vector<uint8_t> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return persist->Serialize(&ar);
}

TEST_F(SchTreeBaseTest, ArchiveFormIsSixBytes)
{
    m_spy->AddWord(0x03040506, {});
    ASSERT_EQ(Make(m_spy, 0x03040506, sizeof(FULL_REF_BOOK_ID), 0x0102), S_OK);
    EXPECT_EQ(Stored(Persist()), (std::vector<uint8_t>{0x02, 0x01, 0x06, 0x05, 0x04, 0x03}));

    // Loading rebinds the stream over the store held, with no filter field.
    m_spy->AddWord(7, {Entry(4, 0x10003, {}, 0)});
    ASSERT_EQ(Load(Persist(), {0x00, 0x00, 0x07, 0x00, 0x00, 0x00}), S_OK);
    ClDocId pos;
    ASSERT_EQ(Iterator()->GetNext(&pos), S_OK);
    EXPECT_EQ(pos.GetArtId(), 4u);
    EXPECT_EQ(pos.GetFieldId(), 0x10003u);
    EXPECT_EQ(Stored(Persist()), (std::vector<uint8_t>{0x00, 0x00, 0x07, 0x00, 0x00, 0x00}));

    // The empty id and a cut form are no condition; the object is unchanged.
    EXPECT_EQ(Load(Persist(), {0, 0, 0, 0, 0, 0}), E_FAIL);
    EXPECT_EQ(Load(Persist(), {0x00, 0x00, 0x08}), E_FAIL);
    EXPECT_EQ(Stored(Persist()), (std::vector<uint8_t>{0x00, 0x00, 0x07, 0x00, 0x00, 0x00}));

    // A folder without a stream keeps the store, unlike Init.
    ASSERT_EQ(Load(Persist(), {0x00, 0x00, 0x09, 0x00, 0x00, 0x00}), S_OK);
    EXPECT_EQ(m_spy->AddRef(), 2);
    m_spy->Release();
    pos = ClDocId(0, 0);
    EXPECT_EQ(Iterator()->GetNext(&pos), S_OK);
    EXPECT_TRUE(pos.IsUndef());
}

}  // namespace
