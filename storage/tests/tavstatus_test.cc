// The status control, the status filter, the directory folder object and
// the boolean attribute over the engine's fixture base, extended by a
// status book ("State", ids are status bits) and a topic book ("Topic",
// documents filed by 32-bit folder ids): decorations parsed from "Decor"
// keys and given by a document's status, status images, new status
// folders taking the lowest free bit under the root only, the status
// search yielding the documents of one status folder, the filter testing
// the first value's low 16 bits (a list without values and one whose count
// outruns its length included), the directory folder found three levels
// up, and "Actual" lists of the boolean attribute in C notation.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "classlib/services/sfccreate.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "contracts/schinterfaces.h"
#include "storage/search/schstatusbase.h"
#include "storage/objects/tavboolattr.h"
#include "storage/objects/tavdirfolder.h"
#include "storage/objects/tavstatus.h"
#include "storage/search/tavvaluescan.h"
#include "storage/tests/tavattribkit.h"
#include "storage/tests/tavobjectkit.h"

namespace attribtest {
namespace {

// Type ids 40 to 42 tie this text to the rest of the fixture: the attribute sections added in
// SetUp name them, and Book() looks them up. State and Topic each name a reference book, so their
// values are folder ids; Flag names none and holds plain numbers.
const char kDefinitions[] = R"(
[Global\RefBooks\State]
RefBook = StatePath
TypeRefBook = 1

[Global\RefBooks\Topic]
RefBook = TopicPath
TypeRefBook = 1

[Global\Attributes\State]
TypeId = 40
Type = 1
ValueStg = 2
RefBook = State

[Global\Attributes\Topic]
TypeId = 41
Type = 1
ValueStg = 2
RefBook = Topic

[Global\Attributes\Flag]
TypeId = 42
Type = 2
ValueStg = 1
)";

class TavStatusTest : public TavAttribTest {
protected:
    // Open(true) comes last, after the books, the definitions and the attribute sections that the
    // tests rely on have been added.
    void SetUp() override
    {
        TavAttribTest::SetUp();
        AddBook("State");
        AddBook("Topic");
        MoreDefinitions(kDefinitions);
        // The three keys differ in letter case and the suffix is a hexadecimal status, so DecorA
        // stands for status 10, for which no test makes a folder. The fourth field of decor8 is
        // dropped by the parser.
        AddAttr("State", "TypeId = 40\nDecor1 = 255,,B\ndecor8 = ,0xC0C0C0,iu,ignored\nDecorA = 0x10");
        // The image attribute is given by type id: 42 is Flag, while the 99 of TopicLost is
        // defined nowhere and must end up as 0, the same as having no key.
        AddAttr("Topic", "TypeId = 41\nImageAttrId = 42");
        AddAttr("TopicPlain", "TypeId = 41");
        AddAttr("TopicLost", "TypeId = 41\nImageAttrId = 99");
        AddAttr("Author", "TypeId = 10");
        AddAttr("Flag", "TypeId = 42");
        AddAttr("Actual", "TypeId = 42\nActual = 1, 3");
        // C notation makes 0x10 sixteen and 010, being octal, eight.
        AddAttr("ActualC", "TypeId = 42\nActual = 0x10, 010");
        // Type 77 has no definition; the object must still initialise.
        AddAttr("ActualNone", "TypeId = 77\nActual = 1");
        Open(true);
    }

    // Good for 40 and 41 only, as type 42 has no RefBook in the definitions.
    ACCESS_FOLDER* Book(int typeId) { return Base()->pGetAttrib(typeId)->GetAccRefBook(); }
    // Makes a folder with the id low and hangs it under parent, where 0 means the root. The result
    // is the store's handle of the folder, not its id: the handle is what parents and folder views
    // take, while low is what documents store as their value.
    uint32_t Folder(int typeId, uint32_t parent, const char* name, uint32_t low)
    {
        ACCESS_FOLDER* book = Book(typeId);
        const uint32_t folder = book->CreateFolder(name, REF_BOOK_ID(low));
        EXPECT_NE(folder, 0u) << name;
        EXPECT_TRUE(book->AttachSubFolder(parent ? parent : book->GetRootFolder(), folder)) << name;
        return folder;
    }
    // Writes the 32-bit values of the attribute on the document.
    void Set(const std::string& section, uint32_t number, const std::vector<uint32_t>& values)
    {
        // The value goes to the attribute's current document, so SetCurObj has to come before
        // SetValue. A temporary attribute object does the writing and is dropped, leaving the
        // object under test untouched.
        TavAttr* attr = Attr(section);
        TavCurObj* doc = Doc(number);
        ASSERT_EQ(attr->SetCurObj(doc), S_OK);
        ASSERT_EQ(attr->SetValue(Numbers(values).data()), S_OK);
        doc->Release();
        Drop(attr);
    }
    // The object is put in m_objects before it is initialised, so it is on record even when the
    // initialisation fails as wanted. Callers get a borrowed pointer and must not release it.
    template <class Kind>
    Kind* Make(const std::string& section, HRESULT want = S_OK)
    {
        auto* object = new Kind;
        auto* attr = static_cast<TavAttr*>(object->GetInterface(&IID_TavAttr));
        m_objects.push_back(attr);
        EXPECT_EQ(InitOn(attr, section), want) << section;
        return object;
    }
    // GetInterface adds no reference, so the result is not released and lives as long as the
    // object.
    static TavAttr* AsAttr(CCmdTarget* object) { return static_cast<TavAttr*>(object->GetInterface(&IID_TavAttr)); }
    void On(CCmdTarget* object, uint32_t number)
    {
        // The document is released right after it is made current, so the checks that follow rely
        // on the attribute keeping what it needs of it. S_OK is expected even for a document
        // without values; the directory folder answers S_FALSE there, which is why its test calls
        // SetCurObj itself.
        TavCurObj* doc = Doc(number);
        EXPECT_EQ(AsAttr(object)->SetCurObj(doc), S_OK);
        doc->Release();
    }
};

// The parser is a free function, so no base is opened. An empty or unset colour comes out as
// 0xFFFFFFFF, and a null value gives the same entry as an empty one.
TEST(TavDecorationTest, KeysBecomeEntries)
{
    // Worked through for DecorFF: the suffix FF is status 255, 010 is octal 8, 0x20 is read
    // despite the blanks around it, the letters b, i, u and s in either case add up to 15, the x
    // adds nothing, and the fourth field is ignored.
    const struct {
        const char* name;
        const char* value;
        uint32_t status, text, background;
        uint8_t font;
    } cases[] = {
        {"Decor1", "255,,B", 1, 255, 0xFFFFFFFF, 1},
        {"Decor8", ",0xC0C0C0,iu", 8, 0xFFFFFFFF, 0xC0C0C0, 6},
        {"DecorFF", "010, 0x20 ,bIuSx,0x99", 0xFF, 8, 0x20, 15},
        {"Decor", "", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {"Decor40", nullptr, 0x40, 0xFFFFFFFF, 0xFFFFFFFF, 0},
    };
    for (const auto& c : cases) {
        const TAV_DECORATION entry = TavParseDecoration(c.name, c.value);
        EXPECT_EQ(entry.m_nStatus, c.status) << c.name;
        EXPECT_EQ(entry.m_nText, c.text) << c.name;
        EXPECT_EQ(entry.m_nBackground, c.background) << c.name;
        EXPECT_EQ(entry.m_nFont, c.font) << c.name;
    }
}

TEST_F(TavStatusTest, DecorationsAndImagesByStatus)
{
    // Bit 4 is left out on purpose: status 8 is then expected to have image 2, which matches its
    // place among the folders 1, 2, 8 and 16 and not its bit number 3.
    for (uint32_t bit : {1u, 2u, 8u, 16u})
        Folder(40, 0, "", bit);
    Set("State", 1, {1});
    Set("State", 2, {8});
    Set("State", 4, {2});
    // Document 3 has been given no status, which makes it the case without a value.
    auto* status = Make<ClTavStatus>("State");
    ASSERT_EQ(status->GetDecorations().size(), 3u) << "every Decor key, any case";
    const struct {
        uint32_t number;
        HRESULT hr;
        DWORD text, background, font;
        int image;
    } cases[] = {
        {1, S_OK, 255, 0xFFFFFFFF, 1, 0},
        {2, S_OK, 0xFFFFFFFF, 0xC0C0C0, 6, 2},
        // No entry: the defaults, the font left as it was.
        {4, S_FALSE, 0xFF000000, 0xFFFFFFFF, 0x77, 1},
        // No value: the defaults.
        {3, S_FALSE, 0xFF000000, 0xFFFFFFFF, 0x77, 5},
    };
    for (const auto& c : cases) {
        On(status, c.number);
        // The start values are none of the expected results, so a result left unwritten shows up.
        // Without an entry both colours are still overwritten with defaults, while the font must
        // keep its 0x77.
        DWORD text = 1, background = 1, font = 0x77;
        EXPECT_EQ(AsAttr(status)->GetDecoration(&text, &background, &font), c.hr) << c.number;
        EXPECT_EQ(text, c.text) << c.number;
        EXPECT_EQ(background, c.background) << c.number;
        EXPECT_EQ(font, c.font) << c.number;
        EXPECT_EQ(AsAttr(status)->GetImageIndex(), c.image) << c.number;
    }
    // Without a current document there is no value list.
    auto* fresh = Make<ClTavStatus>("State");
    DWORD text = 1, background = 1, font = 0x77;
    // E_FAIL and -1 set this state apart from a document that has no status, which gives S_FALSE
    // and image 5.
    EXPECT_EQ(AsAttr(fresh)->GetDecoration(&text, &background, &font), E_FAIL);
    EXPECT_EQ(AsAttr(fresh)->GetImageIndex(), -1);
}

TEST_F(TavStatusTest, NewStatusFoldersTakeTheLowestFreeBitUnderTheRoot)
{
    // With 1, 2 and 8 taken the lowest free bit is 4, and once that is used the next is 16.
    for (uint32_t bit : {1u, 2u, 8u})
        Folder(40, 0, "", bit);
    auto* status = Make<ClTavStatus>("State");
    auto* view = static_cast<TavFolderView*>(status->GetInterface(&IID_TavFolderView));
    ULONG made = 0;
    // Parent 0 and the root's own handle mean the same. NewFolder hands back a handle, so the new
    // status has to be read through GetFolderId.
    ASSERT_EQ(view->NewFolder(0, &made), S_OK);
    EXPECT_EQ(view->GetFolderId(made), 4u);
    ASSERT_EQ(view->NewFolder(view->GetRootFolder(), &made), S_OK);
    EXPECT_EQ(view->GetFolderId(made), 16u);
    EXPECT_EQ(view->NewFolder(made, &made), E_FAIL) << "under a status folder";
    // Fills bits 32 up to 0x80000000; the next shift overflows the unsigned value to 0 and ends
    // the loop. Together with 1, 2, 4, 8 and 16 that makes 32 folders.
    for (uint32_t bit = 32; bit != 0; bit <<= 1)
        Folder(40, 0, "", bit);
    EXPECT_EQ(view->NewFolder(0, &made), E_FAIL) << "all 32 bits used";
}

TEST_F(TavStatusTest, StatusSearchYieldsTheDocumentsOfOneStatusFolder)
{
    for (uint32_t bit : {8u, 16u})
        Folder(40, 0, "", bit);
    Set("State", 2, {16});
    Set("State", 4, {16});
    Set("State", 1, {8});
    auto* status = Make<ClTavStatus>("State");
    auto* source = static_cast<TavSchSource*>(status->GetInterface(&IID_TavSchSource));
    EXPECT_EQ(source->GetPriority(), 20);
    const uint32_t sixteen = 16;
    // A non-null start value proves that the failing call clears the pointer.
    IUnknown* made = reinterpret_cast<IUnknown*>(1);
    // A status is a 32-bit value, so 3 bytes are refused and 4 are accepted.
    EXPECT_EQ(source->CreateSearchObject(&sixteen, 3, &made), E_FAIL);
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(source->CreateSearchObject(&sixteen, 4, &made), S_OK);
    ISchIterator* iterator = nullptr;
    ASSERT_EQ(made->QueryInterface(IID_ISchIterator, reinterpret_cast<void**>(&iterator)), S_OK);
    // The iterator holds its own reference, so the first pointer can go before the walk begins.
    made->Release();
    std::vector<uint32_t> found;
    ClDocId pos;
    // The walk ends on a result other than S_OK or on document number 0, whichever comes first.
    // Document 1 has status 8 and must not turn up.
    while (iterator->GetNext(&pos) == S_OK && pos.GetArtId() != 0)
        found.push_back(pos.GetArtId());
    iterator->Release();
    EXPECT_EQ(found, (std::vector<uint32_t>{2, 4}));
}

TEST_F(TavStatusTest, StatusFilterTestsTheFirstValuesLowBits)
{
    // Document 2 is the telling case: its first value 0x10000 would match the high half of the
    // status below, and its second value 0x10 the low half, yet neither may count.
    Set("Flag", 1, {0x10010});
    Set("Flag", 2, {0x10000, 0x10});
    Set("Flag", 4, {0x20});
    // Only the low half of 0xFFFF0030 takes part, so the test is against 0x0030, and the dump
    // further down prints just that.
    TAV_STATUS_SCH_INIT record{Base(), 42, 0xFFFF0030};
    IUnknown* made = nullptr;
    // The record is handed over by address with length 0, so the length tells the object nothing
    // about its size; the caller has to pass exactly this structure.
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClSchStatusBase), nullptr, IID_ISchFilter, reinterpret_cast<void**>(&made),
                             reinterpret_cast<LPBYTE>(&record), 0),
              S_OK);
    // The plain cast holds because IID_ISchFilter was the interface asked for.
    auto* filter = static_cast<ISchFilter*>(made);
    // 1: 0x0010 under the mask; 2: its first value's low bits are 0;
    // 3: no values at all; 4: 0x20 under the mask.
    const int want[] = {2, -2, -2, 2};
    for (uint32_t number = 1; number <= 4; ++number) {
        ClDocId id(number, 0);
        int answer = 0;
        EXPECT_EQ(filter->Check(&id, &answer), S_OK) << number;
        EXPECT_EQ(answer, want[number - 1]) << number;
    }
    char dump[64] = {};
    ASSERT_EQ(filter->Dump(dump, sizeof dump), S_OK);
    EXPECT_STREQ(dump, "Filter, Status 00000030");
    filter->Release();
    // A record without a base is refused at initialisation, so no object comes out.
    TAV_STATUS_SCH_INIT none{nullptr, 42, 1};
    EXPECT_EQ(SfcNewInstance(RUNTIME_CLASS(ClSchStatusBase), nullptr, IID_ISchFilter, reinterpret_cast<void**>(&made),
                             reinterpret_cast<LPBYTE>(&none), 0),
              E_FAIL);

    // Lists straight from the bytes: a count of 0, and a count that claims
    // a value past the list's length.
    std::array<uint8_t, kAttrValueBufSize> list{};
    // A list is a 32-bit length of what follows, a 32-bit count, then the elements. Length 4
    // covers the count alone. The 0xFFFF behind it would match the mask, so reading past the
    // length would give 2 and not -2.
    LeStore32(list.data(), 4);
    LeStore32(list.data() + 4, 0);
    LeStore32(list.data() + 8, 0xFFFF);
    EXPECT_EQ(TavStatusAnswer(list.data(), 0xFFFF), -2);
    LeStore32(list.data() + 4, 1);
    EXPECT_EQ(TavStatusAnswer(list.data(), 0xFFFF), -2);
    // Length 8 takes in the count and one 4-byte value, so the same bytes now match.
    LeStore32(list.data(), 8);
    EXPECT_EQ(TavStatusAnswer(list.data(), 0xFFFF), 2);
}

TEST_F(TavStatusTest, DirectoryFolderIsTheLevelOneFolderAboveTheValue)
{
    // The handles and the ids 1 to 4 are separate numbers: documents are filed by id, results are
    // compared by handle. Id 3 leads from Low over Middle to Top, while Alone is itself at level
    // one and is its own answer.
    const uint32_t top = Folder(41, 0, "Top", 1);
    const uint32_t middle = Folder(41, top, "Middle", 2);
    const uint32_t low = Folder(41, middle, "Low", 3);
    const uint32_t alone = Folder(41, 0, "Alone", 4);
    // Topic, TopicPlain and TopicLost share type 41, so what is written through one section is
    // read through the others.
    Set("TopicPlain", 1, {3});
    Set("TopicPlain", 2, {4});
    const struct {
        uint32_t number;
        HRESULT hr;
        uint32_t top;
    } cases[] = {{1, S_OK, top}, {2, S_OK, alone}, {3, S_FALSE, 0}};
    auto* dir = Make<ClTavDirFolder>("TopicPlain");
    auto* view = static_cast<TavFolderView*>(dir->GetInterface(&IID_TavFolderView));
    // One object goes through the documents in turn, so for document 3 the root must fall back to
    // 0 and not stay at the folder found before.
    for (const auto& c : cases) {
        TavCurObj* doc = Doc(c.number);
        EXPECT_EQ(AsAttr(dir)->SetCurObj(doc), c.hr) << c.number;
        doc->Release();
        EXPECT_EQ(view->GetRootFolder(), c.top) << c.number;
    }
    // Without an image attribute: sub-folders present, expanded, selected.
    EXPECT_EQ(dir->GetImageAttrId(), 0);
    // The numbers fit a sum of 1 for sub-folders, 2 for expanded and 4 for selected: Middle holds
    // Low and is expanded, 1 + 2 = 3; Low holds nothing and is selected, 4.
    EXPECT_EQ(view->GetFolderImageIndex(middle, 1, 0), 3);
    EXPECT_EQ(view->GetFolderImageIndex(low, 0, 1), 4);
    auto* lost = Make<ClTavDirFolder>("TopicLost");
    EXPECT_EQ(lost->GetImageAttrId(), 0) << "an attribute the base lacks";
    // With one: the first value of the folder's first document.
    Set("Flag", 1, {7});
    // Document 1 is the one filed in Low, so its Flag value 7 is there to be found, yet without an
    // image list the index must still be -1.
    auto* imaged = Make<ClTavDirFolder>("Topic");
    EXPECT_EQ(imaged->GetImageAttrId(), 42);
    auto* imagedView = static_cast<TavFolderView*>(imaged->GetInterface(&IID_TavFolderView));
    EXPECT_EQ(imagedView->GetFolderImageIndex(low, 0, 0), -1) << "no image list";
}

TEST_F(TavStatusTest, BooleanAttributeByActualValues)
{
    // One match among the values is enough: document 1 is true through its second value 3.
    // Document 3 gets no values and must give S_FALSE with the text "0".
    Set("Flag", 1, {2, 3});
    Set("Flag", 2, {2});
    Set("Flag", 4, {8, 0x10});
    auto* actual = Make<ClTavBoolAttr>("Actual");
    EXPECT_EQ(actual->GetActualValues(), (std::vector<uint32_t>{1, 3}));
    auto* octal = Make<ClTavBoolAttr>("ActualC");
    EXPECT_EQ(octal->GetActualValues(), (std::vector<uint32_t>{16, 8}));
    const struct {
        CCmdTarget* object;
        uint32_t number;
        HRESULT hr;
        uintptr_t truth;
    } cases[] = {
        {actual, 1, S_OK, 1}, {actual, 2, S_OK, 0}, {actual, 3, S_FALSE, 0},
        {octal, 4, S_OK, 1},  {octal, 1, S_OK, 0},
    };
    for (const auto& c : cases) {
        On(c.object, c.number);
        // The answer is carried in the pointer itself, as 0 or 1, and must not be dereferenced.
        // Starting from all ones shows that a false answer was really written, even with S_FALSE.
        const void* value = reinterpret_cast<const void*>(~uintptr_t{0});
        EXPECT_EQ(AsAttr(c.object)->GetValue(&value), c.hr) << c.number;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(value), c.truth) << c.number;
        EXPECT_STREQ(AsAttr(c.object)->GetValueText(','), c.truth ? "1" : "0") << c.number;
    }
    // A folder counts as true; an attribute the base lacks is allowed.
    EXPECT_EQ(AsAttr(actual)->SetCurObj(Item(Book(41), 1)), S_OK);
    const void* value = nullptr;
    EXPECT_EQ(AsAttr(actual)->GetValue(&value), S_OK);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(value), 1u);
    Make<ClTavBoolAttr>("ActualNone");

    // Lists straight from the bytes: elements of 8 bytes compare their
    // first 32 bits; a count past the length reads only what is there.
    const uint32_t three = 3;
    bool had = false;
    std::array<uint8_t, kAttrValueBufSize> list{};
    // No element width is written; it follows from the length and the count: (20 - 4) / 2 = 8
    // bytes. The elements therefore start at offsets 8 and 16, and the 3 is the second one.
    LeStore32(list.data(), 20);
    LeStore32(list.data() + 4, 2);
    LeStore32(list.data() + 8 + 8, 3);
    EXPECT_TRUE(TavHasActualValue(list.data(), &three, 1, &had));
    // Now (12 - 4) / 1 = 8 leaves one element, at offset 8, which is 0. The 3 at offset 16 is
    // still in the buffer but outside the list.
    LeStore32(list.data(), 12);
    LeStore32(list.data() + 4, 1);
    EXPECT_FALSE(TavHasActualValue(list.data(), &three, 1, &had)) << "the second element lies past the length";
    EXPECT_TRUE(had);
    // The last argument tells a list without values from one whose values do not match: it was
    // true just above and is false here.
    LeStore32(list.data() + 4, 0);
    EXPECT_FALSE(TavHasActualValue(list.data(), &three, 1, &had));
    EXPECT_FALSE(had);
}

}  // namespace
}  // namespace attribtest
