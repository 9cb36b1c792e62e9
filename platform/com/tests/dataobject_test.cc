// The in-process data-object layer: named formats numbered from 0xC000
// once per name, sized memory blocks (empty ones included), and the data
// source's three ways of offering a format (cached, delayed, set hook)
// with the answers a reader gets for formats and medium types it does not
// offer, each reader's block its own, and the destructor as the last
// reaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/objidl.h"
#include "platform/com/oledatasource.h"

namespace {

TEST(ClipFormatTest, OneNumberPerNameFromC000)
{
    const CLIPFORMAT first = RegisterClipboardFormat("DataObjectTest_A");
    // 0xC000 to 0xFFFF is the range Windows uses for formats registered by name.
    EXPECT_GE(first, 0xC000);
    EXPECT_EQ(RegisterClipboardFormat("DataObjectTest_A"), first);
    const CLIPFORMAT other = RegisterClipboardFormat("DataObjectTest_a");
    EXPECT_NE(other, first);  // names are compared exactly
    EXPECT_EQ(ClipboardFormatName(first), "DataObjectTest_A");
    // One below the range, then its last number, which has not been given out: a number without a
    // name gives an empty string.
    EXPECT_EQ(ClipboardFormatName(0xBFFF), "");
    EXPECT_EQ(ClipboardFormatName(0xFFFF), "");
    // A missing or empty name gives 0, which cannot be mistaken for a registered format because
    // those start at 0xC000.
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0);
    EXPECT_EQ(RegisterClipboardFormat(""), 0);
    const std::vector<CLIPFORMAT> all = RegisteredClipboardFormats();
    EXPECT_NE(std::find(all.begin(), all.end(), other), all.end());
}

TEST(GlobalBlockTest, BlocksKnowTheirSize)
{
    HGLOBAL zeroed = GlobalAlloc(GHND, 16);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(GlobalSize(zeroed), 16u);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(zeroed));
    // GHND includes zero initialisation, so all 16 bytes must read as 0.
    EXPECT_EQ(std::count(bytes, bytes + 16, 0), 16);
    // GlobalFree answers null on success and the handle on failure.
    EXPECT_EQ(GlobalFree(zeroed), nullptr);
    // With no source bytes the count of 5 is ignored, and the result is a real block of size 0,
    // not a null handle.
    HGLOBAL empty = GlobalCopyBytes(nullptr, 5);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    // An empty block still locks to a non-null pointer, which tells it apart from the null handle
    // checked below.
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalFree(empty);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

// A source that renders "rendered" on request, records what is set on it
// and tells when it goes.
class ClHookedSource : public COleDataSource {
public:
    // The flag is written from the destructor, so it must outlive the source.
    ClHookedSource(bool* gone) : m_gone(gone) {}
    int m_renders = 0;
    std::vector<std::string> m_set;
    BOOL m_render = TRUE;

protected:
    // Protected like the base's, so a source can end only through its last Release, not by a
    // delete in the test.
    ~ClHookedSource() override { *m_gone = true; }
    BOOL OnRenderData(const FORMATETC*, STGMEDIUM* medium) override
    {
        // Counted before m_render is looked at, so a refused request counts as well.
        ++m_renders;
        if (!m_render)
            return FALSE;
        medium->tymed = TYMED_HGLOBAL;
        // Eight bytes, without a terminator: readers must go by the block's size.
        medium->hGlobal = GlobalCopyBytes("rendered", 8);
        return TRUE;
    }
    BOOL OnSetData(const FORMATETC*, STGMEDIUM* medium, BOOL release) override
    {
        // The length comes from GlobalSize because the bytes have no terminator. The copy is taken
        // before the medium may be released below.
        m_set.emplace_back(static_cast<const char*>(GlobalLock(medium->hGlobal)), GlobalSize(medium->hGlobal));
        // With release TRUE the block belongs to this source once it answers TRUE, so it is freed
        // here; with FALSE the caller still frees it.
        if (release)
            ReleaseStgMedium(medium);
        return TRUE;
    }

private:
    bool* m_gone;
};

// Registering a name again returns its first number, so each test sees the same four formats
// although the fixture is built anew for each.
class DataSourceTest : public ::testing::Test {
protected:
    const CLIPFORMAT m_cached = RegisterClipboardFormat("DataObjectTest_Cached");
    const CLIPFORMAT m_delayed = RegisterClipboardFormat("DataObjectTest_Delayed");
    const CLIPFORMAT m_settable = RegisterClipboardFormat("DataObjectTest_Settable");
    const CLIPFORMAT m_unknown = RegisterClipboardFormat("DataObjectTest_Unknown");
};

TEST_F(DataSourceTest, CachedBytesGoToEachReaderAsItsOwnBlock)
{
    auto* source = new COleDataSource;
    source->CacheData(m_cached, "abc", 3);
    // FALSE takes no reference: data is borrowed, and the single InternalRelease at the end
    // destroys the source.
    IDataObject* data = source->GetIDataObject(FALSE);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(DataObjectGetBytes(data, m_cached, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    FORMATETC request = GlobalFormat(m_cached);
    STGMEDIUM first{};
    ASSERT_EQ(data->GetData(&request, &first), S_OK);
    // Spoils only this reader's block; the read after it must still give "abc".
    static_cast<char*>(GlobalLock(first.hGlobal))[0] = 'X';
    ReleaseStgMedium(&first);
    EXPECT_EQ(first.hGlobal, nullptr);
    ASSERT_TRUE(DataObjectGetBytes(data, m_cached, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    // Offered again: replaced, keeping its place.
    source->CacheData(m_delayed, "d", 1);
    // Zero bytes is a valid value: the format stays offered and reads as empty, and it keeps first
    // place although m_delayed was offered in between.
    source->CacheData(m_cached, "", 0);
    ASSERT_TRUE(DataObjectGetBytes(data, m_cached, &bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(source->OfferedFormats(), (std::vector<CLIPFORMAT>{m_cached, m_delayed}));
    source->Empty();
    EXPECT_TRUE(source->OfferedFormats().empty());
    source->InternalRelease();
}

TEST_F(DataSourceTest, RequestsItDoesNotOffer)
{
    auto* source = new COleDataSource;
    source->CacheData(m_cached, "abc", 3);
    // Puts the format on the list for SetData only, with nothing to read from it.
    source->DelaySetData(m_settable);
    IDataObject* data = source->GetIDataObject(FALSE);
    // QueryGetData and GetData must give the same answer for each row. The medium type is a mask:
    // TYMED_HGLOBAL | 4 passes because one of its bits can be served, while 4 alone cannot.
    struct Case {
        CLIPFORMAT m_format;
        DWORD m_tymed;
        HRESULT m_hr;
    } const cases[] = {
        {m_cached, TYMED_HGLOBAL, S_OK},
        {m_cached, TYMED_HGLOBAL | 4, S_OK},
        {m_cached, 4, DV_E_TYMED},
        {m_unknown, TYMED_HGLOBAL, DV_E_FORMATETC},
        {m_settable, TYMED_HGLOBAL, DV_E_FORMATETC},  // accepted for setting only
    };
    for (const Case& c : cases) {
        FORMATETC request = GlobalFormat(c.m_format);
        request.tymed = c.m_tymed;
        EXPECT_EQ(data->QueryGetData(&request), c.m_hr) << c.m_format;
        STGMEDIUM medium{};
        EXPECT_EQ(data->GetData(&request, &medium), c.m_hr) << c.m_format;
        // Runs after failed requests too: the zeroed medium then names no storage, so there is
        // nothing to free.
        ReleaseStgMedium(&medium);
    }
    // The same medium serves all three SetData calls: each is refused and passes release FALSE, so
    // the test owns the block until it releases it.
    STGMEDIUM medium{TYMED_HGLOBAL, GlobalCopyBytes("1", 1), nullptr};
    FORMATETC request = GlobalFormat(m_cached);
    // A format offered for reading is not thereby open to SetData, whether the call comes through
    // the interface or the class.
    EXPECT_EQ(data->SetData(&request, &medium, FALSE), DV_E_FORMATETC);
    EXPECT_EQ(source->SetData(&request, &medium, FALSE), DV_E_FORMATETC);
    request.cfFormat = m_settable;
    // E_FAIL means that the hook was reached and declined, whereas DV_E_FORMATETC above means that
    // the format was never accepted for setting.
    EXPECT_EQ(data->SetData(&request, &medium, FALSE), E_FAIL);  // the default takes nothing
    ReleaseStgMedium(&medium);
    EXPECT_EQ(data->GetData(nullptr, &medium), E_INVALIDARG);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    EXPECT_EQ(data->QueryInterface(IID_IStream, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
    source->InternalRelease();
}

TEST_F(DataSourceTest, DelayedFormatsAndSetHooksReachTheSource)
{
    bool gone = false;
    auto* source = new ClHookedSource(&gone);
    source->DelayRenderData(m_delayed);
    source->DelaySetData(m_settable);
    // TRUE adds a reference, making two; the next line drops the creator's, so data alone keeps
    // the source alive and source is valid only until data is released.
    IDataObject* data = source->GetIDataObject(TRUE);
    source->InternalRelease();
    // Offering a delayed format renders nothing; the first read raises the count to 1.
    EXPECT_EQ(source->m_renders, 0);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(DataObjectGetBytes(data, m_delayed, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "rendered");
    EXPECT_EQ(source->m_renders, 1);
    source->m_render = FALSE;
    FORMATETC request = GlobalFormat(m_delayed);
    STGMEDIUM medium{};
    // A hook that answers FALSE looks to the reader like a format that is not offered.
    EXPECT_EQ(data->GetData(&request, &medium), DV_E_FORMATETC);
    // Set with the medium kept, then handed over.
    request.cfFormat = m_settable;
    medium = STGMEDIUM{TYMED_HGLOBAL, GlobalCopyBytes("kept", 4), nullptr};
    EXPECT_EQ(data->SetData(&request, &medium, FALSE), S_OK);
    // release was FALSE, so this block is still the test's to free; the "given" block was freed by
    // the hook and must not be released again here.
    ReleaseStgMedium(&medium);
    medium = STGMEDIUM{TYMED_HGLOBAL, GlobalCopyBytes("given", 5), nullptr};
    EXPECT_EQ(data->SetData(&request, &medium, TRUE), S_OK);
    EXPECT_EQ(source->m_set, (std::vector<std::string>{"kept", "given"}));
    EXPECT_FALSE(gone);
    // Drops the last reference, which runs the destructor that sets gone.
    data->Release();
    EXPECT_TRUE(gone);
}

}  // namespace
