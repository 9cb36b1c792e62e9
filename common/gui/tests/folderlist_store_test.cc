// The folder list over a real base: pages compiled at test time by the
// base maker, the base listed by the storage master and served by the real
// server file. The provider is made on the pilot's list section of the
// base's configuration, as the pilot makes it, and bound to the document
// list of a classifier folder: its rows are the folder's sub-folders, then
// its pages, named by the title attribute and ordered by the title sort.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "common/gui/folderlist.h"
#include "common/gui/folderlistiface.h"
#include "common/model/coord.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/tests/compiledmaster.h"
#include "contracts/tavinterfaces.h"
#include "tools/tests/basemakerun.h"

namespace {

namespace fs = std::filesystem;

using compiledmaster::WritePage;

class FolderListStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fs::temp_directory_path() / ("flist_store_" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        const fs::path pages = s_dir / "pages";
        WritePage(pages / "b.html", "Бета");
        WritePage(pages / "a.html", "Альфа");
        WritePage(pages / "c.html", "Вега");
        WritePage(pages / "part" / "d.html", "Глава");
        s_made = !basemaketest::CompileBase(s_dir, "Help", pages).empty();
        compiledmaster::WriteProgramIni(s_dir);
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override
    {
        ASSERT_TRUE(s_made) << "the base did not compile: " << s_dir / "Help.log";
        m_scope = std::make_unique<compiledmaster::ClMasterScope>(s_dir);
        m_base = m_scope->Base();
        ASSERT_NE(m_base, nullptr) << "the base is not in the storage master or did not open";

        // The classifier's tab: its folder object and the pilot's list section.
        ISrvIniData* ini = m_base->GetIni();
        IniSectionGuard keep(ini);
        ASSERT_EQ(m_base->SelectOwnSection(), S_OK);
        ASSERT_GE(ini->SetSection("GuiNavigatObjects"), 0);
        ASSERT_GE(ini->SetSubSection("Classif"), 0);
        ClSrvIniSection tab;
        ASSERT_GE(ini->GetCurrentSection(&tab), 0);
        ASSERT_GE(ini->SetSection("_Object"), 0);
        ASSERT_EQ(ini->CreateInstance(nullptr, nullptr, 0, IID_TavFolderView, reinterpret_cast<void**>(&m_folder),
                                      nullptr, nullptr, 0),
                  S_OK);
        ASSERT_GE(ini->SetSection(&tab), 0);
        ini->CloseSection(&tab);
        ASSERT_GE(ini->SetSection("_NavigatorStyle_1"), 0);
        ASSERT_EQ(ini->NewInstance(RUNTIME_CLASS(ClOrvFolderList), nullptr, IID_OrvIListData,
                                   reinterpret_cast<void**>(&m_data), nullptr, nullptr, 0),
                  S_OK);
        ASSERT_EQ(m_data->QueryInterface(IID_OrvIListConfig, reinterpret_cast<void**>(&m_config)), S_OK);
    }
    void TearDown() override
    {
        for (IUnknown* held : std::vector<IUnknown*>{m_list, m_config, m_data, m_folder})
            if (held)
                held->Release();
        m_scope.reset();
    }
    // The folder's first sub-folder, 0 when none.
    ULONG FirstSubFolder(ULONG folder)
    {
        DBA_ARRAY subs;
        EXPECT_EQ(m_folder->GetSubFolders(folder, &subs, 0), S_OK);
        return subs.GetSize() ? subs[0] : 0;
    }
    // Binds the provider to the folder's list; the rows' column-0 texts.
    std::vector<std::string> Rows(ULONG folder)
    {
        if (m_list)
            m_list->Release();
        m_list = nullptr;
        EXPECT_EQ(m_folder->GetDocList(folder, &m_list), S_OK);
        EXPECT_EQ(m_config->SetData(m_list, m_folder, folder), S_OK);
        std::vector<std::string> rows;
        for (int i = 0; i < m_data->GetItemCount(); ++i) {
            const char* text = m_data->GetItemText(i, 0, ';');
            rows.push_back(text ? text : "(null)");
        }
        return rows;
    }

    static inline fs::path s_dir;
    static inline bool s_made = false;
    std::unique_ptr<compiledmaster::ClMasterScope> m_scope;
    ClNfDataBase* m_base = nullptr;
    TavFolderView* m_folder = nullptr;
    OrvIListData* m_data = nullptr;
    OrvIListConfig* m_config = nullptr;
    TavDList* m_list = nullptr;
};

TEST_F(FolderListStoreTest, TheRowsOfAClassifierFolderComeFromTheBase)
{
    const ULONG root = m_folder->GetRootFolder();
    ASSERT_NE(root, 0u);
    EXPECT_EQ(Rows(root), (std::vector<std::string>{"Pages"}));
    ASSERT_TRUE(m_data->ItemIsFolder(0));
    const ULONG pages = FirstSubFolder(root);
    ASSERT_NE(pages, 0u);
    EXPECT_EQ(Rows(pages), (std::vector<std::string>{"part", "Альфа", "Бета", "Вега"}));
    EXPECT_TRUE(m_data->ItemIsFolder(0));
    EXPECT_FALSE(m_data->ItemIsFolder(1));
    EXPECT_EQ(m_config->GetFolder(), pages);
    EXPECT_STREQ(m_data->GetItemText(4, 0, ';'), "***") << "past the last row";
    // The title sort, descending, reverses the pages; folders stay first.
    OrvIListSorts* sorts = m_config->GetSorts();
    ASSERT_NE(sorts, nullptr);
    ASSERT_EQ(sorts->GetCount(), 1);
    sorts->SetSort(sorts->GetHandle(0), FALSE, 0);
    std::vector<std::string> rows;
    for (int i = 0; i < m_data->GetItemCount(); ++i)
        rows.push_back(m_data->GetItemText(i, 0, ';'));
    EXPECT_EQ(rows, (std::vector<std::string>{"part", "Вега", "Бета", "Альфа"}));
}

}  // namespace
