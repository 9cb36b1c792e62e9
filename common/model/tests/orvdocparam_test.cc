// Document parameters without a storage: document paths written in both
// forms and read in all three (a table, with texts that are no document
// paths and numbers cut at the first foreign character), document addresses
// built and parsed back, the position written as "Pos" among the query's
// other keys and read back, the anchor copied once, copies that take only
// what their flags mark, and the results for missing arguments.
#include <gtest/gtest.h>

#include <memory>

#include "common/model/orvdocparam.h"
#include "common/model/orvparamcstrim.h"
#include "contracts/tavinterfaces.h"

namespace {

// Each path is written, compared and then parsed back, so the writer and GetDocID are held to one
// format. A field of 0 is left out of the path, and the reader has to give 0 again for the missing
// part.
TEST(OrvDocParamPath, WrittenInBothForms)
{
    struct Case {
        DWORD art;
        DWORD field;
        int decimal;
        const char* path;
    };
    // Hexadecimal numbers are padded to eight upper-case digits, decimal ones are not padded: 0x12
    // is 18 and 0x00030000 is 3 * 65536 = 196608. The last row sets the top bit of both numbers,
    // which a signed conversion could spoil.
    const Case cases[] = {
        {0x12, 0x00030000, 0, "|0x00000012|0x00030000"},
        {0x12, 0, 0, "|0x00000012"},
        {0x12, 0x00030000, 1, "|18|196608"},
        {0x12, 0, 1, "|18"},
        {0xFFFFFFFF, 0xABCDEF01, 0, "|0xFFFFFFFF|0xABCDEF01"},
    };
    for (const Case& c : cases) {
        ClOrvDocParam param;
        const ClDocId id(c.art, c.field);
        ASSERT_EQ(param.SetLocalPathByDocId(&id, c.decimal), 1);
        EXPECT_STREQ(param.m_strPath, c.path);
        ClDocId back;
        ASSERT_EQ(ClOrvDocParam::GetDocID(&back, param.m_strPath), 0);
        EXPECT_EQ(back.GetArtId(), c.art) << c.path;
        EXPECT_EQ(back.GetFieldId(), c.field) << c.path;
    }
    ClOrvDocParam param;
    EXPECT_EQ(param.SetLocalPathByDocId(nullptr, 0), 0);
}

// The number after a comma lands in the high word, so "|0x12,3" gives field 0x00030000, while the
// one after a second bar is taken as it is, so "|18|7" gives 7.
TEST(OrvDocParamPath, ReadInEveryForm)
{
    struct Case {
        const char* text;
        HRESULT result;
        DWORD art;
        DWORD field;
    };
    // A leading 0 means octal: "|010" is 8, and "|09" stops at the 9 and leaves 0. In "|18x|5" the
    // x ends the reading altogether, so the 5 is not taken as the field. A lone bar still counts
    // as a path, with both numbers 0.
    const Case cases[] = {
        {"|0x12,3", 0, 0x12, 0x00030000},
        {"|18|7", 0, 18, 7},
        {"|010|0x1F", 0, 8, 0x1F},
        {"|18", 0, 18, 0},
        {"|18x|5", 0, 18, 0},
        {"|0x1G", 0, 1, 0},
        {"|09", 0, 0, 0},
        {"|", 0, 0, 0},
        {"doc.htm", 1, 0, 0},
        {"", 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Seeded with 7 and 7, so that a 0 in the table proves GetDocID cleared the id, also for
        // the texts it answers with 1.
        ClDocId id(7, 7);
        EXPECT_EQ(ClOrvDocParam::GetDocID(&id, c.text), c.result) << c.text;
        EXPECT_EQ(id.GetArtId(), c.art) << c.text;
        EXPECT_EQ(id.GetFieldId(), c.field) << c.text;
    }
    ClDocId id;
    EXPECT_EQ(ClOrvDocParam::GetDocID(nullptr, "|1"), E_INVALIDARG);
    // The cast picks the overload that takes text; a bare nullptr would fit the one taking a
    // TavCurObj pointer as well.
    EXPECT_EQ(ClOrvDocParam::GetDocID(&id, static_cast<LPCSTR>(nullptr)), E_INVALIDARG);
}

TEST(OrvDocParamPath, DocumentAddressParsesBack)
{
    // The zero groups and zero bytes show that leading zeros survive the formatting.
    const GUID base = {0x5A1B2C3D, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}};
    CString text;
    const ClDocId whole(5, 0);
    ASSERT_NE(ClOrvDocParam::BuildDocIdUrl(&text, base, &whole), nullptr);
    EXPECT_STREQ(text, "Orvp://{5A1B2C3D-0000-4000-8000-00AABBCCDDEE}::|0x00000005");
    const ClDocId part(5, 0x20000);
    // The overload for a base given as text puts it in unchanged; "{x}" is not a GUID and still
    // passes.
    ASSERT_NE(ClOrvDocParam::BuildDocIdUrl(&text, "{x}", &part), nullptr);
    EXPECT_STREQ(text, "Orvp://{x}::|0x00000005|0x00020000");
    EXPECT_EQ(ClOrvDocParam::BuildDocIdUrl(nullptr, "{x}", &part), nullptr);
    EXPECT_EQ(ClOrvDocParam::BuildDocIdUrl(&text, "{x}", nullptr), nullptr);

    // The text is built again because the calls above left the "{x}" address in it, which could
    // not be read back as a GUID.
    ClOrvDocParam::BuildDocIdUrl(&text, base, &whole);
    ClOrvURL url(text.GetString());
    // What follows "::" is the path, so the object path stays empty and the bar that marks a
    // document path is kept.
    EXPECT_STREQ(url.m_strObjPath, "");
    EXPECT_STREQ(url.m_strPath, "|0x00000005");
    GUID read;
    ASSERT_NE(url.GetDbid(&read), nullptr);
    EXPECT_TRUE(IsEqualGUID(read, base));
}

TEST(OrvDocParamQuery, PositionRoundTripsAmongOtherKeys)
{
    ClOrvDocParam param;
    param.m_strQuery = "View=\"two words\"";
    param.m_nPos = 255;
    // Assigning m_nPos does not bind it. UpdateUrl goes by this flag, so without it the query
    // would be written without "Pos".
    param.m_dwParamFlags = ClOrvDocParam::kPosBound;
    ClOrvURL target;
    ASSERT_EQ(param.UpdateUrl(&target, ClOrvParam::kAllParts), 1);
    EXPECT_STREQ(target.m_strQuery, "View=\"two words\" Pos=0xff");

    CString text;
    target.GetUrl(&text);
    ClOrvURL reparsed(text.GetString());
    ClOrvDocParam back;
    // The mask asks for the position alone, which is why the flags can be compared for equality
    // below. The value goes from 255 to the text 0xff and back to 255.
    ASSERT_EQ(back.UpdateParam(&reparsed, ClOrvDocParam::kPosBound), 1);
    EXPECT_EQ(back.m_nPos, 255);
    EXPECT_EQ(back.m_dwParamFlags, ClOrvDocParam::kPosBound);

    // Without the flag, or for another object's address, nothing is written or read.
    ClOrvDocParam unbound;
    ClOrvURL untouched;
    untouched.m_strQuery = "Pos=1";
    ASSERT_EQ(unbound.UpdateUrl(&untouched, ClOrvParam::kAllParts), 1);
    EXPECT_STREQ(untouched.m_strQuery, "Pos=1");
    // The prefix {a} does not match the object path {b}, so UpdateParam still answers 1 but skips
    // "Pos=9", and the position keeps its unbound value -1.
    unbound.m_strObjPrefix = "{a}";
    ClOrvURL other("Orvp://dbid/{b}?Pos=9");
    ASSERT_EQ(unbound.UpdateParam(&other, ClOrvParam::kAllParts), 1);
    EXPECT_EQ(unbound.m_nPos, -1);
}

TEST(OrvDocParamQuery, UnreadableQueryFails)
{
    ClOrvDocParam param;
    ClOrvURL broken;
    // The key has an equals sign but no value, and that makes the whole update fail.
    broken.m_strQuery = "Pos=";
    EXPECT_EQ(param.UpdateParam(&broken, ClOrvDocParam::kPosBound), 0);
}

// The flag, not the text, records that the anchor was taken. The first address has none, so an
// empty copy is bound, and the later "Part2" must not replace it.
TEST(OrvDocParamAnchor, CopiedOnceEvenWhenEmpty)
{
    ClOrvDocParam param;
    ClOrvURL first("page.htm");
    ASSERT_EQ(param.UpdateParam(&first, ClOrvDocParam::kAnchorCopied), 1);
    EXPECT_EQ(param.m_dwParamFlags, ClOrvDocParam::kAnchorCopied);
    EXPECT_STREQ(param.m_strAnchorCopy, "");
    ClOrvURL second("page.htm#Part2");
    ASSERT_EQ(param.UpdateParam(&second, ClOrvDocParam::kAnchorCopied), 1);
    EXPECT_STREQ(param.m_strAnchorCopy, "");

    ClOrvDocParam bound;
    ASSERT_EQ(bound.UpdateParam(&second, ClOrvDocParam::kAnchorCopied), 1);
    // A copy with text replaces an anchor that is already there, here "keep".
    ClOrvURL target("other.htm#keep");
    ASSERT_EQ(bound.UpdateUrl(&target, ClOrvDocParam::kAnchorCopied), 1);
    EXPECT_STREQ(target.m_strAnchor, "Part2");
    ASSERT_EQ(param.UpdateUrl(&target, ClOrvDocParam::kAnchorCopied), 1);
    EXPECT_STREQ(target.m_strAnchor, "Part2") << "an empty copy writes nothing";
}

TEST(OrvDocParamCopy, TakesWhatItsFlagsMark)
{
    ClOrvCStrimParam carrier("contents");
    IStream* stream = nullptr;
    ASSERT_EQ(carrier.CreateStream(&stream), S_OK);
    BYTE words[] = {1, 2};
    ClHilightData light;
    ASSERT_TRUE(light.SetData(3, words, sizeof words));

    ClOrvDocParam param;
    // SetStream and SetHilightData mark their parts in the flags. The two plain assignments after
    // them do not, so the copy must drop the position and the anchor.
    param.SetStream(stream);
    param.SetHilightData(light);
    param.m_nPos = 12;
    param.m_strAnchorCopy = "a";
    {
        // The copy lives in its own block so that its stream reference is gone before the count is
        // checked at the end.
        std::unique_ptr<ClOrvParam> copy(param.Duplicate());
        auto* doc = dynamic_cast<ClOrvDocParam*>(copy.get());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->m_pStream, stream);
        EXPECT_EQ(doc->m_hilightData.GetId(), 3);
        EXPECT_EQ(doc->m_nPos, -1) << "position not bound";
        EXPECT_STREQ(doc->m_strAnchorCopy, "") << "anchor not copied";
        IStream* out = nullptr;
        ASSERT_EQ(doc->GetStream(&out, nullptr), 1);
        EXPECT_EQ(out, stream);
        // GetStream hands out a reference of its own, which the caller has to give back.
        out->Release();
    }
    // A document parameter made from a plain one has no document fields.
    ClOrvParam plain;
    // The flags claim a stream and a position that a plain parameter has no fields for. The new
    // object takes the flags over but keeps null and -1 in those fields.
    plain.m_dwParamFlags = ClOrvDocParam::kStreamHeld | ClOrvDocParam::kPosBound;
    ClOrvDocParam fromPlain(plain);
    EXPECT_EQ(fromPlain.m_pStream, nullptr);
    EXPECT_EQ(fromPlain.m_nPos, -1);
    EXPECT_EQ(fromPlain.m_dwParamFlags, plain.m_dwParamFlags);

    param.SetStream(nullptr);
    EXPECT_EQ(param.m_dwParamFlags & ClOrvDocParam::kStreamHeld, 0u);
    // Left: the carrier's memory stream and held stream, and the caller's.
    EXPECT_EQ(stream->AddRef(), 4u);
    // One release undoes the AddRef that read the count, the other gives back the reference from
    // CreateStream. The remaining two belong to the carrier.
    stream->Release();
    stream->Release();
}

TEST(OrvDocParamErrors, MissingArgumentsAndObjects)
{
    ClOrvDocParam param;
    ClDocId id(1, 1);
    EXPECT_EQ(param.GetDocID(&id, static_cast<TavCurObj*>(nullptr)), E_FAIL);
    // The id started as 1,1, so the failing call has cleared it.
    EXPECT_EQ(id.GetArtId(), 0u);
    EXPECT_EQ(param.GetDocID(nullptr, static_cast<TavCurObj*>(nullptr)), E_INVALIDARG);
    // A made-up pointer that is only compared: it shows that a failing call overwrites the result
    // with null instead of leaving it alone.
    TavCurObj* current = reinterpret_cast<TavCurObj*>(1);
    EXPECT_EQ(param.GetCurObj(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(param.GetCurObj(&current, "name"), E_FAIL);
    EXPECT_EQ(current, nullptr);
    TavAttr* attr = nullptr;
    EXPECT_EQ(param.GetDocContentsIAttr(&attr, nullptr, nullptr, nullptr), E_FAIL);
    CString out;
    EXPECT_EQ(param.GetDbUrl(&out, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(param.GetDocIdUrl(&out, nullptr), nullptr);
    const GUID none{};
    EXPECT_EQ(param.GetExtRefUrl(&out, none), nullptr);
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(param.GetStream(&stream, nullptr), 0);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(param.GetStream(nullptr, nullptr), 0);
}

}  // namespace
