// The find object: one delivery per run of results that share a document
// number and a file name, the end and the calls out of turn, the
// evaluator's errors as search codes (a query the evaluator cannot build,
// one of an object that answers no search interface, a terminated search,
// a failing object), FindAll filling the caller's array or clearing the
// pointer; then the find made over a storage of the engine's fixture base,
// its all-documents object walking the base's documents.
#include "storage/objects/tavfind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "classlib/services/inidata.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/tests/basekit.h"
#include "search/tests/fakesearch.h"
#include "storage/objects/tavstorage.h"
#include "storage/tests/schkit.h"

namespace {

class TavFindTest : public SearchTest {
protected:
    void TearDown() override
    {
        m_object->InternalRelease();
        if (m_store)
            m_store->Release();
        SearchTest::TearDown();
    }
    // The find over a base of the documents given.
    TavFind* Attach(const std::vector<ClDocId>& docs)
    {
        m_store = new schtest::ClScriptedAttrStore(docs);
        IUnknown* all = schtest::NewAllDocs(m_store);
        EXPECT_EQ(m_object->TestAttach(m_store, all), S_OK);
        all->Release();
        return Find();
    }
    TavFind* Find() { return static_cast<TavFind*>(m_object->GetInterface(&IID_TavFind)); }
    ISrvSetProgressNotify* Progress()
    {
        return static_cast<ISrvSetProgressNotify*>(m_object->GetInterface(&IID_ISrvSetProgressNotify));
    }
    // Next until the end: each position, or the failure that stopped it.
    std::vector<std::pair<DWORD, DWORD>> Walk(HRESULT* last)
    {
        std::vector<std::pair<DWORD, DWORD>> found;
        ClDocId id;
        while ((*last = Find()->Next(&id)) == S_OK && !id.IsUndef())
            found.emplace_back(id.GetArtId(), id.GetFieldId());
        return found;
    }

    schtest::ClScriptedAttrStore* m_store = nullptr;
    ClTavFind* m_object = new ClTavFind;
};

TEST_F(TavFindTest, DeliversEachDocumentOncePerFile)
{
    TavFind* find = Attach(DocRange(1, 5));
    // Two fields of one file, two files of one number, names differing only
    // in case (compared byte by byte), and a document without a file.
    const struct {
        DWORD art, field;
        const char* file;
    } parts[] = {
        {1, 0x10000, "a.htm"}, {1, 0x20000, "a.htm"}, {2, 0x10000, "b1.htm"}, {2, 0x20000, "b2.htm"},
        {3, 0x10000, "c.htm"}, {3, 0x20000, "C.htm"}, {4, 0x10000, nullptr}, {4, 0x20000, nullptr},
    };
    std::vector<ClDocId> found;
    for (const auto& part : parts) {
        found.emplace_back(part.art, part.field);
        if (part.file)
            m_store->m_files[{part.art, part.field}] = part.file;
    }
    ClFakeSearch* words = Make(kFakeIterator, found);
    ClDocId id;
    EXPECT_EQ(find->Next(&id), E_UNEXPECTED) << "before a search";
    const ClQuery query(words->Unknown());
    ASSERT_EQ(find->Search(&query), S_OK);
    HRESULT last = E_FAIL;
    EXPECT_EQ(Walk(&last), (std::vector<std::pair<DWORD, DWORD>>{
                               {1, 0x10000}, {2, 0x10000}, {2, 0x20000}, {3, 0x10000}, {3, 0x20000}, {4, 0x10000}}));
    EXPECT_EQ(last, S_OK);
    EXPECT_EQ(find->Next(&id), E_UNEXPECTED) << "after the end";
    // A new search starts again.
    const ClQuery again(words->Unknown());
    ASSERT_EQ(find->Search(&again), S_OK);
    ASSERT_EQ(find->Next(&id), S_OK);
    EXPECT_EQ(id.GetArtId(), 1u);
}

TEST_F(TavFindTest, SearchErrors)
{
    TavFind* find = Attach(DocRange(1, 5));
    ClDocId id;
    // A NOT without operand cannot be built: error 1.
    const ClOddQuery odd(FND_OP_NOT, nullptr, nullptr);
    EXPECT_EQ(find->Search(&odd), TAV_E_SCH_INTERNAL);
    EXPECT_EQ(find->Next(&id), E_UNEXPECTED) << "a failed search starts nothing";
    // An object that answers no search interface fails the build without
    // an error code: still a failure.
    const ClQuery mute(Make(0, Docs({1}))->Unknown());
    EXPECT_EQ(find->Search(&mute), E_FAIL);
    EXPECT_EQ(find->Next(&id), E_UNEXPECTED);
    EXPECT_EQ(find->Search(nullptr), E_FAIL);

    // Terminated between two steps: error 2.
    const ClQuery all(true);
    ASSERT_EQ(find->Search(&all), S_OK);
    ASSERT_EQ(find->Next(&id), S_OK);
    EXPECT_EQ(Progress()->Terminate(), S_OK);
    EXPECT_EQ(find->Next(&id), TAV_E_SCH_SYNTAX);

    // A search object that fails on its way: error 4.
    ClFakeSearch* failing = Make(kFakeIterator, Docs({2, 3}));
    failing->m_stepResult = E_FAIL;
    const ClQuery broken(failing->Unknown());
    ASSERT_EQ(find->Search(&broken), S_OK);
    EXPECT_EQ(find->Next(&id), TAV_E_SCH_BRACKET);
}

TEST_F(TavFindTest, AWordSearchReportsProgressOverTheBaseAndStopsWhenTerminated)
{
    TavFind* find = Attach(DocRange(1, 640));
    // A word in every other document: the word leads, the base follows.
    std::vector<ClDocId> even;
    for (DWORD n = 2; n <= 640; n += 2)
        even.emplace_back(n, 0);
    const ClQuery query(Make(kFakeIterator, even)->Unknown());
    ASSERT_EQ(find->Search(&query), S_OK);
    ClFakeProgress* sink = MakeProgress();
    ASSERT_EQ(Progress()->SetProgressNotify(sink), S_OK);
    EXPECT_EQ(sink->m_ranges, (std::vector<std::pair<int, int>>{{0, 640}}));
    HRESULT last = E_FAIL;
    EXPECT_EQ(Walk(&last).size(), 320u);
    EXPECT_EQ(last, S_OK);
    // Step 640 / 64 = 10: document n stands at index n - 1, so a report
    // comes at the first found index more than 10 past the last report.
    std::vector<int> expected;
    for (int index = 11; index < 640; index += 12)
        expected.push_back(index);
    EXPECT_EQ(sink->m_positions, expected);
    EXPECT_EQ(sink->m_ranges.size(), 1u) << "the range is given once";

    // Terminated in the middle of the walk: error 2, and no more reports.
    const ClQuery again(Make(kFakeIterator, even)->Unknown());
    ASSERT_EQ(find->Search(&again), S_OK);
    ASSERT_EQ(Progress()->SetProgressNotify(sink), S_OK);
    sink->m_positions.clear();
    ClDocId id;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(find->Next(&id), S_OK);
    EXPECT_EQ(id.GetArtId(), 200u);
    EXPECT_EQ(sink->m_positions, (std::vector<int>{11, 23, 35, 47, 59, 71, 83, 95, 107, 119, 131, 143, 155, 167, 179, 191}));
    EXPECT_EQ(Progress()->Terminate(), S_OK);
    EXPECT_EQ(find->Next(&id), TAV_E_SCH_SYNTAX);
    EXPECT_EQ(sink->m_positions.size(), 16u);
    ASSERT_EQ(Progress()->SetProgressNotify(nullptr), S_OK);
}

TEST_F(TavFindTest, FindAllFillsTheCallersArrayOrClearsThePointer)
{
    TavFind* find = Attach(DocRange(1, 9));
    const ClQuery query(Make(kFakeIterator, Docs({2, 5, 7}))->Unknown());
    ClDocIdArr mine;
    mine.Add(ClDocId(99, 0));
    ClDocIdArr* result = &mine;
    ASSERT_EQ(find->FindAll(&query, &result), S_OK);
    ASSERT_EQ(result, &mine);
    EXPECT_EQ(Numbers(mine), (std::vector<DWORD>{2, 5, 7}));
    // A new array for the caller.
    result = nullptr;
    ASSERT_EQ(find->FindAll(&query, &result), S_OK);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Numbers(*result), (std::vector<DWORD>{2, 5, 7}));
    delete result;
    // A failing query: the pointer is cleared, the array left as it was.
    const ClOddQuery odd(FND_OP_NOT, nullptr, nullptr);
    result = &mine;
    EXPECT_EQ(find->FindAll(&odd, &result), TAV_E_SCH_INTERNAL);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(Numbers(mine), (std::vector<DWORD>{2, 5, 7}));
    EXPECT_EQ(find->FindAll(nullptr, &result), E_FAIL);
    EXPECT_EQ(find->FindAll(&query, nullptr), E_FAIL);
}

TEST_F(TavFindTest, FindAllGathersPastItsFirstRoomAndKeepsWhatItFoundBeforeAFailure)
{
    TavFind* find = Attach(DocRange(1, 1000));
    // More results than the room first made, into an array longer than the
    // result: it ends as long as the result.
    const ClQuery query(Make(kFakeIterator, DocRange(1, 700))->Unknown());
    ClDocIdArr mine;
    mine.SetSize(900);
    ClDocIdArr* result = &mine;
    ASSERT_EQ(find->FindAll(&query, &result), S_OK);
    EXPECT_EQ(Numbers(mine), DocNumbers(1, 700));
    ClDocId id;
    EXPECT_EQ(find->Next(&id), E_UNEXPECTED) << "FindAll walked to the end";
    // A stream that breaks past the first room: the error, and the array
    // holds every document found before it.
    ClFakeSearch* failing = Make(kFakeIterator, DocRange(1, 700));
    failing->m_nBackwardsAt = 400;
    const ClQuery broken(failing->Unknown());
    ASSERT_EQ(find->FindAll(&broken, &result), TAV_E_SCH_BRACKET);
    ASSERT_GT(mine.GetSize(), 256);
    EXPECT_LT(mine.GetSize(), 700);
    EXPECT_EQ(Numbers(mine), DocNumbers(1, static_cast<DWORD>(mine.GetSize())));
}

TEST_F(TavFindTest, FindAllGivesWhatNextGives)
{
    TavFind* find = Attach(DocRange(1, 400));
    // Three results a number: runs that straddle the room FindAll fills at
    // a time, and the results it takes out of it.
    const struct {
        const char* name;
        bool oneFile;      // a number's results in one file, else its first apart
        int backwardsAt;   // the stream's step that breaks it (-1: none)
        int terminateAt;   // the progress position that terminates the search (-1: none)
        HRESULT hr;        // what both ways end with
        size_t kept;       // the results delivered (0: some, not all)
    } cases[] = {
        {"runs of one file", true, -1, -1, S_OK, 400},
        {"numbers in two files", false, -1, -1, S_OK, 800},
        {"a stream that breaks inside a run", true, 3 * 150 + 1, -1, TAV_E_SCH_BRACKET, 151},
        {"terminated on the way", false, -1, 300, TAV_E_SCH_SYNTAX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ClDocId> parts;
        for (DWORD n = 1; n <= 400; ++n)
            for (DWORD field = 1; field <= 3; ++field) {
                parts.emplace_back(n, field << 16);
                m_store->m_files[{n, field << 16}] =
                    std::to_string(n) + (c.oneFile || field > 1 ? ".htm" : "-first.htm");
            }
        // Each way over a search of its own, with the progress sink handed
        // over before it starts.
        auto search = [&](auto walk) {
            ClFakeSearch* words = Make(kFakeIterator, parts);
            words->m_nBackwardsAt = c.backwardsAt;
            const ClQuery query(words->Unknown());
            EXPECT_EQ(find->Search(&query), S_OK);
            ClFakeProgress* sink = MakeProgress();
            sink->m_onPosition = [&](int position) {
                if (c.terminateAt >= 0 && position >= c.terminateAt)
                    Progress()->Terminate();
            };
            EXPECT_EQ(Progress()->SetProgressNotify(sink), S_OK);
            HRESULT hr = E_FAIL;
            std::vector<std::pair<DWORD, DWORD>> found = walk(query, &hr);
            EXPECT_EQ(Progress()->SetProgressNotify(nullptr), S_OK);
            return std::make_pair(found, hr);
        };
        const auto byNext = search([&](const ClQuery&, HRESULT* hr) { return Walk(hr); });
        bool finished = false;
        const auto all = search([&](const ClQuery& query, HRESULT* hr) {
            ClDocIdArr mine;
            ClDocIdArr* result = &mine;
            *hr = find->FindAll(&query, &result);
            ClDocId id;
            finished = find->Next(&id) == E_UNEXPECTED;
            std::vector<std::pair<DWORD, DWORD>> found;
            for (INT_PTR i = 0; i < mine.GetSize(); ++i)
                found.emplace_back(mine[i].GetArtId(), mine[i].GetFieldId());
            return found;
        });
        EXPECT_EQ(all, byNext);
        EXPECT_EQ(byNext.second, c.hr);
        if (c.kept > 0) {
            EXPECT_EQ(byNext.first.size(), c.kept);
        } else {
            EXPECT_GT(byNext.first.size(), 0u);
            EXPECT_LT(byNext.first.size(), 800u);
        }
        EXPECT_EQ(finished, c.hr == S_OK) << "FindAll walks to the end unless it fails";
    }
}

TEST(TavFind, WithoutAFind)
{
    auto* object = new ClTavFind;
    auto* find = static_cast<TavFind*>(object->GetInterface(&IID_TavFind));
    auto* progress = static_cast<ISrvSetProgressNotify*>(object->GetInterface(&IID_ISrvSetProgressNotify));
    ClDocId id;
    const ClQuery all(true);
    EXPECT_EQ(find->Next(&id), E_UNEXPECTED);
    EXPECT_EQ(find->Search(&all), E_UNEXPECTED);
    EXPECT_EQ(progress->SetProgressNotify(nullptr), E_FAIL);
    EXPECT_EQ(progress->Terminate(), E_FAIL);
    EXPECT_EQ(progress->Reserved5(), E_NOTIMPL);
    auto* init = static_cast<ISrvInitInstance*>(object->GetInterface(&IID_ISrvInitInstance));
    EXPECT_EQ(init->Init(nullptr, 0), E_FAIL);
    object->InternalRelease();
}

// The find over a storage of the engine's fixture base (documents 1 to 4).
TEST(TavFindStorage, FindsOverTheBasesDocuments)
{
    basetest::ClTestBase kit;
    kit.Set("SrcRootDir", kit.WinDir());
    kit.Set("DbRootPath", kit.WinDir());
    kit.Ini();
    auto* data = new ClIniData;
    const std::string init = "Bases," + kit.Dir() + "Bases.ini,,BaseDir=" + kit.WinDir() + "|TmpDir=" + kit.WinTmpDir();
    ASSERT_EQ(data->Init(init.c_str()), S_OK);
    ISrvIniData* ini = data->GetIniData();
    auto* storage = new ClTavStorage;
    ASSERT_TRUE(storage->OnCreateAggregates());
    auto* storageInit = static_cast<ISrvInitInstance*>(storage->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(storageInit->Init(reinterpret_cast<LPBYTE>(ini), 0), S_OK);
    auto* tav = static_cast<TavStorage*>(storage->GetInterface(&IID_TavStorage));
    // Bit 0: the base alone, without its file storages and watcher; the
    // reference books are not needed.
    ASSERT_EQ(tav->Open(kit.Ini(), ACC_MULTY_MORPH_ONLY | ACC_MULTY_NO_MORPH), S_OK);

    ClServerCounts counts;
    auto* object = new ClTavFind;
    auto* findInit = static_cast<ISrvInitInstance*>(object->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(findInit->Init(reinterpret_cast<LPBYTE>(tav), 0), S_OK);
    auto* find = static_cast<TavFind*>(object->GetInterface(&IID_TavFind));
    auto* words = new ClFakeSearch(counts, kFakeIterator, Docs({2, 4, 9}));
    words->AddRef();
    ClDocIdArr* result = nullptr;
    {
        const ClQuery query(words->Unknown());
        ASSERT_EQ(find->FindAll(&query, &result), S_OK);
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Numbers(*result), (std::vector<DWORD>{2, 4})) << "document 9 is not in the base";
    delete result;
    // The all-documents object reports its range to the find's sink.
    ClFakeProgress* sink = new ClFakeProgress(counts);
    sink->AddRef();
    const ClQuery all(true);
    ASSERT_EQ(find->Search(&all), S_OK);
    auto* progress = static_cast<ISrvSetProgressNotify*>(object->GetInterface(&IID_ISrvSetProgressNotify));
    ASSERT_EQ(progress->SetProgressNotify(sink), S_OK);
    ClDocId id;
    ASSERT_EQ(find->Next(&id), S_OK);
    EXPECT_EQ(id.GetArtId(), 1u);
    EXPECT_EQ(sink->m_ranges, (std::vector<std::pair<int, int>>{{0, 4}}));
    // The base object keeps the sink over the next search, and reports the
    // walk from its own steps: the find asks it for every document, even
    // those the store's array lists.
    sink->m_positions.clear();
    {
        const ClQuery query(words->Unknown());
        ASSERT_EQ(find->Search(&query), S_OK);
    }
    std::vector<DWORD> found;
    for (;;) {
        ASSERT_EQ(find->Next(&id), S_OK);
        if (id.IsUndef())
            break;
        found.push_back(id.GetArtId());
    }
    EXPECT_EQ(found, (std::vector<DWORD>{2, 4}));
    EXPECT_EQ(sink->m_positions, (std::vector<int>{1, 3})) << "documents 2 and 4 stand at indexes 1 and 3";
    ASSERT_EQ(progress->SetProgressNotify(nullptr), S_OK);

    object->InternalRelease();
    words->Release();
    sink->Release();
    EXPECT_EQ(tav->Close(kit.Ini()), S_OK);
    storage->InternalRelease();
    ini->Release();
}

}  // namespace
