// The program's callbacks to the GUI shell without a window: templates
// found by resource id among the application's, a frame refused (null,
// the document left to the caller and unharmed) when no template or no
// frame can be had, a toolbar refused without a main window, and the
// options pages registered in order with their objects.
#include <gtest/gtest.h>

#include "app/orvoptionspages.h"
#include "app/orvshellcalls.h"
#include "platform/framework/document.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiwinapp.h"
#include "platform/ui/uiwnd.h"

namespace {

const UINT kWindowKinds[] = {337, 343, 338, 34, 339};

// An application with a template per window kind, in the shell's order,
// none of which can make a frame.
class ShellCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (UINT id : kWindowKinds)
            m_app.AddDocTemplate(new CMultiDocTemplate(id, nullptr, nullptr, nullptr));
        OrvOptionsPages().TestClear();
    }
    void TearDown() override { OrvOptionsPages().TestClear(); }

    CWinApp m_app;
};

TEST_F(ShellCallsTest, TemplatesAreFoundByResourceId)
{
    struct {
        UINT m_id;
        int m_index;  // in kWindowKinds; -1: none
    } cases[] = {{337, 0}, {343, 1}, {338, 2}, {34, 3}, {339, 4}, {999, -1}, {0, -1}};
    for (const auto& c : cases) {
        CDocTemplate* found = OrvDocTemplateFromID(&m_app, c.m_id);
        if (c.m_index < 0) {
            EXPECT_EQ(found, nullptr) << c.m_id;
            continue;
        }
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        CDocTemplate* expected = nullptr;
        for (int i = 0; i <= c.m_index; ++i)
            expected = m_app.GetNextDocTemplate(pos);
        EXPECT_EQ(found, expected) << c.m_id;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetResourceID(), c.m_id);
    }
    EXPECT_EQ(OrvDocTemplateFromID(nullptr, 337), nullptr) << "no application";
}

TEST_F(ShellCallsTest, NoFrameLeavesTheDocumentToTheCaller)
{
    auto* document = new CDocument;
    EXPECT_EQ(OrvCreateFrame(&m_app, 999, document), nullptr);
    EXPECT_EQ(document->m_pDocTemplate, nullptr) << "no template took it";

    // The template is there but makes no frame: the document was added
    // first, is not deleted by the failure and keeps its own setting.
    EXPECT_EQ(OrvCreateFrame(&m_app, 337, document), nullptr);
    EXPECT_EQ(document->m_pDocTemplate, OrvDocTemplateFromID(&m_app, 337));
    EXPECT_TRUE(document->m_bAutoDelete);
    EXPECT_EQ(OrvCreateFrame(&m_app, 337, nullptr), nullptr);
    delete document;  // leaves the template's list
    POSITION pos = OrvDocTemplateFromID(&m_app, 337)->GetFirstDocPosition();
    EXPECT_EQ(pos, nullptr);
}

TEST_F(ShellCallsTest, NoToolbarWithoutAMainWindow)
{
    EXPECT_EQ(OrvAddToolBarResource(nullptr, 342), FALSE);
    CWnd notAFrame;
    EXPECT_EQ(OrvAddToolBarResource(&notAFrame, 342), FALSE);
}

TEST_F(ShellCallsTest, OptionsPagesInOrderWithTheirObjects)
{
    const CLSID first = {0x72C163A5, 0xD127, 0x11D2, {0x97, 0xED, 0x00, 0x80, 0x48, 0xDA, 0x12, 0x52}};
    const CLSID second = {0x00000001, 0x0002, 0x0003, {4, 5, 6, 7, 8, 9, 10, 11}};
    int objectA = 0;
    int objectB = 0;
    auto* a = reinterpret_cast<IUnknown*>(&objectA);
    auto* b = reinterpret_cast<IUnknown*>(&objectB);
    OrvAddOptionsPage(&first, nullptr);
    OrvAddOptionsPage(&second, a);
    OrvAddOptionsPage(nullptr, b);  // no class id: ignored, object and all
    OrvAddOptionsPage(&first, b);   // the same page twice is shown twice

    const std::vector<CLSID> pages = {first, second, first};
    EXPECT_EQ(OrvOptionsPages().Pages(), pages);
    const std::vector<IUnknown*> objects = {a, b};
    EXPECT_EQ(OrvOptionsPages().Objects(), objects);
}

}  // namespace
