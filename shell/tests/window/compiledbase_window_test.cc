// A base that the base compiler makes at test time from the small test
// pages, opened as the program opens it: its configuration (the base
// template's window objects) read through the storage master, the base
// window made by its address, its reference books under tabs with the
// classifier's folders in a pilot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/window.h>

#include "base/comhelp.h"
#include "classlib/services/srvinidata.h"
#include "classlib/ui/cnbvtab.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/com/combase.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uilistctrl.h"
#include "platform/ui/uitreectrl.h"
#include "shell/cnbstoragetabview.h"
#include "shell/guiapp.h"
#include "shell/multifindbases.h"
#include "shell/multifindsearch.h"
#include "shell/multifindtree.h"
#include "shell/nbtabrecord.h"
#include "shell/ovidbdoc.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 20000;

fs::path BinDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path SourceDir()
{
    const char* root = std::getenv("ORV_TEST_SRCDIR");
    return root != nullptr ? fs::path(root) : fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// The first window below from (itself included) of class T, depth first.
template <class T>
T* FindBelow(wxWindow* from)
{
    if (from == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(CWnd::FromHandlePermanent(UiHandle(from))))
        return found;
    for (wxWindow* child : from->GetChildren()) {
        if (T* found = FindBelow<T>(child))
            return found;
    }
    return nullptr;
}

// The texts of the tree's items below item (the root's children for null).
std::vector<std::string> ChildTexts(CTreeCtrl* tree, HTREEITEM item)
{
    std::vector<std::string> texts;
    for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
        texts.push_back(tree->GetItemText(child).GetString());
    return texts;
}

class CompiledBaseWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_ready = UiTestStart();
        if (s_ready)
            GuiApp().InitLibrary();
    }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        static int serial = 0;
        m_dir = fs::temp_directory_path() /
                ("compiledbase_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        // The test pages: "GIMP" the whole fixture, "LibreOffice" its guide.
        const fs::path pages = SourceDir() / "testdata" / "htmlbase";
        ASSERT_TRUE(fs::is_directory(pages)) << pages;
        const std::string command = (BinDir() / "orvbasemake").string() + " --thesaurus '" +
                                    (SourceDir() / "testdata" / "thesaurus" / "th_small.dat").string() + "' '" +
                                    (m_dir / "Help").string() + "' 'GIMP=" + pages.string() + "' 'LibreOffice=" +
                                    (pages / "guide").string() + "' >'" + (m_dir / "make.log").string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "orvbasemake failed: " << (m_dir / "make.log");
        std::ofstream(m_dir / "Orv.ini", std::ios::binary)
            << "MainDir = " << m_dir.string() << "\nCommonComponentPath = " << BinDir().string()
            << "\n\n[Orv]\nPilotID = {E6D699A0-0A2B-11D4-9346-00605203251D}\n"
               "ViewerID = {E6D699A1-0A2B-11D4-9346-00605203251D}\nFindID = {E6D699A2-0A2B-11D4-9346-00605203251D}\n"
               "ExtID = {2C0C3140-1958-11D4-866F-444553540000}\nRefID = {3A07E780-1958-11D4-866F-444553540000}\n"
               "\n[Orv\\Storages]\n#include = [St,Help\\Help.ini]\n";
        m_master = std::make_unique<ClNfStorageMaster>(("Orv," + (m_dir / "Orv.ini").string()).c_str());
        ClOrvParam::SetSMaster(m_master.get());
        ASSERT_GE(m_master->m_nShownDb, 1) << "the base is not in the storage master";
        m_base = m_master->m_pLastShownDb;
        ASSERT_NE(m_base, nullptr);

        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "База", WS_OVERLAPPEDWINDOW, RECT{20, 20, 820, 620}));
        m_frameWindow = m_frame->m_hWnd;
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
        m_doc.reset();
        ClOrvParam::SetSMaster(nullptr);
        m_master.reset();
        fs::remove_all(m_dir);
    }
    // The base's address with the object id text (macros expanded by the
    // program's configuration), parsed as the navigation parses it.
    bool Parse(const std::string& objectId, ClOrvParam* param)
    {
        char id[39];
        SrvCLSIDtoChar(m_base->m_guidDb, id, sizeof id);
        const std::string address = std::string("OrvP://") + id + "/" + objectId;
        return param->Parse(address.c_str(), m_master->GetIni(), m_master->GetMainIniSection()) != FALSE;
    }
    // A window of the document class on the address, its view of the
    // view class shown.
    template <class Doc, class View>
    View* Open(ClOrvParam* param, CRuntimeClass* viewClass)
    {
        m_doc = std::make_unique<Doc>();
        m_doc->m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = m_doc.get();
        context.m_pCurrentFrame = m_frame;
        auto* view = dynamic_cast<View*>(m_frame->CreateView(&context));
        if (view == nullptr)
            return nullptr;
        m_frame->ShowWindow(SW_SHOW);
        m_frame->RecalcLayout();
        if (!UiTestWaitForSize(view->GetWxWindow(), wxSize(700, 500), 5000) || !m_doc->OpenParam(param))
            return nullptr;
        return view;
    }

    static inline bool s_ready = false;
    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    ClNfDataBase* m_base = nullptr;
    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    std::unique_ptr<ClOviTabDoc> m_doc;
};

TEST_F(CompiledBaseWindowTest, TheBaseWindowShowsTheClassifiersFoldersInAPilot)
{
    ClOrvParam param;
    ASSERT_TRUE(Parse("<PilotID>", &param));
    auto* view = Open<ClOviDbDoc, CNBStorageTabView>(&param, RUNTIME_CLASS(CNBStorageTabView));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(m_doc->GetParam()->m_pDb, nullptr) << "the address binds the base";
    ASSERT_EQ(view->GetTabCount(), 2);
    EXPECT_STREQ(view->GetTab(0)->m_strTitle.GetString(), "Классификатор");
    EXPECT_STREQ(view->GetTab(1)->m_strTitle.GetString(), "Запросы");
    EXPECT_EQ(view->GetCurTabNum(), 0);

    // The tree fills its first levels after it is shown.
    const std::vector<std::string> folders{"GIMP", "LibreOffice"};
    CTreeCtrl* tree = nullptr;
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            tree = FindBelow<CTreeCtrl>(view->GetTab(0)->m_pWnd->GetWxWindow());
            return tree != nullptr && tree->GetRootItem() != nullptr &&
                   ChildTexts(tree, tree->GetRootItem()) == folders;
        },
        kWait))
        << (tree != nullptr ? ChildTexts(tree, tree->GetRootItem()).size() : 0) << " folders shown";
    EXPECT_STREQ(tree->GetItemText(tree->GetRootItem()).GetString(), "Классификатор");
    UiTestRunFor(100);
    UiTestShot("compiledbase_pilot.png");
}

// The multi-base search lists the compiled base by its full-text attribute
// and finds a word of its pages through that attribute's search source.
TEST_F(CompiledBaseWindowTest, TheMultiBaseSearchListsTheBaseAndFindsAWordOfItsPages)
{
    ClOrvMultiFindTree tree;
    tree.Fill(m_master.get());
    ASSERT_NE(tree.Root(), nullptr);
    SMultiFindItem* baseItem = nullptr;
    for (const auto& child : tree.Root()->m_children) {
        if (child->m_pAttrib != nullptr)
            baseItem = child.get();
    }
    ASSERT_NE(baseItem, nullptr) << "the base is not listed";
    EXPECT_EQ(baseItem->m_pAttrib, ClOrvMultiFindTree::TextAttrib(m_base));

    struct ClNoBar : IOrvMultiFindBar {
        void SetRange(int, int) override {}
        void SetPos(int) override {}
    } bar;
    ClOrvMultiFindTree::Toggle(baseItem);
    std::vector<SMultiFindBase> bases = MultiFindTakeBases(tree.TickedLeaves());
    ASSERT_EQ(bases.size(), 1u);
    ClOrvMultiFindSearch search(&bar);
    search.Restart(std::move(bases), "руководство", "", 6);
    for (int step = 0; step < 1000 && search.OnIdle(); ++step) {
    }
    EXPECT_TRUE(search.IsFinished());
    // The word stands in the guide's manual, which both top folders hold;
    // the base has six pages.
    EXPECT_GE(search.FoundCount(), 2);
    EXPECT_LT(search.FoundCount(), 6);
}

}  // namespace
