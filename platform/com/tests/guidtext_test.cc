// GUIDs as text: StringFromGUID2 writes the braced upper-case form, the
// parsers take back exactly that form (either case of hex digits) and
// refuse everything else with their own codes, zeroing the result.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/combase.h"

namespace {

const GUID kSample = {0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
const std::u16string kSampleText = u"{0123ABCD-4567-89EF-0123-456789ABCDEF}";

TEST(GuidText, RoundTrips)
{
    const GUID guids[] = {GUID_NULL, kSample, IID_IUnknown,
                          {0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}};
    for (const GUID& guid : guids) {
        OLECHAR text[39];
        ASSERT_EQ(StringFromGUID2(guid, text, 39), 39);
        GUID back = kSample;
        ASSERT_EQ(CLSIDFromString(text, &back), S_OK);
        EXPECT_TRUE(IsEqualGUID(back, guid));
        ASSERT_EQ(IIDFromString(text, &back), S_OK);
        EXPECT_TRUE(IsEqualGUID(back, guid));
    }
    OLECHAR text[39];
    StringFromGUID2(kSample, text, 39);
    EXPECT_EQ(std::u16string(text), kSampleText);

    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(kSample, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), kSampleText);
    CoTaskMemFree(allocated);

    GUID lower;
    ASSERT_EQ(CLSIDFromString(u"{0123abcd-4567-89ef-0123-456789abcdef}", &lower), S_OK);
    EXPECT_TRUE(IsEqualGUID(lower, kSample));
}

TEST(GuidText, SmallBufferGetsNothing)
{
    OLECHAR text[39] = {u'x'};
    EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0);
    EXPECT_EQ(text[0], u'x');
}

TEST(GuidText, Refusals)
{
    const char16_t* bad[] = {
        u"",
        u"0123ABCD-4567-89EF-0123-456789ABCDEF",     // 36 characters, no braces
        u"{0123ABCD-4567-89EF-0123-456789ABCDE}",    // one digit short
        u"{0123ABCD-4567-89EF-0123-456789ABCDEF0}",  // one digit long
        u"{0123ABCD-4567-89EF-0123-456789ABCDEF} ",  // trailing text
        u"{0123ABCG-4567-89EF-0123-456789ABCDEF}",   // not hex
        u"{0123ABCD 4567-89EF-0123-456789ABCDEF}",   // blank for a dash
        u"{0123ABC-D4567-89EF-0123-456789ABCDEF}",   // dash moved
        u"{0123ABCD-4567-89EF-0123456789ABCDEF-}",   // last dash moved
        u"(0123ABCD-4567-89EF-0123-456789ABCDEF)",   // wrong brackets
        u"{0123ABCD-4567-89EF-0123-456789ABCDEF",    // no closing brace
        u"{+123ABCD-4567-89EF-0123-456789ABCDEF}",   // sign
    };
    for (const char16_t* text : bad) {
        GUID guid = kSample;
        EXPECT_EQ(CLSIDFromString(text, &guid), CO_E_CLASSSTRING) << std::u16string(text).size();
        EXPECT_TRUE(IsEqualGUID(guid, GUID_NULL));
        guid = kSample;
        EXPECT_EQ(IIDFromString(text, &guid), E_INVALIDARG);
        EXPECT_TRUE(IsEqualGUID(guid, GUID_NULL));
    }
    // An embedded NUL ends the text early.
    std::u16string cut = kSampleText;
    cut[20] = 0;
    GUID guid;
    EXPECT_EQ(CLSIDFromString(cut.c_str(), &guid), CO_E_CLASSSTRING);
    // No text is the null GUID, as on Windows.
    guid = kSample;
    EXPECT_EQ(CLSIDFromString(nullptr, &guid), S_OK);
    EXPECT_TRUE(IsEqualGUID(guid, GUID_NULL));
}

}  // namespace
