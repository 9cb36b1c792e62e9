// Stored inquiries over fakes of the storage objects: items made for the
// visible attributes; an outside XML query turned into byte-exact condition
// binary parts, display sub-nodes and highlight data (text and folder
// conditions, folder selection by name, prefix, case and id, nested ITEM
// refinement and its depth cap); the inquiry saved as saved-search folders
// with its documents and restored from them into the same dumps; and the
// edge cases of empty inquiries, the default name and folder 0.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classlib/services/sfcxml.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfdatabaseattrib.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/tests/inquiryfakes.h"
#include "common/model/tests/inquiryserver/inquiryserver.h"
#include "common/model/tests/orvparamtestini.h"
#include "common/model/tsinquiry.h"
#include "base/comhelp.h"
#include "platform/win/module.h"

namespace {

// An inquiry whose storage seams answer with the fakes.
class ClTestInquiry : public TSInquiry {
public:
    using TSInquiry::TSInquiry;
    // Borrowed pointers to the fakes: the map holds no reference, so the sources must outlive the
    // inquiry. An attribute without an entry is one whose search source cannot be had.
    std::map<const ClNfAttrib*, TavSchSource*> m_sources;
    // Also borrowed. Left null, it makes GetStorageInterface fail, which is how the saving test
    // takes the storage away from an inquiry.
    TavStorage* m_pFakeStorage = nullptr;

protected:
    // Follows the COM rule for out parameters: on success the caller gets a counted reference that
    // it must release, on failure a null pointer together with E_FAIL.
    HRESULT GetAttrSchSource(ClNfAttrib* attribute, TavSchSource** out) override
    {
        const auto found = m_sources.find(attribute);
        *out = found == m_sources.end() ? nullptr : found->second;
        if (!*out)
            return E_FAIL;
        (*out)->AddRef();
        return S_OK;
    }
    HRESULT GetStorageInterface(TavStorage** out) override
    {
        *out = m_pFakeStorage;
        // The null check comes before AddRef, so an inquiry without a storage gets an error code
        // instead of a call through null.
        if (!*out)
            return E_FAIL;
        (*out)->AddRef();
        return S_OK;
    }
};

// Null data becomes an empty vector, so a node without a binary part compares equal to an expected
// value written as {}.
std::vector<BYTE> Bytes(const BYTE* data, size_t length)
{
    return data ? std::vector<BYTE>(data, data + length) : std::vector<BYTE>();
}
// Takes ints so that values such as 0xFF can be written plainly in a braced list; each is cut to
// its low byte. Little-endian numbers are spelled out byte by byte, so id 5 is 5, 0, 0, 0.
std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> out;
    for (int value : values)
        out.push_back(static_cast<BYTE>(value));
    return out;
}
// The terminating NUL is copied too, as the binary parts store their texts with it. Text("") is
// therefore one zero byte, not nothing.
std::vector<BYTE> Text(const char* text)
{
    return std::vector<BYTE>(text, text + std::strlen(text) + 1);
}
// Concatenates in the order given, so an expected value reads like the layout it checks: header
// bytes, texts, distance.
std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}
// Keeps the order of the sub-nodes, which the tests compare as well. A null name is shown as
// "<null>", since a std::string must not be built from a null pointer.
std::vector<std::string> SubNames(const ClInqDump* node)
{
    std::vector<std::string> names;
    for (int i = 0; i < node->GetSubCount(); ++i)
        names.push_back(node->GetSubItemName(i) ? node->GetSubItemName(i) : "<null>");
    return names;
}
// Copies the bytes out of the buffer that GetDump points to, so the result is a snapshot that can
// be compared after the node has changed.
std::vector<BYTE> FullDump(ClInqDump* node)
{
    BYTE* bytes = nullptr;
    const int length = node->GetDump(&bytes);
    return Bytes(bytes, static_cast<size_t>(length));
}

// An element whose children cannot be listed; everything else is asked of
// the element it wraps.
class ClChildlessNode : public IXMLDOMNode {
public:
    // The wrapped element is borrowed without AddRef, so it may be released only when the wrapper
    // is no longer used.
    explicit ClChildlessNode(IXMLDOMNode* inner) : m_pInner(inner) {}
    // Answers for IUnknown and IXMLDOMNode alone. A caller that asks for IXMLDOMElement gets
    // E_NOINTERFACE and cannot reach the wrapped element past the failing methods. No count is
    // raised here, as the counts are constants.
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IXMLDOMNode) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // Constant counts: the wrapper lives on the test's stack, so Release must not delete it
    // however often it is called.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(get_nodeName)(BSTR* name) override { return m_pInner->get_nodeName(name); }
    STDMETHOD(get_nodeValue)(VARIANT* value) override { return m_pInner->get_nodeValue(value); }
    STDMETHOD(put_nodeValue)(VARIANT value) override { return m_pInner->put_nodeValue(value); }
    STDMETHOD(get_nodeType)(DOMNodeType* type) override { return m_pInner->get_nodeType(type); }
    STDMETHOD(get_parentNode)(IXMLDOMNode** parent) override { return m_pInner->get_parentNode(parent); }
    // The failure under test. The out pointer is cleared first, so a caller that releases whatever
    // it got does not touch a stray address.
    STDMETHOD(get_childNodes)(IXMLDOMNodeList** children) override
    {
        *children = nullptr;
        return E_FAIL;
    }
    // Fails in the same way, so walking from the first child through the siblings does not get
    // round the failing child list.
    STDMETHOD(get_firstChild)(IXMLDOMNode** child) override
    {
        *child = nullptr;
        return E_FAIL;
    }
    STDMETHOD(get_nextSibling)(IXMLDOMNode** sibling) override { return m_pInner->get_nextSibling(sibling); }
    STDMETHOD(get_attributes)(IXMLDOMNamedNodeMap** attributes) override
    {
        return m_pInner->get_attributes(attributes);
    }
    STDMETHOD(insertBefore)(IXMLDOMNode* child, VARIANT before, IXMLDOMNode** inserted) override
    {
        return m_pInner->insertBefore(child, before, inserted);
    }
    STDMETHOD(appendChild)(IXMLDOMNode* child, IXMLDOMNode** appended) override
    {
        return m_pInner->appendChild(child, appended);
    }
    // Still forwarded, so the element may say that it has children while refusing to list them: an
    // error, which must not be taken for an empty query.
    STDMETHOD(hasChildNodes)(VARIANT_BOOL* has) override { return m_pInner->hasChildNodes(has); }
    STDMETHOD(get_ownerDocument)(IXMLDOMDocument** document) override
    {
        return m_pInner->get_ownerDocument(document);
    }
    STDMETHOD(get_text)(BSTR* text) override { return m_pInner->get_text(text); }
    STDMETHOD(get_xml)(BSTR* markup) override { return m_pInner->get_xml(markup); }

private:
    IXMLDOMNode* m_pInner;
};

// One base with a full-text attribute (type 1), a classifier attribute
// "Рубрики", a date attribute and an invisible one; a classifier tree; a
// saved-search tree with its name attribute.
class Inquiry : public ::testing::Test {
protected:
    Inquiry()
    {
        auto* base = new ClNfDataBase;
        base->SetNewName("База");
        m_storage.m_arrDataBases.Add(base);
        // The arguments after the name are type, id, root id and visibility. The order matters:
        // items follow it, so "Дата" is item 2, and the invisible attribute gets no item. The ids
        // 5 and 7 open every text condition's binary part, 9 and 10 every "Рубрики" one.
        m_text = AddAttrib(base, "Текст", 1, 5, 7, 1);
        m_rubrics = AddAttrib(base, "Рубрики", 2, 9, 10, 1);
        AddAttrib(base, "Дата", 3, 11, 12, 1);
        AddAttrib(base, "Скрытый", 4, 13, 14, 0);

        // The order of these calls fixes the folder ids that the queries write as plain numbers:
        // 101 is "Налоговое право", 102 "Архив", 103 "Договоры". A folder inserted in between
        // would shift them.
        m_civil = m_tree.Add(ClFakeFolderView::kRoot, "Гражданское право");
        m_tax = m_tree.Add(ClFakeFolderView::kRoot, "Налоговое право");
        m_archive = m_tree.Add(ClFakeFolderView::kRoot, "Архив");
        // The two second-level folders let the tests tell a search of the top level from a
        // refinement inside a chosen folder.
        m_contracts = m_tree.Add(m_civil, "Договоры");
        m_property = m_tree.Add(m_civil, "Право собственности");
    }

    // Fills the fields directly instead of reading a configuration, and hands the new attribute to
    // the base's array. The returned pointer is borrowed; the fixture keeps it as a key for the
    // sources.
    static ClNfAttrib* AddAttrib(ClNfDataBase* base, const char* name, LONG type, LONG id, LONG rootId, LONG visible)
    {
        auto* attribute = new ClNfAttrib;
        attribute->SetNewName(name);
        attribute->m_nType = type;
        attribute->m_nIdAttrib = id;
        attribute->m_nIdRootAttrib = rootId;
        attribute->m_nVisible = visible;
        attribute->m_pOwner = base;
        base->m_arrAttribs.Add(attribute);
        return attribute;
    }

    // An inquiry bound to the fakes as InitIFind would bind it.
    void Bind(ClTestInquiry& inquiry)
    {
        // Only the text and classifier attributes get a source. For the date attribute
        // GetAttrSchSource fails, so no query here gives it a condition.
        inquiry.m_sources[m_text] = &m_textSource;
        inquiry.m_sources[m_rubrics] = &m_rubricSource;
        inquiry.m_pFakeStorage = &m_fakeStorage;
        // The two pointers below are stored raw in fields that the inquiry treats as its own
        // references, so each object is counted up first.
        m_savedSearches.AddRef();
        m_names.AddRef();
        inquiry.m_pView = &m_savedSearches;
        inquiry.m_pNameAttr = &m_names;
        // Starts the name attribute on the saved-search tree's current folder. A query that looks
        // up classifier folders may bind it elsewhere and has to bring it back, which
        // XmlQueryGivesByteExactConditions checks at its end.
        m_names.SetCurObj(&m_savedSearches.m_current);
    }

    // Parses the text and passes its root element to the inquiry, returning the inquiry's own
    // result. The document and root are released before the return, so nothing the inquiry keeps
    // may depend on them.
    HRESULT Restore(ClTestInquiry& inquiry, const std::string& xml)
    {
        IXMLDOMDocument* document = nullptr;
        // The declaration names the one-byte Cyrillic code page, so a Russian letter in a query is
        // one byte, as it is in the expected binary parts.
        const std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + xml;
        EXPECT_EQ(SfcXmlCreateNewDoc(&document, text.c_str()), S_OK) << xml;
        // Markup that does not parse gives a code other than the E_FAIL some tests expect, so a
        // typing error in a query cannot pass for a refusal.
        if (!document)
            return E_UNEXPECTED;
        // Starts as null: if there is no root element, the inquiry gets null, which it answers
        // with E_FAIL.
        IXMLDOMElement* root = nullptr;
        document->get_documentElement(&root);
        const HRESULT hr = inquiry.RestoreQueryFromXml(root);
        if (root)
            root->Release();
        document->Release();
        return hr;
    }

    // Looks the item up by name alone, with id and type 0. The pointer belongs to the inquiry and
    // is null when no visible attribute has that name.
    TInquiryItem* Item(ClTestInquiry& inquiry, const char* name) { return inquiry.GetAttrInquiryItem(name, 0, 0); }

    ClNfStorageInfo m_storage;
    ClNfAttrib* m_text;
    ClNfAttrib* m_rubrics;
    ClFakeFolderView m_tree;
    // Kept apart from the classifier tree, so folders created by saving an inquiry do not turn up
    // among those its conditions select from.
    ClFakeFolderView m_savedSearches;
    ClFakeNameAttr m_names;
    // The number 77 comes back as the id of the highlight data made for a text condition.
    ClFakeSchSource m_textSource{77, nullptr};
    // The second argument is the tree in which the ITEM elements of a DICT condition are looked
    // up; the text source has none.
    ClFakeSchSource m_rubricSource{88, &m_tree};
    ClFakeStorage m_fakeStorage;
    ULONG m_civil, m_tax, m_archive, m_contracts, m_property;
};

TEST_F(Inquiry, NewInquiryHasAnEmptyItemPerVisibleAttribute)
{
    ClTestInquiry inquiry(&m_storage);
    // Four attributes, three items: the invisible one is left out.
    ASSERT_EQ(inquiry.GetItemCount(), 3);
    EXPECT_STREQ(inquiry.GetName(), "Запрос");
    EXPECT_EQ(inquiry.GetType(), Q4_TYPE_INQUIRY);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(inquiry.GetItem(i)->GetType(), Q4_TYPE_INQUIRY_ITEM);
        EXPECT_FALSE(inquiry.GetItem(i)->IsFilled());
    }
    EXPECT_STREQ(inquiry.GetItem(2)->GetName(), "Дата");
    EXPECT_FALSE(inquiry.IsFilled());
    BYTE* dump = nullptr;
    int length = 0;
    inquiry.GetDump(&dump, &length);
    // The name counts one byte a letter, six for "Запрос"; the other 21 bytes are what a node
    // without sub-nodes and binary part takes.
    EXPECT_EQ(length, 21 + 6);  // a root node named "Запрос" without sub-nodes

    // The arguments are name, id and type, tried in that order: here id 9 finds "Рубрики", and on
    // the next line type 3 finds "Дата". A zero is no criterion, so null with two zeros finds
    // nothing.
    EXPECT_EQ(inquiry.GetAttrInquiryItem(nullptr, 9, 0), Item(inquiry, "Рубрики"));
    EXPECT_EQ(inquiry.GetAttrInquiryItem(nullptr, 0, 3), Item(inquiry, "Дата"));
    EXPECT_EQ(inquiry.GetAttrInquiryItem("Скрытый", 9, 1), nullptr);  // a name decides alone
    EXPECT_EQ(inquiry.GetAttrInquiryItem(nullptr, 0, 0), nullptr);
}

TEST_F(Inquiry, XmlQueryGivesByteExactConditions)
{
    ClTestInquiry inquiry(&m_storage);
    Bind(inquiry);
    // Covers several rules at once: FINDNAME wins over the NAME attribute, element names match in
    // either case, a text condition needs no NAME to reach the full-text attribute, and the
    // unknown element OTHER is passed over.
    ASSERT_EQ(Restore(inquiry, "<QUERY NAME=\"Старое имя\"><FINDNAME>Мой запрос</FINDNAME>"
                               "<text NEAR=\"3\" TITLE=\"n\"><INCLUDE>налог</INCLUDE><exclude>штраф</exclude></text>"
                               "<DICT NAME=\"Рубрики\"><INCLUDE><ITEM><ITEMNAME>ПРАВО</ITEMNAME></ITEM></INCLUDE>"
                               "<EXCLUDE><ITEM ID=\"102\"/></EXCLUDE></DICT><OTHER/></QUERY>"),
              S_OK);
    EXPECT_STREQ(inquiry.GetName(), "Мой запрос");

    ClInqDump* text = Item(inquiry, "Текст")->GetDumMaster();
    EXPECT_TRUE(Item(inquiry, "Текст")->IsFilled());
    EXPECT_STREQ(text->GetName(), "Текст");
    const BYTE* binary = nullptr;
    DWORD length = text->GetBinPart(&binary);
    // After the ids 5 and 7 come 3 for included and excluded words together, 0 for TITLE="n" and 1
    // for the absent CONTENT, then both texts with their NULs and NEAR as four bytes.
    EXPECT_EQ(Bytes(binary, length), Join({Bytes({5, 0, 0, 0, 7, 0, 0, 0, 3, 0, 1}), Text("налог"), Text("штраф"),
                                           Bytes({3, 0, 0, 0})}));
    // Next to an included text the exclusion is joined with "И"; standing alone it is just
    // "КРОМЕ", as in the cases of TextConditionCases.
    EXPECT_EQ(SubNames(text), (std::vector<std::string>{"налог", "И КРОМЕ штраф"}));
    EXPECT_EQ(text->GetHilightData()->GetId(), 77);
    // The words are searched in the whole text, so the highlight data asks
    // for them there (refinement 0), not in the headings alone.
    const ClHilightData* hilight = text->GetHilightData();
    // Only the included word and the distance are handed on. The excluded "штраф" is left out,
    // since a found document should not contain it.
    EXPECT_EQ(Bytes(hilight->GetData(), hilight->GetDataLength()),
              Join({Bytes({0, 0, 0, 0}), Text("налог"), Bytes({3, 0, 0, 0})}));

    ClInqDump* rubrics = Item(inquiry, "Рубрики")->GetDumMaster();
    length = rubrics->GetBinPart(&binary);
    // Starts with the attribute's id 9 and root id 10, like every condition here. The selected
    // folders are not in this part but in the sub-nodes.
    EXPECT_EQ(Bytes(binary, length), Bytes({9, 0, 0, 0, 10, 0, 0, 0, 1, 1, 0, 0, 0, 1}));
    // "ПРАВО" matches anywhere in a name and in any case, so it selects two top-level folders.
    // "Право собственности" is missing although it fits, because it lies one level down and the
    // query has no nested ITEM. Several included folders each get the prefix "ИЛИ".
    EXPECT_EQ(SubNames(rubrics),
              (std::vector<std::string>{"ИЛИ Гражданское право", "ИЛИ Налоговое право", "ИСКЛЮЧАЯ Архив"}));
    const ULONG ids[] = {m_civil, m_tax, m_archive};
    for (int i = 0; i < 3; ++i) {
        length = rubrics->GetSubItem(i)->GetBinPart(&binary);
        // A sub-node's binary part is its folder id as four little-endian bytes. One int is enough
        // for the low byte as the fake ids stay below 256; the cast is needed because a braced
        // list of ints does not accept a ULONG.
        EXPECT_EQ(Bytes(binary, length), Bytes({static_cast<int>(ids[i]), 0, 0, 0}));
    }
    EXPECT_TRUE(rubrics->GetHilightData()->IsEmpty());
    EXPECT_FALSE(Item(inquiry, "Дата")->IsFilled());
    // The name attribute is bound back to the saved-search tree.
    EXPECT_EQ(m_names.m_pBound, &m_savedSearches.m_current);
}

TEST_F(Inquiry, TextConditionCases)
{
    struct Case {
        const char* xml;
        std::vector<BYTE> binary;
        std::vector<std::string> subs;
        // The highlight data's bytes (none when empty): the refinement
        // flag is 0 whatever the flags, as the words are searched in the
        // whole text, so a found page marks them wherever they stand.
        std::vector<BYTE> hilight;
    };
    // The ninth byte is 1 for included words, 2 for excluded ones; the tenth follows TITLE and the
    // eleventh CONTENT, both 1 when absent. So CONTENT="N" TITLE="Y" gives 1, 1, 0. The distance
    // is 6 without NEAR, and -1 is stored as four 0xFF bytes. Highlight data is expected only for
    // the cases with an included word and a NEAR.
    const Case cases[] = {
        {"<TEXT CONTENT=\"No\" TITLE=\"N\"><INCLUDE>а</INCLUDE></TEXT>",
         Join({Bytes({5, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0}), Text("а"), Text(""), Bytes({6, 0, 0, 0})}),
         {"а"},
         {}},
        {"<TEXT><EXCLUDE>б</EXCLUDE></TEXT>",
         Join({Bytes({5, 0, 0, 0, 7, 0, 0, 0, 2, 1, 1}), Text(""), Text("б"), Bytes({6, 0, 0, 0})}),
         {"КРОМЕ б"},
         {}},
        {"<TEXT CONTENT=\"yes\" NEAR=\"-1\"><INCLUDE>в</INCLUDE></TEXT>",
         Join({Bytes({5, 0, 0, 0, 7, 0, 0, 0, 1, 1, 1}), Text("в"), Text(""), Bytes({0xFF, 0xFF, 0xFF, 0xFF})}),
         {"в"},
         Join({Bytes({0, 0, 0, 0}), Text("в"), Bytes({0xFF, 0xFF, 0xFF, 0xFF})})},
        {"<TEXT CONTENT=\"N\" TITLE=\"Y\" NEAR=\"3\"><INCLUDE>г</INCLUDE></TEXT>",
         Join({Bytes({5, 0, 0, 0, 7, 0, 0, 0, 1, 1, 0}), Text("г"), Text(""), Bytes({3, 0, 0, 0})}),
         {"г"},
         Join({Bytes({0, 0, 0, 0}), Text("г"), Bytes({3, 0, 0, 0})})},
        {"<TEXT/>", {}, {}, {}},  // nothing to search: the item is cleared
    };
    for (const Case& c : cases) {
        // A new inquiry for each case, so that a condition left from the case before cannot hide
        // one that was not set.
        ClTestInquiry inquiry(&m_storage);
        Bind(inquiry);
        ASSERT_EQ(Restore(inquiry, std::string("<Q>") + c.xml + "</Q>"), S_OK);
        // The name given when the query has neither FINDNAME nor NAME.
        EXPECT_STREQ(inquiry.GetName(), "Внешний запрос");
        TInquiryItem* item = Item(inquiry, "Текст");
        const BYTE* binary = nullptr;
        const DWORD length = item->GetDumMaster()->GetBinPart(&binary);
        // For the cleared item the part is null with length 0, which Bytes turns into the empty
        // vector of the case.
        EXPECT_EQ(Bytes(binary, length), c.binary) << c.xml;
        EXPECT_EQ(SubNames(item->GetDumMaster()), c.subs) << c.xml;
        const ClHilightData* hilight = item->GetDumMaster()->GetHilightData();
        // Whether there is highlight data is compared first; the bytes are read only if there is
        // some.
        EXPECT_EQ(hilight->IsEmpty(), c.hilight.empty()) << c.xml;
        if (!hilight->IsEmpty()) {
            EXPECT_EQ(Bytes(hilight->GetData(), hilight->GetDataLength()), c.hilight) << c.xml;
        }
        // An item counts as filled exactly when its condition has a binary part, so the empty TEXT
        // element must leave it unfilled.
        EXPECT_EQ(item->IsFilled() != 0, !c.binary.empty()) << c.xml;
    }
}

TEST_F(Inquiry, FolderSelectionCases)
{
    struct Case {
        const char* include;
        std::vector<std::string> subs;
    };
    // "граж" begins "Гражданское право", whose children are "Договоры" and "Право собственности".
    // A nested ITEM replaces its parent by the children that fit: "Право" with case gives the
    // second child, "право" with case gives none, so the parent stays. An ID reaches a folder at
    // any depth, here 103 on the second level; the unknown 999 and the ITEM without criteria add
    // nothing.
    const Case cases[] = {
        // A prefix, then a nested item that refines the path case-sensitively.
        {"<ITEM><ITEMNAME FIND=\"1\">граж</ITEMNAME><ITEM><ITEMNAME MATCHCASE=\"Y\">Право</ITEMNAME></ITEM></ITEM>",
         {"Право собственности"}},
        // Nothing below matches: the candidate itself is selected.
        {"<ITEM><ITEMNAME FIND=\"1\">граж</ITEMNAME><ITEM><ITEMNAME MATCHCASE=\"Y\">право</ITEMNAME></ITEM></ITEM>",
         {"Гражданское право"}},
        // MATCHCASE must start with an upper-case "Y": "y" compares in lower case.
        {"<ITEM><ITEMNAME FIND=\"1\">граж</ITEMNAME><ITEM><ITEMNAME MATCHCASE=\"y\">право</ITEMNAME></ITEM></ITEM>",
         {"Право собственности"}},
        {"<ITEM ID=\"103\"/><ITEM ID=\"999\"/><ITEM/>", {"Договоры"}},
        {"<ITEM><ITEMNAME>нет такой</ITEMNAME></ITEM>", {}},
    };
    for (const Case& c : cases) {
        ClTestInquiry inquiry(&m_storage);
        Bind(inquiry);
        ASSERT_EQ(Restore(inquiry, std::string("<Q><DICT NAME=\"Рубрики\"><INCLUDE>") + c.include +
                                       "</INCLUDE></DICT></Q>"),
                  S_OK);
        // A single included folder keeps its bare name; the prefix "ИЛИ" appears only when there
        // are several.
        EXPECT_EQ(SubNames(Item(inquiry, "Рубрики")->GetDumMaster()), c.subs) << c.include;
    }
}

TEST_F(Inquiry, ItemNestingIsCappedAndOtherConditionsStillApply)
{
    std::string nested = "<ITEM ID=\"100\"/>";
    // The innermost item plus these wrappers makes kMaxItemDepth + 9 levels, far enough past the
    // cap that it does not matter whether the count starts at 0 or 1.
    for (int i = 0; i < TSInquiry::kMaxItemDepth + 8; ++i)
        nested = "<ITEM ID=\"100\">" + nested + "</ITEM>";
    ClTestInquiry inquiry(&m_storage);
    Bind(inquiry);
    // The call still returns S_OK: neither the overdeep DICT nor the one whose NAME fits no
    // attribute fails the query as a whole.
    ASSERT_EQ(Restore(inquiry, "<Q><DICT NAME=\"Рубрики\"><INCLUDE>" + nested +
                                   "</INCLUDE></DICT><TEXT><INCLUDE>x</INCLUDE></TEXT>"
                                   "<DICT NAME=\"Нет такого\"><INCLUDE><ITEM ID=\"100\"/></INCLUDE></DICT></Q>"),
              S_OK);
    // The overdeep condition is dropped whole. Folder 100 exists, so a selection cut off at the
    // cap would have left the item filled with a folder the query did not ask for in that form.
    EXPECT_FALSE(Item(inquiry, "Рубрики")->IsFilled());
    EXPECT_TRUE(Item(inquiry, "Текст")->IsFilled());
}

TEST_F(Inquiry, UnreadableQueryIsReportedAndChangesNothing)
{
    ClTestInquiry inquiry(&m_storage, "Прежнее");
    Bind(inquiry);
    ASSERT_EQ(Restore(inquiry, "<Q><TEXT><INCLUDE>налог</INCLUDE></TEXT></Q>"), S_OK);
    // Taken before the failing call, as a copy, so that the comparison at the end is with the old
    // state.
    const std::vector<BYTE> before = FullDump(Item(inquiry, "Текст")->GetDumMaster());

    IXMLDOMDocument* document = nullptr;
    // The empty TEXT element would clear the item if it were applied, so an unchanged dump shows
    // that the refusal came before any item was touched.
    ASSERT_EQ(SfcXmlCreateNewDoc(&document, "<QUERY NAME=\"New\"><TEXT/></QUERY>"), S_OK);
    IXMLDOMElement* root = nullptr;
    document->get_documentElement(&root);
    ClChildlessNode broken(root);
    {
        // Messages are suppressed in silent mode, so it is turned off for this call and put back
        // afterwards; otherwise later tests would run with the changed setting.
        const BOOL wasSilent = SfcSetSilentMode(FALSE);
        // Stands in for the message box and records each call, so the test neither waits for a
        // user nor misses a second message.
        ClScriptedBoxes boxes;
        EXPECT_EQ(inquiry.RestoreQueryFromXml(&broken), E_FAIL);
        SfcSetSilentMode(wasSilent);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка xml формата во входном файле.");
        EXPECT_EQ(boxes.m_calls[0].m_caption, "Результаты поиска");
        EXPECT_EQ(boxes.m_calls[0].m_type, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(FullDump(Item(inquiry, "Текст")->GetDumMaster()), before);
    // Released only here, as the wrapper made from it holds no reference of its own.
    root->Release();
    document->Release();
}

// A whole-inquiry dump goes to the items by the attribute id at the start of
// each condition's binary part, and by name only when there is no such id;
// a condition that matches no item is skipped.
TEST_F(Inquiry, WholeDumpAppliedByIdThenByName)
{
    struct Sub {
        const char* name;
        std::vector<BYTE> binary;
    };
    // The order matters too: the entry with id 77 comes after the valid "Дата" one, so if it were
    // matched by name it would overwrite the byte 5 with 6 and the comparison below would show it.
    const Sub subs[] = {
        {"Другое имя", Bytes({9, 0, 0, 0, 1})},  // id 9: "Рубрики", whatever its name
        {"Дата", Bytes({0, 0, 0, 0, 5})},        // id 0: by name
        {"Текст", Bytes({1, 2})},                // too short for an id: by name
        {"Дата", Bytes({77, 0, 0, 0, 6})},       // an unknown id is not matched by name
        {"Скрытый", Bytes({0, 0, 0, 0, 7})},     // no item of that name
    };
    ClInqDump root;
    root.SetName("Сохранённый");
    std::vector<std::vector<BYTE>> expected;
    for (const Sub& sub : subs) {
        auto* node = new ClInqDump;
        node->SetName(sub.name);
        node->SetBinPart(sub.binary.data(), static_cast<DWORD>(sub.binary.size()));
        // Each node's own dump is kept as the expected content of the item that receives it, name
        // and binary part included.
        expected.push_back(FullDump(node));
        root.AddSubItem(node);
    }
    const std::vector<BYTE> whole = FullDump(&root);

    // Not bound to the fakes: handing a dump to the items needs no storage objects.
    ClTestInquiry inquiry(&m_storage);
    EXPECT_EQ(inquiry.InitByDump(nullptr, 0), 0);
    ASSERT_EQ(inquiry.InitByDump(whole.data(), static_cast<int>(whole.size())), 1);
    EXPECT_STREQ(inquiry.GetName(), "Сохранённый");
    // The item takes the node as it is, so the master of "Рубрики" now carries the name "Другое
    // имя".
    EXPECT_EQ(FullDump(Item(inquiry, "Рубрики")->GetDumMaster()), expected[0]);
    EXPECT_EQ(FullDump(Item(inquiry, "Дата")->GetDumMaster()), expected[1]);
    EXPECT_EQ(FullDump(Item(inquiry, "Текст")->GetDumMaster()), expected[2]);
    for (int i = 0; i < inquiry.GetItemCount(); ++i)
        EXPECT_TRUE(inquiry.GetItem(i)->IsFilled()) << i;
    // The root dump let go of what it read.
    EXPECT_EQ(inquiry.GetRootDump()->GetSubCount(), 0);
}

TEST_F(Inquiry, QueryWithOnlyAFindNameHasNoConditions)
{
    ClTestInquiry inquiry(&m_storage);
    Bind(inquiry);
    ASSERT_EQ(Restore(inquiry, "<Q NAME=\"x\"><FINDNAME>Только имя</FINDNAME></Q>"), S_OK);
    EXPECT_STREQ(inquiry.GetName(), "Только имя");
    for (int i = 0; i < inquiry.GetItemCount(); ++i)
        EXPECT_FALSE(inquiry.GetItem(i)->IsFilled());
    // A null element is refused with E_FAIL, the same code as a query that cannot be read.
    EXPECT_EQ(inquiry.RestoreQueryFromXml(nullptr), E_FAIL);
}

TEST_F(Inquiry, SavedAsFoldersAndRestored)
{
    // The query repeats the name, as one without NAME and FINDNAME would rename the inquiry to the
    // default for outside queries.
    ClTestInquiry saved(&m_storage, "Договоры и налоги");
    Bind(saved);
    ASSERT_EQ(Restore(saved, "<Q NAME=\"Договоры и налоги\"><TEXT><INCLUDE>налог</INCLUDE></TEXT>"
                             "<DICT NAME=\"Рубрики\"><INCLUDE><ITEM ID=\"103\"/><ITEM ID=\"101\"/></INCLUDE>"
                             "</DICT></Q>"),
              S_OK);
    ClDocIdArr documents;
    documents.Add(ClDocId(41, 0));
    documents.Add(ClDocId(42, 0));
    // AddNewInq returns the id of the new top folder, or 0 on failure.
    const ULONG folder = saved.AddNewInq(&documents);
    ASSERT_NE(folder, 0u);

    ClFakeFolderView::Folder& top = m_savedSearches.At(folder);
    EXPECT_EQ(top.parent, ClFakeFolderView::kRoot);
    EXPECT_EQ(top.name, "Договоры и налоги");
    EXPECT_EQ(top.documents, (std::vector<DWORD>{41, 42}));
    // One child folder for each filled item, so "Дата" has none. Below the classifier's folder
    // follows one folder for each selected rubric, in the order of the query: 103 before 101.
    ASSERT_EQ(top.children.size(), 2u);
    EXPECT_EQ(m_savedSearches.At(top.children[0]).name, "Текст");
    EXPECT_EQ(m_savedSearches.At(top.children[1]).children.size(), 2u);
    EXPECT_EQ(m_savedSearches.At(m_savedSearches.At(top.children[1]).children[0]).name, "ИЛИ Договоры");
    // The whole tree of folders is written with a single commit, not one for each folder.
    EXPECT_EQ(m_savedSearches.m_commits, 1);

    // A second inquiry on the same fakes: what it holds after the restore can only have come from
    // the saved folders.
    ClTestInquiry restored(&m_storage);
    Bind(restored);
    ASSERT_EQ(restored.RestoreQueryFromFolder(folder), S_OK);
    // Only the conditions are read back; the inquiry keeps the name it had before.
    EXPECT_STREQ(restored.GetName(), "Запрос");
    // "Дата" is included to check that an item without a saved condition stays empty.
    for (const char* name : {"Текст", "Рубрики", "Дата"}) {
        TInquiryItem* before = Item(saved, name);
        TInquiryItem* after = Item(restored, name);
        EXPECT_EQ(after->IsFilled(), before->IsFilled()) << name;
        EXPECT_EQ(FullDump(after->GetDumMaster()), FullDump(before->GetDumMaster())) << name;
    }
    // The saved inquiry's own masters were borrowed, never taken.
    EXPECT_EQ(SubNames(Item(saved, "Рубрики")->GetDumMaster()),
              (std::vector<std::string>{"ИЛИ Договоры", "ИЛИ Налоговое право"}));
}

TEST_F(Inquiry, SavingFailuresAndTheDefaultName)
{
    ClTestInquiry inquiry(&m_storage);
    Bind(inquiry);
    ClDocIdArr documents;
    // An empty list of documents is accepted and still makes a folder; a null list, tried below,
    // is not.
    const ULONG folder = inquiry.AddNewInq(&documents);
    ASSERT_NE(folder, 0u);
    EXPECT_EQ(m_savedSearches.At(folder).name, "Новая папка");  // the default name is not written
    EXPECT_EQ(inquiry.AddNewInq(nullptr), 0u);

    // Makes GetStorageInterface return E_FAIL, so the save stops with the result 0.
    inquiry.m_pFakeStorage = nullptr;
    EXPECT_EQ(inquiry.AddNewInq(&documents), 0u);

    // Folder 0 stands for no saved inquiry and is reported as a failure.
    EXPECT_EQ(inquiry.RestoreQueryFromFolder(0), E_FAIL);
    ASSERT_EQ(Restore(inquiry, "<Q><TEXT><INCLUDE>налог</INCLUDE></TEXT></Q>"), S_OK);
    const std::vector<BYTE> before = FullDump(Item(inquiry, "Текст")->GetDumMaster());
    EXPECT_EQ(inquiry.RestoreQueryFromFolder(12345), E_FAIL);
    // Now the folder exists but the fake refuses to list, so the restore fails for another reason
    // than with the unknown id 12345.
    m_savedSearches.m_failListing = true;
    EXPECT_EQ(inquiry.RestoreQueryFromFolder(folder), E_FAIL);
    // A failed restore leaves the conditions as they were.
    EXPECT_TRUE(Item(inquiry, "Текст")->IsFilled());
    EXPECT_EQ(FullDump(Item(inquiry, "Текст")->GetDumMaster()), before);
}

TEST_F(Inquiry, FormChangesFillTheItemAndFiltersDoNotFillTheInquiry)
{
    ClInqDump condition;
    condition.SetName("Дата");
    const BYTE binary[] = {11, 0, 0, 0, 1, 2};
    condition.SetBinPart(binary, sizeof binary);
    BYTE* bytes = nullptr;
    const int length = condition.GetDump(&bytes);
    ClFakeForm form;
    // A copy, because the bytes belong to the condition's dump while the form's answer is
    // shortened further down.
    form.m_dump.assign(bytes, bytes + length);

    ClTestInquiry inquiry(&m_storage);
    TInquiryItem* item = Item(inquiry, "Дата");
    EXPECT_EQ(item->IsFilter(), 1);  // no form bound
    form.AddRef();  // the reference a form gives the item it is bound to
    item->m_pForm = &form;
    // Set by hand to show that a change made in the form ends the default state.
    item->m_bDefault = 1;
    // OnChanged fetches the form's current dump and makes it the item's condition, byte for byte.
    EXPECT_EQ(item->OnChanged(), 1);
    EXPECT_TRUE(item->IsFilled());
    EXPECT_TRUE(item->IsModified());
    EXPECT_EQ(item->m_bDefault, 0);
    EXPECT_EQ(FullDump(item->GetDumMaster()), Bytes(bytes, static_cast<size_t>(length)));
    EXPECT_TRUE(inquiry.IsFilled());
    // The item still holds its condition, but an inquiry whose only filled items are filters
    // counts as empty.
    form.m_filter = 1;
    EXPECT_FALSE(inquiry.IsFilled());

    // A form's dump shorter than its own first field says is refused.
    form.m_dump.resize(form.m_dump.size() - 1);
    // The dump is now one byte shorter than its length field says. The item does not keep the
    // earlier condition but ends up empty.
    item->OnChanged();
    EXPECT_FALSE(item->IsFilled());

    item->Reset();
    // Back to the count the form began with: Reset returned the item's reference and cleared the
    // pointer, so the form on the stack can go out of scope.
    EXPECT_EQ(form.m_refs, 1u);
    EXPECT_EQ(item->m_pForm, nullptr);
}

// Objects of a base's configuration made by the inquiry test server: the
// forms of three attributes (a default condition, a refused one, none
// configured) and the find attributes. An interface of an entry is made by
// the section that the entry's key named after the interface refers to.
const std::string kServerFile = ",OrvTestInquiryServer.dll\n";
// Each constant is the value of a CLSID key: the class id, a comma, the server's file and the line
// break that ends the ini line. kServerFile must stay defined above, as these are initialized in
// order of definition.
const std::string kDefaultForm = "{3C1F7A20-5B6E-4E0B-9D41-2A7C8E9F0B11}" + kServerFile;
const std::string kRefusingForm = "{3C1F7A20-5B6E-4E0B-9D41-2A7C8E9F0B12}" + kServerFile;
const std::string kFindAttrs = "{3C1F7A20-5B6E-4E0B-9D41-2A7C8E9F0B13}" + kServerFile;

// Gives one ini line that ties an interface to the section describing its object, such as "{...} =
// [DateForm]".
std::string IidKey(const IID& iid, const std::string& section)
{
    // A GUID in braces has 38 characters; the 39th is the terminating NUL.
    char text[39];
    SrvCLSIDtoChar(iid, text, sizeof text);
    return std::string(text) + " = [" + section + "]\n";
}

LONG ServerObjects()
{
    // Starts at -1, which no count can be, so if the exported function is not found the result
    // cannot be mistaken for 0 live objects.
    InquiryServerLog log{-1};
    HMODULE server = LoadLibraryA("OrvTestInquiryServer.dll");
    if (auto get = reinterpret_cast<InquiryServerGetLogFn>(GetProcAddress(server, "InquiryServerGetLog")))
        get(&log);
    return log.liveObjects;
}

TEST(InquiryConfigured, DefaultsThroughFormsAndFindAttributesBound)
{
    const std::string attribute = "Visible = 1\nHasDefault = 1\n";
    // FindAttributes leads to [Find], whose subsections are the attributes. All three search
    // interfaces come from the one [FindObject]. "Текст" refers to the same form as "Дата" but
    // lacks HasDefault, so it shows that a form able to give a default is not enough.
    OrvParamTestIni ini("Base", "[Base]\nDBName = Law\nFindAttributes = [Find]\n"
                                "[Find]\n" + IidKey(IID_TavFind, "FindObject") +
                                    IidKey(IID_TavFolderView, "FindObject") + IidKey(IID_TavAttr, "FindObject") +
                                    "[Find\\Date]\nName = Дата\nIdAttrib = 11\n" + attribute +
                                    IidKey(IID_OrvIForm, "DateForm") +
                                    "[Find\\Kind]\nName = Вид\nIdAttrib = 12\n" + attribute +
                                    IidKey(IID_OrvIForm, "KindForm") +
                                    "[Find\\Plain]\nName = Текст\nIdAttrib = 13\nVisible = 1\n" +
                                    IidKey(IID_OrvIForm, "DateForm") + "[FindObject]\nCLSID = " + kFindAttrs +
                                    "[DateForm]\nCLSID = " + kDefaultForm + "[KindForm]\nCLSID = " + kRefusingForm);
    ASSERT_NE(ini.Get(), nullptr);
    {
        // The inner block ends the life of the storage and the inquiry before the server's objects
        // are counted; without it they would still hold references at that point.
        ClNfStorageInfo storage;
        auto* base = new ClNfDataBase;
        ClSrvIniSection section;
        ini.Get()->GetCurrentSection(&section);
        ASSERT_EQ(base->Init(&section, ini.Get()), 1);
        ini.Get()->CloseSection(&section);
        storage.m_arrDataBases.Add(base);
        // Has to come before the inquiry is made, since the constructor creates the items from the
        // visible attributes it finds.
        ASSERT_EQ(base->CreateSearchAttribs(), 1);

        // The plain class, not ClTestInquiry: here the objects are to come from the configuration,
        // through InitIFind.
        TSInquiry inquiry(&storage);
        ASSERT_EQ(inquiry.GetItemCount(), 3);
        ASSERT_EQ(inquiry.InitIFind(), 1);
        ASSERT_NE(inquiry.m_pFind, nullptr);
        ASSERT_NE(inquiry.m_pView, nullptr);
        ASSERT_NE(inquiry.m_pNameAttr, nullptr);
        // The name attribute reads the saved-search view's current folder.
        TavCurObj* current = nullptr;
        // QueryInterface returns a counted reference, released after the comparison so that it
        // does not upset the count of live objects at the end.
        ASSERT_EQ(inquiry.m_pView->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&current)), S_OK);
        EXPECT_EQ(static_cast<ClFakeNameAttr*>(inquiry.m_pNameAttr)->m_pBound, current);
        current->Release();

        // Folder 0 gives every item its default: taken through the form of
        // "Дата", refused by the form of "Вид", none for "Текст".
        EXPECT_EQ(inquiry.RestoreQueryFromFolder(0), E_FAIL);
        TInquiryItem* date = inquiry.GetAttrInquiryItem("Дата", 0, 0);
        EXPECT_TRUE(date->IsFilled());
        EXPECT_EQ(date->m_bDefault, 1);
        ASSERT_NE(date->m_pForm, nullptr);  // the form bound itself to the item
        const BYTE* binary = nullptr;
        const DWORD length = date->GetDumMaster()->GetBinPart(&binary);
        // The condition is the one the server's form hands out, compared with the constant shared
        // through the server's header.
        EXPECT_EQ(Bytes(binary, length), Bytes(kTestDefaultBinary, sizeof kTestDefaultBinary));
        EXPECT_STREQ(date->GetDumMaster()->GetName(), "Дата");
        for (const char* name : {"Вид", "Текст"}) {
            TInquiryItem* item = inquiry.GetAttrInquiryItem(name, 0, 0);
            // Asked once more directly: 0 means that no default was set, both for a form that
            // refuses it and for an attribute that has none configured.
            EXPECT_EQ(item->SetDefault(), 0) << name;
            EXPECT_FALSE(item->IsFilled()) << name;
            EXPECT_EQ(item->m_bDefault, 0) << name;
        }
        EXPECT_TRUE(inquiry.IsFilled());  // the form says its condition is no filter
    }
    // The inquiry and its items returned every reference they were given.
    EXPECT_EQ(ServerObjects(), 0);

    // Without a storage, or with one that has no base, there is nothing to take the find
    // attributes from, and InitIFind returns 0.
    TSInquiry loose(nullptr);
    EXPECT_EQ(loose.InitIFind(), 0);
    ClNfStorageInfo empty;
    TSInquiry noBase(&empty);
    EXPECT_EQ(noBase.InitIFind(), 0);
}

}  // namespace
