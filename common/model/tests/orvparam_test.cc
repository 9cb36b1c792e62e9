// Navigation parameters without a base: addresses parsed with a base's
// configuration (macros expanded after lower-casing, keeping their own case;
// an unknown macro fails), the object-prefix comparisons, writing the prefix
// into an address, masks that bind nothing, copies with their attached
// object, every parameter class created by name and unbound, and the
// text-and-stream carrier reading exactly its text.
#include <gtest/gtest.h>

#include <memory>

#include "common/model/orvdocparam.h"
#include "common/model/orvparam.h"
#include "common/model/orvparamcstrim.h"
#include "common/model/orvpilotparam.h"
#include "classlib/services/srvinidata.h"
#include "common/model/tests/orvparamtestini.h"

namespace {

// The values mix upper and lower case on purpose: "Start.HTM" would come out as "start.htm" if the
// address were lower-cased after the macros were expanded.
const char* const kBaseIni =
    "[Base]\n"
    "DbID = {5A1B2C3D-0000-4000-8000-00AABBCCDDEE}\n"
    "PilotId = {0BADF00D-1111-4222-8333-444455556666}/Tree\n"
    "Page = Start.HTM\n";

// In the second row the address is first lower-cased, so "Mode" becomes "mode" and the macro
// <DBID> becomes <dbid>. Keys are found regardless of case, and the inserted GUID keeps its
// capitals.
TEST(OrvParamParse, ExpandsMacrosAfterLowerCasingKeepingTheirCase)
{
    OrvParamTestIni ini("Base", kBaseIni);
    ASSERT_NE(ini.Get(), nullptr);
    struct Case {
        const char* text;
        const char* nameSpace;
        const char* objPath;
        const char* path;
        const char* query;
    };
    const Case cases[] = {
        {"Orvp://<DbID>/<PilotId>", "{5A1B2C3D-0000-4000-8000-00AABBCCDDEE}", "{0BADF00D-1111-4222-8333-444455556666}/Tree",
         "", ""},
        {"ORVP://<dbid>::<Page>?Mode=<DBID>", "{5A1B2C3D-0000-4000-8000-00AABBCCDDEE}", "", "Start.HTM",
         "mode={5A1B2C3D-0000-4000-8000-00AABBCCDDEE}"},
        // The macro expands to a path that begins with a GUID: it moves into
        // the object path.
        {"<PilotId>", "", "{0BADF00D-1111-4222-8333-444455556666}/Tree", "", ""},
    };
    for (const Case& c : cases) {
        ClOrvParam param;
        ASSERT_EQ(param.Parse(c.text, ini.Get(), nullptr), 1) << c.text;
        EXPECT_STREQ(param.m_strNameSpace, c.nameSpace) << c.text;
        EXPECT_STREQ(param.m_strObjPath, c.objPath) << c.text;
        EXPECT_STREQ(param.m_strPath, c.path) << c.text;
        EXPECT_STREQ(param.m_strQuery, c.query) << c.text;
        EXPECT_EQ(param.m_dwParamFlags, 0u) << "Parse with ini data leaves the binding alone";
    }
}

TEST(OrvParamParse, UnknownMacroOrNoConfigurationFails)
{
    OrvParamTestIni ini("Base", kBaseIni);
    ClOrvParam param;
    EXPECT_EQ(param.Parse("Orvp://<NoSuchKey>/x", ini.Get(), nullptr), 0);
    EXPECT_EQ(param.Parse(nullptr, ini.Get(), nullptr), 0);

    CString out;
    // Without ini data there is nothing to look a macro up in, so Substitute fails. With it, text
    // around the macro is kept: "x" and "Start.HTM" are joined.
    EXPECT_EQ(ClOrvParam::Substitute("<DbID>", &out, nullptr, nullptr), 0);
    ASSERT_EQ(ClOrvParam::Substitute("x<Page>", &out, ini.Get(), nullptr), 1);
    EXPECT_STREQ(out, "xStart.HTM");
}

// Substitute reads from the section it is given, yet the caller's current section has to be the
// same afterwards, whether the call succeeds or fails.
TEST(OrvParamParse, SubstituteInAGivenSectionKeepsTheCurrentOne)
{
    // Both sections have the key "Page" with different values, so the result tells which one was
    // read.
    OrvParamTestIni ini("Base", std::string(kBaseIni) + "[Base\\Sub]\nPage = Sub.htm\n");
    ISrvIniData* data = ini.Get();
    ClSrvIniSection home;
    ClSrvIniSection sub;
    ASSERT_EQ(data->GetCurrentSection(&home), S_OK);
    ASSERT_EQ(data->OpenSubSection("Sub", nullptr, &sub), 1);
    CString out;
    ASSERT_EQ(ClOrvParam::Substitute("<Page>", &out, data, &sub), 1);
    EXPECT_STREQ(out, "Sub.htm");
    ClSrvIniSection after;
    ASSERT_EQ(data->GetCurrentSection(&after), S_OK);
    EXPECT_EQ(data->IsSameSection(&after, &home), 1);
    // A macro that cannot be expanded fails, and the current section stays too.
    EXPECT_EQ(ClOrvParam::Substitute("<NoSuchKey>", &out, data, &sub), 0);
    // The failed call left the earlier result in the output text.
    EXPECT_STREQ(out, "Sub.htm");
    ASSERT_EQ(data->GetCurrentSection(&after), S_OK);
    EXPECT_EQ(data->IsSameSection(&after, &home), 1);
}

TEST(OrvParamParse, WithoutConfigurationBindsTheBaseFirstAndNeedsTheMaster)
{
    // The test relies on no storage master being set; one left behind by another test would change
    // the result.
    ASSERT_EQ(ClOrvParam::GetSMaster(), nullptr);
    ClOrvParam param;
    // Set by hand, so that its absence afterwards shows Parse dropped the binding even though it
    // failed.
    param.m_dwParamFlags = ClOrvParam::kBaseBound;
    EXPECT_EQ(param.Parse("Orvp://{5A1B2C3D-0000-4000-8000-00AABBCCDDEE}/x", nullptr, nullptr), 0);
    EXPECT_EQ(param.m_dwParamFlags & ClOrvParam::kBaseBound, 0u) << "the old binding is dropped";
}

TEST(OrvParamBinding, MasksThatBindNothing)
{
    ClOrvParam param;
    // The qualified call fills in the address only. The Parse of ClOrvParam would also try to bind
    // a base when it gets no ini data.
    ASSERT_EQ(param.ClOrvURL::Parse("Orvp://dbid/{a}", 1), 1);
    EXPECT_EQ(param.UpdateParam(nullptr, 0), 1);
    EXPECT_EQ(param.m_dwParamFlags, 0u);
    // With the flag already set, the full mask has nothing left to bind and the call succeeds at
    // once.
    param.m_dwParamFlags = ClOrvParam::kBaseBound;
    EXPECT_EQ(param.UpdateParam(nullptr, ClOrvParam::kAllParts), 1) << "already bound";
}

// The prefix only fills a gap: an address that already names an object, such as {b}, keeps it.
TEST(OrvParamBinding, UpdateUrlWritesThePrefixIntoAnEmptyObjectPath)
{
    ClOrvParam param;
    param.m_strObjPrefix = "{a}/x";
    ClOrvURL url("Orvp://dbid::page.htm");
    EXPECT_EQ(param.UpdateUrl(&url, ClOrvParam::kAllParts), 1);
    EXPECT_STREQ(url.m_strObjPath, "{a}/x");
    ClOrvURL other("Orvp://dbid/{b}::page.htm");
    EXPECT_EQ(param.UpdateUrl(&other, ClOrvParam::kAllParts), 1);
    EXPECT_STREQ(other.m_strObjPath, "{b}");
}

TEST(OrvParamPrefix, IsCurObjParamAndTail)
{
    struct Case {
        const char* prefix;
        const char* objPath;
        int isCurrent;
        const char* tail;  // null: none
    };
    // Case is ignored, and an object path shorter than the prefix still matches but has no tail.
    // The tail starts right after the prefix: "{A}/" takes four characters of "{a}/x/y" and leaves
    // "x/y", while "{a}/x" takes five of "{a}/X/z" and leaves the slash in "/z". An empty prefix
    // matches everything and leaves the whole path.
    const Case cases[] = {
        {"", "{b}/y", 1, "{b}/y"},
        {"{a}/x", "{A}", 1, nullptr},
        {"{a}/x", "{b}", 0, nullptr},
        {"{A}/", "{a}/x/y", 1, "x/y"},
        {"{a}/x", "{a}/X/z", 1, "/z"},
        {"{a}", "", 1, nullptr},
    };
    for (const Case& c : cases) {
        ClOrvParam param;
        param.m_strObjPrefix = c.prefix;
        ClOrvURL url;
        url.m_strObjPath = c.objPath;
        EXPECT_EQ(param.IsCurObjParam(&url), c.isCurrent) << c.prefix << " / " << c.objPath;
        const LPCSTR tail = param.GetObjPathTail(c.objPath);
        if (c.tail)
            EXPECT_STREQ(tail, c.tail) << c.prefix << " / " << c.objPath;
        else
            EXPECT_EQ(tail, nullptr) << c.prefix << " / " << c.objPath;
    }
}

// The path and the anchor are lower-cased as well as decoded, the query is only decoded: %41 is
// "A", so "V%41lue" becomes "VAlue" and its capitals stay.
TEST(OrvParamDecode, PartsDecodedQueryKeepsItsCase)
{
    ClOrvParam param;
    param.m_strPath = "Dir%20A/B.HTM";
    param.m_strQuery = "Key=V%41lue";
    param.m_strAnchor = "Top";
    ASSERT_EQ(param.Decode(nullptr), 1);
    EXPECT_STREQ(param.m_strPath, "dir a/b.htm");
    EXPECT_STREQ(param.m_strQuery, "Key=VAlue");
    EXPECT_STREQ(param.m_strAnchor, "top");
}

TEST(OrvParamCopy, CopiesTakeTheAttachedObjectWithAReference)
{
    // The carrier serves here only as a source of a reference-counted object to attach.
    ClOrvCStrimParam carrier("x");
    IStream* stream = nullptr;
    ASSERT_EQ(carrier.CreateStream(&stream), S_OK);
    ClOrvParam first;
    first.SetObj(stream);
    first.m_strObjPrefix = "{a}";
    first.m_lUserValue = 7;
    first.m_dwParamFlags = 0x41;
    {
        std::unique_ptr<ClOrvParam> copy(first.Duplicate());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetObj(), stream);
        EXPECT_STREQ(copy->m_strObjPrefix, "{a}");
        EXPECT_EQ(copy->m_lUserValue, 7);
        EXPECT_EQ(copy->m_dwParamFlags, 0x41u);
        EXPECT_STREQ(copy->GetRuntimeClass()->m_lpszClassName, "ClOrvParam");
        // Assigning from a parameter without an object keeps the own one.
        ClOrvParam empty;
        *copy = empty;
        EXPECT_EQ(copy->GetObj(), stream);
        // Assignment does take over the flags, even though the missing object was not copied.
        EXPECT_EQ(copy->m_dwParamFlags, 0u);
    }
    // Gives back the reference that SetObj took, so that the count below covers only the holders
    // listed there.
    first.SetObj(nullptr);
    // Left: the carrier's memory stream and held stream, and the caller's.
    EXPECT_EQ(stream->AddRef(), 4u);
    // The first release undoes the AddRef of the check, the second gives back the caller's own
    // reference.
    stream->Release();
    stream->Release();
}

TEST(OrvParamClasses, CreatedByNameUnbound)
{
    struct Case {
        const char* name;
        const char* base;
    };
    // The list and tree classes derive straight from CObject, so for them the cast to ClOrvParam
    // below gives null and that block is skipped.
    const Case cases[] = {
        {"ClOrvParam", "ClOrvURL"},         {"ClOrvDocParam", "ClOrvParam"}, {"ClOrvPilotParam", "ClOrvParam"},
        {"ClOrvListParam", "CObject"},      {"ClOrvTreeParam", "CObject"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(c.name));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.name);
        EXPECT_STREQ(object->GetRuntimeClass()->m_pBaseClass->m_lpszClassName, c.base);
        // The casts choose the checks by actual type. Document and pilot parameters pass through
        // this block and then through their own.
        if (auto* param = dynamic_cast<ClOrvParam*>(object.get())) {
            EXPECT_EQ(param->m_dwParamFlags, 0u);
            EXPECT_EQ(param->m_pDb, nullptr);
            EXPECT_EQ(param->GetObj(), nullptr);
            EXPECT_EQ(param->m_lUserValue, 0);
        }
        if (auto* doc = dynamic_cast<ClOrvDocParam*>(object.get())) {
            EXPECT_EQ(doc->m_pCurObj, nullptr);
            EXPECT_EQ(doc->m_pStream, nullptr);
            EXPECT_EQ(doc->m_nPos, -1);
        }
        if (auto* pilot = dynamic_cast<ClOrvPilotParam*>(object.get())) {
            EXPECT_EQ(pilot->m_dwCurView, 0u);
            EXPECT_EQ(pilot->m_list.m_dwFlags, 0u);
            EXPECT_EQ(pilot->m_tree.m_dwFlags, 0u);
        }
        if (auto* list = dynamic_cast<ClOrvListParam*>(object.get())) {
            EXPECT_EQ(list->m_dwFlags, 0u);
            // The unset item and index are kNone rather than 0, unlike the flags and the sort
            // direction.
            EXPECT_EQ(list->m_dwItem, ClOrvListParam::kNone);
            EXPECT_EQ(list->m_dwIndex, ClOrvListParam::kNone);
            EXPECT_EQ(list->m_dwSortDir, 0u);
        }
        if (auto* tree = dynamic_cast<ClOrvTreeParam*>(object.get())) {
            EXPECT_EQ(tree->m_dwFlags, 0u);
            EXPECT_EQ(tree->m_arrPath.GetSize(), 0);
        }
    }
}

// Bytes count only when Read answers S_OK, so a short last read has to return that too: "abc"
// fills three of the four bytes. A read of zero bytes or another result ends the loop.
std::string ReadFourAtATime(IStream* stream)
{
    std::string text;
    char buffer[4];
    ULONG count = 0;
    while (stream->Read(buffer, sizeof buffer, &count) == S_OK && count)
        text.append(buffer, count);
    return text;
}

// A stream made by CreateStream reads the text of its carrier, so the test follows what happens to
// it when that text is copied, changed or destroyed.
TEST(OrvCStrimParam, StreamReadsExactlyTheName)
{
    ClOrvCStrimParam carrier;
    IStream* stream = nullptr;
    EXPECT_EQ(carrier.CreateStream(nullptr), E_POINTER);
    ASSERT_EQ(carrier.CreateStream(&stream, "abc"), S_OK);
    EXPECT_EQ(ReadFourAtATime(stream), "abc");
    // The carrier holds the stream it made, besides the reference handed to the caller.
    EXPECT_EQ(carrier.GetStream(), stream);
    EXPECT_NE(carrier.GetObj(), nullptr);

    // A copy reads the same bytes from its own text, also after the
    // original changed its text or is gone.
    auto original = std::make_unique<ClOrvCStrimParam>(carrier);
    // This GetStream lends the pointer without adding a reference, so the test does not release
    // it.
    IStream* copied = original->GetStream();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, stream);
    // The null stream makes the carrier let go of the one it held; the copy has its own text and
    // its own stream and still reads "abc".
    carrier.Set("changed", nullptr);
    EXPECT_EQ(ReadFourAtATime(copied), "abc");
    stream->Release();

    // A reader holding the stream after its carrier is gone reads nothing.
    IStream* orphan = nullptr;
    ASSERT_EQ(original->CreateStream(&orphan), S_OK);
    // The caller's reference keeps the stream object alive past its carrier. The text is gone, so
    // it must report an empty stream instead of reading freed memory.
    original.reset();
    EXPECT_EQ(ReadFourAtATime(orphan), "");
    orphan->Release();
}

TEST(OrvCStrimParam, SetHoldsAnOutsideStream)
{
    ClOrvCStrimParam source("zz");
    IStream* stream = nullptr;
    ASSERT_EQ(source.CreateStream(&stream), S_OK);
    {
        // An outside stream is held but is not the holder's own memory stream, which is why GetObj
        // is null here.
        ClOrvCStrimParam holder("name", stream);
        EXPECT_EQ(holder.GetStream(), stream);
        EXPECT_EQ(holder.GetObj(), nullptr);
        EXPECT_STREQ(holder.GetName(), "name");
        ClOrvCStrimParam assigned;
        // Assignment takes a further reference to the same stream. Both objects end with this
        // block and give theirs back before the count is checked.
        assigned = holder;
        EXPECT_EQ(assigned.GetStream(), stream);
    }
    // Left: the source's memory stream and held stream, and the caller's.
    EXPECT_EQ(stream->AddRef(), 4u);
    stream->Release();
    stream->Release();
}

}  // namespace
