// The folder list's configuration: sorts and columns listed by key prefix
// in section order, created all or nothing; attributes shared by "TypeId"
// and sorts by "_Attrib" text; the default sort; a column's sort and
// width; the out-of-range answers; refused server files; and the
// configured objects' copies and destruction giving every reference back.
// Each test writes a small configuration and counts the kit's attributes.
#include <clocale>
#include <cmath>
#include <filesystem>

#include "common/gui/tests/folderlisttestutil.h"
#include "platform/framework/olelock.h"

namespace fs = std::filesystem;
using namespace flisttest;

namespace {

// A list section with these keys and the sections they name.
std::string ListOf(const std::string& keys, const std::string& sections)
{
    // The sections follow the keys directly, so keys must end with a line break or the first
    // section header would join the last key.
    return "[List]\n" + keys + sections;
}

// Both sections refer to [AttrName], so a configuration that uses either must also supply that
// section, as the tests do with Attr.
const std::string kNameSort = "[SortName]\nName = По имени\n_Attrib = [AttrName]\n";
const std::string kNameColumn = "[ColName]\nName = Имя\n_Attrib = [AttrName]\n";

TEST_F(FolderListTest, MadeByRunTimeClassAnsweringItsInterfacesAndHoldingTheModule)
{
    m_ini = std::make_unique<OrvParamTestIni>("List", StandardText());
    // The module's lock count shows whether the provider holds the module: one more while it
    // lives, the old value after its last release.
    const LONG locks = AfxOleGetLockCount();
    OrvIListData* data = nullptr;
    ASSERT_EQ(m_ini->Get()->NewInstance(RUNTIME_CLASS(ClOrvFolderList), nullptr, IID_OrvIListData,
                                        reinterpret_cast<void**>(&data), nullptr, nullptr, 0),
              S_OK);
    EXPECT_EQ(AfxOleGetLockCount(), locks + 1);
    for (const IID* iid : {&IID_ISrvInitInstance, &IID_ISrvGetInterface, &IID_OrvIListData, &IID_OrvIListColumns,
                           &IID_OrvIListSorts, &IID_OrvIListConfig}) {
        IUnknown* part = nullptr;
        EXPECT_EQ(data->QueryInterface(*iid, reinterpret_cast<void**>(&part)), S_OK);
        // Given back at once, so that data is the only reference left when the final Release is
        // expected to answer 0.
        if (part)
            part->Release();
    }
    OrvIListConfig* config = nullptr;
    ASSERT_EQ(data->QueryInterface(IID_OrvIListConfig, reinterpret_cast<void**>(&config)), S_OK);
    OrvIListSorts* sorts = nullptr;
    data->QueryInterface(IID_OrvIListSorts, reinterpret_cast<void**>(&sorts));
    // GetSorts lends its pointer, so sorts is released once, for the QueryInterface above, and not
    // again for this call.
    EXPECT_EQ(config->GetSorts(), sorts) << "its own sorts, without a reference";
    sorts->Release();
    config->Release();
    EXPECT_EQ(data->Release(), 0u);
    EXPECT_EQ(AfxOleGetLockCount(), locks);
    EXPECT_TRUE(ClGuiKitAttr::Alive().empty());
}

TEST_F(FolderListTest, SortKeysAreTakenByPrefixWithoutCaseInSectionOrder)
{
    // "X_Sort" contains the prefix but does not begin with it, so [S4] is left out. "_SORT2"
    // differs only in case and "_Sorting" merely begins with the prefix; both count. The column is
    // there because a list without one fails to initialise.
    const std::string text = ListOf(
        "_Sort1 = [S1]\nX_Sort = [S4]\n_SORT2 = [S2]\n_Sorting = [S3]\n_Column = [ColName]\n",
        "[S1]\nName = один\n_Attrib = [AttrName]\n[S2]\nName = два\n_Attrib = [AttrName]\n"
        "[S3]\nName = три\n_Attrib = [AttrName]\n[S4]\nName = четыре\n_Attrib = [AttrName]\n" +
            kNameColumn + Attr("AttrName", 1));
    ASSERT_EQ(Make(text), S_OK);
    auto* sorts = Query<OrvIListSorts>(IID_OrvIListSorts);
    ASSERT_EQ(sorts->GetCount(), 3);
    EXPECT_STREQ(sorts->GetName(0), "один");
    EXPECT_STREQ(sorts->GetName(1), "два");
    EXPECT_STREQ(sorts->GetName(2), "три");
}

// A configuration that Init must refuse, with the reason shown when the test fails.
struct FailingConfig {
    const char* what;
    std::string text;
};

class FolderListInitFailure : public FolderListTest, public ::testing::WithParamInterface<FailingConfig> {};

// The provider itself outlives the failed Init, so its attribute and sort lists can be checked:
// both must be empty, including what was made before the bad section was met.
TEST_P(FolderListInitFailure, InitFailsAndKeepsNoAttribute)
{
    EXPECT_EQ(Make(GetParam().text), E_FAIL) << GetParam().what;
    EXPECT_TRUE(ClGuiKitAttr::Alive().empty()) << "every attribute made on the way is deleted";
    EXPECT_EQ(m_pProvider->TestAttributes().GetCount(), 0);
    EXPECT_EQ(m_pProvider->TestSorts().GetCount(), 0);
}

// The cases fail at different depths. In the second, a good sort and its attribute already exist
// when [Bad] is reached; in the third, a sort and a column do. Those prove that finished work is
// undone, while the first and last have a plain gap in the list section.
INSTANTIATE_TEST_SUITE_P(
    Configurations, FolderListInitFailure,
    ::testing::Values(
        FailingConfig{"no _Column key", ListOf("_Sort1 = [SortName]\n", kNameSort + Attr("AttrName", 1))},
        FailingConfig{"a sort without _Attrib after a good one",
                      ListOf("_Sort1 = [SortName]\n_Sort2 = [Bad]\n_Column1 = [ColName]\n",
                             kNameSort + "[Bad]\nName = плохая\n" + kNameColumn + Attr("AttrName", 1))},
        FailingConfig{"a column without _Attrib",
                      ListOf("_Sort1 = [SortName]\n_Column1 = [ColName]\n_Column2 = [Bad]\n",
                             kNameSort + kNameColumn + "[Bad]\nName = плохая\n" + Attr("AttrName", 1))},
        FailingConfig{"a column whose attribute has no class",
                      ListOf("_Column1 = [ColName]\n", kNameColumn + "[AttrName]\nTypeId = 1\n")},
        FailingConfig{"a sort key that refers to no section",
                      ListOf("_Sort1 = nowhere\n_Column1 = [ColName]\n", kNameColumn + Attr("AttrName", 1))}));

TEST_F(FolderListTest, ReferencesToEqualTypeIdsShareOneAttribute)
{
    // The count of created attributes runs on across tests, so it starts again from 0 here.
    ClGuiKitAttr::ResetCreated();
    // [A1] and [A2] are different sections with the same TypeId 9, so sharing cannot come from the
    // section name.
    const std::string text =
        ListOf("_Column1 = [C1]\n_Column2 = [C2]\n",
               "[C1]\nName = один\n_Attrib = [A1]\n[C2]\nName = два\n_Attrib = [A2]\n" + Attr("A1", 9) + Attr("A2", 9));
    ASSERT_EQ(Make(text), S_OK);
    EXPECT_EQ(ClGuiKitAttr::Created(), 1) << "one CreateInstance for both sections";
    EXPECT_EQ(m_pProvider->TestAttributes().GetCount(), 1);
}

TEST_F(FolderListTest, DefaultSortIsSharedByAttribTextOrAppendedOrNone)
{
    ASSERT_EQ(Make(), S_OK);
    auto* sorts = Query<OrvIListSorts>(IID_OrvIListSorts);
    EXPECT_EQ(sorts->GetCount(), 2) << "the default sort's _Attrib text equals _Sort1's";
    EXPECT_EQ(sorts->GetCurrentSort(), sorts->GetHandle(0));
    EXPECT_EQ(sorts->GetCurrentIndex(), 0);
    // The provider is released and cleared by hand before Make builds the next one. The sorts
    // pointer belongs to the old provider and has to be queried again.
    m_pProvider->InternalRelease();
    m_pProvider = nullptr;

    const std::string base = "_Sort1 = [SortName]\n_Column1 = [ColName]\n";
    ASSERT_EQ(Make(ListOf(base + "_Default_Sort = [Other]\n",
                          kNameSort + kNameColumn + "[Other]\nName = другая\n_Attrib = [A2]\n" + Attr("AttrName", 1) +
                              Attr("A2", 2))),
              S_OK);
    sorts = Query<OrvIListSorts>(IID_OrvIListSorts);
    EXPECT_EQ(sorts->GetCount(), 2) << "a new sort is appended";
    // [Other] has another _Attrib text than [SortName], so it cannot share sort 0 and becomes sort
    // 1, the current one.
    EXPECT_EQ(sorts->GetCurrentIndex(), 1);
    m_pProvider->InternalRelease();
    m_pProvider = nullptr;

    // Unlike a bad "_Sort" key, a default sort that names no section or a section without _Attrib
    // does not fail Init; the list just has no current sort.
    for (const std::string& nowhere : {std::string("_Default_Sort = none\n"),
                                       std::string("_Default_Sort = [NoAttrib]\n")}) {
        ASSERT_EQ(Make(ListOf(base + nowhere, kNameSort + kNameColumn + "[NoAttrib]\nName = x\n" +
                                                  Attr("AttrName", 1))),
                  S_OK);
        sorts = Query<OrvIListSorts>(IID_OrvIListSorts);
        EXPECT_EQ(sorts->GetCurrentSort(), -1) << nowhere;
        EXPECT_EQ(sorts->GetCurrentIndex(), -1);
        // Without a current sort the answer is FALSE, so FALSE alone does not prove a descending
        // sort.
        EXPECT_EQ(sorts->IsCurrentAscending(), FALSE);
        EXPECT_EQ(sorts->GetCount(), 1);
        m_pProvider->InternalRelease();
        m_pProvider = nullptr;
    }
}

TEST_F(FolderListTest, ColumnSortIsItsOwnOrTheFirstOnItsAttributeOrNone)
{
    // [SortDate] is listed first to make the name sort index 1, so an answer of sort 1 cannot be a
    // mere default to the first sort.
    const std::string text =
        ListOf("_Sort1 = [SortDate]\n_Sort2 = [SortName]\n_Column1 = [ColName]\n_Column2 = [ColDate]\n"
               "_Column3 = [ColOther]\n",
               "[SortDate]\nName = По дате\n_Attrib = [AttrDate]\n" + kNameSort + kNameColumn +
                   "[ColDate]\nName = Дата\n_Attrib = [AttrDate]\n_Sort = [SortName]\n"
                   "[ColOther]\nName = Прочее\n_Attrib = [AttrOther]\n" +
                   Attr("AttrName", 1) + Attr("AttrDate", 2) + Attr("AttrOther", 3));
    ASSERT_EQ(Make(text), S_OK);
    auto* sorts = Query<OrvIListSorts>(IID_OrvIListSorts);
    auto* columns = Query<OrvIListColumns>(IID_OrvIListColumns);
    EXPECT_EQ(columns->GetSortHandle(0), sorts->GetHandle(1)) << "no _Sort: the first sort on its attribute";
    // Sort 0 is on this column's attribute, yet the column's own _Sort wins over it.
    EXPECT_EQ(columns->GetSortHandle(1), sorts->GetHandle(1)) << "its own _Sort, shared by _Attrib text";
    EXPECT_EQ(columns->GetSortHandle(2), -1) << "no sort on its attribute";
    // Columns 0 and 1 both use sort 1 and the first of them is answered. Sort 0 belongs to no
    // column, since the only column on its attribute chose another sort.
    EXPECT_EQ(columns->FindBySortHandle(sorts->GetHandle(1)), 0);
    EXPECT_EQ(columns->FindBySortHandle(sorts->GetHandle(0)), -1);
    // The column's _Sort found the existing name sort by its _Attrib text, so no third sort was
    // added.
    EXPECT_EQ(sorts->GetCount(), 2);
}

TEST_F(FolderListTest, SortFlagsAndOutOfRangeAnswers)
{
    ASSERT_EQ(Make(), S_OK);
    auto* sorts = Query<OrvIListSorts>(IID_OrvIListSorts);
    auto* columns = Query<OrvIListColumns>(IID_OrvIListColumns);
    // Sort 0: defaults (ascending, switchable, not mixed); sort 1: "0", "0", "1".
    EXPECT_EQ(sorts->IsAscending(0), TRUE);
    EXPECT_EQ(sorts->CanSwitchDir(0), TRUE);
    EXPECT_EQ(sorts->IsMixed(0), FALSE);
    EXPECT_EQ(sorts->IsAscending(1), FALSE);
    EXPECT_EQ(sorts->CanSwitchDir(1), FALSE);
    // Callers must test IsMixed for non-zero: a comparison with TRUE would fail for 4.
    EXPECT_EQ(sorts->IsMixed(1), 4) << "the bit's value";
    // A negative index is valid here and stands for the current sort, which is sort 0 and can be
    // switched; index 2, past the end, answers FALSE below.
    EXPECT_EQ(sorts->CanSwitchDir(-1), TRUE) << "negative: the current sort";
    EXPECT_EQ(sorts->IsMixed(-1), FALSE);
    EXPECT_EQ(sorts->IsCurrentAscending(), TRUE);

    // With two sorts and two columns, 2 is the first index past the end. Names give "***", handles
    // -1, flags FALSE and sizes 0.
    EXPECT_STREQ(sorts->GetName(2), "***");
    EXPECT_EQ(sorts->IsAscending(2), FALSE);
    EXPECT_EQ(sorts->GetHandle(2), -1);
    EXPECT_EQ(sorts->CanSwitchDir(2), FALSE);
    EXPECT_EQ(sorts->IsMixed(2), FALSE);
    EXPECT_EQ(columns->GetCount(), 2);
    EXPECT_STREQ(columns->GetName(0), "Имя");
    EXPECT_DOUBLE_EQ(columns->GetRelativeSize(0), 0.5);
    EXPECT_DOUBLE_EQ(columns->GetRelativeSize(1), 1.0) << "Size defaults to 1";
    EXPECT_STREQ(columns->GetName(2), "***");
    EXPECT_DOUBLE_EQ(columns->GetRelativeSize(2), 0.0);
    EXPECT_EQ(columns->GetSortHandle(2), -1);
    // For columns a negative index has no special meaning and is simply out of range.
    EXPECT_EQ(columns->GetSortHandle(-1), -1);
}

TEST(FolderListSize, ParsedInTheClassicFormWithThePrefixRule)
{
    // A leading number is enough: "0.5x" gives 0.5, and "0,25" stops at the comma and gives 0. A
    // text without a number, a negative value or one that is not finite falls back to 1, as does
    // "1e999", which overflows. Zero is a valid size and is kept.
    const struct {
        const char* text;
        double size;
    } cases[] = {{"0.25", 0.25}, {"0.5x", 0.5}, {"  2", 2.0},  {"+.75", 0.75}, {"1e-1", 0.1}, {"0", 0.0},
                 {"abc", 1.0},   {"nan", 1.0},  {"-1", 1.0},   {"inf", 1.0},   {"1e999", 1.0}, {"", 1.0},
                 {"0,25", 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OrvParseRelativeSize(c.text), c.size) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(OrvParseRelativeSize(nullptr), 1.0);

    // Under a decimal-comma locale, where one is installed, the point still
    // separates, and the process locale is left as it was.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The first of these locales that is installed is tried and the loop ends; with none installed
    // this part checks nothing.
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.CP1251", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (!std::setlocale(LC_ALL, name))
            continue;
        EXPECT_DOUBLE_EQ(OrvParseRelativeSize("0.25"), 0.25) << name;
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), name);
        break;
    }
    // The name was copied into a string because a later setlocale call may overwrite the text
    // returned earlier. Restoring it keeps the locale from leaking into other tests.
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(FolderListTest, AServerFileInABaseFolderIsRefusedAndInitFailsCleanly)
{
    // The process id in the folder's name keeps test runs at the same time apart.
    const fs::path base = fs::temp_directory_path() / ("flistbase_" + std::to_string(::getpid()));
    fs::create_directories(base);
    const char* bin = std::getenv("ORV_TEST_BINDIR");
    ASSERT_NE(bin, nullptr);
    // A copy of the real server file, so the refusal comes from where it lies and not from a
    // missing or broken library.
    fs::copy_file(fs::path(bin) / "OrvTestGuiAttr.so", base / "OrvTestGuiAttr.so",
                  fs::copy_options::overwrite_existing);
    // The kit's text is a class id, a comma and a file; only the id is kept, to be joined with the
    // path of the copy.
    const std::string clsid = GuiKitAttrClsid().substr(0, GuiKitAttrClsid().find(','));
    const std::string text = ListOf("_Column1 = [ColName]\n", kNameColumn + "[AttrName]\nTypeId = 1\nCLSID = " +
                                                                  clsid + "," + (base / "OrvTestGuiAttr.so").string() +
                                                                  "\n");
    m_ini = std::make_unique<OrvParamTestIni>("List", text);
    ClOrvFolderListObjAttribute attribute;
    // Create looks for the CLSID in the section its key refers to, here [ColName], which has only
    // a name and an _Attrib.
    EXPECT_EQ(attribute.Create(m_ini->Get(), "_Column1"), E_FAIL) << "the column section has no CLSID";
    {
        IniSectionGuard guard(m_ini->Get());
        // From inside the column's section "_Attrib" leads to [AttrName], whose CLSID names the
        // copied file. The refusal then shows as a code of its own instead of E_FAIL.
        ASSERT_EQ(m_ini->Get()->SetSection("_Column1"), S_OK);
        EXPECT_EQ(attribute.Create(m_ini->Get(), "_Attrib"), static_cast<HRESULT>(0x80004014));
    }
    EXPECT_EQ(attribute.GetAttr(), nullptr);

    const LONG locks = AfxOleGetLockCount();
    IUnknown* made = nullptr;
    // Through a whole provider the same refusal comes out as plain E_FAIL, with a null result and
    // no module lock left behind.
    EXPECT_EQ(m_ini->Get()->NewInstance(RUNTIME_CLASS(ClOrvFolderList), nullptr, IID_OrvIListData,
                                        reinterpret_cast<void**>(&made), nullptr, nullptr, 0),
              E_FAIL);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(AfxOleGetLockCount(), locks) << "the failed provider is gone";
    EXPECT_TRUE(ClGuiKitAttr::Alive().empty());
    fs::remove_all(base);
}

TEST_F(FolderListTest, ConfiguredObjectsCopyAndGiveBackTheirReferences)
{
    m_ini = std::make_unique<OrvParamTestIni>("List", StandardText());
    ISrvIniData* ini = m_ini->Get();
    // Release answers the count that remains, so an AddRef and Release pair reads the count and
    // leaves it unchanged.
    auto refsOf = [](IUnknown* object) {
        object->AddRef();
        return object->Release();
    };
    // The baseline for the end of the test, taken before the objects in the block open their
    // section handles.
    const ULONG iniRefs = refsOf(ini);
    {
        // Declared before sorts, which is given its address, so it is destroyed after sorts.
        ClOrvFolderListObjAttributes attributes;
        ClOrvFolderListObjSorts sorts(&attributes);
        ASSERT_EQ(sorts.Create(ini), S_OK);
        ASSERT_EQ(attributes.GetCount(), 2);
        // The handle of an attribute is the address of its object as a number, and GetObjectA
        // finds the object again by it.
        ClOrvFolderListObjAttribute* first = attributes.GetObjectA(reinterpret_cast<LONG_PTR>(attributes.At(0)));
        ASSERT_NE(first, nullptr);
        TavAttr* attr = first->GetAttr();
        const ULONG attrRefs = refsOf(attr);
        EXPECT_GT(refsOf(ini), iniRefs) << "the section handles hold the configuration";
        {
            ClOrvFolderListObjAttribute copy(*first);
            EXPECT_EQ(refsOf(attr), attrRefs + 1) << "a copy takes its own reference";
            EXPECT_EQ(ini->IsSameSection(&copy.GetSection(), &first->GetSection()), 1);
            EXPECT_EQ(copy.GetTypeId(), first->GetTypeId());
            ClOrvFolderListObjAttribute assigned;
            assigned = copy;
            // The copy and the assigned object hold one reference each, hence 2 more; both end
            // with the block and the count returns to attrRefs.
            EXPECT_EQ(refsOf(attr), attrRefs + 2);
        }
        EXPECT_EQ(refsOf(attr), attrRefs);

        IUnknown* got = nullptr;
        EXPECT_EQ(sorts.GetInterface(sorts.GetHandle(0), &got), S_OK);
        EXPECT_EQ(got, attr);
        // GetInterface hands out a reference, which the caller has to give back.
        got->Release();
        // 12345 is the handle of no object. An unknown handle is refused by these calls, and
        // GetInterface also clears got, which still held the earlier pointer.
        EXPECT_EQ(sorts.GetInterface(12345, &got), E_FAIL);
        EXPECT_EQ(got, nullptr);
        EXPECT_STREQ(attributes.GetText(12345, ';'), "***");
        EXPECT_EQ(attributes.SetText(12345, "x"), E_FAIL);
        EXPECT_EQ(sorts.GetObjectA(12345), nullptr);
    }
    EXPECT_EQ(refsOf(ini), iniRefs) << "every section handle closed";
    EXPECT_TRUE(ClGuiKitAttr::Alive().empty()) << "every attribute released";
}

}  // namespace
