// The document parameter of a list item by its caller's rule: what an
// address without an object id becomes, and when the item's object (and
// its read mark) goes with it. Made over the pilot fixture's list, whose
// items carry plain, outside, own-id and base-naming addresses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/model/orvdocparam.h"
#include "guiobjects/orvlistsupport.h"
#include "guiobjects/tests/gcom/pilotfixture.h"

namespace {

class ListDocParamTest : public ClPilotTest {
protected:
    void SetUp() override
    {
        ClPilotTest::SetUp();
        m_list->AddItem(Document(25, "orvp://{0A0B0C0D-0000-0000-0000-000000000002}/::doc.htm"));
        m_list->AddItem(
            Document(26, "orvp://{0A0B0C0D-0000-0000-0000-000000000002}/{0A0B0C0D-0000-0000-0000-000000000001}::a.htm"));
        m_list->AddItem(Document(27, "docs/c.htm", true));
        Ready();
        Choose(reinterpret_cast<HTREEITEM>(0x10), 5);
    }
    // The parameter of item by rule, with the ini's current section.
    std::unique_ptr<ClOrvDocParam> Make(int item, EOrvDocIdRule rule, bool marks)
    {
        ClSrvIniSection section;
        EXPECT_EQ(Ini()->GetCurrentSection(&section), S_OK);
        SOrvListDocSource source;
        source.m_pOwner = m_param;
        source.m_pIni = Ini();
        source.m_pSection = &section;
        source.m_pListData = m_pilot->GetListData();
        source.m_pDocList = m_list;
        source.m_pMarks = marks ? m_marks : nullptr;
        source.m_rule = rule;
        std::unique_ptr<ClOrvDocParam> param(OrvMakeListDocParam(source, item, nullptr));
        Ini()->CloseSection(&section);
        return param;
    }
};

TEST_F(ListDocParamTest, AnAddressIsCompletedByTheCallersRule)
{
    constexpr auto list = EOrvDocIdRule::list;
    constexpr auto tree = EOrvDocIdRule::tree;
    const struct {
        int item;
        EOrvDocIdRule rule;
        const char* objPath;
        bool object;  // the item's object goes with the parameter
    } cases[] = {
        // Another program's address opens as it is, with the object.
        {1, list, "", true},
        {1, tree, "", true},
        // No id of its own: by the base membership in the lists, the viewer always in the tree.
        {2, list, "viewer", true},
        {2, tree, "viewer", true},
        {3, list, "external", true},
        {3, tree, "viewer", true},
        {7, tree, "viewer", true},
        // An id of its own: opened anew in the lists, the object kept in the tree.
        {4, list, "{0A0B0C0D-0000-0000-0000-000000000001}", false},
        {4, tree, "{0A0B0C0D-0000-0000-0000-000000000001}", true},
        // No id and a base named: opened anew by both.
        {5, list, "viewer", false},
        {5, tree, "viewer", false},
        // An id and a base named: the lists drop the object, the tree keeps it.
        {6, list, "{0A0B0C0D-0000-0000-0000-000000000001}", false},
        {6, tree, "{0A0B0C0D-0000-0000-0000-000000000001}", true},
    };
    for (const auto& c : cases) {
        const std::string label = "item " + std::to_string(c.item) + (c.rule == list ? " list" : " tree");
        std::unique_ptr<ClOrvDocParam> param = Make(c.item, c.rule, false);
        ASSERT_NE(param, nullptr) << label;
        EXPECT_STRCASEEQ(param->m_strObjPath, c.objPath) << label;
        EXPECT_EQ(param->m_pCurObj != nullptr, c.object) << label;
        EXPECT_EQ((param->m_dwParamFlags & ClOrvDocParam::kCurObjBound) != 0, c.object) << label;
    }
}

TEST_F(ListDocParamTest, OnlyADocumentOpenedAnewIsMarkedRead)
{
    const struct {
        int item;
        EOrvDocIdRule rule;
        int marked;
    } cases[] = {
        // Each item once marked at most: the tree's parameter of item 4 first.
        {4, EOrvDocIdRule::tree, 0},
        {4, EOrvDocIdRule::list, 1},
        {5, EOrvDocIdRule::tree, 1},
        {2, EOrvDocIdRule::list, 0},
        {3, EOrvDocIdRule::tree, 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Make(c.item, c.rule, true), nullptr) << c.item;
        EXPECT_EQ(m_marks->DocumentMark(20 + static_cast<ULONG>(c.item), 1), c.marked) << c.item;
    }
}

}  // namespace
