// The directory tree without a display: a document's folder attribute
// (served by the test, over the folder tree kit's view) names a folder,
// and the tree shows that folder's hierarchy with the folder selected; a
// second document of the same hierarchy only moves the selection; the
// state saved as "0x%08X" and restored from any integer notation, a text
// that overflows 32 bits restoring nothing; the failures of start-up.
#include <algorithm>
#include <map>

#include "guiobjects/orvguidirtree.h"
#include "platform/framework/cmdui.h"
#include "guiobjects/tests/views/viewskit.h"

namespace {

using ClDirKitTree = ClTreeKitRecorder<ClOrvGuiDirTree>;

// 1 "Рубрикатор"
// +- 2 "Право"   +- 42 "Налоги"  +- 43 "Сборы"
// +- 3 "Погода"
// Address ids are the handles + 100.
class ClOrvGuiDirTreeTest : public ClViewsFixture {
protected:
    // The view is filled before the attribute is served, so a tree started later finds the whole
    // hierarchy. Text() writes the class id of the same slot 0 into [Folder], which leads the tree
    // to m_attr.
    ClOrvGuiDirTreeTest()
    {
        m_view->AddFolder(0, 1, "Рубрикатор");
        m_view->AddFolder(1, 2, "Право");
        m_view->AddFolder(1, 3, "Погода");
        m_view->AddFolder(2, 42, "Налоги");
        m_view->AddFolder(42, 43, "Сборы");
        GuiKitServe(0, static_cast<TavAttr*>(m_attr));
    }
    // The tree goes first because it works on the attribute and the view. Slot 0 is emptied before
    // the test gives up its own reference to the attribute, so the slot never outlives that
    // reference. These objects are reference counted, hence released and not deleted.
    ~ClOrvGuiDirTreeTest() override
    {
        m_tree->DestroyGui();
        m_tree->InternalRelease();
        GuiKitServe(0, nullptr);
        m_attr->Release();
        m_view->Release();
    }
    // The extra keys land at the end of [Dir], just before the [Folder] heading, so each must be a
    // whole line with its newline, as in "HTMLENCODED = 0\n".
    static std::string Text(const std::string& keys = "")
    {
        return "[Base]\nDBName = База\n"
               "[Dir]\n_Attrib = [Folder]\n_AttribName = [Names]\n" + keys +
               "[Folder]\nCLSID = " + GuiKitServedClsid(0) + "\n"
               "[Names]\nTypeId = 1\nCLSID = " + GuiKitAttrClsid() + "\n";
    }
    // Configures anew on each call, so one tree can be started twice with different texts. The
    // parameter carries no document: start-up must do without one, and Show brings it later.
    HRESULT Init(const std::string& text = Text())
    {
        Configure("Dir", text);
        const std::unique_ptr<ClOrvDocParam> param = DocParam(nullptr);
        // The static_cast comes first because the receiver gets a bare byte pointer and can't
        // adjust it: the address must already be that of the ClOrvParam part.
        return m_tree->Init(reinterpret_cast<BYTE*>(static_cast<ClOrvParam*>(param.get())), 0);
    }
    // Shows a document whose folder attribute holds ids.
    HRESULT Show(const std::vector<std::string>& ids)
    {
        // The ids are address ids in decimal, so "142" stands for folder 42. The document is a
        // local and lives only for the length of the InitialUpdate call.
        const GuiKitItem document = ViewsKitDocument(7, "Указ", ids);
        const std::unique_ptr<ClOrvDocParam> param = DocParam(&document);
        return m_tree->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ClOrvParam*>(param.get())), 0);
    }
    DWORD Selected() { return m_tree->GetFolder(ORV_TREE_CARET); }
    // Whether the rename command is enabled for the selected folder.
    bool CanRename()
    {
        // Starts at FALSE because DoUpdate is called without disabling commands that have no
        // handler: if nobody calls Enable, the answer stays "not enabled".
        struct : CCmdUI {
            void Enable(BOOL on) override { m_bOn = on; }
            BOOL m_bOn = FALSE;
        } ui;
        ui.m_nID = ClOrvComTree::kRenameCommand;
        ui.DoUpdate(m_tree, FALSE);
        return ui.m_bOn;
    }
    HRESULT Save(CString* text)
    {
        // Nothing is released here, since MFC's GetInterface hands out a pointer without adding a
        // reference.
        auto* state = static_cast<OrvIViewState*>(m_tree->GetInterface(&IID_OrvIViewState));
        return state->SaveState(text, nullptr);
    }
    HRESULT Restore(LPCSTR text)
    {
        auto* state = static_cast<OrvIViewState*>(m_tree->GetInterface(&IID_OrvIViewState));
        return state->RestoreState(text, nullptr);
    }

    // The order of these members matters: m_attr is constructed from m_view, and members are
    // initialised in the order of declaration.
    ClTreeKitView* m_view = new ClTreeKitView;
    ClDirKitAttr* m_attr = new ClDirKitAttr(m_view);
    ClDirKitTree* m_tree = new ClDirKitTree;
};

// Address id 142 is folder 42, whose path is 1, 2, 42. The tree therefore has to climb from the
// document's folder to root 1 and open the way down again to select it.
TEST_F(ClOrvGuiDirTreeTest, TheDocumentsFolderIsSelectedInItsRootsHierarchy)
{
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Show({"142"}), S_OK);
    const HTREEITEM root = m_tree->GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::string(m_tree->GetItemText(root)), "Рубрикатор");
    int image = 0;
    int selected = 0;
    ASSERT_TRUE(m_tree->GetItemImage(root, image, selected));
    EXPECT_EQ(image, ClOrvGuiDirTree::kRootImage);
    EXPECT_EQ(selected, ClOrvGuiDirTree::kRootImage);
    // Folder 2 was added before folder 3 but is expected after it: the level follows the alphabet,
    // not the order of AddFolder.
    EXPECT_EQ(m_tree->ChildTexts(root), (std::vector<std::string>{"Погода", "Право"})) << "the first level is loaded";
    EXPECT_EQ(Selected(), 42u);
    EXPECT_EQ(m_tree->GetTargetFolder(), 42u);
    EXPECT_EQ(m_tree->GetShownRoot(), 1u);
    EXPECT_EQ(m_attr->m_nBinds, 1) << "bound to the document";
    EXPECT_TRUE(CanRename()) << "the folder view allows changes";

    CString state;
    ASSERT_EQ(Save(&state), S_OK);
    // 42 is 0x2A, padded with zeros to eight digits.
    EXPECT_EQ(std::string(state), "0x0000002A");
    auto* viewState = static_cast<OrvIViewState*>(m_tree->GetInterface(&IID_OrvIViewState));
    // The answer is S_FALSE even for the folder that is selected at this moment.
    EXPECT_EQ(viewState->IsShowing(42, nullptr), S_FALSE);
}

TEST_F(ClOrvGuiDirTreeTest, AReadOnlyFolderViewKeepsTheLabelsAsTheyAre)
{
    // The document is the one of the test above, so this access value alone accounts for the
    // different answer of CanRename.
    m_view->m_nAccess = 1;
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Show({"142"}), S_OK);
    EXPECT_FALSE(CanRename());
}

TEST_F(ClOrvGuiDirTreeTest, ASecondDocumentOfTheSameHierarchyOnlyMovesTheSelection)
{
    ASSERT_EQ(Init(), S_OK);
    // Folder 43 is the deepest one, so showing it loads the path 1, 2, 42, 43 and folder 2 has a
    // node to compare later.
    ASSERT_EQ(Show({"143"}), S_OK);
    const HTREEITEM root = m_tree->GetRootItem();
    const HTREEITEM law = m_tree->FindItem(2, TVI_ROOT, FALSE);
    // A copy of the view's counters per folder. Comparing the whole map afterwards shows both that
    // no new folder was listed and that none was listed twice.
    const std::map<ULONG, int> listed = m_view->m_subFolderCalls;

    ASSERT_EQ(Show({"103", "142"}), S_OK) << "the first value counts";
    EXPECT_EQ(Selected(), 3u);
    EXPECT_EQ(m_tree->GetRootItem(), root) << "not filled anew";
    EXPECT_EQ(m_tree->FindItem(2, TVI_ROOT, FALSE), law);
    EXPECT_EQ(m_view->m_subFolderCalls, listed);
}

TEST_F(ClOrvGuiDirTreeTest, AStateIsRestoredFromIntegerNotationAndAnUnreadableOneRestoresNothing)
{
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Show({"103"}), S_OK);
    // 0x2A is 2*16+10 and octal 052 is 5*8+2, both 42. The long numbers are 2^32+42, and
    // -4294967254 is 42-2^32, so cutting them to 32 bits would give 42. S_FALSE means the text
    // yields no folder to restore, E_FAIL that it yields a number, as 0x63 = 99, which no node
    // has.
    const struct {
        const char* m_text;
        HRESULT m_hr;
        DWORD m_selected;
    } cases[] = {
        {"0x0000002A", S_OK, 42},
        {"0x2a", S_OK, 42},
        {" 42 ", S_OK, 42},
        {"052", S_OK, 42},
        {"0x2B", S_OK, 43},
        {"0", S_FALSE, 3},
        {"", S_FALSE, 3},
        {"0x", S_FALSE, 3},
        {"42 folders", S_FALSE, 3},
        {"0x10000002A", S_FALSE, 3},   // 33 bits: no wrapping to 42
        {"4294967338", S_FALSE, 3},    // the same in decimal
        {"-4294967254", S_FALSE, 3},   // a sign that would wrap to 42
        {"099", S_FALSE, 3},           // no octal digit 9
        {"0x63", E_FAIL, 3},           // folder 99 is not in the tree
    };
    for (const auto& c : cases) {
        // Every case starts from folder 3, so a 3 in the table means the selection has not moved.
        // The notes are cleared after this call, so that only what Restore causes is counted.
        m_tree->SelectItem(3, TVI_ROOT, TRUE);
        m_tree->m_notes.clear();
        EXPECT_EQ(Restore(c.m_text), c.m_hr) << c.m_text;
        EXPECT_EQ(Selected(), c.m_selected) << c.m_text;
        const std::vector<UINT> codes = m_tree->Codes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), ORVTN_SELECTED), 0) << "no selection notification";
    }
    EXPECT_EQ(Restore(nullptr), S_FALSE);
}

TEST_F(ClOrvGuiDirTreeTest, ADocumentWithoutFolderLeavesNothingSelected)
{
    ASSERT_EQ(Init(), S_OK);
    // A document without a folder is no error: the answer is S_FALSE, and the failed save below
    // follows from the empty selection.
    EXPECT_EQ(Show({}), S_FALSE);
    EXPECT_EQ(m_tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(m_tree->GetTargetFolder(), 0u);
    CString state;
    EXPECT_EQ(Save(&state), E_FAIL) << "no selection";

    // A real folder is shown first, so that the next empty document has a selection and a root to
    // clear.
    ASSERT_EQ(Show({"142"}), S_OK);
    EXPECT_EQ(Show({}), S_FALSE);
    EXPECT_EQ(m_tree->GetSelectedItem(), nullptr) << "the previous document's folder is not shown";
    EXPECT_EQ(m_tree->GetShownRoot(), 0u);
}

TEST_F(ClOrvGuiDirTreeTest, StartUpFailures)
{
    {
        // This tree never had a successful Init, so it has neither settings nor folder attribute
        // to work with.
        ClDirKitTree* bare = new ClDirKitTree;
        CString state;
        EXPECT_EQ(bare->SaveState(&state), E_FAIL) << "no folder object";
        EXPECT_EQ(bare->Init(nullptr, 0), E_FAIL);
        bare->InternalRelease();
    }
    std::string noNames = Text();
    // Eleven is the length of "_AttribName". The [Names] section stays in the text, but no key of
    // [Dir] leads to it any more.
    noNames.replace(noNames.find("_AttribName"), 11, "_NoName");
    EXPECT_EQ(Init(noNames), E_FAIL);

    // The same tree starts normally after the failed Init, so the failures below come from
    // InitialUpdate alone.
    ASSERT_EQ(Init(), S_OK);
    {
        const std::unique_ptr<ClOrvDocParam> param = DocParam(nullptr);
        EXPECT_EQ(m_tree->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ClOrvParam*>(param.get())), 0), E_FAIL)
            << "no document";
    }
    EXPECT_EQ(m_tree->InitialUpdate(nullptr, 0), E_FAIL);
    m_attr->m_hrValue = E_ACCESSDENIED;
    EXPECT_EQ(Show({"142"}), E_ACCESSDENIED) << "the attribute's error as it is";
    // Put back before the last check, or the attribute's error would hide the one expected there:
    // 199 is folder 99, which the view doesn't have.
    m_attr->m_hrValue = S_OK;
    EXPECT_EQ(Show({"199"}), E_FAIL) << "an id of no folder";
}

TEST_F(ClOrvGuiDirTreeTest, HtmlEncodedNamesMakeTheTreeMultiLineAndEncoded)
{
    constexpr DWORD kBits = ClSfcComTree::kMultiLine | ClSfcComTree::kHtmlEncoded;
    // Both bits are cleared beforehand, so whatever is found later was set by Init.
    m_tree->SetTreeStyle(0);
    ASSERT_EQ(Init(Text("HTMLENCODED = 0\n")), S_OK);
    EXPECT_EQ(m_tree->GetTreeStyle() & kBits, 0u);
    ASSERT_EQ(Init(Text("HTMLENCODED = 0x1\n")), S_OK);
    // Compared with kBits and not just with zero, because the key has to set both bits together.
    EXPECT_EQ(m_tree->GetTreeStyle() & kBits, kBits);
}

}  // namespace
