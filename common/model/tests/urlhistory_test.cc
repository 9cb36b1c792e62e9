// The URL-history store: addresses added, queried and removed through the
// history interface, with the normalisation each method does (or does not
// do): lower-casing, "."/".." collapsing, the anchor cut of QueryUrl, path
// keys that ignore case and slash kind; the STATURL it fills, whose address
// copy is task memory; the methods it does not offer; and the process's one
// store that OvcGetUrlHistoryStg lends without a reference.
#include <gtest/gtest.h>

#include <string>

#include "common/model/urlhistory.h"
#include "platform/com/combase.h"

namespace {

class UrlHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pHistory = new ClOvcUrlHistory;
        m_pStg = static_cast<IUrlHistoryStg*>(m_pHistory->GetInterface(&IID_IUrlHistoryStg));
        ASSERT_NE(m_pStg, nullptr);
    }
    void TearDown() override { m_pHistory->InternalRelease(); }

    HRESULT Query(const char16_t* url) { return m_pStg->QueryUrl(url, 0, nullptr); }

    ClOvcUrlHistory* m_pHistory = nullptr;
    IUrlHistoryStg* m_pStg = nullptr;
};

TEST_F(UrlHistory, QueryNormalisesCaseDotsAndCutsTheAnchor)
{
    ASSERT_EQ(m_pStg->AddUrl(u"Orvp://{A}/X/../Y.htm", u"Title", 0), S_OK);
    STATURL stat{};
    stat.cbSize = 1234;
    stat.pwcsTitle = reinterpret_cast<LPWSTR>(&stat);
    stat.ftExpires.dwLowDateTime = 9;
    ASSERT_EQ(m_pStg->QueryUrl(u"orvp://{a}/y.htm#top", 0, &stat), S_OK);
    ASSERT_NE(stat.pwcsUrl, nullptr);
    // The address as passed in, anchor and all.
    EXPECT_EQ(std::u16string(stat.pwcsUrl), u"orvp://{a}/y.htm#top");
    EXPECT_EQ(stat.pwcsTitle, nullptr);
    EXPECT_EQ(stat.ftExpires.dwLowDateTime, 0u);
    EXPECT_EQ(stat.ftLastVisited.dwHighDateTime, 0u);
    EXPECT_EQ(stat.dwFlags, STATURLFLAG_ISCACHED);
    EXPECT_EQ(stat.cbSize, 1234u);
    CoTaskMemFree(stat.pwcsUrl);
}

TEST(UrlHistoryLookup, EachAddedAddressAgainstAQuery)
{
    struct {
        const char16_t* added;
        const char16_t* queried;
        HRESULT want;
    } cases[] = {
        // AddUrl keeps the anchor; QueryUrl cuts it, so they never meet.
        {u"orvp://{A}/page.htm#x", u"orvp://{A}/page.htm#x", E_FAIL},
        {u"orvp://{A}/page.htm", u"orvp://{A}/page.htm#x#y", E_FAIL},
        {u"orvp://{A}/page.htm#x", u"orvp://{A}/page.htm#x#y", S_OK},
        // A "#" that is the first character is not cut.
        {u"#top", u"#top", S_OK},
        // Slash kind and case do not matter, Cyrillic included.
        {u"c:/Bases/Документ.htm", u"C:\\BASES\\ДОКУМЕНТ.HTM", S_OK},
        {u"orvp://{A}/./a/b/../c.htm", u"ORVP://{A}/A/C.HTM", S_OK},
        {u"orvp://{A}/a.htm", u"orvp://{A}/b.htm", E_FAIL},
    };
    for (const auto& c : cases) {
        ClOvcUrlHistory* history = new ClOvcUrlHistory;
        auto* stg = static_cast<IUrlHistoryStg*>(history->GetInterface(&IID_IUrlHistoryStg));
        ASSERT_EQ(stg->AddUrl(c.added, nullptr, 0), S_OK);
        EXPECT_EQ(stg->QueryUrl(c.queried, 0, nullptr), c.want)
            << CString(c.added).GetString() << " / " << CString(c.queried).GetString();
        history->InternalRelease();
    }
}

TEST_F(UrlHistory, DeleteTakesTheAddressAsItIs)
{
    // Never added: still S_OK.
    EXPECT_EQ(m_pStg->DeleteUrl(u"orvp://{A}/none.htm", 0), S_OK);

    ASSERT_EQ(m_pStg->AddUrl(u"orvp://{A}/Dir/./Page.htm", u"", 0), S_OK);
    // Not collapsed: the dotted form names no entry.
    EXPECT_EQ(m_pStg->DeleteUrl(u"orvp://{A}/Dir/./Page.htm", 0), S_OK);
    EXPECT_EQ(Query(u"orvp://{A}/dir/page.htm"), S_OK);
    // The key still ignores case and slash kind.
    EXPECT_EQ(m_pStg->DeleteUrl(u"ORVP:\\\\{a}\\DIR\\PAGE.HTM", 0), S_OK);
    EXPECT_EQ(Query(u"orvp://{A}/dir/page.htm"), E_FAIL);
}

TEST_F(UrlHistory, AddingAgainReplacesTheEntry)
{
    ASSERT_EQ(m_pStg->AddUrl(u"orvp://{A}/a.htm", u"First", 0), S_OK);
    ASSERT_EQ(m_pStg->AddUrl(u"ORVP://{A}/A.HTM", u"Second", 0), S_OK);
    ASSERT_EQ(m_pStg->DeleteUrl(u"orvp://{A}/a.htm", 0), S_OK);
    EXPECT_EQ(Query(u"orvp://{A}/a.htm"), E_FAIL);
}

TEST_F(UrlHistory, RefusalsAndMethodsNotOffered)
{
    EXPECT_EQ(m_pStg->AddUrl(nullptr, u"t", 0), E_INVALIDARG);
    EXPECT_EQ(m_pStg->DeleteUrl(nullptr, 0), E_INVALIDARG);
    STATURL stat{};
    EXPECT_EQ(m_pStg->QueryUrl(nullptr, 0, &stat), E_INVALIDARG);
    // Not found: the STATURL is left alone.
    EXPECT_EQ(m_pStg->QueryUrl(u"orvp://{A}/none.htm", 0, &stat), E_FAIL);
    EXPECT_EQ(stat.pwcsUrl, nullptr);
    IEnumSTATURL* urls = nullptr;
    EXPECT_EQ(m_pStg->EnumUrls(&urls), E_NOTIMPL);
    void* object = nullptr;
    EXPECT_EQ(m_pStg->BindToObject(u"orvp://{A}/a.htm", IID_IUnknown, &object), E_NOTIMPL);
}

TEST_F(UrlHistory, InterfaceIdentity)
{
    IUnknown* unknown = nullptr;
    ASSERT_EQ(m_pStg->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    IUrlHistoryStg* again = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IUrlHistoryStg, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, m_pStg);
    again->Release();
    unknown->Release();
    EXPECT_EQ(m_pHistory->m_dwRef, 1u);
}

TEST(OvcGetUrlHistoryStg, OneStoreLentWithoutAReference)
{
    IUrlHistoryStg* stg = OvcGetUrlHistoryStg();
    ASSERT_NE(stg, nullptr);
    EXPECT_EQ(OvcGetUrlHistoryStg(), stg);
    // Only the store's own reference exists: the caller got none.
    EXPECT_EQ(stg->AddRef(), 2u);
    EXPECT_EQ(stg->Release(), 1u);
    ASSERT_EQ(stg->AddUrl(u"orvp://{A}/shared.htm", u"", 0), S_OK);
    EXPECT_EQ(OvcGetUrlHistoryStg()->QueryUrl(u"orvp://{a}/SHARED.htm", 0, nullptr), S_OK);
    EXPECT_EQ(stg->DeleteUrl(u"orvp://{A}/shared.htm", 0), S_OK);
}

}  // namespace
