// The XML document object model under the helpers: tree edits that would
// break a document or free a node in use are refused (cycles, foreign
// nodes, attributes as children, a second root); text nodes are never
// merged; nodes stay valid after their tree is replaced by a new load;
// white-space-only texts are dropped unless xml:space says to keep them;
// parse errors carry a code, reason and position; entity bombs are neither
// expanded nor allowed to hang the load; saving to a missing folder reports
// the file error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/html/xmldom.h"
#include "platform/win/codepage.h"

namespace {

// Owns what a test gets from the object model: interface pointers with their one reference in
// m_objects, strings in m_strings, so a test can leave early through an ASSERT without leaking.
// The helpers check with EXPECT, which records a failure and goes on.
class XmlDomTest : public ::testing::Test {
protected:
    // gtest runs TearDown before the fixture's destructor, so the objects are released while the
    // strings passed to them still exist. They go in the order they were kept, a document before
    // the nodes taken from it, so the nodes must hold what they need themselves.
    void TearDown() override
    {
        for (IUnknown* object : m_objects)
            object->Release();
    }
    // Takes over the caller's reference without adding one, so the test must not release the
    // pointer as well. Null passes through unrecorded, and the pointer comes back so that the call
    // can stand inside another expression.
    template <class T>
    T* Keep(T* object)
    {
        if (object)
            m_objects.push_back(object);
        return object;
    }
    // The explicit length makes an empty text an allocated string of length 0, not null. The
    // string lives until the fixture is destroyed, so a VARIANT may hold it without being cleared.
    BSTR Bstr(const std::u16string& text)
    {
        BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        m_strings.push_back(b);
        return b;
    }
    // With expectParsed false the load has to answer S_FALSE, which is still a success code, so
    // the VARIANT_BOOL is checked too. The document is returned either way, since a failed one is
    // needed to read its parse error.
    IXMLDOMDocument* Load(const std::u16string& text, bool expectParsed = true)
    {
        IXMLDOMDocument* doc = nullptr;
        EXPECT_EQ(CreateXmlDomDocument(&doc), S_OK);
        VARIANT_BOOL parsed = VARIANT_FALSE;
        EXPECT_EQ(doc->loadXML(Bstr(text), &parsed), expectParsed ? S_OK : S_FALSE);
        EXPECT_EQ(parsed, expectParsed ? VARIANT_TRUE : VARIANT_FALSE);
        return Keep(doc);
    }
    IXMLDOMElement* Root(IXMLDOMDocument* doc)
    {
        IXMLDOMElement* root = nullptr;
        EXPECT_EQ(doc->get_documentElement(&root), S_OK);
        return Keep(root);
    }
    IXMLDOMNode* Create(IXMLDOMDocument* doc, LONG type, const std::u16string& name)
    {
        VARIANT kind;
        VariantInit(&kind);
        kind.vt = VT_I4;
        kind.lVal = type;
        IXMLDOMNode* node = nullptr;
        EXPECT_EQ(doc->createNode(kind, Bstr(name), nullptr, &node), S_OK);
        return Keep(node);
    }
    std::u16string Xml(IXMLDOMNode* node)
    {
        BSTR markup = nullptr;
        EXPECT_EQ(node->get_xml(&markup), S_OK);
        std::u16string out(markup, SysStringLen(markup));
        SysFreeString(markup);
        return out;
    }
    std::u16string Text(IXMLDOMNode* node)
    {
        BSTR text = nullptr;
        EXPECT_EQ(node->get_text(&text), S_OK);
        std::u16string out(text ? text : u"", SysStringLen(text));
        SysFreeString(text);
        return out;
    }
    HRESULT Append(IXMLDOMNode* parent, IXMLDOMNode* child) { return parent->appendChild(child, nullptr); }

    std::vector<IUnknown*> m_objects;
    std::vector<BSTR> m_strings;

public:
    ~XmlDomTest() override
    {
        for (BSTR b : m_strings)
            SysFreeString(b);
    }
};

TEST_F(XmlDomTest, EditsThatWouldBreakTheTreeAreRefused)
{
    IXMLDOMDocument* doc = Load(u"<r><a><b/></a><c/></r>");
    IXMLDOMDocument* other = Load(u"<o/>");
    IXMLDOMElement* root = Root(doc);
    IXMLDOMNode* a = nullptr;
    ASSERT_EQ(root->get_firstChild(&a), S_OK);
    Keep(a);
    IXMLDOMNode* b = nullptr;
    ASSERT_EQ(a->get_firstChild(&b), S_OK);
    Keep(b);
    IXMLDOMNode* attribute = Create(doc, NODE_ATTRIBUTE, u"x");
    IXMLDOMNode* text = Create(doc, NODE_TEXT, u"");
    IXMLDOMNode* element = Create(doc, NODE_ELEMENT, u"e");

    struct Case {
        const char* what;
        IXMLDOMNode* parent;
        IXMLDOMNode* child;
        HRESULT expected;
    };
    // The codes fall into two groups: E_INVALIDARG where the child cannot serve this document as a
    // child at all, E_FAIL where a usable node is offered at a place that would break the tree.
    // The cases share one tree, so one that went through would also spoil those after it.
    const Case cases[] = {
        {"ancestor under its descendant", b, a, E_FAIL},
        {"node under itself", a, a, E_FAIL},
        {"node of another document", root, Root(other), E_INVALIDARG},
        {"attribute as a child", root, attribute, E_INVALIDARG},
        {"document as a child", root, doc, E_INVALIDARG},
        {"second root element", doc, element, E_FAIL},
        {"text under the document", doc, text, E_FAIL},
        {"child under a text", text, element, E_FAIL},
        {"null child", root, nullptr, E_INVALIDARG},
    };
    std::u16string before = Xml(doc);
    for (const Case& c : cases)
        EXPECT_EQ(Append(c.parent, c.child), c.expected) << c.what;
    EXPECT_EQ(Xml(doc), before);

    // A reference that is not a child of the parent.
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_UNKNOWN;
    ref.punkVal = b;
    // b is a child of a and a grandchild of root, so it cannot mark a place among root's children.
    EXPECT_EQ(root->insertBefore(element, ref, nullptr), E_INVALIDARG);
    // Before itself: nothing moves.
    ref.punkVal = a;
    EXPECT_EQ(root->insertBefore(a, ref, nullptr), S_OK);
    EXPECT_EQ(Xml(doc), before);
    // A node already in the tree moves.
    EXPECT_EQ(Append(root, a), S_OK);
    EXPECT_EQ(Xml(root), u"<r><c/><a><b/></a></r>");
}

TEST_F(XmlDomTest, TextNodesAreNeverMerged)
{
    IXMLDOMDocument* doc = Load(u"<r>one</r>");
    IXMLDOMElement* root = Root(doc);
    IXMLDOMNode* second = Create(doc, NODE_TEXT, u"");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = Bstr(u" two");
    ASSERT_EQ(second->put_nodeValue(value), S_OK);
    ASSERT_EQ(Append(root, second), S_OK);
    IXMLDOMNodeList* children = nullptr;
    ASSERT_EQ(root->get_childNodes(&children), S_OK);
    LONG count = 0;
    Keep(children)->get_length(&count);
    EXPECT_EQ(count, 2);
    // The appended node is still its own node.
    value.bstrVal = Bstr(u" three");
    ASSERT_EQ(second->put_nodeValue(value), S_OK);
    // Had " two" been merged into "one", changing second would not reach the tree and the text
    // would still read "one two".
    EXPECT_EQ(Text(root), u"one three");
}

TEST_F(XmlDomTest, NodesOutliveTheirTree)
{
    IXMLDOMDocument* doc = Load(u"<r a=\"1\"><k>kept</k></r>");
    IXMLDOMElement* root = Root(doc);
    IXMLDOMNode* kept = nullptr;
    ASSERT_EQ(root->get_firstChild(&kept), S_OK);
    Keep(kept);
    IXMLDOMNamedNodeMap* attributes = nullptr;
    ASSERT_EQ(root->get_attributes(&attributes), S_OK);
    Keep(attributes);
    IXMLDOMNode* old = nullptr;
    ASSERT_EQ(attributes->getNamedItem(Bstr(u"a"), &old), S_OK);
    Keep(old);
    // The attribute is replaced by a new one of the same name...
    IXMLDOMNode* fresh = Create(doc, NODE_ATTRIBUTE, u"a");
    // The new attribute has no value yet, hence the empty a in the markup, while old keeps its "1"
    // outside the tree.
    ASSERT_EQ(attributes->setNamedItem(fresh, nullptr), S_OK);
    EXPECT_EQ(Xml(root), u"<r a=\"\"><k>kept</k></r>");
    // ...and the whole tree by a new load.
    VARIANT_BOOL parsed = VARIANT_FALSE;
    // root, kept, attributes and old are all still held here, so the load has to drop its tree
    // without freeing the nodes behind them.
    ASSERT_EQ(doc->loadXML(Bstr(u"<new/>"), &parsed), S_OK);
    EXPECT_EQ(Xml(Root(doc)), u"<new/>");
    EXPECT_EQ(Text(kept), u"kept");
    EXPECT_EQ(Xml(old), u"a=\"1\"");
    // Starts as a non-null dummy, so the null found afterwards proves that the call wrote it.
    IXMLDOMNode* parent = reinterpret_cast<IXMLDOMNode*>(1);
    EXPECT_EQ(old->get_parentNode(&parent), S_FALSE);
    EXPECT_EQ(parent, nullptr);
}

TEST_F(XmlDomTest, WhiteSpaceRules)
{
    // Three texts outside p are white space alone: before a, between a and p, and after p. They
    // vanish. The blank inside p stays because of xml:space, and the last newline shows that the
    // attribute does not reach past p's end.
    IXMLDOMDocument* doc = Load(u"<r>\r\n\t<a>  padded  </a>\n<p xml:space=\"preserve\"> </p>\n</r>");
    EXPECT_EQ(Xml(Root(doc)), u"<r><a>  padded  </a><p xml:space=\"preserve\"> </p></r>");
    IXMLDOMNode* a = nullptr;
    ASSERT_EQ(Root(doc)->get_firstChild(&a), S_OK);
    // get_text leaves out the blanks at both ends, while the markup above still has them.
    EXPECT_EQ(Text(Keep(a)), u"padded");
}

TEST_F(XmlDomTest, ParseErrorsCarryCodeReasonAndPosition)
{
    IXMLDOMDocument* doc = Load(u"<r>\n  <a></b>\n</r>", false);
    IXMLDOMParseError* error = nullptr;
    ASSERT_EQ(doc->get_parseError(&error), S_OK);
    Keep(error);
    LONG code = 0, line = 0, position = 0;
    EXPECT_EQ(error->get_errorCode(&code), S_OK);
    EXPECT_LT(code, 0);
    // The high half holds severity and facility and has to be 0xC00C. The low half is left open,
    // so the test does not depend on the particular error the parser picks.
    EXPECT_EQ(static_cast<uint32_t>(code) & 0xFFFF0000u, 0xC00C0000u);
    EXPECT_EQ(error->get_line(&line), S_OK);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(error->get_linepos(&position), S_OK);
    EXPECT_GT(position, 0);
    BSTR reason = nullptr;
    EXPECT_EQ(error->get_reason(&reason), S_OK);
    EXPECT_GT(SysStringLen(reason), 0u);
    SysFreeString(reason);
    // A failed load leaves an empty document behind.
    IXMLDOMElement* root = reinterpret_cast<IXMLDOMElement*>(1);
    EXPECT_EQ(doc->get_documentElement(&root), S_FALSE);
    EXPECT_EQ(root, nullptr);

    IXMLDOMDocument* good = Load(u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>Ж</r>");
    IXMLDOMParseError* none = nullptr;
    ASSERT_EQ(good->get_parseError(&none), S_OK);
    Keep(none);
    EXPECT_EQ(none->get_errorCode(&code), S_OK);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Text(Root(good)), u"Ж");  // UTF-16 text: the declared encoding is not applied again
}

TEST_F(XmlDomTest, EntityBombIsNotExpanded)
{
    // l0 is three characters and each further level names the one below ten times, so a full
    // expansion of l10 would need 3 x 10^10 characters, from an input of less than a thousand.
    std::u16string text = u"<!DOCTYPE r [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 10; ++i) {
        std::u16string name = u"l" + Utf8ToUtf16(std::to_string(i));
        std::u16string previous = u"&l" + Utf8ToUtf16(std::to_string(i - 1)) + u";";
        text += u"<!ENTITY " + name + u" \"";
        for (int k = 0; k < 10; ++k)
            text += previous;
        text += u"\">";
    }
    text += u"]><r>&l10;</r>";
    IXMLDOMDocument* doc = nullptr;
    ASSERT_EQ(CreateXmlDomDocument(&doc), S_OK);
    Keep(doc);
    VARIANT_BOOL parsed = VARIANT_FALSE;
    // S_OK and S_FALSE both pass: the parser may accept the text or refuse it. If it accepts, the
    // reference must stay in the markup as a reference and add nothing to the text.
    ASSERT_TRUE(SUCCEEDED(doc->loadXML(Bstr(text), &parsed)));
    IXMLDOMElement* root = nullptr;
    if (doc->get_documentElement(&root) == S_OK) {
        Keep(root);
        EXPECT_EQ(Text(root), u"");
        EXPECT_EQ(Xml(root), u"<r>&l10;</r>");
    }
}

TEST_F(XmlDomTest, CreateNodeKindsAndNames)
{
    IXMLDOMDocument* doc = Load(u"<r/>");
    IXMLDOMElement* root = Root(doc);
    VARIANT kind;
    VariantInit(&kind);
    kind.vt = VT_I2;
    kind.iVal = NODE_ELEMENT;
    IXMLDOMNode* node = nullptr;
    ASSERT_EQ(doc->createNode(kind, Bstr(u"p:item"), Bstr(u"urn:orv"), &node), S_OK);
    ASSERT_EQ(Append(root, Keep(node)), S_OK);
    // The new element carries the declaration of p itself, because nothing above it in the tree
    // declares the prefix.
    EXPECT_EQ(Xml(root), u"<r><p:item xmlns:p=\"urn:orv\"/></r>");

    struct Case {
        const char* what;
        VARTYPE vt;
        LONG type;
        const char16_t* name;
        const char16_t* space;
        HRESULT expected;
    };
    // A bad name, or a prefix that no namespace explains, gives E_FAIL; a kind or namespace that
    // createNode does not take gives E_INVALIDARG. The last case names an existing kind, but as a
    // word, and is refused too.
    const Case cases[] = {
        {"prefix without namespace", VT_I4, NODE_ELEMENT, u"p:item", nullptr, E_FAIL},
        {"empty element name", VT_I4, NODE_ELEMENT, u"", nullptr, E_FAIL},
        {"name with a blank", VT_I4, NODE_ELEMENT, u"a b", nullptr, E_FAIL},
        {"attribute in a namespace", VT_I4, NODE_ATTRIBUTE, u"a", u"urn:orv", E_INVALIDARG},
        {"document kind", VT_I4, NODE_DOCUMENT, u"d", nullptr, E_INVALIDARG},
        {"type as text", VT_BSTR, 0, u"a", nullptr, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        VARIANT type;
        VariantInit(&type);
        type.vt = c.vt;
        if (c.vt == VT_BSTR)
            type.bstrVal = Bstr(u"element");
        else
            type.lVal = c.type;
        IXMLDOMNode* made = reinterpret_cast<IXMLDOMNode*>(1);
        EXPECT_EQ(doc->createNode(type, Bstr(c.name), c.space ? Bstr(c.space) : nullptr, &made), c.expected)
            << c.what;
        EXPECT_EQ(made, nullptr) << c.what;
    }
}

TEST_F(XmlDomTest, ChildListIsASnapshot)
{
    IXMLDOMDocument* doc = Load(u"<r><a/><b/></r>");
    IXMLDOMElement* root = Root(doc);
    IXMLDOMNodeList* children = nullptr;
    ASSERT_EQ(root->get_childNodes(&children), S_OK);
    Keep(children);
    ASSERT_EQ(Append(root, Create(doc, NODE_ELEMENT, u"c")), S_OK);
    std::u16string names;
    IXMLDOMNode* child = nullptr;
    while (children->nextNode(&child) == S_OK) {
        BSTR name = nullptr;
        child->get_nodeName(&name);
        names += name;
        SysFreeString(name);
        child->Release();
    }
    EXPECT_EQ(names, u"ab");
    EXPECT_EQ(child, nullptr);
    ASSERT_EQ(children->reset(), S_OK);
    // Valid indexes are 0 and 1; 2 is where c would be in a live list. Both misses answer S_FALSE,
    // not a failure code.
    EXPECT_EQ(children->get_item(2, &child), S_FALSE);
    EXPECT_EQ(children->get_item(-1, &child), S_FALSE);
    ASSERT_EQ(children->nextNode(&child), S_OK);
    child->Release();
}

TEST_F(XmlDomTest, SaveReportsTheFileError)
{
    IXMLDOMDocument* doc = Load(u"<r/>");
    VARIANT path;
    VariantInit(&path);
    path.vt = VT_BSTR;
    path.bstrVal = Bstr(u"/no-such-folder-xmldom/x/out.xml");
    HRESULT hr = doc->save(path);
    EXPECT_TRUE(FAILED(hr));
    // ERROR_PATH_NOT_FOUND is 3, so the expected value is 0x80070003: the system's own error,
    // wrapped, rather than a plain E_FAIL.
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
}

}  // namespace
