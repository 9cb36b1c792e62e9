// The property page's Apply through its page interface, without a window:
// the framework's part clears the modified mark, then the page's own
// OnApply runs; a non-zero answer is Apply's and leaves the page modified.
#include <gtest/gtest.h>

#include "classlib/ui/sfcpropertypage.h"

namespace {

class ClAnsweringPage : public ClOlePropertyPage {
public:
    explicit ClAnsweringPage(long answer) : ClOlePropertyPage(103, 0), m_answer(answer) {}
    long OnApply() override
    {
        ++m_applied;
        m_wasModified = IsModified();
        return m_answer;
    }
    long m_answer;
    int m_applied = 0;
    BOOL m_wasModified = TRUE;
};

}  // namespace

TEST(SfcPropertyPage, ApplyRunsOnApplyAfterTheFrameworksPart)
{
    const struct {
        long m_answer;
        HRESULT m_result;
        HRESULT m_dirty;
    } cases[] = {
        {0, S_OK, S_FALSE},
        {5, 5, S_OK},
    };
    for (const auto& c : cases) {
        ClAnsweringPage page(c.m_answer);
        page.SetModifiedFlag(TRUE);
        EXPECT_EQ(page.GetPageInterface()->Apply(), c.m_result) << c.m_answer;
        EXPECT_EQ(page.m_applied, 1);
        EXPECT_FALSE(page.m_wasModified) << "the framework's Apply ran first";
        EXPECT_EQ(page.GetPageInterface()->IsPageDirty(), c.m_dirty) << c.m_answer;
    }
    ClAnsweringPage page(0);
    EXPECT_EQ(page.GetPageInterface()->Help(nullptr), E_NOTIMPL);
    void* found = nullptr;
    EXPECT_EQ(page.GetPageInterface()->QueryInterface(IID_ISfcPropertyPage, &found), S_OK);
    EXPECT_EQ(found, page.GetPageInterface());
    page.GetPageInterface()->Release();
}
