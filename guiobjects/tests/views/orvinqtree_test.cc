// The inquiry tree without a display, over the folder tree kit's view of
// a query history (the root, two inquiries and their parts), with what it
// tells its container recorded: selection reported by inquiry only, an
// inquiry opened by double click or command, the refresh announcing the
// selected inquiry, the changes kept to inquiries and the looks by level.
#include <gtest/gtest.h>

#include <algorithm>

#include "guiobjects/orvinqtree.h"
#include "guiobjects/tests/views/viewskit.h"
#include "platform/ui/uikeys.h"

namespace {

using ClInqKitTree = ClTreeKitRecorder<ClOrvInqTree>;

class ClOrvInqTreeTest : public ::testing::Test {
protected:
    // As the tests below use it: 1 is the root, 2 and 3 are the inquiries, 5 and 8 are parts
    // directly under 2 and 3, 7 lies a level or more deeper within inquiry 2, and 6 belongs to
    // inquiry 2 too.
    ClOrvInqTreeTest() { ViewsKitInquiries(m_view); }
    // The tree is taken down before the host and the view it works on are released.
    ~ClOrvInqTreeTest() override
    {
        m_tree->DestroyGui();
        m_tree->InternalRelease();
        m_host->Release();
        m_view->Release();
    }
    // The start is done here and not in the constructor because the ASSERT macros need a function
    // returning void. Init has to come before InitialUpdate, which hands over the host.
    void SetUp() override
    {
        const std::string text =
            "[Inq]\n_Attrib = [Names]\n[Names]\nTypeId = 1\nCLSID = " + GuiKitAttrClsid() + "\n";
        m_ini = std::make_unique<OrvParamTestIni>("Inq", text);
        ASSERT_EQ(m_tree->Init(reinterpret_cast<BYTE*>(m_ini->Get()), 0), S_OK);
        ASSERT_EQ(m_tree->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ISrvGetInterface*>(m_host)), 0), S_OK);
        m_tree->Items().SetShown(true);
        m_tree->Deliver();
        // Everything is expanded so that the tests find a node for each folder, and the notes of
        // this preparation are dropped so that they start from silence.
        m_tree->ExpandAllSubitem(TVI_ROOT);
        m_tree->m_notes.clear();
    }
    HTREEITEM Node(DWORD folder) { return m_tree->FindItem(folder, TVI_ROOT, TRUE); }
    // Selects folder's node as the user does; the codes the container heard.
    std::vector<UINT> Click(DWORD folder)
    {
        m_tree->m_notes.clear();
        // The qualified name calls the control's own SelectItem with an item handle, past whatever
        // SelectItem the tree class declares, so the change is reported as one made by the user.
        m_tree->CTreeCtrl::SelectItem(Node(folder));
        return m_tree->Codes();
    }

    ClTreeKitView* m_view = new ClTreeKitView;
    ClTreeKitHost* m_host = new ClTreeKitHost(m_view);
    ClInqKitTree* m_tree = new ClInqKitTree;
    std::unique_ptr<OrvParamTestIni> m_ini;
};

TEST_F(ClOrvInqTreeTest, MovingInsideAnInquiryIsSilentAndEnteringAnotherIsAnnouncedOnce)
{
    // The first two codes come with each move of the selection. ORVTN_SELECTED is added only when
    // the inquiry above the new node differs from the one reported last.
    ASSERT_EQ(Click(5), (std::vector<UINT>{ORVTN_SELCHANGING, ORVTN_LEAVING, ORVTN_SELECTED}));
    EXPECT_EQ(m_tree->m_notes.back().m_node, Node(2)) << "the inquiry, not the part";
    EXPECT_EQ(m_tree->m_notes.back().m_folder, 2u);
    EXPECT_EQ(m_view->GetCurrentFolder(), 5u) << "the part's folder is current all the same";

    // 7, 6 and 2 all lead up to inquiry 2, the inquiry's own node included, so the third code
    // stays away.
    for (DWORD part : {7u, 6u, 2u})
        EXPECT_EQ(Click(part), (std::vector<UINT>{ORVTN_SELCHANGING, ORVTN_LEAVING})) << part;

    ASSERT_EQ(Click(8), (std::vector<UINT>{ORVTN_SELCHANGING, ORVTN_LEAVING, ORVTN_SELECTED}));
    EXPECT_EQ(m_tree->m_notes.back().m_node, Node(3));

    // The root is its own top: leaving the inquiries for it is a change.
    ASSERT_EQ(Click(1), (std::vector<UINT>{ORVTN_SELCHANGING, ORVTN_LEAVING, ORVTN_SELECTED}));
    EXPECT_EQ(m_tree->m_notes.back().m_node, m_tree->GetRootItem());
}

TEST_F(ClOrvInqTreeTest, ADoubleClickWithoutCtrlOrShiftOpensTheInquiryOfTheSelectedPart)
{
    const struct {
        bool m_ctrl;
        bool m_shift;
        bool m_opens;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        // A part deep inside inquiry 2 is selected, so that the node of the note (7) and the
        // inquiry's data (2) can be told apart.
        Click(7);
        m_tree->m_notes.clear();
        UiSetModifiers(c.m_ctrl, c.m_shift, false);
        NMHDR click{};
        LRESULT result = 0;
        m_tree->OnDblClk(&click, &result);
        // The modifiers are shared state outside the fixture. They are reset before the first
        // ASSERT, which could leave the test with a key still held.
        UiSetModifiers(false, false, false);
        const std::vector<UINT> codes = m_tree->Codes();
        // Guards back() and front(), which are undefined on an empty vector.
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), ORVTN_DBLCLK) << "the folder tree's own handling follows";
        if (!c.m_opens) {
            EXPECT_EQ(std::count(codes.begin(), codes.end(), ClOrvInqTree::kOpenInquiry), 0) << c.m_ctrl;
            continue;
        }
        // Opening is announced first and the double click last, so a container hears of the
        // inquiry before the ordinary handling.
        ASSERT_EQ(codes.front(), ClOrvInqTree::kOpenInquiry);
        const TreeKitNote& open = m_tree->m_notes.front();
        EXPECT_EQ(open.m_node, Node(7)) << "for the selected part";
        EXPECT_EQ(open.m_folder, 7u);
        EXPECT_EQ(open.m_param, 2) << "with the inquiry's data";
    }
}

TEST_F(ClOrvInqTreeTest, TheOpenCommandOpensTheSelectedInquiry)
{
    Click(8);
    m_tree->m_notes.clear();
    EXPECT_TRUE(m_tree->OnCmdMsg(ClOrvInqTree::kOpenItemCommand, CN_COMMAND, nullptr, nullptr));
    // The command gives this one note and no double click. The selected node is part 8, yet the
    // data below is that of inquiry 3.
    ASSERT_EQ(m_tree->Codes(), (std::vector<UINT>{ClOrvInqTree::kOpenInquiry}));
    EXPECT_EQ(m_tree->m_notes[0].m_param, 3);
}

TEST_F(ClOrvInqTreeTest, ARefreshAnnouncesTheSelectedInquiry)
{
    Click(7);
    // The name changes only in the view; the tree goes on showing the old one until Update.
    m_view->Rename(7, "Форма: налогов");
    m_tree->m_notes.clear();
    SFC_GUIUPDATE all{nullptr, 0, nullptr};
    EXPECT_EQ(m_tree->Update(reinterpret_cast<BYTE*>(&all), sizeof all), 0);
    EXPECT_EQ(std::string(m_tree->GetItemText(Node(7))), "Форма: налогов");
    // No changing or leaving code comes with it, since the selection stays on node 7. The note
    // names inquiry 2 as a click would.
    ASSERT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_SELECTED}));
    EXPECT_EQ(m_tree->m_notes[0].m_node, Node(2));
    EXPECT_TRUE(m_tree->m_notes[0].m_redraw) << "sent after the redraw came back";
}

TEST_F(ClOrvInqTreeTest, OnlyInquiriesCanBeChanged)
{
    // Only the level directly below the root may be changed: the root above it, parts at either
    // depth below it and a null item are refused.
    EXPECT_FALSE(m_tree->CanChangeItem(m_tree->GetRootItem()));
    EXPECT_TRUE(m_tree->CanChangeItem(Node(2)));
    EXPECT_FALSE(m_tree->CanChangeItem(Node(5)));
    EXPECT_FALSE(m_tree->CanChangeItem(Node(7)));
    EXPECT_FALSE(m_tree->CanChangeItem(nullptr));

    EXPECT_FALSE(m_tree->DeleteNode(Node(5), FALSE));
    // The refusal comes before the view is asked, so nothing is recorded there. The accepted
    // deletion below is recorded as parent 1 and folder 3.
    EXPECT_TRUE(m_view->m_deleted.empty());
    EXPECT_TRUE(m_tree->DeleteNode(Node(3), FALSE));
    EXPECT_EQ(m_view->m_deleted, (std::vector<std::pair<ULONG, ULONG>>{{1, 3}}));
}

TEST_F(ClOrvInqTreeTest, PartsAreItalicAndDeeperLevelsNavyUnlessSelected)
{
    using Look = ClOrvInqTree::Look;
    EXPECT_EQ(m_tree->GetLook(m_tree->GetRootItem()), Look::plain);
    EXPECT_EQ(m_tree->GetLook(Node(2)), Look::plain);
    EXPECT_EQ(m_tree->GetLook(Node(5)), Look::italic);
    EXPECT_EQ(m_tree->GetLook(Node(8)), Look::italic);
    EXPECT_EQ(m_tree->GetLook(Node(7)), Look::deep);
    // Selection takes the deep look away from 7, while 5, which is not selected, keeps its
    // italics.
    Click(7);
    EXPECT_EQ(m_tree->GetLook(Node(7)), Look::plain);
    EXPECT_EQ(m_tree->GetLook(Node(5)), Look::italic);
}

}  // namespace
