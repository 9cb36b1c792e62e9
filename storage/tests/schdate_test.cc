// The date search controls and objects over the engine's fixture base:
// the filter inside and outside a range with either end open, documents
// without a date matching in neither mode (and a whole search over them
// completing), a value list that claims more dates than it holds, the
// dumps, the folder search's name ranges and its sorted array of the
// documents filed under date-named folders, and the controls refusing an
// attribute that is not a date.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/model/query.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "storage/search/schdatebase.h"
#include "storage/search/schdatefolderbase.h"
#include "storage/objects/tavdate.h"
#include "storage/objects/tavfind.h"
#include "storage/tests/tavattribkit.h"
#include "storage/tests/tavobjectkit.h"

namespace attribtest {
namespace {

// Builds the condition the controls take. An outOf of 0 asks for dates within the two ends, 1 for
// dates beyond them. The loads use EXPECT because ASSERT cannot be used in a function that returns
// a value.
TAV_DATE_RANGE Range(const char* from, const char* to, int outOf)
{
    TAV_DATE_RANGE range;
    EXPECT_TRUE(range.m_from.LoadDate(from));
    EXPECT_TRUE(range.m_to.LoadDate(to));
    range.m_outOf = outOf;
    return range;
}

// A value list of dates in a buffer as large as the engine's.
std::array<uint8_t, kAttrValueBufSize> DateList(uint32_t length, uint32_t count, const std::vector<const char*>& dates)
{
    // The buffer starts zeroed, so a date that is counted but not supplied reads as an empty date;
    // DateList(8, 1, {}) relies on this.
    std::array<uint8_t, kAttrValueBufSize> list{};
    // The length does not count its own four bytes: it covers the count field and the dates. One
    // date gives 4 + 4 = 8, two give 12.
    LeStore32(list.data(), length);
    LeStore32(list.data() + 4, count);
    for (size_t i = 0; i < dates.size(); ++i) {
        clDATE date;
        EXPECT_TRUE(date.LoadDate(dates[i]));
        // Each given date is written whatever length and count claim, so a test can place a date
        // beyond the claimed end and see whether it is read.
        LeStore32(list.data() + kAttrValueHeader + 4 * i, date.GetBufDate());
    }
    return list;
}

// Fixture for the date control and its filter. The helpers leave the interface references they
// obtain in m_objects instead of releasing them, so a returned filter or source stays usable for
// the rest of the test.
class SchDateTest : public TavAttribTest {
protected:
    // Documents 1 15.03.2001, 2 01.04.2001, 3 none, 4 15.03.2001 and
    // 01.04.2001 in "Issued" (17).
    void SetUp() override
    {
        TavAttribTest::SetUp();
        AddAttr("Issued", "TypeId = 17");
        AddAttr("Author", "TypeId = 10");
        AddAttr("Rubric", "TypeId = 13");
        // The attributes are added before the base is opened, and dates can be written only after
        // it. Only documents 2 and 4 are written here: the tests count on document 1 having its
        // date already and on document 3 staying undated.
        Open(true);
        SetDates(2, {"01.04.2001"});
        SetDates(4, {"15.03.2001", "01.04.2001"});
    }

    void SetDates(uint32_t number, const std::vector<const char*>& dates)
    {
        // The ASSERTs leave only this helper, but a fatal failure during SetUp still keeps the
        // test body from running.
        ACCESS_DOC_ATTRIBUTES* store = Base()->pGetAccAttr();
        ClAttribBase* attrib = Base()->pGetAttrib(17);
        ASSERT_TRUE(store && attrib);
        // SetDocAttrib is given no document, so the store has to be placed on the right one first.
        ASSERT_TRUE(store->FindArticle(ClDocId(number, 0)));
        for (size_t i = 0; i < dates.size(); ++i) {
            clDATE date;
            ASSERT_TRUE(date.LoadDate(dates[i]));
            uint8_t raw[4];
            LeStore32(raw, date.GetBufDate());
            // The index i makes each date a further value of the same attribute; document 4 gets
            // values 0 and 1.
            ASSERT_TRUE(store->SetDocAttrib(raw, attrib, static_cast<int>(i))) << dates[i];
        }
    }

    // The filter of the date control for range, as its ISchFilter.
    ISchFilter* Filter(const TAV_DATE_RANGE& range)
    {
        auto* source = Source("Issued", RUNTIME_CLASS(ClTavDate));
        IUnknown* made = nullptr;
        EXPECT_EQ(source->CreateSearchObject(&range, sizeof range, &made), S_OK);
        if (!made)
            return nullptr;
        // The object and the filter interface queried from it are two separate references, so each
        // is recorded.
        m_objects.push_back(made);
        ISchFilter* filter = nullptr;
        EXPECT_EQ(made->QueryInterface(IID_ISchFilter, reinterpret_cast<void**>(&filter)), S_OK);
        m_objects.push_back(filter);
        return filter;
    }

    TavSchSource* Source(const std::string& section, const CRuntimeClass* runtimeClass)
    {
        // Starts as a failure so that the check below passes only if NewAttr really reports
        // success.
        HRESULT hr = E_FAIL;
        TavAttr* attr = NewAttr(section, &hr, runtimeClass);
        EXPECT_EQ(hr, S_OK);
        TavSchSource* source = nullptr;
        EXPECT_EQ(attr->QueryInterface(IID_TavSchSource, reinterpret_cast<void**>(&source)), S_OK);
        m_objects.push_back(source);
        return source;
    }

    std::vector<int> Answers(ISchFilter* filter)
    {
        std::vector<int> answers;
        for (uint32_t number = 1; number <= 4; ++number) {
            ClDocId id(number, 0);
            // 0 is neither of the expected answers, 2 for a match and -2 for none, so a Check that
            // leaves it unwritten shows up in the comparison.
            int answer = 0;
            EXPECT_EQ(filter->Check(&id, &answer), S_OK) << number;
            EXPECT_EQ(id, ClDocId(number, 0)) << "the position stays";
            answers.push_back(answer);
        }
        return answers;
    }

    std::string Dump(IUnknown* object)
    {
        ISchObject* sch = nullptr;
        EXPECT_EQ(object->QueryInterface(IID_ISchObject, reinterpret_cast<void**>(&sch)), S_OK);
        char buffer[512] = {};
        EXPECT_EQ(sch->Dump(buffer, sizeof buffer), S_OK);
        // This reference is needed only for the dump, so it is released here and does not go to
        // m_objects.
        sch->Release();
        return buffer;
    }
};

// One fitting date is enough. Document 4 has 15.03.2001 and 01.04.2001, so it matches March both
// inside, by the first date, and outside, by the second. The two modes are therefore not
// complements of each other.
TEST_F(SchDateTest, FilterInsideAndOutsideRangesWithOpenEnds)
{
    // Both ends belong to the range: 15.03.2001 to 15.03.2001 still finds document 1. With both
    // ends open every dated document is inside and nothing can be outside, hence the row of -2.
    const struct {
        const char* from;
        const char* to;
        int outOf;
        std::vector<int> answers;  // documents 1 to 4
    } cases[] = {
        {"01.03.2001", "31.03.2001", 0, {2, -2, -2, 2}},
        {"01.03.2001", "31.03.2001", 1, {-2, 2, -2, 2}},
        {"01.04.2001", "", 0, {-2, 2, -2, 2}},
        {"", "31.03.2001", 0, {2, -2, -2, 2}},
        {"", "31.03.2001", 1, {-2, 2, -2, 2}},
        {"01.04.2001", "", 1, {2, -2, -2, 2}},
        {"15.03.2001", "15.03.2001", 0, {2, -2, -2, 2}},
        {"", "", 0, {2, 2, -2, 2}},
        {"", "", 1, {-2, -2, -2, -2}},
    };
    for (const auto& c : cases) {
        ISchFilter* filter = Filter(Range(c.from, c.to, c.outOf));
        ASSERT_TRUE(filter);
        EXPECT_EQ(Answers(filter), c.answers) << c.from << " - " << c.to << " out of " << c.outOf;
    }
}

TEST_F(SchDateTest, ASearchOverUndatedDocumentsCompletes)
{
    // Outside March only 01.04.2001 fits, which documents 2 and 4 carry. Document 1 has just a
    // March date and document 3 has none, so the search has to pass over both.
    ISchFilter* filter = Filter(Range("01.03.2001", "31.03.2001", 1));
    ASSERT_TRUE(filter);
    auto* find = tavtest::NewObject<TavFind>(RUNTIME_CLASS(ClTavFind), IID_TavFind);
    ASSERT_TRUE(find);
    m_objects.push_back(find);
    ASSERT_EQ(tavtest::InitWith(find, m_clone, 0), S_OK);
    const ClQuery query(filter);
    ClDocIdArr* found = nullptr;
    ASSERT_EQ(find->FindAll(&query, &found), S_OK);
    ASSERT_TRUE(found);
    std::vector<uint32_t> numbers;
    for (INT_PTR i = 0; i < found->GetSize(); ++i)
        numbers.push_back(found->GetAt(i).GetArtId());
    // The array from FindAll belongs to the caller, unlike the one GetArray returns in the folder
    // tests.
    delete found;
    EXPECT_EQ(numbers, (std::vector<uint32_t>{2, 4}));
}

TEST_F(SchDateTest, ListsClaimingMoreDatesThanTheyHoldYieldWhatTheyHold)
{
    const TAV_DATE_RANGE march = Range("01.03.2001", "31.03.2001", 0);
    // The second date lies past the list's length: never read.
    EXPECT_EQ(TavDateAnswer(DateList(8, 2, {"01.01.1990", "15.03.2001"}).data(), march), -2);
    // Length 12 leaves 8 bytes after the count, room for both dates, so the second one is now
    // reached and lies in March.
    EXPECT_EQ(TavDateAnswer(DateList(12, 2, {"01.01.1990", "15.03.2001"}).data(), march), 2);
    // A count far beyond the buffer, a length beyond it, and a short length.
    EXPECT_EQ(TavDateAnswer(DateList(12, 0xFFFFFFFF, {"01.01.1990", "15.03.2001"}).data(), march), 2);
    // Both claims are far too large, yet the first date is really there and matches.
    EXPECT_EQ(TavDateAnswer(DateList(0xFFFFFFFF, 0xFFFFFFFF, {"15.03.2001"}).data(), march), 2);
    // A length of 3 does not even cover the count field, so the date stored behind it is not
    // considered.
    EXPECT_EQ(TavDateAnswer(DateList(3, 1, {"15.03.2001"}).data(), march), -2);
    EXPECT_EQ(TavDateAnswer(nullptr, march), -2);
    // An empty date matches neither inside nor outside.
    auto empty = DateList(8, 1, {});
    // This range accepts any real date, so -2 shows that the zeroed date is skipped before the
    // ends are compared.
    EXPECT_EQ(TavDateAnswer(empty.data(), Range("", "", 0)), -2);
    EXPECT_EQ(TavDateAnswer(empty.data(), Range("01.03.2001", "", 1)), -2);
}

TEST_F(SchDateTest, DumpsAndArchiveForm)
{
    ISchFilter* filter = Filter(Range("01.03.2001", "31.03.2001", 0));
    EXPECT_EQ(Dump(filter), "Filter, Date 01.03.2001 - 31.03.2001");
    EXPECT_EQ(Dump(Filter(Range("", "", 1))), "Filter, Date out of  - ");
    // Room for seven characters and the terminating zero: a dump that does not fit is cut, still
    // terminated, and reported as S_OK.
    char small[8] = {};
    ASSERT_EQ(filter->Dump(small, sizeof small), S_OK);
    EXPECT_STREQ(small, "Filter,");

    ISchPersist* persist = nullptr;
    ASSERT_EQ(filter->QueryInterface(IID_ISchPersist, reinterpret_cast<void**>(&persist)), S_OK);
    // Preset so the test can see that GetName succeeds without touching the pointer. A caller
    // cannot take S_OK to mean that a name was supplied.
    const char* name = "kept";
    EXPECT_EQ(persist->GetName(&name), S_OK);
    EXPECT_STREQ(name, "kept");
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        ASSERT_EQ(persist->Serialize(&store), S_OK);
        // The archive buffers what it is given; closing it flushes the bytes to the file before
        // the length is read.
        store.Close();
    }
    EXPECT_EQ(file.GetLength(), 8u);
    persist->Release();
}

TEST_F(SchDateTest, ControlsRefuseOtherAttributesAndMissingConditions)
{
    HRESULT hr = S_OK;
    NewAttr("Author", &hr, RUNTIME_CLASS(ClTavDate));
    EXPECT_EQ(hr, E_FAIL);
    NewAttr("Rubric", &hr, RUNTIME_CLASS(ClTavDateFolder));
    EXPECT_EQ(hr, E_FAIL) << "a classifier is no date book";
    TavSchSource* source = Source("Issued", RUNTIME_CLASS(ClTavDate));
    EXPECT_EQ(source->GetPriority(), 40);
    EXPECT_EQ(source->GetTypeId(), 17);
    // A non-null marker, never dereferenced: it proves that a refused call clears the output
    // pointer.
    IUnknown* made = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(source->CreateSearchObject(nullptr, 12, &made), E_FAIL);
    EXPECT_EQ(made, nullptr);
}

// The folder search over a date attribute's reference book, whose folders
// are named by the documents' dates.
class SchDateFolderTest : public SchDateTest {
protected:
    void SetUp() override
    {
        // Calls the base fixture directly, skipping SchDateTest::SetUp, which would open the base
        // with its own attributes before the book and "Dated" are defined.
        TavAttribTest::SetUp();
        AddBook("Dates");
        MoreDefinitions("[Global\\RefBooks\\Dates]\nRefBook = DatesPath\nTypeRefBook = 1\n\n"
                        "[Global\\Attributes\\Dated]\nTypeId = 34\nType = 3\nValueStg = 1\nRefBook = Dates\n");
        AddAttr("Dated", "TypeId = 34");
        AddAttr("Rubric", "TypeId = 13");
        Open(true);
        File(1, {"15.03.2001"});
        File(2, {"01.04.2001", "31.12.1999"});
        File(3, {"20.03.2001", "21.03.2001"});
        File(4, {"28.02.2001"});
    }

    // Sets the document's dates; the base files it under their folders.
    void File(uint32_t number, const std::vector<const char*>& dates)
    {
        // Here length and count agree with the dates: two dates give a length of 12.
        auto list = DateList(static_cast<uint32_t>(4 + 4 * dates.size()), static_cast<uint32_t>(dates.size()), dates);
        TavAttr* dated = Attr("Dated");
        TavCurObj* doc = Doc(number);
        // SetValue names no document, so the attribute must be bound to one beforehand.
        ASSERT_EQ(dated->SetCurObj(doc), S_OK);
        ASSERT_EQ(dated->SetValue(list.data()), S_OK);
        doc->Release();
    }

    // The date folder control's search object for range.
    IUnknown* Search(const TAV_DATE_RANGE& range)
    {
        TavSchSource* source = Source("Dated", RUNTIME_CLASS(ClTavDateFolder));
        EXPECT_EQ(source->GetPriority(), 20);
        IUnknown* made = nullptr;
        // Passes a size of 0 where Filter passes the real one; this control is expected to accept
        // the condition all the same.
        EXPECT_EQ(source->CreateSearchObject(&range, 0, &made), S_OK);
        m_objects.push_back(made);
        return made;
    }

    // The document numbers of the array, or {0} for a null one.
    std::vector<uint32_t> Numbers(IUnknown* search)
    {
        ISchDateFind* find = nullptr;
        EXPECT_EQ(search->QueryInterface(IID_ISchDateFind, reinterpret_cast<void**>(&find)), S_OK);
        // The array stays with the search object, which must return the same pointer on a second
        // call, so it is not deleted here.
        ClDocIdArr* array = find->GetArray();
        std::vector<uint32_t> numbers;
        if (!array)
            numbers.push_back(0);
        for (INT_PTR i = 0; array && i < array->GetSize(); ++i)
            numbers.push_back(array->GetAt(i).GetArtId());
        EXPECT_EQ(find->GetArray(), array) << "kept once made";
        find->Release();
        return numbers;
    }
};

// Folder names are year, month and day in digits, so their text order is date order. "G" sorts
// after every digit and closes a range with no upper end. Outside a range, the neighbouring days
// become the ends: 01.03.2001 gives 20010228 below, and 31.12.2001 gives 20020101 above. With both
// ends open there are no ranges in either mode, whereas the filter accepts every dated document
// for the inside mode.
TEST_F(SchDateFolderTest, NameRanges)
{
    using Ranges = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(TavDateNameRanges(Range("01.03.2001", "31.03.2001", 0)), (Ranges{{"20010301", "20010331"}}));
    EXPECT_EQ(TavDateNameRanges(Range("01.03.2001", "", 0)), (Ranges{{"20010301", "G"}}));
    EXPECT_EQ(TavDateNameRanges(Range("", "31.03.2001", 0)), (Ranges{{"", "20010331"}}));
    EXPECT_EQ(TavDateNameRanges(Range("01.03.2001", "31.12.2001", 1)),
              (Ranges{{"", "20010228"}, {"20020101", "G"}}));
    EXPECT_EQ(TavDateNameRanges(Range("", "31.03.2001", 1)), (Ranges{{"20010401", "G"}}));
    EXPECT_EQ(TavDateNameRanges(Range("", "", 0)), Ranges{});
    EXPECT_EQ(TavDateNameRanges(Range("", "", 1)), Ranges{});
}

// A document appears once for each of its dates in range. Document 3 has 20.03 and 21.03.2001, so
// March gives 1, 3, 3. Outside March, document 2 counts twice, for 31.12.1999 and 01.04.2001, and
// document 4 once for 28.02.2001.
TEST_F(SchDateFolderTest, ArraysOfTheFiledDocumentsSortedWithRepeats)
{
    EXPECT_EQ(Numbers(Search(Range("01.03.2001", "31.03.2001", 0))), (std::vector<uint32_t>{1, 3, 3}));
    EXPECT_EQ(Numbers(Search(Range("", "31.03.2001", 1))), (std::vector<uint32_t>{2}));
    EXPECT_EQ(Numbers(Search(Range("01.03.2001", "31.03.2001", 1))), (std::vector<uint32_t>{2, 2, 4}));
    // No name ranges still produce an array, an empty one; a null array would show as {0}.
    EXPECT_EQ(Numbers(Search(Range("", "", 0))), std::vector<uint32_t>{});
    EXPECT_EQ(Numbers(Search(Range("", "", 1))), std::vector<uint32_t>{});
    IUnknown* outside = Search(Range("", "", 1));
    EXPECT_EQ(Dump(outside), "Find, Date out of  - ");
}

}  // namespace
}  // namespace attribtest
