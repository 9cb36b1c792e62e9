// The options dialog's pages without a window: each registered class id
// made through the class table, where the GUI shell puts its page's class
// object as a local server; every page handed the whole object list; a
// class id the table does not know left out while the others come; Apply
// reaching every page once, in order, with the first answer that was not
// S_OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orvoptionspages.h"
#include "app/orvoptionssheet.h"
#include "platform/com/combase.h"

namespace {

const CLSID kPageClass = {0x6A1D55E0, 0x1B2C, 0x4D3E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};
const CLSID kUnknownClass = {0x6A1D55E1, 0x1B2C, 0x4D3E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};

std::vector<std::string> g_calls;

// A page without a window: it records the objects it is given and each
// Apply, and answers Apply with its answer.
class ClFakePage final : public ISfcPropertyPage {
public:
    explicit ClFakePage(int number, HRESULT answer) : m_number(number), m_answer(answer) {}

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISfcPropertyPage)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++m_refs); }
    STDMETHOD_(ULONG, Release)() override
    {
        const int left = --m_refs;
        if (left == 0) {
            g_calls.push_back("page " + std::to_string(m_number) + " gone");
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    STDMETHOD(Activate)(HWND, const RECT*) override { return S_OK; }
    STDMETHOD(Deactivate)() override { return S_OK; }
    STDMETHOD(IsPageDirty)() override { return S_FALSE; }
    STDMETHOD(Apply)() override
    {
        g_calls.push_back("page " + std::to_string(m_number) + " apply");
        return m_answer;
    }
    STDMETHOD(Help)(LPCSTR) override { return E_NOTIMPL; }
    STDMETHOD(TranslateAccelerator)(MSG*) override { return S_FALSE; }
    STDMETHOD(GetPageInfo)(LPSTR* title, SIZE* size) override { return E_NOTIMPL; }
    STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) override
    {
        std::string line = "page " + std::to_string(m_number) + " objects";
        for (ULONG i = 0; i < count; ++i)
            line += " " + std::to_string(reinterpret_cast<uintptr_t>(objects[i]) % 1000);
        g_calls.push_back(line);
        return S_OK;
    }

private:
    int m_number;
    HRESULT m_answer;
    int m_refs = 1;
};

// Makes numbered pages; the answers of their Apply in order (S_OK after).
class ClFakePageFactory : public IClassFactory {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override
    {
        const size_t index = static_cast<size_t>(m_made);
        auto* page = new ClFakePage(++m_made, index < m_answers.size() ? m_answers[index] : S_OK);
        const HRESULT hr = page->QueryInterface(iid, object);
        page->Release();
        return hr;
    }
    STDMETHOD(LockServer)(BOOL) override { return S_OK; }

    std::vector<HRESULT> m_answers;
    int m_made = 0;
};

class OptionsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        ASSERT_EQ(CoRegisterClassObject(kPageClass, &m_factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &m_cookie),
                  S_OK);
    }
    void TearDown() override { CoRevokeClassObject(m_cookie); }

    ClFakePageFactory m_factory;
    DWORD m_cookie = 0;
};

TEST_F(OptionsSheetTest, OnePagePerRegistrationWithTheObjects)
{
    ClOrvOptionsPages registered;
    registered.Add(&kPageClass, nullptr);
    registered.Add(&kPageClass, nullptr);
    {
        ClOrvOptionsSheet sheet(registered);
        EXPECT_EQ(sheet.Pages().size(), 2u) << "the same class id twice is two pages";
        EXPECT_EQ(sheet.ApplyAll(), S_OK);
    }
    const std::vector<std::string> expected = {"page 1 objects", "page 2 objects", "page 1 apply",
                                               "page 2 apply",   "page 1 gone",    "page 2 gone"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(OptionsSheetTest, AnUnknownClassIsLeftOutAndEveryPageGetsEveryObject)
{
    // Objects are only passed on: their addresses stand for them.
    auto* first = reinterpret_cast<IUnknown*>(uintptr_t{7001});
    auto* second = reinterpret_cast<IUnknown*>(uintptr_t{9002});
    ClOrvOptionsPages registered;
    registered.Add(&kPageClass, first);
    registered.Add(&kUnknownClass, nullptr);
    registered.Add(&kPageClass, second);
    ClOrvOptionsSheet sheet(registered);
    ASSERT_EQ(sheet.Pages().size(), 2u);
    const std::vector<std::string> expected = {"page 1 objects 1 2", "page 2 objects 1 2"};
    EXPECT_EQ(g_calls, expected);

    ClOrvOptionsPages none;
    ClOrvOptionsSheet empty(none);
    EXPECT_TRUE(empty.Pages().empty());
    EXPECT_EQ(empty.ApplyAll(), S_OK);
}

TEST_F(OptionsSheetTest, ApplyReachesEveryPageAndAnswersTheFirstRefusal)
{
    m_factory.m_answers = {S_OK, E_FAIL, 5};
    ClOrvOptionsPages registered;
    for (int i = 0; i < 3; ++i)
        registered.Add(&kPageClass, nullptr);
    ClOrvOptionsSheet sheet(registered);
    g_calls.clear();
    EXPECT_EQ(sheet.ApplyAll(), E_FAIL);
    const std::vector<std::string> expected = {"page 1 apply", "page 2 apply", "page 3 apply"};
    EXPECT_EQ(g_calls, expected);
}

}  // namespace
