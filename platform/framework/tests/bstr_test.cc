// BSTRs and variants as event arguments use them: the length prefix,
// embedded NULs, null handling, and VariantCopy/VariantClear owning a
// copied text and a reference.
#include <gtest/gtest.h>

#include "platform/com/ocidl.h"

TEST(Bstr, LengthPrefixAndNulls)
{
    const OLECHAR text[] = {u'a', 0, u'b'};
    BSTR s = SysAllocStringLen(text, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    // The byte length is 3 units of 2 bytes and leaves out the terminator, which the check of s[3]
    // finds after the counted text.
    EXPECT_EQ(SysStringByteLen(s), 6u);
    EXPECT_EQ(s[2], u'b');
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);

    // With no source text the call still allocates the 2 units asked for.
    BSTR z = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(SysStringLen(z), 2u);
    SysFreeString(z);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    BSTR w = SysAllocString(u"Жук");
    EXPECT_EQ(SysStringLen(w), 3u);
    SysFreeString(w);
}

TEST(Variant, CopyOwnsTextAndReference)
{
    // Release only counts and never deletes, because the object lives on the stack; the count
    // starts at 1 for the test itself.
    struct Counted : IUnknown {
        STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
        STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
        STDMETHOD_(ULONG, Release)() override { return --refs; }
        ULONG refs = 1;
    } object;

    VARIANT a, b;
    VariantInit(&a);
    VariantInit(&b);
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(u"text");
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    // Separate blocks let a be cleared while b keeps its text.
    EXPECT_NE(b.bstrVal, a.bstrVal);
    EXPECT_EQ(SysStringLen(b.bstrVal), 4u);
    VariantClear(&a);
    EXPECT_EQ(a.vt, VT_EMPTY);

    a.vt = VT_UNKNOWN;
    // The pointer goes in without AddRef, so a only borrows the object and is not cleared
    // afterwards. The copy adds the reference that clearing b gives back: 1, 2, 1.
    a.punkVal = &object;
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);  // clears b's text first
    EXPECT_EQ(object.refs, 2u);
    VariantClear(&b);
    EXPECT_EQ(object.refs, 1u);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}
