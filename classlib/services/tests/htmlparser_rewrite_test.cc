// Callbacks of the HTML parser and rewriting around units: insertion and
// replacement around words and tags, the document's start and end, blocks
// (scanned) and raw blocks (neither scanned nor numbered), tag-name matching
// ("/A" and self-closing tags), tags written in comments, registrations
// removed from inside their callback, callback failures, and a rewind that
// scans the same words again.
#include <gtest/gtest.h>

#include "classlib/services/tests/htmlparser_testutil.h"

namespace {

// A null member means that operation is not called, while an empty string still is: replace = ""
// empties the script element in the cases below.
struct Edit {
    const char* before;
    const char* after;
    const char* replace;
};

// The Edit arrives through the user pointer, so one Edit serves every unit the registration
// matches. Returning 0 lets the read go on; a negative result would fail it.
LONG ApplyEdit(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    const Edit* edit = static_cast<const Edit*>(user);
    if (edit->before) {
        EXPECT_EQ(parser->InsertBefore(edit->before), S_OK);
    }
    if (edit->after) {
        EXPECT_EQ(parser->InsertAfter(edit->after), S_OK);
    }
    if (edit->replace) {
        EXPECT_EQ(parser->Replace(edit->replace), S_OK);
    }
    return 0;
}

// The edits are made while ReadAll pulls the output, not at registration. The callback gets the
// address of the caller's Edit, so that object must live until the read is over; a braced
// temporary in the call does.
std::string Rewritten(const std::string& html, ULONG kind, const char* name, ULONG number, const Edit& edit)
{
    ParserOver parser(html);
    // The user argument is a plain void*, hence the const_cast. ApplyEdit turns it back into a
    // const Edit and writes nothing through it.
    EXPECT_EQ(parser->RegisterCallBack(kind, name, number, ApplyEdit, const_cast<Edit*>(&edit), nullptr, 0), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK) << html;
    return out;
}

}  // namespace

TEST(HtmlParserRewrite, InsertsAndReplacesAroundUnits)
{
    struct Case {
        const char* html;
        ULONG kind;
        const char* name;
        ULONG number;
        Edit edit;
        const char* want;
    };
    // A number of 0 matches every unit of the kind, as "a b c" shows; another value picks one
    // word. In the first case "one" is 1, the <p> adds a leap of 200 and "two" becomes 1 + 200 + 1
    // = 202. A block edit applies to the content between the tags, so <div> and </div> themselves
    // stay in the output, and of nested blocks only the outer one is replaced.
    const Case cases[] = {
        // Highlighting one word by its number.
        {"one <p>two three", SFC_PARSE_WORD, nullptr, 202, {"<b>", "</b>", nullptr}, "one <p><b>two</b> three"},
        {"one two", SFC_PARSE_WORD, nullptr, 2, {nullptr, nullptr, "2"}, "one 2"},
        {"wo<i>r</i>d x", SFC_PARSE_WORD, nullptr, 1, {"[", "]", nullptr}, "[wo<i>r</i>d] x"},
        {"a &#1040;b c", SFC_PARSE_WORD, nullptr, 2, {"[", "]", nullptr}, "a [&#1040;b] c"},
        {"a b c", SFC_PARSE_WORD, nullptr, 0, {"(", ")", nullptr}, "(a) (b) (c)"},
        {"x<br>y", SFC_PARSE_TAG, "BR", 0, {nullptr, nullptr, "<hr>"}, "x<hr>y"},
        {"<a href=x>t</a>", SFC_PARSE_TAG, "a", 0, {"{", "}", nullptr}, "{<a href=x>}t</a>"},
        {"body", SFC_PARSE_START, nullptr, 0, {"<html>", nullptr, nullptr}, "<html>body"},
        {"body", SFC_PARSE_END, nullptr, 0, {nullptr, "</html>", nullptr}, "body</html>"},
        {"", SFC_PARSE_END, nullptr, 0, {nullptr, "end", nullptr}, "end"},
        {"<div>in <b>it</b></div>", SFC_PARSE_BLOCK, "DIV", 0, {"[", "]", nullptr}, "<div>[in <b>it</b>]</div>"},
        {"<div>a<div>b</div>c</div>", SFC_PARSE_BLOCK, "div", 0, {nullptr, nullptr, "X"}, "<div>X</div>"},
        {"<script>a<b</script>", SFC_PARSE_RAW_BLOCK, "SCRIPT", 0, {nullptr, nullptr, ""}, "<script></script>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rewritten(c.html, c.kind, c.name, c.number, c.edit), c.want) << c.html;
}

TEST(HtmlParserRewrite, InsertionsSurviveTheSlidingBuffer)
{
    // The text comes to 2890 bytes and the seven bytes inserted around each of the 300 words bring
    // the output to 4990. Input and output positions therefore drift further apart with each word,
    // and a mistake in carrying insertions over a refill would show in the comparison.
    std::string html, want;
    for (int i = 0; i < 300; ++i) {
        html += "w" + std::to_string(i) + " <br>\n";
        want += "<b>w" + std::to_string(i) + "</b> <br>\n";
    }
    EXPECT_EQ(Rewritten(html, SFC_PARSE_WORD, nullptr, 0, {"<b>", "</b>", nullptr}), want);
}

TEST(HtmlParserRewrite, TagNamesMatchOpeningClosingAndSelfClosing)
{
    struct Case {
        const char* name;
        std::vector<std::string> tags;
    };
    // "<A/>" answers to both names because it opens and closes at once. The empty name takes every
    // tag, and the comment is reported among them.
    const Case cases[] = {
        {"A", {"<a>", "<A/>"}},
        {"/A", {"</a>", "<A/>"}},
        {"", {"<a>", "</a>", "<A/>", "<!-- c -->", "<br>"}},
    };
    for (const Case& c : cases) {
        ParserOver parser("<a>x</a><A/><!-- c --><br>");
        std::vector<std::string> tags;
        ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_TAG, c.name, 0, CollectText, &tags, nullptr, 0), S_OK);
        std::string out;
        EXPECT_EQ(parser.ReadAll(&out), S_OK);
        EXPECT_EQ(tags, c.tags) << c.name;
    }
}

TEST(HtmlParserRewrite, BlocksReportTheirContent)
{
    ParserOver parser("<div>a <div>b</div> c</div><script>x y</script><p>z");
    std::vector<std::string> blocks, raws, words;
    // The blanks around the name and its case do not matter: " DIV " matches "<div>". The inner
    // <div> gives no report of its own, so a single entry is expected, with the inner tags left in
    // its text.
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_BLOCK, " DIV ", 0, CollectText, &blocks, nullptr, 0), S_OK);
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_RAW_BLOCK, "SCRIPT", 0, CollectText, &raws, nullptr, 0), S_OK);
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, CollectWord, &words, nullptr, 0), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK);
    EXPECT_EQ(blocks, (std::vector<std::string>{"a <div>b</div> c"}));
    EXPECT_EQ(raws, (std::vector<std::string>{"x y"}));
    // Block tags between two words add one leap of 200, so the numbers grow by 201: 201, 402, 603,
    // 804. The words of the raw script take no numbers; otherwise "z" would be higher than 804.
    EXPECT_EQ(words, (std::vector<std::string>{"a:201", "b:402", "c:603", "z:804"}));
}

TEST(HtmlParserRewrite, ScriptRegisteredAsBlockIsScanned)
{
    // The kind of registration decides how the content is treated: as a plain block the script
    // yields numbered words, where a raw block would yield none. The numbers start at 1, so the
    // script tag causes no leap.
    ParserOver parser("<script>x y</script>");
    std::vector<std::string> blocks, words;
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_BLOCK, "SCRIPT", 0, CollectText, &blocks, nullptr, 0), S_OK);
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, CollectWord, &words, nullptr, 0), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK);
    EXPECT_EQ(words, (std::vector<std::string>{"x:1", "y:2"}));
    EXPECT_EQ(blocks, (std::vector<std::string>{"x y"}));
}

TEST(HtmlParserRewrite, OpenBlockAtTheEndFailsTheRead)
{
    ParserOver parser("<div>never closed");
    std::vector<std::string> blocks;
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_BLOCK, "DIV", 0, CollectText, &blocks, nullptr, 0), S_OK);
    std::string out;
    // The block's text is complete only at its closing tag. Without one the read ends in failure
    // instead of reporting a partial block.
    EXPECT_EQ(parser.ReadAll(&out), E_FAIL);
}

namespace {

// The user pointer here is not the registered one but an event made for the call. The vector given
// at registration comes back in its m_pUser, next to the parsed attributes.
LONG CollectComment(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    const auto* event = static_cast<const TagInCommentEvent*>(user);
    auto* seen = static_cast<std::vector<std::string>*>(event->m_pUser);
    std::string entry = CurrentText(parser);
    CString value;
    // Attribute names are stored in upper case, so "k=v" has to be looked up as "K". The pointer
    // is tested first because Lookup needs a map.
    if (event->m_pAttributes && event->m_pAttributes->Lookup("K", value))
        entry += " K=" + std::string(value.GetString());
    seen->push_back(entry);
    return 0;
}

}  // namespace

TEST(HtmlParserRewrite, TagsWrittenInComments)
{
    // The first string is the tag name to look for in a comment, the second the attribute whose
    // value is compared with the registered name. Both match without regard to case.
    const TagInCommentDesc desc{"ORVTAG", "NAME"};
    // The first two comments are pseudo-tags. "orvtagx" must not match merely because it begins
    // with "orvtag", and the last comment, with a blank before the word and no name attribute, is
    // not reported either.
    const char* html = "<!--orvtag name=one k=v--><!--ORVTAG name=two--><!--orvtagx name=one--><!-- orvtag -->";
    struct Case {
        const char* name;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"", {"<!--orvtag name=one k=v-->", "<!--ORVTAG name=two-->"}},
        {"one", {"<!--orvtag name=one k=v--> K=v"}},
    };
    for (const Case& c : cases) {
        ParserOver parser(html);
        std::vector<std::string> seen;
        // For this kind the user argument must be a TagInCommentReg, which pairs the description
        // with the pointer handed on to the callback.
        TagInCommentReg reg{&desc, &seen};
        ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_TAG_IN_COMMENT, c.name, 0, CollectComment, &reg, nullptr, 0), S_OK);
        std::string out;
        EXPECT_EQ(parser.ReadAll(&out), S_OK);
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

namespace {

// The handle is filled in by RegisterCallBack and compared inside the callback, so the object must
// outlive the read.
struct OnceState {
    ULONG_PTR handle = 0;
    int calls = 0;
};

// Removing the registration stops later calls but leaves the current unit open, so the insertion
// after the removal must still succeed.
LONG RemoveSelf(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR)
{
    auto* state = static_cast<OnceState*>(user);
    ++state->calls;
    EXPECT_EQ(handle, state->handle);
    EXPECT_EQ(parser->UnRegisterCallBack(handle), S_OK);
    EXPECT_EQ(parser->InsertAfter("!"), S_OK);  // still the current unit
    return 0;
}

// Counts the call, then returns a negative value to stop the read. The user pointer is used
// without a test, so null may be passed only where the callback cannot run.
LONG Abort(IParseText*, void* user, ULONG_PTR, LONG_PTR)
{
    ++*static_cast<int*>(user);
    return -1;
}

}  // namespace

TEST(HtmlParserRewrite, CallbackMayRemoveItsOwnRegistration)
{
    ParserOver parser("a b c");
    OnceState state;
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, RemoveSelf, &state, &state.handle, 0), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK);
    EXPECT_EQ(state.calls, 1);
    // Only the first word carries the mark: the callback was gone before "b" was reached.
    EXPECT_EQ(out, "a! b c");
    // The handle was used up inside the callback, so removing it a second time is refused.
    EXPECT_EQ(parser->UnRegisterCallBack(state.handle), E_INVALIDARG);
}

TEST(HtmlParserRewrite, NegativeCallbackResultFailsTheRead)
{
    // The document holds exactly one unit of each kind, so one call is expected whichever kind is
    // registered.
    for (ULONG kind : {SFC_PARSE_WORD, SFC_PARSE_TAG, SFC_PARSE_START, SFC_PARSE_END}) {
        ParserOver parser("a <b>");
        int calls = 0;
        ASSERT_EQ(parser->RegisterCallBack(kind, nullptr, 0, Abort, &calls, nullptr, 0), S_OK);
        std::string out;
        EXPECT_EQ(parser.ReadAll(&out), E_FAIL) << kind;
        EXPECT_EQ(calls, 1) << kind;
    }
}

TEST(HtmlParserRewrite, OperationsOutsideTheirUnitAreRefused)
{
    ParserOver parser("a");
    char text[8];
    // Nothing has been read yet, so there is no current unit to return or to edit.
    EXPECT_EQ(parser->GetText(text, sizeof text, nullptr), E_NOTIMPL);
    EXPECT_EQ(parser->GetWord(text, sizeof text, nullptr), E_NOTIMPL);
    EXPECT_EQ(parser->InsertBefore("x"), E_NOTIMPL);
    // The unknown kind is refused at registration, so Abort never runs and its null user pointer
    // does no harm.
    EXPECT_EQ(parser->RegisterCallBack(7, nullptr, 0, Abort, nullptr, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(parser->UnRegisterCallBack(12345), E_INVALIDARG);
    LARGE_INTEGER move{};
    // Any target other than the start is refused; seeking to 0 is the rewind tested further down.
    move.QuadPart = 1;
    EXPECT_EQ(parser.Output()->Seek(move, STREAM_SEEK_SET, nullptr), E_NOTIMPL);
    EXPECT_EQ(parser.Output()->Write("x", 1, nullptr), E_NOTIMPL);
    EXPECT_EQ(parser.Output()->Read(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
}

TEST(HtmlParserRewrite, GetTextReportsTheNeededSizeAndTruncates)
{
    struct Probe {
        ULONG needed = 0;
        std::string truncated;
    } probe;
    ParserOver parser("<tag>");
    // A lambda without captures converts to the plain function pointer the parser expects, so the
    // results travel through the user pointer.
    auto cb = [](IParseText* p, void* user, ULONG_PTR, LONG_PTR) -> LONG {
        auto* probe = static_cast<Probe*>(user);
        // Filled with "x" so that a write during the size query would be noticed.
        char small[3] = {'x', 'x', 'x'};
        EXPECT_EQ(p->GetText(small, 0, &probe->needed), S_OK);
        EXPECT_EQ(small[0], 'x');  // size 0 copies nothing
        EXPECT_EQ(p->GetText(small, sizeof small, nullptr), S_OK);
        probe->truncated = small;
        return 0;
    };
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_TAG, "", 0, cb, &probe, nullptr, 0), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK);
    // "<tag>" has five characters and the sixth byte is the terminator. The three-byte buffer
    // likewise keeps one byte for it, leaving "<t", and the shortened copy still returns S_OK.
    EXPECT_EQ(probe.needed, 6u);
    EXPECT_EQ(probe.truncated, "<t");
}

TEST(HtmlParserRewrite, RewindScansAgainWithTheSameNumbers)
{
    ParserOver parser("a <p>b");
    std::vector<std::string> words, starts;
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, CollectWord, &words, nullptr, 0), S_OK);
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_START, nullptr, 0, CollectText, &starts, nullptr, 0), S_OK);
    std::string first, second;
    EXPECT_EQ(parser.ReadAll(&first), S_OK);
    ULARGE_INTEGER position{};
    // A value other than 0 shows that Seek really writes the new position.
    position.QuadPart = 99;
    EXPECT_EQ(parser.Output()->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 0u);
    EXPECT_EQ(parser.ReadAll(&second), S_OK);
    EXPECT_EQ(first, second);
    // The registrations survive the rewind and the count restarts, so the second pass adds the
    // same two entries. The start of the document is reported again too.
    EXPECT_EQ(words, (std::vector<std::string>{"a:1", "b:202", "a:1", "b:202"}));
    EXPECT_EQ(starts.size(), 2u);
}
