// The attribute object over the engine's fixture base: Init's refusals
// and its second call, DoNotCompactDocList's number forms, the texts of a
// value (the glue join, the engine's joined text, the default text and the
// format, the shared buffers' bounds and growth, an item's text), the
// current object, the image list through the window layer's double, the
// search-source slots, the stubs and access.
#include "storage/objects/tavattrib.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/baseopen/accmultydb.h"
#include "storage/tests/tavattribkit.h"
#include "storage/tests/tavobjectkit.h"

namespace attribtest {
namespace {

using imagelisttest::g_liveLists;
using imagelisttest::Images;

// The base's reference count.
int32_t References(CAccMultyDB* base)
{
    // Release returns the count left after it, so the pair reads the number of references and
    // leaves it as it was.
    base->AddRef();
    return base->Release();
}

TEST_F(TavAttribTest, InitNeedsADefinedTypeIdAndAStorage)
{
    AddAttr("NoTypeId", "DefaultText = x");
    AddAttr("Undefined", "TypeId = 999");
    AddAttr("Author", "TypeId = 10");
    Open();
    // NewAttr hands the object back even when its Init fails, so the refused object can be asked
    // for its type id and access: -1 and 0, not something left half set. 999 is well formed but
    // belongs to no definition of the base.
    for (const char* name : {"NoTypeId", "Undefined"}) {
        HRESULT hr = S_OK;
        TavAttr* attr = NewAttr(name, &hr);
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(hr, E_FAIL) << name;
        EXPECT_EQ(attr->GetTypeId(), -1) << name;
        EXPECT_EQ(attr->GetAccess(), 0) << name;
    }
    TavAttr* attr = Attr("Author");
    EXPECT_EQ(attr->GetTypeId(), 10);
    EXPECT_EQ(tavtest::InitWith(attr, nullptr, 0), E_FAIL);
    // A configuration that does not lead to a storage.
    EXPECT_EQ(tavtest::InitWith(attr, m_storageIni, 0), E_FAIL);
}

TEST_F(TavAttribTest, ASecondInitReleasesTheEarlierBase)
{
    AddAttr("Author", "TypeId = 10");
    Open();
    CAccMultyDB* base = Base();
    // The pointer from Base is borrowed and adds nothing to the count, so the difference from this
    // reading is what the attribute itself holds.
    const int32_t before = References(base);
    TavAttr* attr = Attr("Author");
    EXPECT_EQ(References(base), before + 1);
    // The second Init takes a reference to the same base again. The count stays at before + 1 only
    // if the first one was given back; a leak would show as before + 2.
    EXPECT_EQ(InitOn(attr, "Author"), S_OK);
    EXPECT_EQ(References(base), before + 1);
    // The list holds just this one object. It is emptied so that the tear-down does not release
    // the object again after the release by hand below.
    m_objects.clear();
    attr->Release();
    EXPECT_EQ(References(base), before);
}

TEST_F(TavAttribTest, DoNotCompactDocListReadsAnyBase)
{
    const struct {
        const char* value;  // null: no key
        // The prefix picks the base: 0x1F is 16 + 15 = 31 and the leading zero of 010 makes it
        // octal, 8 and not 10. A missing key and a text that is no number both give 0.
        uint32_t want;
    } cases[] = {{nullptr, 0}, {"12", 12}, {"0x1F", 31}, {"010", 8}, {"junk", 0}};
    // The sections are named A0 to A4 after the case's index. A null value writes no key line at
    // all, which is a different case from a key with a bad value. All of them are added before
    // Open writes the configuration.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string body = cases[i].value ? std::string("\nDoNotCompactDocList = ") + cases[i].value : "";
        AddAttr("A" + std::to_string(i), "TypeId = 10" + body);
    }
    Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The getter is called on the class itself, so the object is made directly and not through
        // NewAttr. It is therefore not in m_objects, and the InternalRelease at the end of the
        // pass is what frees it.
        auto* attr = new ClTavAttrib;
        EXPECT_EQ(InitOn(static_cast<TavAttr*>(attr->GetInterface(&IID_TavAttr)), "A" + std::to_string(i)), S_OK);
        EXPECT_EQ(attr->GetDoNotCompactDocList(), cases[i].want) << (cases[i].value ? cases[i].value : "none");
        attr->InternalRelease();
    }
}

TEST_F(TavAttribTest, GlueJoinsTheValuesElseTheEnginesTextStands)
{
    AddAttr("Glued", "TypeId = 10\nGlue = \" / \"");
    AddAttr("Plain", "TypeId = 10");
    // Editable, since SetTexts writes the values into the store.
    Open(true);
    SetTexts(1, 10, {"a", "b", "c"});
    TavCurObj* doc = Doc(1);
    // With a Glue key the separator asked for is ignored, and the quotes in the section keep the
    // blanks around the slash. Without the key the separator stands between the values, and a
    // separator of 0 puts nothing there.
    const struct {
        const char* section;
        char separator;
        const char* want;
    } cases[] = {
        {"Glued", ';', "a / b / c"},
        {"Glued", 0, "a / b / c"},
        {"Plain", ';', "a;b;c"},
        {"Plain", 0, "abc"},
    };
    for (const auto& c : cases) {
        TavAttr* attr = Attr(c.section);
        ASSERT_EQ(attr->SetCurObj(doc), S_OK);
        EXPECT_STREQ(attr->GetValueText(c.separator), c.want) << c.section << " " << int(c.separator);
        EXPECT_STREQ(attr->GetDisplayText(c.separator), c.want) << c.section;
    }
    doc->Release();
}

TEST_F(TavAttribTest, TheGlueJoinGrowsPastAnyFixedBuffer)
{
    // The length is chosen for a round total: the texts take 1 + 1 + 2 characters and the two
    // glues 2 * 4998 = 9996, which makes 10000.
    const std::string glue(4998, 'g');
    AddAttr("Glued", "TypeId = 10\nGlue = " + glue);
    Open(true);
    SetTexts(1, 10, {"a", "b", "cc"});
    TavCurObj* doc = Doc(1);
    TavAttr* attr = Attr("Glued");
    ASSERT_EQ(attr->SetCurObj(doc), S_OK);
    const std::string text = attr->GetValueText(0);
    EXPECT_EQ(text.size(), 10000u);
    EXPECT_EQ(text, "a" + glue + "b" + glue + "cc");
    doc->Release();
}

TEST_F(TavAttribTest, DefaultTextAndFormat)
{
    // The default text "ab" replaces %1, so the result is 598 + 2 = 600 characters, above the
    // limit and answered with an empty text. The section Fits gives 510 + 1 = 511, which still
    // passes whole.
    const std::string longFormat = std::string(598, 'x') + "%1";
    AddAttr("Bracketed", "TypeId = 10\nDefaultText = —\nFormat = [%1]");
    AddAttr("Second", "TypeId = 10\nDefaultText = —\nFormat = %2");
    AddAttr("Long", "TypeId = 10\nDefaultText = ab\nFormat = " + longFormat);
    AddAttr("Fits", "TypeId = 10\nDefaultText = a\nFormat = " + std::string(510, 'x') + "%1");
    AddAttr("Plain", "TypeId = 10\nDefaultText = —");
    Open();
    const struct {
        const char* section;
        uint32_t document;
        std::string want;
    } cases[] = {
        {"Bracketed", 3, "[—]"},                            // no value
        {"Bracketed", 1, "[Иванов]"},                       // a value
        {"Second", 3, ""},                                  // an insert beyond the argument
        {"Long", 3, ""},                                    // 600 characters
        {"Fits", 3, std::string(510, 'x') + "a"},           // 511: the most
        {"Plain", 3, "—"},
        {"Plain", 1, "Иванов"},
    };
    // Document 3 has no author and so shows the default text, while document 1 has one. The format
    // is applied to whichever of the two is chosen, as the two Bracketed cases show.
    for (const auto& c : cases) {
        TavCurObj* doc = Doc(c.document);
        TavAttr* attr = Attr(c.section);
        ASSERT_EQ(attr->SetCurObj(doc), S_OK);
        const char* text = attr->GetValueText(';');
        ASSERT_NE(text, nullptr) << c.section;
        EXPECT_EQ(text, c.want) << c.section << " " << c.document;
        doc->Release();
    }
}

TEST_F(TavAttribTest, AnItemWithoutAttributeSourceHasTheEmptyText)
{
    AddAttr("Bracketed", "TypeId = 10\nDefaultText = —\nFormat = [%1]");
    Open();
    TavAttr* attr = Attr("Bracketed");
    // The handle only has to be non-zero here. Without a source neither the default text nor the
    // format comes into play: the text is empty, not "[—]".
    ASSERT_EQ(attr->SetCurObj(Item(nullptr, 0x1234)), S_OK);
    EXPECT_STREQ(attr->GetValueText(0), "");
    // Starts as a non-null pointer, so the check below proves that a failed GetValue clears its
    // output.
    const void* value = attr;
    EXPECT_EQ(attr->GetValue(&value), E_FAIL);
    EXPECT_EQ(value, nullptr);
    // An item without a handle has no id: no text at all.
    ASSERT_EQ(attr->SetCurObj(Item(nullptr, 0)), S_OK);
    EXPECT_EQ(attr->GetValueText(0), nullptr);
}

TEST_F(TavAttribTest, SetCurObjNullLeavesNoCurrentObject)
{
    AddAttr("Author", "TypeId = 10\nDefaultText = x");
    Open();
    TavAttr* attr = Attr("Author");
    TavCurObj* doc = Doc(1);
    ASSERT_EQ(attr->SetCurObj(doc), S_OK);
    EXPECT_STREQ(attr->GetValueText(0), "Иванов");
    // The call reports an error and still drops the earlier document. The text then is null,
    // neither the old author nor the default text "x", because there is no object to have a value.
    EXPECT_EQ(attr->SetCurObj(nullptr), E_INVALIDARG);
    EXPECT_EQ(attr->GetValueText(0), nullptr);
    const void* value = nullptr;
    EXPECT_EQ(attr->GetValue(&value), E_FAIL);
    doc->Release();
}

TEST_F(TavAttribTest, TheImageIndexFollowsTheImageList)
{
    AddAttr("Plain", "TypeId = 10");
    AddAttr("Pictured", "TypeId = 10\nImageList = \"m,#130,16,1,2\"");
    Open();
    TavAttr* plain = Attr("Plain");
    EXPECT_EQ(plain->GetImageIndex(), -1);
    // A non-null start value shows that the failed call resets the handle.
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(1);
    EXPECT_EQ(plain->GetImageList(&list), E_FAIL);
    EXPECT_EQ(list, nullptr);

    // Counted before the object exists, so that its own list can be told from the one handed out
    // by GetImageList.
    const int live = g_liveLists;
    TavAttr* pictured = Attr("Pictured");
    EXPECT_EQ(pictured->GetImageIndex(), 0);
    ASSERT_EQ(pictured->GetImageList(&list), S_OK);
    EXPECT_EQ(Images(list), (std::vector<int>{11, 12}));
    // The list handed out belongs to the caller. After this release one list more than at the
    // start is alive, the object's own, and it goes only with the object.
    SrvImageList_Release(&list);
    EXPECT_EQ(g_liveLists, live + 1) << "the object keeps its own list";
    // The attribute image interface is the same part.
    TavAttrImg* images = nullptr;
    ASSERT_EQ(pictured->QueryInterface(IID_TavAttrImg, reinterpret_cast<void**>(&images)), S_OK);
    EXPECT_EQ(images->GetImageIndex(), 0);
    images->Release();
    // Taken out of m_objects first, or the tear-down would release the object a second time.
    m_objects.erase(std::find(m_objects.begin(), m_objects.end(), pictured));
    pictured->Release();
    EXPECT_EQ(g_liveLists, live) << "destroyed with the object";
}

TEST_F(TavAttribTest, SearchSourceSlotsAndStubs)
{
    AddAttr("Author", "TypeId = 10");
    Open();
    TavAttr* attr = Attr("Author");
    TavSchSource* source = nullptr;
    ASSERT_EQ(attr->QueryInterface(IID_TavSchSource, reinterpret_cast<void**>(&source)), S_OK);
    EXPECT_EQ(source->GetTypeId(), 10);
    IUnknown* made = nullptr;
    EXPECT_EQ(source->CreateSearchObject(nullptr, 0, &made), E_NOTIMPL);
    EXPECT_EQ(source->GetPriority(), 20);
    source->Release();
    IPrepLight* light = nullptr;
    ASSERT_EQ(attr->QueryInterface(IID_IPrepLight, reinterpret_cast<void**>(&light)), S_OK);
    EXPECT_EQ(light->Prepare(nullptr, nullptr), E_NOTIMPL);
    light->Release();
    TavTextQuery* query = nullptr;
    ASSERT_EQ(attr->QueryInterface(IID_TavTextQuery, reinterpret_cast<void**>(&query)), S_OK);
    HRESULT parsed = S_OK;
    EXPECT_EQ(query->GetParseResult(&parsed), E_NOTIMPL);
    EXPECT_EQ(query->Reserved6(nullptr, nullptr), E_NOTIMPL);
    query->Release();
    // Starts as the attribute itself, so the null check shows that the slot clears its output
    // although it is not implemented.
    IUnknown* object = attr;
    EXPECT_EQ(attr->GetValueObject(&object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(attr->HasValueObject(), E_NOTIMPL);
    EXPECT_EQ(attr->GetDecoration(nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(attr->IsComputed(), S_OK);
}

TEST_F(TavAttribTest, AccessOfAReadOnlyAndAnEditableBase)
{
    AddAttr("Author", "TypeId = 10");
    AddAttr("Binder", "TypeId = 14");
    // The read-only pass has to come first: Open sets the edit key when asked to but does not
    // remove it, so a pass after the editable one would be editable too.
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "editable" : "read only");
        Open(edit);
        EXPECT_EQ(Attr("Author")->GetAccess(), edit ? 3 : 1);
        // Values kept only as the binders' folders: the book decides.
        EXPECT_EQ(Attr("Binder")->GetAccess(), 3);
        // A second Open in the same test needs the first storage gone. The members are emptied by
        // hand because TearDown releases them without resetting them, and the framework calls it
        // once more after the test.
        TearDown();
        m_objects.clear();
        m_clone = nullptr;
        m_storage = nullptr;
        m_storageIni = nullptr;
        // Puts back the window hooks that TearDown removed, for the next pass and its image lists.
        SetUp();
    }
}

}  // namespace
}  // namespace attribtest
