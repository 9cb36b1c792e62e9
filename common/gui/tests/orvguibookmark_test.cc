// The bookmark dialog without a window, over the kit's storage objects:
// the factory this library installs; Init binding the tree, the
// attributes and the folder view of "_Object" (failing without one), with
// the caption's default; CreateBookMark's calls in order and the
// position's exact bytes; SendToBookMarkDialog for an address and for an
// object, where a failure deletes only a document made for an address;
// OK with and without a selected folder; the new binder; pasting a
// selection's data object. The user is a test dialog whose ShowDialog
// starts the tree as OnInitDialog does, selects a folder and presses OK.
#include "common/gui/orvguibookmarkdlg.h"

#include <gtest/gtest.h>

#include <memory>

#include "classlib/services/srvinidata.h"
#include "common/gui/orvcopypaste.h"
#include "common/gui/tests/helpers/bookmarkkit.h"
#include "common/model/tests/orvparamtestini.h"

namespace {

class ClTestBookMark : public ClOrvGuiBookMarkDlg {
public:
    explicit ClTestBookMark(ClTreeKitTree* tree) : ClOrvGuiBookMarkDlg(nullptr, tree), m_pKitTree(tree) {}
    using ClOrvGuiBookMarkDlg::ChooseFolder;

    // The tree as the dialog starts it, delivered as the message loop would.
    void StartTree()
    {
        m_pKitTree->InitialUpdate(nullptr, 0);
        m_pKitTree->Items().SetShown(true);
        m_pKitTree->Deliver();
    }
    INT_PTR ShowDialog() override
    {
        ++m_nShows;
        StartTree();
        if (m_nChoose)
            m_pKitTree->SelectItem(m_nChoose, TVI_ROOT, TRUE);
        return m_bCancel ? IDCANCEL : ChooseFolder();
    }

    ClTreeKitTree* m_pKitTree;
    DWORD m_nChoose = 2;
    bool m_bCancel = false;
    int m_nShows = 0;
};

class BookMarkTest : public ::testing::Test {
protected:
    BookMarkTest()
    {
        GuiKitServe(0, static_cast<TavFolderView*>(m_view));
        GuiKitServe(1, static_cast<TavAttr*>(m_position));
    }
    ~BookMarkTest() override
    {
        m_dialog.reset();
        m_storage.reset();
        m_ini.reset();
        GuiKitServe(0, nullptr);
        GuiKitServe(1, nullptr);
        m_view->Release();
        m_position->Release();
    }
    // The dialog bound to a configuration (through its storage, whose
    // clone of the configuration answers TavStorage).
    int Start(const std::string& text = BookMarkIniText())
    {
        m_dialog.reset();
        m_storage.reset();
        m_ini = std::make_unique<OrvParamTestIni>("Base", text);
        m_storage = std::make_unique<ClBookMarkStorage>(m_ini->Get(), &m_log);
        m_dialog = std::make_unique<ClTestBookMark>(new ClTreeKitTree);
        return m_dialog->Init(m_storage->GetIni(), nullptr, "_BookMarkCreate");
    }
    std::string Updated()
    {
        ISrvIniData* ini = m_storage->GetIni();
        IniSectionGuard keep(ini);
        LPCSTR value = nullptr;
        if (FAILED(ini->ResetSection()) || FAILED(ini->SetSection("_BookMarkCreate")) ||
            FAILED(ini->SetSection("_Object")) || FAILED(ini->GetKeyValue("Updated", &value, "<none>")))
            return "<unreadable>";
        return value;
    }
    // The kit's name attribute bound to object (the dialog's, not the tree's).
    static ClGuiKitAttr* NameAttributeOf(TavCurObj* object)
    {
        for (ClGuiKitAttr* attr : ClGuiKitAttr::Alive())
            if (attr->m_pBound == object)
                return attr;
        return nullptr;
    }

    BookMarkLog m_log;
    ClBookMarkView* m_view = new ClBookMarkView(&m_log);
    ClBookMarkPosAttr* m_position = new ClBookMarkPosAttr(&m_log);
    std::unique_ptr<OrvParamTestIni> m_ini;
    std::unique_ptr<ClBookMarkStorage> m_storage;
    std::unique_ptr<ClTestBookMark> m_dialog;
};

TEST_F(BookMarkTest, TheStorageMasterMakesTheDialogThroughTheFactory)
{
    std::unique_ptr<ClOrvGuiBookMark> made(OrvNewGuiBookMark(nullptr));
    EXPECT_NE(dynamic_cast<ClOrvGuiBookMarkDlg*>(made.get()), nullptr);
}

TEST_F(BookMarkTest, InitBindsTheFolderViewOfObjectAndFailsWithoutOne)
{
    ASSERT_EQ(Start(), 1);
    EXPECT_STREQ(m_dialog->GetCaption(), "Создание закладки");
    EXPECT_EQ(m_dialog->GetFolderView(), static_cast<TavFolderView*>(m_view));
    EXPECT_EQ(m_dialog->GetTree()->GetIFolderView(), static_cast<TavFolderView*>(m_view)) << "handed to the tree";

    EXPECT_EQ(Start(BookMarkIniText("Name = Избранное\n")), 1);
    EXPECT_STREQ(m_dialog->GetCaption(), "Избранное");

    EXPECT_EQ(Start(BookMarkIniText("", false)), 0) << "no \"_Object\"";
    EXPECT_EQ(m_dialog->GetFolderView(), nullptr);
    CString name = "Закладка";
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(nullptr, "orvp://doc", &name, 1), 0);
    EXPECT_EQ(m_dialog->m_nShows, 0);
}

TEST_F(BookMarkTest, CreateBookMarkAddsTheItemAndWritesNameAndPosition)
{
    ASSERT_EQ(Start(), 1);
    m_view->SetCurrentFolder(3);
    auto* item = new ClGuiKitDoc(GuiKitItem::Document(5, "Документ"));
    m_log.clear();
    EXPECT_TRUE(m_dialog->CreateBookMark(m_view, item, "Моя закладка", 0x01020304, TRUE));
    EXPECT_EQ(m_log, BookMarkLog({"add 5 to 3", "position bound", "position set", "position flush", "view flush"}));
    EXPECT_EQ(m_position->m_bytes, std::vector<unsigned char>({4, 0, 0, 0, 4, 3, 2, 1}));
    ClGuiKitAttr* name = NameAttributeOf(item);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_nFlushes, 1);
    EXPECT_EQ(item->KitItem()->m_values[1], std::vector<std::string>({"Моя закладка"}));

    // Without commit only the folder view is committed.
    m_log.clear();
    EXPECT_TRUE(m_dialog->CreateBookMark(m_view, item, "Вторая", -2, FALSE));
    EXPECT_EQ(m_log, BookMarkLog({"add 5 to 3", "position bound", "position set", "view flush"}));
    EXPECT_EQ(m_position->m_bytes, std::vector<unsigned char>({4, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(name->m_nFlushes, 1);

    // Every pointer and a current folder are needed.
    m_log.clear();
    EXPECT_FALSE(m_dialog->CreateBookMark(nullptr, item, "x", 1, TRUE));
    EXPECT_FALSE(m_dialog->CreateBookMark(m_view, nullptr, "x", 1, TRUE));
    EXPECT_FALSE(m_dialog->CreateBookMark(m_view, item, nullptr, 1, TRUE));
    m_view->SetCurrentFolder(0);
    EXPECT_FALSE(m_dialog->CreateBookMark(m_view, item, "x", 1, TRUE));
    EXPECT_TRUE(m_log.empty());
    item->Release();
}

TEST_F(BookMarkTest, AnAddressIsBookmarkedInTheChosenBinder)
{
    ASSERT_EQ(Start(), 1);
    CString name = "Закладка";
    m_log.clear();
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(nullptr, "orvp://base/doc", &name, 12), IDOK);
    EXPECT_EQ(m_log, BookMarkLog({"create orvp://base/doc as is 1", "add 77 to 2", "position bound", "position set",
                                  "position flush", "view flush"}));
    EXPECT_EQ(m_view->GetCurrentFolder(), 2u);
    EXPECT_EQ(Updated(), "1");
}

TEST_F(BookMarkTest, AFailedBookmarkDeletesOnlyTheDocumentMadeForAnAddress)
{
    ASSERT_EQ(Start(BookMarkIniText("", true, "Refuse = 1\n")), 1);
    CString name = "Закладка";
    m_log.clear();
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(nullptr, "orvp://base/doc", &name, 1), IDOK);
    EXPECT_EQ(m_log, BookMarkLog({"create orvp://base/doc as is 1", "add 77 to 2", "delete 77"}));
    EXPECT_EQ(Updated(), "0");

    // An object the caller gave is cloned and never deleted.
    auto* given = new ClGuiKitDoc(GuiKitItem::Document(5, "Документ"));
    m_log.clear();
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(static_cast<TavCurObj*>(given), nullptr, &name, 1), IDOK);
    EXPECT_EQ(m_log, BookMarkLog({"add 5 to 2"}));
    EXPECT_EQ(given->Refs(), 1u);
    given->Release();
    EXPECT_EQ(Updated(), "0");
}

TEST_F(BookMarkTest, NothingIsShownWithoutInputsAndCancelStoresNothing)
{
    ASSERT_EQ(Start(), 1);
    CString name = "Закладка";
    m_log.clear();
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(nullptr, nullptr, &name, 1), 0);
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(nullptr, "orvp://base/doc", nullptr, 1), 0);
    EXPECT_EQ(m_dialog->m_nShows, 0);

    m_dialog->m_bCancel = true;
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(nullptr, "orvp://base/doc", &name, 1), IDCANCEL);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(Updated(), "0");
}

TEST_F(BookMarkTest, OkNeedsASelectedFolder)
{
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(m_dialog->ChooseFolder(), 0) << "the tree has no nodes yet";
    m_dialog->StartTree();
    m_dialog->m_pKitTree->SelectItem(3, TVI_ROOT, TRUE);
    EXPECT_EQ(m_dialog->ChooseFolder(), 1);
    EXPECT_EQ(m_view->GetCurrentFolder(), 3u);
}

TEST_F(BookMarkTest, NewBinderIsMadeNamedSelectedAndAnnounced)
{
    ASSERT_EQ(Start(), 1);
    m_dialog->StartTree();
    m_dialog->m_pKitTree->SelectItem(3, TVI_ROOT, TRUE);
    m_log.clear();
    m_dialog->NewBinder();
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log[0], "new folder under 3");
    EXPECT_EQ(m_view->NameOf(10), "Новая папка");
    EXPECT_EQ(m_dialog->GetTree()->GetFolder(ORV_TREE_CARET), 10u);
    EXPECT_EQ(Updated(), "1");
}

TEST_F(BookMarkTest, ASelectionIsPastedIntoTheChosenBinder)
{
    ASSERT_EQ(Start(), 1);
    auto* source = new COleDataSource;
    auto* data = new ClOrvDataObject(*source);
    source->InternalRelease();  // the data object keeps it
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(data), IDOK);
    ASSERT_FALSE(m_view->m_copyCalls.empty());
    EXPECT_EQ(m_view->m_copyCalls.back(), "paste folders 0 effect 1 into 2");
    EXPECT_EQ(m_view->m_pPasted, OrvDataObject(data->Data()));
    EXPECT_EQ(Updated(), "1");

    // Without the folder view's copy-paste interface nothing is shown.
    m_view->m_bCopyPaste = false;
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(data), 0);
    EXPECT_EQ(m_dialog->m_nShows, 1);
    data->Release();
}

}  // namespace
