// The scheme's addresses answered without a window, from a file storage
// registered under "ns": malformed addresses, the failures with their codes,
// the path as the storage is asked for it (decoded, UTF-8 escapes read as
// Windows-1251, dots collapsed) and the paths that would leave the storage;
// the content type by extension; combining a page's relative addresses.
#include <gtest/gtest.h>

#include <string>

#include "common/model/namespacetable.h"
#include "htmlview/mshtmlprotocol.h"
#include "htmlview/tests/orvpfakestorage.h"

namespace {

// Registers a fake storage as "ns" before each test and takes it out afterwards. The storage notes
// each path it is asked for, so a test can tell an address refused beforehand from one the storage
// itself could not open.
class MsHtmlProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last name is two bytes that do not form valid UTF-8, for the row where escapes must
        // pass through unconverted.
        m_storage.m_files = {{"a/c d.gif", "GIF89a"}, {"карта.png", "PNG"}, {"\xEA\xE0.css", "p{}"}};
        // This file opens but its Stat fails, which separates code 5 from the code 4 of a missing
        // file.
        m_storage.m_withoutStat = {"bare.gif"};
        ASSERT_EQ(OvcNameSpaceTable.Register("ns", &m_storage, 1), S_OK);
    }
    // The table outlives the fixture and was given the storage's address, so the entry must go
    // before the storage does.
    void TearDown() override { OvcNameSpaceTable.UnRegister("ns"); }

    ClOrvpFakeStorage m_storage;
};

TEST_F(MsHtmlProtocolTest, AddressesToStreamsOrFailures)
{
    struct Case {
        const char* address;
        HRESULT hr;
        DWORD code;
        const char* text;
        const char* asked;  // null: the storage is not asked
    };
    // S_FALSE marks an address without the "//name/" shape and carries no code or text. In
    // "a/b/../c%20d.gif" the escape becomes a space and "b/.." cancels out, giving "a/c d.gif".
    // Dots and slashes are judged after decoding, so "%2E%2E%2Fx" counts as "../x". "a/.." is
    // refused too, as it collapses to no file name at all. The scheme may be in any case, but the
    // storage name must match exactly: "NS" is not found.
    const Case cases[] = {
        {"orvp:ns/x.gif", S_FALSE, 0, "", nullptr},
        {"orvp", S_FALSE, 0, "", nullptr},
        {"orvp://ns", S_FALSE, 0, "", nullptr},
        {"orvp:///x.gif", E_FAIL, 2, "NameSpace is Empty", nullptr},
        {"orvp://nosuch/x.gif", E_FAIL, 3, "TavFileStorage error", nullptr},
        {"orvp://NS/a/c%20d.gif", E_FAIL, 3, "TavFileStorage error", nullptr},
        {"orvp://ns/missing.gif", E_FAIL, 4, "Create IStream error", "missing.gif"},
        {"orvp://ns/bare.gif", E_FAIL, 5, "IStream::Stat failed", "bare.gif"},
        {"Orvp://ns/a/b/../c%20d.gif", S_OK, 0, "", "a/c d.gif"},
        {"orvp://ns/./a\\b\\..\\c d.gif", S_OK, 0, "", "a/c d.gif"},
        {"orvp://ns/%D0%BA%D0%B0%D1%80%D1%82%D0%B0.png", S_OK, 0, "", "карта.png"},
        {"orvp://ns/%EA%E0.css", S_OK, 0, "", "\xEA\xE0.css"},  // not UTF-8: taken as it is
        // Paths that would leave the storage's root are refused unasked.
        {"orvp://ns/../../etc/x", E_FAIL, 4, "Create IStream error", nullptr},
        {"orvp://ns/a/../../x", E_FAIL, 4, "Create IStream error", nullptr},
        {"orvp://ns/a/..", E_FAIL, 4, "Create IStream error", nullptr},
        {"orvp://ns/%2E%2E%2Fx", E_FAIL, 4, "Create IStream error", nullptr},
        {"orvp://ns/..%5Cx", E_FAIL, 4, "Create IStream error", nullptr},
        {"orvp://ns//etc/passwd", E_FAIL, 4, "Create IStream error", nullptr},
        {"orvp://ns/%5Cetc/passwd", E_FAIL, 4, "Create IStream error", nullptr},
        {"orvp://ns/C:/x", E_FAIL, 4, "Create IStream error", nullptr},
        {"orvp://ns/a%00b", E_FAIL, 4, "Create IStream error", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The storage adds to this list on each request, so without clearing it the count of one
        // below would include earlier rows.
        m_storage.m_asked.clear();
        ClMsHtmlOrvpAnswer answer;
        EXPECT_EQ(MsHtmlOrvpStart(c.address, answer), c.hr);
        EXPECT_EQ(answer.m_hr, c.hr);
        EXPECT_EQ(answer.m_code, c.code);
        EXPECT_STREQ(answer.m_text, c.text);
        if (c.asked) {
            ASSERT_EQ(m_storage.m_asked.size(), 1u);
            EXPECT_EQ(m_storage.m_asked[0], c.asked);
        } else {
            EXPECT_TRUE(m_storage.m_asked.empty());
        }
        // A stream comes with S_OK and with no other result, S_FALSE included.
        EXPECT_EQ(answer.m_stream != nullptr, c.hr == S_OK);
    }
}

TEST_F(MsHtmlProtocolTest, ARawZeroByteIsRefused)
{
    using namespace std::string_literals;
    ClMsHtmlOrvpAnswer answer;
    // The s suffix keeps the bytes after the zero in the string. The part before it names an
    // existing file, so an address cut at the zero would be served with S_OK instead of failing.
    EXPECT_EQ(MsHtmlOrvpStart("orvp://ns/a/c d.gif\0/../../x"s, answer), E_FAIL);
    EXPECT_EQ(answer.m_code, 4u);
    EXPECT_TRUE(m_storage.m_asked.empty());
}

TEST_F(MsHtmlProtocolTest, AServedStreamHasItsBytesSizeAndType)
{
    ClMsHtmlOrvpAnswer answer;
    ASSERT_EQ(MsHtmlOrvpStart("orvp://ns/a/c%20d.gif", answer), S_OK);
    EXPECT_EQ(answer.m_size, 6u);
    EXPECT_EQ(answer.m_contentType, "image/gif");
    char bytes[16] = {};
    ULONG got = 0;
    // Sixteen bytes are asked for and six arrive, still with S_OK; the length must come from got,
    // not from the buffer's size.
    ASSERT_EQ(answer.m_stream->Read(bytes, sizeof bytes, &got), S_OK);
    EXPECT_EQ(std::string(bytes, got), "GIF89a");
}

TEST(MsHtmlProtocol, ContentTypeByExtension)
{
    struct Case {
        const char* address;
        const char* type;
    };
    // Only an extension of the last path part counts, in any case: "d.htm/file" has its dot in a
    // folder and gets no type. A query is not cut off, so "p.htm?x" has no known extension either.
    // An empty type means that none was recognised.
    const Case cases[] = {
        {"a/p.HTM", "text/html"},    {"p.html", "text/html"},   {"s.Css", "text/css"},
        {"x.js", "text/javascript"}, {"i.PNG", "image/png"},    {"i.jpeg", "image/jpeg"},
        {"i.jpg", "image/jpeg"},     {"i.bmp", "image/bmp"},    {"i.svg", "image/svg+xml"},
        {"t.txt", "text/plain"},     {"i.gif", "image/gif"},    {"f.swf", ""},
        {"d.htm/file", ""},          {"noextension", ""},       {"p.htm?x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(MsHtmlOrvpContentType(c.address), c.type);
    }
}

TEST(MsHtmlProtocol, CombinesRelativeAddressesWithSlashes)
{
    struct Case {
        const char* base;
        const char* relative;
        const char* combined;  // null: the engine combines
    };
    // The base's file name is dropped before the relative part is added: "d/p.htm" with
    // "..\img\p.gif" goes up from "d" and gives "img/p.gif". The base's own spelling and a "#a" at
    // the end are kept, and a full address replaces the base altogether. A null on either side
    // gives false.
    const Case cases[] = {
        {"orvp://ns/d/p.htm", "..\\img\\p.gif", "orvp://ns/img/p.gif"},
        {"orvp://ns/d/p.htm", "s.css", "orvp://ns/d/s.css"},
        {"Orvp://Ns/d/p.htm", "sub\\f.htm#a", "Orvp://Ns/d/sub/f.htm#a"},
        {"orvp://ns/d/p.htm", "orvp://other/x.gif", "orvp://other/x.gif"},
        {nullptr, "x.gif", nullptr},
        {"orvp://ns/d/p.htm", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative ? c.relative : "(null)");
        std::string combined;
        ASSERT_EQ(MsHtmlOrvpCombineUrl(c.base, c.relative, &combined), c.combined != nullptr);
        if (c.combined) {
            EXPECT_EQ(combined, c.combined);
        }
    }
}

}  // namespace
