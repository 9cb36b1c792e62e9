// Highlighting streams: the word stream wraps the words at given positions
// in marks and gives the same bytes on every re-read, however it was read
// before; Seek only moves the position (a move back from the current one is
// signed), a position past the end reads nothing; the service provider
// answers through the source; the href stream wraps whole links that
// resolve to the target, with or without an anchor. Sources are texts in
// memory; word numbers are checked against the parser's own numbering.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/sfccreate.h"
#include "platform/framework/olelock.h"
#include "storage/search/tavhreflightstream.h"
#include "storage/search/tavwordlightstream.h"

namespace {

// The opening mark comes first, then the closing one. Neither character occurs in the test texts,
// so a bracket in the output can only come from the stream.
const char* const kMarks[2] = {"[", "]"};
// The text is 23 bytes long and has three words; the offsets and read sizes worked out in the
// tests depend on this.
const std::string kText = "<p>alpha beta gamma</p>";

// A text in memory as the document's source stream.
class ClSource {
public:
    // The stream is given a pointer into m_text, so the text is a member and stays unchanged for
    // as long as the stream is used. Copying is deleted because a copy would share the stream
    // without a reference of its own.
    explicit ClSource(std::string text) : m_text(std::move(text))
    {
        m_stream = new ClStreamMem;
        m_stream->Create(reinterpret_cast<unsigned char*>(m_text.data()), static_cast<ULONG>(m_text.size()));
    }
    ~ClSource() { m_stream->Release(); }
    ClSource(const ClSource&) = delete;
    ClSource& operator=(const ClSource&) = delete;
    // The pointer is borrowed; no reference is added for the caller.
    IStream* Get() const { return m_stream; }

private:
    std::string m_text;
    ClStreamMem* m_stream = nullptr;
};

// The word numbers the parser gives the words of text, in order.
std::vector<ULONG> WordNumbers(const std::string& text)
{
    // The numbers are gathered as a side effect of reading: the parser calls back for each word
    // while its output is drained, and the output itself is thrown away.
    ClSource source(text);
    IParseText* parser = nullptr;
    // The source travels as the creation data: the stream pointer itself is cast to a byte
    // pointer, which is why the length is 0.
    EXPECT_EQ(S_OK, SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText,
                                   reinterpret_cast<void**>(&parser), reinterpret_cast<LPBYTE>(source.Get()), 0));
    std::vector<ULONG> numbers;
    // The lambda captures nothing, so that it converts to a plain function pointer; the vector
    // reaches it through the user argument.
    auto collect = [](IParseText* p, void* user, ULONG_PTR, LONG_PTR) -> LONG {
        ULONG number = 0;
        p->GetNum(&number);
        static_cast<std::vector<ULONG>*>(user)->push_back(number);
        return 0;
    };
    // The callback has to be registered before the first Read, or the words parsed by then would
    // be missed.
    parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, collect, &numbers, nullptr, 0);
    IStream* output = nullptr;
    parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
    char buffer[64];
    ULONG read = 0;
    // The loop body is empty because Read does the work; the first result other than S_OK ends it.
    while (output->Read(buffer, sizeof buffer, &read) == S_OK) {
    }
    output->Release();
    parser->Release();
    return numbers;
}

// Reads from the current position to the end in pieces of chunk bytes.
std::string ReadRest(IStream* stream, ULONG chunk = 5)
{
    // The small default chunk makes marks and words fall across read boundaries: a 27-byte output
    // such as "<p>[alpha] beta [gamma]</p>" comes as five full pieces and one of 2 bytes.
    std::string out;
    std::vector<char> piece(chunk);
    for (;;) {
        ULONG read = 0;
        const HRESULT hr = stream->Read(piece.data(), chunk, &read);
        // The bytes are appended before the result is looked at, so a short last piece returned
        // together with S_FALSE is not lost.
        out.append(piece.data(), read);
        if (hr != S_OK || read == 0)
            return out;
    }
}

HRESULT SeekTo(IStream* stream, LONGLONG move, DWORD origin, ULONGLONG* reached = nullptr)
{
    LARGE_INTEGER where{};
    where.QuadPart = move;
    ULARGE_INTEGER result{};
    // No test expects this value as a position, so a Seek that succeeds without writing the new
    // position is noticed. The value is passed to reached after a failure too, where it means
    // nothing.
    result.QuadPart = 0xDEADBEEF;
    const HRESULT hr = stream->Seek(where, origin, &result);
    if (reached)
        *reached = result.QuadPart;
    return hr;
}

// A word stream made as the highlighters make it; the object stays
// reachable for its counts.
struct WordStream {
    WordStream(IStream* source, const std::vector<DWORD>& positions)
    {
        // The coordinates die with the constructor while the reads come later, so this relies on
        // Init taking over what it needs from them.
        A_COORD coords;
        for (DWORD value : positions)
            coords.AddCoordinate(value);
        m_object = new ClTavHTMLWordLightStream;
        // The result is kept for the test to check, since a fatal assertion cannot be used in a
        // constructor.
        m_hrInit = m_object->Init(source, &coords, kMarks[0], kMarks[1]);
        // GetInterface adds no reference, so m_stream is borrowed from m_object and the destructor
        // releases only once.
        m_stream = reinterpret_cast<IStream*>(m_object->GetInterface(&IID_IStream));
    }
    ~WordStream() { m_object->InternalRelease(); }
    WordStream(const WordStream&) = delete;
    WordStream& operator=(const WordStream&) = delete;

    ClTavHTMLWordLightStream* m_object = nullptr;
    IStream* m_stream = nullptr;
    HRESULT m_hrInit = E_FAIL;
};

TEST(TavWordLightStream, MarksTheWordsAtThePositionsTheParserNumbers)
{
    const std::vector<ULONG> numbers = WordNumbers(kText);
    // The later indexing needs three numbers, and a failed EXPECT would not stop the test.
    ASSERT_EQ(3u, numbers.size());
    const DWORD alpha = numbers[0], beta = numbers[1], gamma = numbers[2];
    struct Case {
        const char* name;
        std::vector<DWORD> positions;
        std::string expected;
    };
    // Positions are taken in the order given, during one pass forward through the text. With
    // {gamma, alpha} the stream waits for gamma and has passed alpha by then, so only gamma is
    // marked. A second beta is dropped and does not keep gamma from being marked. Zeros are
    // fillers wherever they stand, and a position that no word reaches leaves the text unchanged.
    const Case cases[] = {
        {"none", {}, kText},
        {"only zeros", {0, 0}, kText},
        {"one", {beta}, "<p>alpha [beta] gamma</p>"},
        {"first and last", {alpha, gamma}, "<p>[alpha] beta [gamma]</p>"},
        {"zeros skipped", {0, alpha, 0, beta}, "<p>[alpha] [beta] gamma</p>"},
        {"a repeated position marks once", {beta, beta, gamma}, "<p>alpha [beta] [gamma]</p>"},
        {"a position going back ends the marking", {gamma, alpha}, "<p>alpha beta [gamma]</p>"},
        {"beyond the last word", {gamma + 1000}, kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClSource source(kText);
        WordStream stream(source.Get(), c.positions);
        ASSERT_EQ(S_OK, stream.m_hrInit);
        EXPECT_EQ(c.expected, ReadRest(stream.m_stream));
    }
}

TEST(TavWordLightStream, EveryReReadGivesTheSameBytes)
{
    const std::vector<ULONG> numbers = WordNumbers(kText);
    ClSource source(kText);
    WordStream stream(source.Get(), {numbers[0], numbers[2]});
    const std::string first = ReadRest(stream.m_stream);
    EXPECT_EQ("<p>[alpha] beta [gamma]</p>", first);

    ASSERT_EQ(S_OK, SeekTo(stream.m_stream, 0, STREAM_SEEK_SET));
    // The chunk sizes 5, 3 and 64 must all give the same text; 64 is more than the whole output,
    // so one read can take it all.
    EXPECT_EQ(first, ReadRest(stream.m_stream, 3));

    // Rewound while the second mark is still awaited: it must not come twice.
    ASSERT_EQ(S_OK, SeekTo(stream.m_stream, 0, STREAM_SEEK_SET));
    // Eight bytes are "<p>[alph": the first mark has been opened but its closing mark has not been
    // read yet when the stream is rewound.
    char head[8];
    ULONG read = 0;
    ASSERT_EQ(S_OK, stream.m_stream->Read(head, sizeof head, &read));
    ASSERT_EQ(S_OK, SeekTo(stream.m_stream, 0, STREAM_SEEK_SET));
    EXPECT_EQ(first, ReadRest(stream.m_stream, 64));
}

TEST(TavLightStream, ASourceAlreadyReadIsReadFromItsStart)
{
    const std::vector<ULONG> numbers = WordNumbers(kText);
    // The same address serves as document and target. The text has no links, so the href stream
    // must return it unchanged.
    const ClOrvURL document("orvp://{DB}/{DOC}::doc.htm");
    for (const bool words : {true, false}) {
        SCOPED_TRACE(words ? "word stream" : "href stream");
        ClSource source(kText);
        // These ten bytes are "<p>alpha b". A stream that went on from the source's current
        // position would lose them and cut the word to be marked.
        char skipped[10];
        ULONG read = 0;
        ASSERT_EQ(S_OK, source.Get()->Read(skipped, sizeof skipped, &read));
        A_COORD positions;
        positions.AddCoordinate(numbers[1]);
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, words ? ClTavHTMLWordLightStream::Create(source.Get(), &positions, "[", "]", &stream)
                              : ClTavHTMLHrefLightStream::Create(source.Get(), &document, &document, "[", "]", &stream));
        EXPECT_EQ(words ? "<p>alpha [beta] gamma</p>" : kText, ReadRest(stream));
        // Create hands its caller a reference, unlike the borrowed m_stream of WordStream.
        stream->Release();
    }
}

TEST(TavWordLightStream, ReadsCatchUpWithTheSeekPosition)
{
    ClSource source(kText);
    // Without positions the output equals the source byte for byte, so offsets can be checked
    // against kText directly.
    WordStream stream(source.Get(), {});
    const auto size = static_cast<LONGLONG>(kText.size());

    // Ahead of what was produced: the difference is read and dropped.
    ASSERT_EQ(S_OK, SeekTo(stream.m_stream, 3, STREAM_SEEK_SET));
    // Seek has only noted the position; the three skipped bytes are produced when the next Read
    // needs them.
    EXPECT_EQ(0u, stream.m_object->GetProduced());
    EXPECT_EQ(kText.substr(3), ReadRest(stream.m_stream));

    // Back within the text from the current position (a signed move).
    ULONGLONG reached = 0;
    // The previous read ended at 23, so the move goes to 18 and leaves "a</p>" to be read again.
    ASSERT_EQ(S_OK, SeekTo(stream.m_stream, -5, STREAM_SEEK_CUR, &reached));
    EXPECT_EQ(static_cast<ULONGLONG>(size - 5), reached);
    EXPECT_EQ(kText.size(), stream.m_object->GetProduced()) << "Seek never touches the output";
    EXPECT_EQ(kText.substr(kText.size() - 5), ReadRest(stream.m_stream));

    // Back to exactly 0 from the current position.
    ASSERT_EQ(S_OK, SeekTo(stream.m_stream, -size, STREAM_SEEK_CUR, &reached));
    EXPECT_EQ(0u, reached);
    EXPECT_EQ(kText, ReadRest(stream.m_stream));

    // Past the end: nothing, S_FALSE.
    ASSERT_EQ(S_OK, SeekTo(stream.m_stream, size + 10, STREAM_SEEK_SET));
    char byte = 0;
    // The count starts at 7 so that the 0 checked below must have been written by Read.
    ULONG read = 7;
    EXPECT_EQ(S_FALSE, stream.m_stream->Read(&byte, 1, &read));
    EXPECT_EQ(0u, read);
}

TEST(TavLightStream, SeekRules)
{
    struct Case {
        const char* name;
        LONGLONG start;  // set with SET first
        LONGLONG move;
        DWORD origin;
        HRESULT expected;
        // A refused move leaves the position where start put it.
        LONGLONG position;  // afterwards
    };
    // SET looks only at the low 32 bits, read as a signed number: 0x100000005 becomes 5, while
    // 0x80000000 is negative and refused. CUR works with the whole move: from 10, INT32_MAX - 10
    // just reaches INT32_MAX and one more is refused. The low half of -0x100000000 is 0, so a move
    // cut to 32 bits would wrongly succeed as a move by nothing.
    const Case cases[] = {
        {"SET", 0, 17, STREAM_SEEK_SET, S_OK, 17},
        {"SET takes the low 32 bits", 0, 0x100000005LL, STREAM_SEEK_SET, S_OK, 5},
        {"negative SET", 9, -1, STREAM_SEEK_SET, E_FAIL, 9},
        {"SET of a low part negative as a signed number", 9, 0x80000000LL, STREAM_SEEK_SET, E_FAIL, 9},
        {"CUR forward", 10, 5, STREAM_SEEK_CUR, S_OK, 15},
        {"CUR back staying above 0", 10, -4, STREAM_SEEK_CUR, S_OK, 6},
        {"CUR back to 0", 10, -10, STREAM_SEEK_CUR, S_OK, 0},
        {"CUR back past 0", 10, -11, STREAM_SEEK_CUR, E_FAIL, 10},
        {"CUR to the largest position", 10, INT32_MAX - 10, STREAM_SEEK_CUR, S_OK, INT32_MAX},
        {"CUR past the largest position", 10, INT32_MAX - 9, STREAM_SEEK_CUR, E_FAIL, 10},
        {"CUR by more than 32 bits", 10, -0x100000000LL, STREAM_SEEK_CUR, E_FAIL, 10},
        {"END", 10, 0, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClSource source(kText);
        WordStream stream(source.Get(), {});
        ASSERT_EQ(S_OK, SeekTo(stream.m_stream, c.start, STREAM_SEEK_SET));
        ULONGLONG reached = 0;
        EXPECT_EQ(c.expected, SeekTo(stream.m_stream, c.move, c.origin, &reached));
        // The reached value counts only after success; the object's own position is checked for
        // refused moves too.
        if (c.expected == S_OK) {
            EXPECT_EQ(static_cast<ULONGLONG>(c.position), reached);
        }
        EXPECT_EQ(c.position, stream.m_object->GetPosition());
        // Even a seek to INT32_MAX must produce no output.
        EXPECT_EQ(0u, stream.m_object->GetProduced());
    }
}

TEST(TavLightStream, ServicesComeFromTheSourceWhateverTheServiceId)
{
    ClSource source(kText);
    WordStream stream(source.Get(), {});
    IServiceProvider* provider = nullptr;
    ASSERT_EQ(S_OK, stream.m_stream->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&provider)));
    const GUID anyService = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    void* answer = nullptr;
    ASSERT_EQ(S_OK, provider->QueryService(anyService, IID_IStream, &answer));
    // The light stream is an IStream as well, so comparing pointers shows that the answer is the
    // source itself.
    EXPECT_EQ(static_cast<void*>(source.Get()), answer);
    static_cast<IUnknown*>(answer)->Release();
    // The light stream has this interface but the source does not, so the failure shows that the
    // request goes to the source alone. The answer must also be cleared, as it still holds the
    // pointer just released.
    EXPECT_TRUE(FAILED(provider->QueryService(GUID_NULL, IID_IServiceProvider, &answer)));
    EXPECT_EQ(nullptr, answer);
    provider->Release();

    // Without a source (never initialised) nothing is offered.
    auto* bare = new ClTavHTMLWordLightStream;
    // This pointer is borrowed too, so the single InternalRelease ends the object.
    auto* bareProvider = reinterpret_cast<IServiceProvider*>(bare->GetInterface(&IID_IServiceProvider));
    EXPECT_EQ(E_NOINTERFACE, bareProvider->QueryService(anyService, IID_IStream, &answer));
    bare->InternalRelease();
}

TEST(TavLightStream, CreationHandsOutTheOnlyReferenceOrNothing)
{
    // The count is taken before the source is made and is unchanged after the refused Create, so
    // the later rise belongs to the light stream.
    const LONG locks = AfxOleGetLockCount();
    ClSource source(kText);
    const A_COORD none;
    // The pointer starts out non-null, so finding null afterwards proves that a failed Create
    // clears it.
    IStream* out = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(E_FAIL, ClTavHTMLWordLightStream::Create(nullptr, &none, "[", "]", &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(locks, AfxOleGetLockCount());

    ASSERT_EQ(S_OK, ClTavHTMLWordLightStream::Create(source.Get(), &none, "[", "]", &out));
    EXPECT_GT(AfxOleGetLockCount(), locks);
    char buffer[8];
    ULONG read = 0;
    STATSTG stat{};
    IStream* clone = nullptr;
    // The stream can only be read and positioned; the other IStream methods refuse even with
    // usable arguments.
    EXPECT_EQ(E_NOTIMPL, out->Write(buffer, 1, &read));
    EXPECT_EQ(E_NOTIMPL, out->SetSize(ULARGE_INTEGER{}));
    EXPECT_EQ(E_NOTIMPL, out->CopyTo(source.Get(), ULARGE_INTEGER{}, nullptr, nullptr));
    EXPECT_EQ(E_NOTIMPL, out->Commit(0));
    EXPECT_EQ(E_NOTIMPL, out->Revert());
    EXPECT_EQ(E_NOTIMPL, out->LockRegion(ULARGE_INTEGER{}, ULARGE_INTEGER{}, 0));
    EXPECT_EQ(E_NOTIMPL, out->UnlockRegion(ULARGE_INTEGER{}, ULARGE_INTEGER{}, 0));
    EXPECT_EQ(E_NOTIMPL, out->Stat(&stat, 0));
    EXPECT_EQ(E_NOTIMPL, out->Clone(&clone));
    // A count of 0 shows that no other reference was left behind, and the server lock goes with
    // the object.
    EXPECT_EQ(0u, out->Release());
    EXPECT_EQ(locks, AfxOleGetLockCount());
}

TEST(TavHrefLightStream, MarksWholeLinksThatResolveToTheTarget)
{
    // The links differ in what must and must not matter: a relative address, a full one with
    // another document id, other letter case and nested markup, another file, an anchor without an
    // href, and a link with a different anchor.
    const std::string html =
        "<p><a href=\"target.htm\">one</a> "
        "<a href=\"orvp://{DB}/{OTHER}::DIR/Target.htm#Part\">two <b>bold</b></a> "
        "<a href=\"other.htm\">three</a> <a name=\"n\">four</a> "
        "<a href=\"Target.htm#else\">five</a></p>";
    // Relative links are resolved against this address, so target.htm becomes dir/target.htm in
    // {DB}. The document's own id does not keep it from matching {TARGET}.
    const ClOrvURL document("orvp://{DB}/{DOC}::dir/doc.htm");
    struct Case {
        const char* name;
        const char* target;
        std::string expected;
    };
    // A target without an anchor takes every link to its file, whatever anchor the link has. A
    // target with #part takes only the link with #Part, as case is ignored, and leaves out links
    // with no anchor or another one. A different base id rules out all links even though the path
    // is the same.
    const Case cases[] = {
        {"without an anchor",
         "orvp://{DB}/{TARGET}::dir/target.htm",
         "<p>[<a href=\"target.htm\">one</a>] "
         "[<a href=\"orvp://{DB}/{OTHER}::DIR/Target.htm#Part\">two <b>bold</b></a>] "
         "<a href=\"other.htm\">three</a> <a name=\"n\">four</a> "
         "[<a href=\"Target.htm#else\">five</a>]</p>"},
        {"with an anchor",
         "orvp://{DB}/{TARGET}::dir/target.htm#part",
         "<p><a href=\"target.htm\">one</a> "
         "[<a href=\"orvp://{DB}/{OTHER}::DIR/Target.htm#Part\">two <b>bold</b></a>] "
         "<a href=\"other.htm\">three</a> <a name=\"n\">four</a> "
         "<a href=\"Target.htm#else\">five</a></p>"},
        {"in another base", "orvp://{ELSE}/{TARGET}::dir/target.htm", html},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClSource source(html);
        const ClOrvURL target(c.target);
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, ClTavHTMLHrefLightStream::Create(source.Get(), &document, &target, kMarks[0], kMarks[1],
                                                         &stream));
        const std::string first = ReadRest(stream);
        EXPECT_EQ(c.expected, first);
        // Rewound in the middle of a marked link, then read again whole.
        ASSERT_EQ(S_OK, SeekTo(stream, 0, STREAM_SEEK_SET));
        // In the first case 26 bytes end after the "o" of "one": 3 for the paragraph tag, 1 for
        // the mark, 21 for the link tag and 1 of its text. The closing mark is still due when the
        // stream is rewound.
        char head[26];
        ULONG read = 0;
        ASSERT_EQ(S_OK, stream->Read(head, sizeof head, &read));
        ASSERT_EQ(S_OK, SeekTo(stream, 0, STREAM_SEEK_SET));
        EXPECT_EQ(first, ReadRest(stream, 64));
        stream->Release();
    }
}

TEST(TavHrefLightStream, RefusesAMissingSourceOrAddress)
{
    ClSource source(kText);
    const ClOrvURL address("orvp://{DB}/{DOC}::doc.htm");
    IStream* out = nullptr;
    // One argument is missing at a time while the others are good, so each refusal has a single
    // cause.
    EXPECT_EQ(E_FAIL, ClTavHTMLHrefLightStream::Create(nullptr, &address, &address, "[", "]", &out));
    EXPECT_EQ(E_FAIL, ClTavHTMLHrefLightStream::Create(source.Get(), nullptr, &address, "[", "]", &out));
    EXPECT_EQ(nullptr, out);
}

}  // namespace
