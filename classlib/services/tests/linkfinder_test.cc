// The link finder: which links reach the callback under each selection
// flag (embedded rows, plain rows, LINK by its REL), what the members say,
// rewriting links from the callback, the links map (first entry kept unless
// a picture follows a plain link; failures of malformed documents returned,
// the stream rewound), ORVMULTIREF lists both ways, and anchors given their
// address as a tool tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/linkfinder.h"
#include "classlib/services/tests/htmlparser_testutil.h"

namespace {

// Runs short HTML texts through a parser with a link finder attached, and checks what the callback
// sees, what it can change and what text comes out. A callback gets its state through the LONG_PTR
// given at registration: CollectLink appends one line per link to a vector, and Links wraps the
// whole run, so a case is just a text, flags and an expected list. The later tests work on
// streams: MemoryInput holds the text, and SfcGetLinksMap or InsertHREFToolTip reads it.
LONG CollectLink(ClSfcFindLinks* finder, LONG_PTR value)
{
    auto* seen = reinterpret_cast<std::vector<std::string>*>(value);
    std::string entry = std::string(finder->m_strTagName) + "." + finder->m_strAttrName.GetString() + "=" +
                        finder->m_strUrl.GetString() + (finder->m_bEmbedded ? " embedded" : " plain");
    if (!finder->m_strRel.IsEmpty())
        entry += " rel=" + std::string(finder->m_strRel);
    seen->push_back(entry);
    return 0;
}

std::vector<std::string> Links(const std::string& html, DWORD flags, const char* base = "")
{
    ParserOver parser(html);
    EXPECT_EQ(parser->DisableWords(), S_OK);
    ClSfcFindLinks finder(parser.Parser());
    finder.m_strBaseUrl = base;
    std::vector<std::string> seen;
    // The finder must be registered before ReadAll, as links are reported while the text is read.
    // The callback writes to the local vector, so it is unregistered before that goes out of
    // scope.
    EXPECT_EQ(finder.RegisterCallBack(CollectLink, reinterpret_cast<LONG_PTR>(&seen), flags), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK);
    // CollectLink only looks, so the text must come out exactly as it went in, quotes and letter
    // case included.
    EXPECT_EQ(out, html);
    EXPECT_EQ(finder.UnRegisterCallBack(), S_OK);
    return seen;
}

// The four LINK tags differ in REL: stylesheet and Shortcut Icon count as embedded, next and no
// REL at all as plain. The %20 shows that the finder gives the address unescaped.
const char kPage[] =
    "<a href='page%202.htm' title=t>x</a><img src=\"pic.gif\"><link rel=stylesheet href=s.css>"
    "<link rel=next href=n.htm><link href=plain.htm><LINK REL='Shortcut Icon' HREF=i.ico><p>text</p>";

}  // namespace

TEST(LinkFinder, SelectsLinksByFlags)
{
    struct Case {
        DWORD flags;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {SFC_LINKS_EMBEDDED,
         {"IMG.SRC=pic.gif embedded", "LINK.HREF=s.css embedded rel=stylesheet",
          "LINK.HREF=i.ico embedded rel=Shortcut Icon"}},
        {SFC_LINKS_PLAIN,
         {"A.HREF=page 2.htm plain", "LINK.HREF=n.htm plain rel=next", "LINK.HREF=plain.htm plain"}},
        {SFC_LINKS_EMBEDDED | SFC_LINKS_PLAIN,
         {"A.HREF=page 2.htm plain", "IMG.SRC=pic.gif embedded", "LINK.HREF=s.css embedded rel=stylesheet",
          "LINK.HREF=n.htm plain rel=next", "LINK.HREF=plain.htm plain", "LINK.HREF=i.ico embedded rel=Shortcut Icon"}},
    };
    // With both flags set the links come in page order, not grouped by kind.
    for (const Case& c : cases)
        EXPECT_EQ(Links(kPage, c.flags), c.links) << c.flags;
}

TEST(LinkFinder, ResolvesAgainstTheBase)
{
    // The base directory is /dir/sub/, so ../img/a.gif becomes /dir/img/a.gif and b.png lands
    // beside page.htm. The address with its own host is kept.
    const std::vector<std::string> links =
        Links("<img src='../img/a.gif'><frame src=\"http://other/x\"><td background=b.png>", SFC_LINKS_EMBEDDED,
              "http://host/dir/sub/page.htm");
    EXPECT_EQ(links, (std::vector<std::string>{"IMG.SRC=http://host/dir/img/a.gif embedded",
                                               "FRAME.SRC=http://other/x embedded",
                                               "TD.BACKGROUND=http://host/dir/sub/b.png embedded"}));
}

namespace {

// What the page saver does: point every picture at a local copy.
LONG Relocate(ClSfcFindLinks* finder, LONG_PTR)
{
    // The attribute is already in the map, so SetAt replaces its value: x.gif becomes files/x.gif.
    finder->m_Attributes.SetAt(finder->m_strAttrName, "files/" + finder->m_strUrl);
    CString tag;
    // The tag is rebuilt from the map, not edited in place, which is why the result has upper-case
    // names and double quotes where the source had neither.
    ClSfcHTMLParser::CretateTag(finder->m_Attributes, &tag, nullptr);
    // The result of Replace is the callback's own answer, so a failure is not lost here.
    return finder->m_pParser->Replace(tag);
}

}  // namespace

TEST(LinkFinder, CallbackRewritesTheLink)
{
    ParserOver parser("<p>a <img src=x.gif> b</p>");
    ClSfcFindLinks finder(parser.Parser());
    ASSERT_EQ(finder.RegisterCallBack(Relocate, 0, SFC_LINKS_EMBEDDED), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK);
    EXPECT_EQ(out, "<p>a <IMG SRC=\"files/x.gif\"> b</p>");
}

TEST(LinkFinder, MultiRefAnchorsGiveTheirItems)
{
    // %32 is the character 2, so d%322 reads as d22. It has no colon and so an empty text, and the
    // semicolon at the end adds no third item.
    ParserOver parser("<a orvmultiref='d1:First; d%322 ;'>x</a>");
    ClSfcFindLinks finder(parser.Parser());
    struct Seen {
        BOOL multi = FALSE;
        std::vector<std::string> items;
    } seen;
    // The lambda captures nothing, so that it converts to a plain function pointer; its state has
    // to come through value.
    auto cb = [](ClSfcFindLinks* f, LONG_PTR value) -> LONG {
        auto* seen = reinterpret_cast<Seen*>(value);
        if (!f->m_bMultiRef)
            return 0;
        seen->multi = TRUE;
        // Such an anchor has no single address: m_strUrl is empty and the targets are in
        // m_MultiRefs.
        EXPECT_TRUE(f->m_strUrl.IsEmpty());
        for (INT_PTR i = 0; i < f->m_MultiRefs.GetSize(); ++i)
            seen->items.push_back(std::string(f->m_MultiRefs[i].strRef) + "|" + f->m_MultiRefs[i].strText.GetString());
        return 0;
    };
    ASSERT_EQ(finder.RegisterCallBack(cb, reinterpret_cast<LONG_PTR>(&seen), SFC_LINKS_PLAIN), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK);
    EXPECT_TRUE(seen.multi);
    EXPECT_EQ(seen.items, (std::vector<std::string>{"d1|First", "d22|"}));
}

TEST(LinkFinder, ParseMultiRefResults)
{
    struct Case {
        const char* text;
        HRESULT result;
        std::vector<std::string> items;
    };
    // Items are split before they are unescaped: in t%3Bu the coded semicolon ends up in the text
    // instead of starting a new item. Only the first colon divides, so a:b:c gives the text b:c.
    const Case cases[] = {
        {"a:Text one ; b", S_OK, {"a|Text one", "b|"}},
        {" x%20y : t%3Bu ", S_OK, {"x y|t;u"}},
        {"a:b:c", S_OK, {"a|b:c"}},
        {" ; ;  ", S_FALSE, {}},
        {"", S_FALSE, {}},
        {":text; b", S_FALSE, {"|text", "b|"}},  // an empty ref is kept but marks the result
    };
    for (const Case& c : cases) {
        CSfcMultiRefArray items;
        EXPECT_EQ(ClSfcFindLinks::ParseMultiRef(c.text, items), c.result) << c.text;
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            got.push_back(std::string(items[i].strRef) + "|" + items[i].strText.GetString());
        // The list is compared for S_FALSE too, since that result does not always mean an empty
        // list: ":text; b" gives two items with it.
        EXPECT_EQ(got, c.items) << c.text;
    }
    CSfcMultiRefArray items;
    EXPECT_EQ(ClSfcFindLinks::ParseMultiRef(nullptr, items), E_POINTER);
}

TEST(LinkFinder, CreateMultiRefStrJoinsAndEscapes)
{
    CSfcMultiRefArray items;
    items.Add({"d1", "A & B"});
    items.Add({"d2", ""});
    // An item with an empty text is written without its colon, and the ampersand is written as an
    // entity.
    EXPECT_STREQ(ClSfcFindLinks::CreateMultiRefStr(items), "d1:A &amp; B; d2");
}

namespace {

// Owns both the text and a stream made over the text's buffer. The destructor body releases the
// stream before m_text is destroyed, so the buffer is still there at that point.
struct MemoryInput {
    explicit MemoryInput(std::string text) : m_text(std::move(text))
    {
        m_stream = new ClStreamMem;
        m_stream->Create(reinterpret_cast<unsigned char*>(m_text.data()), static_cast<ULONG>(m_text.size()));
        LARGE_INTEGER move{};
        move.QuadPart = 3;
        // Because the stream starts at 3, a later Position() of 0 shows that the called function
        // moved it back.
        m_stream->Seek(move, STREAM_SEEK_SET, nullptr);  // not at the start on purpose
    }
    ~MemoryInput() { m_stream->Release(); }
    ULONGLONG Position()
    {
        ULARGE_INTEGER position{};
        LARGE_INTEGER none{};
        // A move of zero from the current place reports the position without changing it.
        m_stream->Seek(none, STREAM_SEEK_CUR, &position);
        return position.QuadPart;
    }
    std::string m_text;
    ClStreamMem* m_stream;
};

// Reads in pieces of five bytes, so that longer texts take several reads, and hands back the
// result that ended the loop.
std::string ReadStream(IStream* stream, HRESULT* hr)
{
    std::string all;
    char piece[5];
    ULONG read = 0;
    do {
        *hr = stream->Read(piece, sizeof piece, &read);
        // Appended before the result is tested, as the read that reports the end may still bring
        // some bytes.
        all.append(piece, read);
    } while (*hr == S_OK);
    return all;
}

}  // namespace

TEST(LinkFinder, LinksMapKeepsTheFirstUnlessAPictureFollowsAPlainLink)
{
    // Five links make three entries: Pic.gif and pic.gif share a key, two.gif and TWO.GIF share
    // another, and s.css is the third.
    MemoryInput input("<a href=Pic.gif>p</a><img src=pic.gif alt=1><img src=two.gif><body background=TWO.GIF>"
                      "<link rel=stylesheet href=s.css>");
    CSfcLinksMap map;
    EXPECT_EQ(SfcGetLinksMap(input.m_stream, map, "C:\\base\\page.htm", SFC_LINKS_EMBEDDED | SFC_LINKS_PLAIN), S_OK);
    EXPECT_EQ(input.Position(), 0u);
    EXPECT_EQ(map.GetCount(), 3);
    SfcLinkUrlInfo info;
    // The lookup differs from the stored path in case and slashes and must still find it.
    ASSERT_TRUE(map.Lookup(LPCTPATH{"c:/base/PIC.GIF"}, info));
    EXPECT_STREQ(info.strTagName, "IMG");
    EXPECT_EQ(info.bEmbedded, 1u);
    ASSERT_TRUE(map.Lookup(LPCTPATH{"C:\\base\\two.gif"}, info));
    EXPECT_STREQ(info.strTagName, "IMG");  // the first picture stays
    // SRC, not BACKGROUND: the later body tag has not replaced the picture's entry.
    EXPECT_STREQ(info.strAttrName, "SRC");
    ASSERT_TRUE(map.Lookup(LPCTPATH{"C:\\base\\s.css"}, info));
    EXPECT_STREQ(info.strRel, "stylesheet");
    EXPECT_EQ(info.bEmbedded, 1u);
}

TEST(LinkFinder, LinksMapReturnsTheFailureOfAMalformedDocument)
{
    // Each text has a good picture before the broken part, so the failure must come back even
    // though a link was already met.
    const char* cases[] = {
        "<img src=a.gif><a href='unclosed>",
        "<img src=a.gif><script>never closed",
        "<img src=a.gif><a href=\"x\" title='y>z",
    };
    for (const char* html : cases) {
        MemoryInput input(html);
        CSfcLinksMap map;
        EXPECT_EQ(SfcGetLinksMap(input.m_stream, map, nullptr, SFC_LINKS_EMBEDDED | SFC_LINKS_PLAIN), E_FAIL) << html;
        EXPECT_EQ(input.Position(), 0u) << html;
    }
    CSfcLinksMap map;
    EXPECT_EQ(SfcGetLinksMap(nullptr, map, nullptr, 3), E_POINTER);
}

TEST(LinkFinder, InsertHREFToolTipShowsTheAddress)
{
    struct Case {
        const char* html;
        const char* want;
    };
    // An old title stays in front, with the address after a coded line break. An address with
    // &amp; is not escaped twice, and an anchor without HREF is left alone.
    const Case cases[] = {
        {"<a href=x.htm title=\"Old\">t</a>", "<A HREF=\"x.htm\" TITLE=\"Old&#10;x.htm\">t</a>"},
        {"<a href='a&amp;b'>t</a>", "<A HREF=\"a&amp;b\" TITLE=\"a&amp;b\">t</a>"},
        {"<a name=top>t</a>", "<a name=top>t</a>"},
        {"<a= >t</a>", "<a= >t</a>"},  // cannot be parsed: left as it is
        {"<p>no anchors</p>", "<p>no anchors</p>"},
    };
    for (const Case& c : cases) {
        MemoryInput input(c.html);
        LARGE_INTEGER start{};
        // Undoes the offset of 3 that MemoryInput sets, so that the stream stands at the first
        // tag.
        input.m_stream->Seek(start, STREAM_SEEK_SET, nullptr);
        IStream* out = nullptr;
        ASSERT_EQ(InsertHREFToolTip(input.m_stream, &out), S_OK);
        HRESULT hr = S_OK;
        const std::string text = ReadStream(out, &hr);
        // S_FALSE means the output simply ended; an error code would have stopped ReadStream as
        // well.
        EXPECT_EQ(hr, S_FALSE);
        out->Release();
        // Attribute order follows the map; compare with both orders allowed.
        CMapStringToString got, want;
        // Only a rewritten anchor begins with an upper-case "<A ". If one were wrongly left as it
        // was, it would go to the exact comparison below and fail there.
        if (text.rfind("<A ", 0) == 0) {
            ASSERT_EQ(ClSfcHTMLParser::TagParse(text.c_str(), got, false, nullptr), S_OK);
            ASSERT_EQ(ClSfcHTMLParser::TagParse(c.want, want, false, nullptr), S_OK);
            CString title, wantTitle;
            got.Lookup("TITLE", title);
            want.Lookup("TITLE", wantTitle);
            EXPECT_STREQ(title, wantTitle) << c.html;
            EXPECT_EQ(got.GetCount(), want.GetCount()) << c.html;
        } else {
            EXPECT_EQ(text, c.want);
        }
    }
    IStream* out = nullptr;
    EXPECT_EQ(InsertHREFToolTip(nullptr, &out), E_POINTER);
}
