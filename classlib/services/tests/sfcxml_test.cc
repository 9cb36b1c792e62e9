// The XML helpers: the visit log template byte for byte and the document
// made from it; reading and writing attributes, names, texts and markup;
// finding children without regard to case; creating nodes; the indented
// save with its exact bytes and its round trip through a file (Cyrillic in
// Windows-1251 included); a table of malformed texts that must fail cleanly;
// and documents with external entities and DTDs, which must load without
// anything being fetched or expanded.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "classlib/services/sfcxml.h"

namespace {

// Binary mode keeps line ends and encoded bytes as they are on disk, which the byte comparisons
// need. A file that cannot be opened gives an empty string.
std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the caller goes on to load it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test its own directory and a list of references to give back. Tests can then leave
// early through an ASSERT without releasing anything themselves.
class SfcXmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/sfcxml_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // rmdir removes just an empty directory, so each file name a test uses must be listed
        // here. Names that were not created make unlink fail, which does no harm.
        for (const char* name : {"/out.xml", "/secret.txt", "/ext.dtd", "/in.xml"})
            unlink((m_dir + name).c_str());
        rmdir(m_dir.c_str());
        // Released in the order they were added, a document usually before the nodes found in it,
        // so those nodes must stay valid through their own references.
        for (IXMLDOMNode* node : m_release)
            node->Release();
    }

    // Parses text (null: the template), keeps the document for release.
    IXMLDOMDocument* Parse(const char* text)
    {
        IXMLDOMDocument* doc = nullptr;
        EXPECT_EQ(SfcXmlCreateNewDoc(&doc, text), S_OK) << (text ? text : "template");
        if (doc)
            m_release.push_back(doc);
        return doc;
    }
    // The reference belongs to m_release, so callers must not release the result. A missing child
    // (S_FALSE) fails the test and gives null.
    IXMLDOMNode* Find(IXMLDOMNode* parent, const char* name)
    {
        IXMLDOMNode* child = nullptr;
        EXPECT_EQ(SfcXmlFindNode(parent, name, &child), S_OK) << name;
        if (child)
            m_release.push_back(child);
        return child;
    }
    // A missing attribute also fails the test, because it is reported as S_FALSE and not S_OK.
    // Tests that expect one to be missing call SfcXmlGetNodeAttr directly.
    CString Attr(IXMLDOMNode* node, const char* name)
    {
        CString value;
        EXPECT_EQ(SfcXmlGetNodeAttr(node, name, &value), S_OK) << name;
        return value;
    }
    CString Text(IXMLDOMNode* node)
    {
        CString text;
        EXPECT_EQ(SfcXmlGetNodeText(node, &text), S_OK);
        return text;
    }

    std::string m_dir;
    // Each entry stands for one reference, so a pointer added twice would be released twice.
    std::vector<IXMLDOMNode*> m_release;
};

TEST_F(SfcXmlTest, LogTemplateIsByteForByte)
{
    EXPECT_STREQ(g_sfcXmlLogTemplate,
                 "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                 "<?xml-stylesheet href=\"OrvLog.xsl\" type=\"text/xsl\"?>"
                 "<LOG VER=\"1.0\" USERCNT=\"0\">\r\n</LOG>");
}

TEST_F(SfcXmlTest, NullTextGivesTheVisitLog)
{
    IXMLDOMDocument* doc = Parse(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(SfcXmlCheckParseError(doc), S_OK);
    EXPECT_EQ(SfcXmlWaitReady(doc), S_OK);
    // A processing instruction is found by its target, as an element is by its tag, and without
    // regard to case.
    IXMLDOMNode* style = Find(doc, "XML-STYLESHEET");
    ASSERT_NE(style, nullptr);
    CString xml;
    EXPECT_EQ(SfcXmlGetNodeXml(style, &xml), S_OK);
    EXPECT_STREQ(xml, "<?xml-stylesheet href=\"OrvLog.xsl\" type=\"text/xsl\"?>");
    IXMLDOMNode* log = Find(doc, "log");
    ASSERT_NE(log, nullptr);
    CString name;
    EXPECT_EQ(SfcXmlGetNodeName(log, &name), S_OK);
    EXPECT_STREQ(name, "LOG");
    EXPECT_STREQ(Attr(log, "VER"), "1.0");
    EXPECT_STREQ(Attr(log, "USERCNT"), "0");
    // The CR LF between the tags is white space only: no child is left.
    EXPECT_EQ(SfcXmlGetNodeXml(log, &xml), S_OK);
    EXPECT_STREQ(xml, "<LOG VER=\"1.0\" USERCNT=\"0\"/>");
}

TEST_F(SfcXmlTest, MalformedTextsFailWithoutDocument)
{
    const char* cases[] = {
        "",                                   // no root at all
        "<a><b>&#12a</b></a>",                // broken character reference
        "<a><b></a>",                         // unclosed tag
        "<a><!-- never closed </a>",          // unclosed comment
        "<a></a><b></b>",                     // two roots
        "<a x=\"1\" x=\"2\"/>",               // repeated attribute
        "<p:a/>",                             // undeclared prefix
        "<a>&undeclared;</a>",                // undeclared entity
        "<?xml version=\"1.0\" encoding=\"no-such-code\"?><a/>",
        "<a>\xC0</a>",                        // 1251 byte without a declaration: not UTF-8
        "plain text",
    };
    for (const char* text : cases) {
        // Starts as a non-null dummy, so the null check below proves that a failed call clears the
        // result.
        IXMLDOMDocument* doc = reinterpret_cast<IXMLDOMDocument*>(1);
        EXPECT_EQ(SfcXmlCreateNewDoc(&doc, text), E_FAIL) << text;
        EXPECT_EQ(doc, nullptr) << text;
    }
    // A missing result pointer gives E_FAIL here, while SfcXmlLoadFromFile answers the same
    // mistake with E_INVALIDARG.
    EXPECT_EQ(SfcXmlCreateNewDoc(nullptr, "<a/>"), E_FAIL);
}

TEST_F(SfcXmlTest, FindNodeIgnoresCaseAndTakesTheFirst)
{
    // "x" comes first to show that other names are passed over. "Item" and "ITEM" both match, and
    // n tells which one was taken.
    IXMLDOMDocument* doc = Parse("<r><x n=\"0\"/><Item n=\"1\"/><ITEM n=\"2\"/>t</r>");
    IXMLDOMNode* root = Find(doc, "R");
    IXMLDOMNode* item = Find(root, "iTeM");
    EXPECT_STREQ(Attr(item, "n"), "1");

    IXMLDOMNode* none = reinterpret_cast<IXMLDOMNode*>(1);
    // S_FALSE counts as success for the SUCCEEDED macro, so a caller has to compare with S_OK or
    // look at the pointer.
    EXPECT_EQ(SfcXmlFindNode(root, "missing", &none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    IXMLDOMNode* text = Find(root, "#text");
    EXPECT_EQ(SfcXmlFindNode(text, "x", &none), S_FALSE);  // a node without children
    EXPECT_EQ(SfcXmlFindNode(nullptr, "x", &none), E_INVALIDARG);
}

TEST_F(SfcXmlTest, AttributesReadAndWritten)
{
    IXMLDOMDocument* doc = Parse(nullptr);
    IXMLDOMNode* log = Find(doc, "LOG");
    // The old text shows that a missing attribute empties the value and does not leave it
    // untouched.
    CString value = "stale";
    EXPECT_EQ(SfcXmlGetNodeAttr(log, "missing", &value), S_FALSE);
    EXPECT_TRUE(value.IsEmpty());

    EXPECT_EQ(SfcXmlPutNodeAttr(log, "USERCNT", "7"), S_OK);
    EXPECT_EQ(SfcXmlPutNodeAttr(log, "1bad", "x"), E_FAIL);  // not an XML name
    // The value is given unescaped and reads back unescaped. The entities appear just in the
    // markup, as the comparison below shows.
    EXPECT_EQ(SfcXmlPutNodeAttr(log, "Автор", "Иванов & <Ко>"), S_OK);
    EXPECT_STREQ(Attr(log, "USERCNT"), "7");
    EXPECT_STREQ(Attr(log, "Автор"), "Иванов & <Ко>");
    CString xml;
    EXPECT_EQ(SfcXmlGetNodeXml(log, &xml), S_OK);
    // An existing attribute changes in place: no second USERCNT.
    EXPECT_STREQ(xml, "<LOG VER=\"1.0\" USERCNT=\"7\" Автор=\"Иванов &amp; &lt;Ко&gt;\"/>");

    // The href of a processing instruction is part of its data and not an attribute. The call
    // therefore gives E_FAIL, unlike the S_FALSE for an element that lacks the attribute.
    IXMLDOMNode* style = Find(doc, "xml-stylesheet");
    EXPECT_EQ(SfcXmlGetNodeAttr(style, "href", &value), E_FAIL);  // no attributes
    EXPECT_EQ(SfcXmlPutNodeAttr(style, "href", "x"), E_FAIL);
    EXPECT_EQ(SfcXmlPutNodeAttr(log, nullptr, "x"), E_INVALIDARG);
    EXPECT_EQ(SfcXmlGetNodeAttr(log, "VER", nullptr), E_INVALIDARG);
}

// The first argument supplies the owner document and, when the last argument is 1, also the
// parent. With 0 the new node belongs to the document but hangs nowhere in the tree.
TEST_F(SfcXmlTest, CreateNodeAppendsOrLeavesOutside)
{
    IXMLDOMDocument* doc = Parse("<r/>");
    IXMLDOMNode* root = Find(doc, "r");
    IXMLDOMNode* out = nullptr;
    EXPECT_EQ(SfcXmlCreateNode(nullptr, "a", NODE_ELEMENT, &out, nullptr, 1), E_INVALIDARG);
    EXPECT_EQ(SfcXmlCreateNode(root, "1a", NODE_ELEMENT, &out, nullptr, 1), E_FAIL);
    EXPECT_EQ(out, nullptr);
    // The document itself has no owner document.
    EXPECT_EQ(SfcXmlCreateNode(doc, "a", NODE_ELEMENT, &out, nullptr, 1), E_FAIL);

    ASSERT_EQ(SfcXmlCreateNode(root, "COLUMN", NODE_ELEMENT, &out, nullptr, 1), S_OK);
    m_release.push_back(out);
    IXMLDOMNode* cdata = nullptr;
    // A CDATA section has no name of its own, so null is accepted here.
    ASSERT_EQ(SfcXmlCreateNode(out, nullptr, NODE_CDATA_SECTION, &cdata, nullptr, 1), S_OK);
    m_release.push_back(cdata);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // The variant owns this string and VariantClear frees it. The markup is read after that, so
    // the node must hold its own copy. "]]" is allowed in CDATA as long as no ">" follows.
    text.bstrVal = AsciiToBSTR("a < b ]] Ё");
    EXPECT_EQ(cdata->put_nodeValue(text), S_OK);
    VariantClear(&text);

    IXMLDOMNode* loose = nullptr;
    ASSERT_EQ(SfcXmlCreateNode(root, "loose", NODE_ELEMENT, &loose, "urn:x", 0), S_OK);
    m_release.push_back(loose);
    IXMLDOMNode* parent = reinterpret_cast<IXMLDOMNode*>(1);
    EXPECT_EQ(loose->get_parentNode(&parent), S_FALSE);
    EXPECT_EQ(parent, nullptr);

    CString xml;
    EXPECT_EQ(SfcXmlGetNodeXml(root, &xml), S_OK);
    // The "<" stays unescaped inside CDATA, and the loose element is absent because it was not
    // appended.
    EXPECT_STREQ(xml, "<r><COLUMN><![CDATA[a < b ]] Ё]]></COLUMN></r>");
    EXPECT_STREQ(Text(root), "a < b ]] Ё");
}

TEST_F(SfcXmlTest, FormatSaveWritesTheIndentedBytes)
{
    IXMLDOMDocument* doc = Parse("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                 "<RESULTSET VER=\"1.0\"><A>один</A><B>b</B></RESULTSET>");
    IXMLDOMNode* root = Find(doc, "RESULTSET");
    std::string path = m_dir + "/out.xml";
    // The root is passed, yet the declaration is written too: the save covers the whole document.
    // The literals below are compared byte for byte, so the compiled strings must be in the file's
    // encoding, Windows-1251.
    ASSERT_EQ(SfcXmlFormatSave(path.c_str(), root), S_OK);
    EXPECT_EQ(ReadHostFile(path), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                                  "<RESULTSET VER=\"1.0\">\n"
                                  "\t<A>\n\t\tодин\n\t</A>\n"
                                  "\t<B>\n\t\tb\n\t</B>\n"
                                  "\n</RESULTSET>\n");

    // The tree keeps its white space, so a second format adds more.
    std::string once = ReadHostFile(path);
    // Overwrites the same file, which is why the first result had to be read before this call.
    ASSERT_EQ(SfcXmlFormatSave(path.c_str(), root), S_OK);
    std::string twice = ReadHostFile(path);
    EXPECT_GT(twice.size(), once.size());

    // Indentation reads back as nothing: the texts come back as they were.
    IXMLDOMDocument* again = nullptr;
    // The file now holds the twice formatted text, so both layers of indentation have to drop away
    // for "один" and "b" to come back unchanged.
    ASSERT_EQ(SfcXmlLoadFromFile(&again, path.c_str()), S_OK);
    m_release.push_back(again);
    IXMLDOMNode* reread = Find(again, "resultset");
    EXPECT_STREQ(Text(Find(reread, "a")), "один");
    EXPECT_STREQ(Text(Find(reread, "b")), "b");
    EXPECT_STREQ(Attr(reread, "VER"), "1.0");
}

TEST_F(SfcXmlTest, VisitLogRoundTripThroughAFile)
{
    IXMLDOMDocument* doc = Parse(nullptr);
    IXMLDOMNode* log = Find(doc, "LOG");
    IXMLDOMNode* db = nullptr;
    ASSERT_EQ(SfcXmlCreateNode(log, "db", NODE_ELEMENT, &db, nullptr, 1), S_OK);
    m_release.push_back(db);
    // The dash and the angle quotes lie outside ASCII, so they test the conversion in both
    // directions along with the Cyrillic letters.
    EXPECT_EQ(SfcXmlPutNodeAttr(db, "name", "Кодексы РФ — «все»"), S_OK);
    EXPECT_EQ(SfcXmlPutNodeAttr(log, "USERCNT", "1"), S_OK);
    std::string path = m_dir + "/out.xml";
    ASSERT_EQ(SfcXmlFormatSave(path.c_str(), log), S_OK);

    std::string bytes = ReadHostFile(path);
    // rfind with position 0 can match just at the start, so this checks the beginning of the file
    // without fixing the rest of it.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                          "<?xml-stylesheet href=\"OrvLog.xsl\" type=\"text/xsl\"?>\n",
                          0),
              0u);
    // Stored as Windows-1251 bytes, not UTF-8.
    EXPECT_NE(bytes.find("name=\"Кодексы РФ — «все»\""), std::string::npos);

    IXMLDOMDocument* loaded = nullptr;
    ASSERT_EQ(SfcXmlLoadFromFile(&loaded, path.c_str()), S_OK);
    m_release.push_back(loaded);
    IXMLDOMNode* relog = Find(loaded, "LOG");
    EXPECT_STREQ(Attr(relog, "USERCNT"), "1");
    EXPECT_STREQ(Attr(Find(relog, "DB"), "name"), "Кодексы РФ — «все»");
}

TEST_F(SfcXmlTest, LoadFromFileFailures)
{
    IXMLDOMDocument* doc = reinterpret_cast<IXMLDOMDocument*>(1);
    // Null arguments give E_INVALIDARG; a file that is absent or malformed gives E_FAIL. In each
    // failing case with a result pointer, the pointer ends up null.
    EXPECT_EQ(SfcXmlLoadFromFile(nullptr, "x.xml"), E_INVALIDARG);
    EXPECT_EQ(SfcXmlLoadFromFile(&doc, nullptr), E_INVALIDARG);
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(SfcXmlLoadFromFile(&doc, (m_dir + "/none.xml").c_str()), E_FAIL);
    EXPECT_EQ(doc, nullptr);
    // QUERY is not closed before its parent ends.
    WriteHostFile(m_dir + "/in.xml", "<OrvFind><QUERY></OrvFind>");
    EXPECT_EQ(SfcXmlLoadFromFile(&doc, (m_dir + "/in.xml").c_str()), E_FAIL);
    EXPECT_EQ(doc, nullptr);
}

TEST_F(SfcXmlTest, NothingIsFetchedOrExpanded)
{
    // Both files carry the upper-case word SECRET, so one search finds a leak from either.
    WriteHostFile(m_dir + "/secret.txt", "SECRET-FILE");
    // The default for d would appear as an attribute of r if this DTD were read.
    WriteHostFile(m_dir + "/ext.dtd", "<!ENTITY fromdtd \"SECRET-DTD\"><!ATTLIST r d CDATA \"SECRET-DEFAULT\">");
    // The root uses an entity from a file, one from the network and a nested one. Expanded, b
    // would be ten times the ten letters of a, so 100 characters.
    std::string text = "<?xml version=\"1.0\"?>"
                       "<!DOCTYPE r SYSTEM \"file://" + m_dir + "/ext.dtd\" ["
                       "<!ENTITY file SYSTEM \"file://" + m_dir + "/secret.txt\">"
                       "<!ENTITY net SYSTEM \"http://127.0.0.1:9/secret\">"
                       "<!ENTITY a \"aaaaaaaaaa\">"
                       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                       "]>"
                       "<r x=\"&b;\">&file;&net;&b;<t>plain</t></r>";
    WriteHostFile(m_dir + "/in.xml", text);
    IXMLDOMDocument* doc = nullptr;
    ASSERT_EQ(SfcXmlLoadFromFile(&doc, (m_dir + "/in.xml").c_str()), S_OK);
    m_release.push_back(doc);
    // The doctype is named "r" too: the root is the document element.
    IXMLDOMElement* element = nullptr;
    ASSERT_EQ(doc->get_documentElement(&element), S_OK);
    IXMLDOMNode* root = element;
    // No reference is added by the assignment above; the one from get_documentElement is handed to
    // m_release.
    m_release.push_back(root);
    CString xml;
    ASSERT_EQ(SfcXmlGetNodeXml(root, &xml), S_OK);
    // References stay references; nothing was read from the files.
    EXPECT_STREQ(xml, "<r x=\"&b;\">&file;&net;&b;<t>plain</t></r>");
    ASSERT_EQ(SfcXmlGetNodeXml(doc, &xml), S_OK);
    // The doctype in this markup still names secret.txt, but the search is case-sensitive, so the
    // path does not match and file contents would.
    EXPECT_EQ(std::string(xml).find("SECRET"), std::string::npos) << xml;
    // References that are not expanded add nothing to the text, so just the content of t is left.
    EXPECT_STREQ(Text(root), "plain");
    CString value = "stale";
    EXPECT_EQ(SfcXmlGetNodeAttr(root, "d", &value), S_FALSE);  // no DTD defaults
    // The attribute exists, but its exact value is left open: the check is merely that the letters
    // of the entity did not get in.
    EXPECT_EQ(SfcXmlGetNodeAttr(root, "x", &value), S_OK);
    EXPECT_EQ(std::string(value).find("aaaa"), std::string::npos);
}

TEST_F(SfcXmlTest, AsciiToBstrConvertsWholeTexts)
{
    EXPECT_EQ(AsciiToBSTR(nullptr), nullptr);
    // 600 letters and one Cyrillic letter make 601 UTF-16 units, which is what SysStringLen
    // counts. The last unit shows that the end of a long text is neither cut off nor left
    // unconverted.
    std::string longText(600, 'x');
    longText += "Ж";
    BSTR wide = AsciiToBSTR(longText.c_str());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(SysStringLen(wide), 601u);
    EXPECT_EQ(wide[600], u'Ж');
    // The string belongs to the caller, who has to free it.
    SysFreeString(wide);
}

}  // namespace
