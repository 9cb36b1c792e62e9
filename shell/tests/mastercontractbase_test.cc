// What the shell and its windows use of the storage master and its base
// entries, called as they call them, on two bases the base maker compiles
// at test time: the base list reordered and written back as the base
// selection window does; the idle step that closes a base its
// administrator locked, and the base opened again once the lock is gone;
// a base's parameters, outside viewers and document-window objects, and
// the favourites dialog of the common base.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "classlib/services/srvenum.h"
#include "classlib/services/srvinidata.h"
#include "common/model/guiobjenum.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstoragegroup.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvdocparam.h"
#include "common/model/storagemaster.h"
#include "platform/win/adminlock.h"
#include "common/model/tests/compiledmaster.h"
#include "contracts/tavinterfaces.h"
#include "tools/tests/basemakerun.h"

namespace {

namespace fs = std::filesystem;

constexpr char kStorages[] = "#include = [St,Help\\Help.ini]\n#include = [St,Notes\\Notes.ini]\n";
constexpr char kGroups[] = "\n[Orv\\Storages\\Groups\\First]\nGroup = first\nName = Первая\n"
                           "[Orv\\Storages\\Groups\\Second]\nGroup = second\nName = Вторая\n";

using basemaketest::ReadText;

// Adds an outside viewer of ".doc" and ".rtf" files to the base's section
// of its compiled configuration: the program in the server-file folder.
void AddViewer(const fs::path& ini, const std::string& base)
{
    std::string text = ReadText(ini);
    const std::string section = "[St\\" + base + "\\" + base + "]\r\n";
    const size_t at = text.find(section);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + section.size(), "_ExtViewers1 = [St\\" + base + "\\" + base + "\\Viewer]\r\n");
    text += "\r\n[St\\" + base + "\\" + base + "\\Viewer]\r\nFileExtensions = \"rtf; doc\"\r\nViewerPath = " +
            (basemaketest::BinDir() / "orvbasemake").string() + "\r\nViewerParam = -q\r\n";
    std::ofstream(ini, std::ios::binary) << text;
}

class MasterContractBase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fs::temp_directory_path() / ("mastercontract_base_" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        compiledmaster::WritePage(s_dir / "help" / "a.html", "Альфа");
        compiledmaster::WritePage(s_dir / "help" / "part" / "b.html", "Бета");
        compiledmaster::WritePage(s_dir / "notes" / "n.html", "Нота");
        s_help = basemaketest::CompileBase(s_dir, "Help", s_dir / "help");
        s_notes = basemaketest::CompileBase(s_dir, "Notes", s_dir / "notes");
        if (!s_notes.empty())
            AddViewer(s_dir / "Notes" / "Notes.ini", "Notes");
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override
    {
        ASSERT_FALSE(s_help.empty() || s_notes.empty()) << "a base did not compile: " << s_dir;
        compiledmaster::WriteProgramIni(s_dir, "DBID_CommonDB = " + s_notes + "\n", kStorages + std::string(kGroups));
        m_scope = std::make_unique<compiledmaster::ClMasterScope>(s_dir);
        ASSERT_EQ(Master()->GetStorageNum(), 2);
        m_help = Base(Master(), "Help");
        m_notes = Base(Master(), "Notes");
        ASSERT_NE(m_help, nullptr);
        ASSERT_NE(m_notes, nullptr);
    }
    void TearDown() override { m_scope.reset(); }

    ClNfStorageMaster* Master() const { return m_scope->Master(); }
    static ClNfDataBase* Base(ClNfStorageMaster* master, const char* name)
    {
        for (int i = 0; i < master->m_arrStorages.GetCount(); ++i) {
            ClNfDataBase* base = master->m_arrStorages.GetAt(i)->m_arrDataBases.GetAt(0);
            if (base != nullptr && std::string(base->GetName()) == name)
                return base;
        }
        return nullptr;
    }
    // The master's bases in its order, each by its name.
    static std::string Order(ClNfStorageMaster* master)
    {
        std::string names;
        for (int i = 0; i < master->m_arrStorages.GetCount(); ++i)
            names += (i ? "," : "") + std::string(master->m_arrStorages.GetAt(i)->m_arrDataBases.GetAt(0)->GetName());
        return names;
    }
    std::string GroupOrder() const
    {
        const TFArray<ClNfDbGroup>& groups = Master()->m_rootGroup.m_arrSubGroups;
        std::string ids;
        for (int i = 0; i < groups.GetCount(); ++i)
            ids += (i ? "," : "") + std::string(groups.GetAt(i)->m_strGroup);
        return ids;
    }
    // The page of a base of one page, read through a document parameter
    // bound to its document as a navigation binds it; empty when none opens.
    std::string OnlyPage(const std::string& dbid)
    {
        ClOrvDocParam param;
        const std::string address = "OrvP://" + dbid + "/{E6D699A1-0A2B-11D4-9346-00605203251D}::|0x00000001";
        IStream* stream = nullptr;
        if (!param.Parse(address.c_str(), Master()->GetIni(), Master()->GetMainIniSection()) ||
            !param.UpdateParam(nullptr, 0xFFFFFFFF) || !param.GetStream(&stream, nullptr) || stream == nullptr)
            return "";
        const std::string text = compiledmaster::ReadAll(stream);
        stream->Release();
        return text;
    }

    static inline fs::path s_dir;
    static inline std::string s_help;
    static inline std::string s_notes;
    std::unique_ptr<compiledmaster::ClMasterScope> m_scope;
    ClNfDataBase* m_help = nullptr;
    ClNfDataBase* m_notes = nullptr;
};

// Moved as the base selection window moves them, and written back: the
// list names each compiled base's configuration beside the program's, and
// a master made from the written list keeps the new order.
TEST_F(MasterContractBase, TheBaseListReorderedAndWrittenBack)
{
    ASSERT_EQ(Order(Master()), "Help,Notes");
    ASSERT_EQ(GroupOrder(), "first,second");
    EXPECT_EQ(Master()->MoveDbAfter(m_help, m_notes), 1);
    EXPECT_EQ(Order(Master()), "Notes,Help");
    EXPECT_EQ(Master()->MoveGroupAfter(Master()->m_rootGroup.m_arrSubGroups.GetAt(0),
                                       Master()->m_rootGroup.m_arrSubGroups.GetAt(1)),
              1);
    EXPECT_EQ(GroupOrder(), "second,first");
    // Neither a base nor a group of this master moves anything.
    ClNfDbGroup stranger;
    EXPECT_EQ(Master()->MoveDbAfter(nullptr, m_help), 0);
    EXPECT_EQ(Master()->MoveGroupAfter(&stranger, nullptr), 0);
    EXPECT_EQ(Order(Master()), "Notes,Help");

    ASSERT_EQ(Master()->SaveDbList(), 1);
    const std::string list = ReadText(s_dir / "OrvDbLst.ini");
    EXPECT_EQ(list, "#include = [St,Notes\\Notes.ini]\r\n#include = [St,Help\\Help.ini]\r\n");
    const std::string groups = ReadText(s_dir / "OrvDbGrp.ini");
    EXPECT_LT(groups.find("Name = Вторая"), groups.find("Name = Первая")) << groups;
    for (const char* left : {"OrvDbLst.tmp.ini", "OrvDbGrp.tmp.ini", "OrvDbLst.bak.ini", "OrvDbGrp.bak.ini"})
        EXPECT_FALSE(fs::exists(s_dir / left)) << left;

    compiledmaster::WriteProgramIni(s_dir, "", list);
    ClNfStorageMaster reread(("Orv," + (s_dir / "Orv.ini").string()).c_str());
    EXPECT_EQ(Order(&reread), "Notes,Help");
    fs::remove(s_dir / "OrvDbLst.ini");
    fs::remove(s_dir / "OrvDbGrp.ini");
}

// The program's idle step runs every opened storage's: a base whose
// administrator takes its lock is closed and let go, cannot open while the
// lock is held, and opens again with its documents once it is gone. A
// base not opened stays closed.
TEST_F(MasterContractBase, IdleStepsCloseALockedBaseThatOpensAgainLater)
{
    ASSERT_TRUE(m_notes->OpenDb());
    ASSERT_NE(OnlyPage(s_notes).find("Нота"), std::string::npos);
    ASSERT_FALSE(m_help->IsOpenDb());
    EXPECT_EQ(Master()->OnIdle(0), 1);
    EXPECT_FALSE(m_help->IsOpenDb());
    EXPECT_TRUE(m_notes->IsOpenDb());

    // Twice: the storage opened again watches the lock as the first did.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ClAdminLock lock;
        ASSERT_EQ(lock.Acquire((s_dir / "Notes" / "~DbLock.flg").string()), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_notes->IsOpenDb() && std::chrono::steady_clock::now() < deadline) {
            Master()->OnIdle(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(m_notes->IsOpenDb()) << "the lock was not seen";
        EXPECT_EQ(m_notes->OpenDb(), 0) << "locked";
        EXPECT_EQ(OnlyPage(s_notes), "");
        ASSERT_EQ(lock.Release(), 0);

        EXPECT_NE(OnlyPage(s_notes).find("Нота"), std::string::npos);
        EXPECT_TRUE(m_notes->IsOpenDb());
        EXPECT_EQ(Master()->GetDbFromIni(m_notes->GetIni()), m_notes);
        EXPECT_EQ(Master()->OnIdle(0), 1);
    }
}

// A base's parameters as the document viewer keeps them, its outside
// viewers as a file is opened, the document window's objects, and the
// favourites dialog, which a compiled common base does not configure.
TEST_F(MasterContractBase, ABaseEntrysParametersViewersAndDocumentObjects)
{
    CString value("before");
    EXPECT_EQ(m_notes->GetParam("Масштаб", value), nullptr);
    m_notes->SetParam("Масштаб", "120", FALSE);
    ASSERT_NE(m_notes->GetParam("Масштаб", value), nullptr);
    EXPECT_STREQ(value, "120");
    LPCSTR stored = nullptr;
    ASSERT_EQ(m_notes->GetKeyValue("_$Par$_Масштаб", &stored, "none"), S_OK);
    EXPECT_STREQ(stored, "none") << "kept in memory only";
    m_notes->SetParam("Масштаб", "80", TRUE);
    ASSERT_EQ(m_notes->GetKeyValue("_$Par$_Масштаб", &stored, "none"), S_OK);
    EXPECT_STREQ(stored, "80");
    ASSERT_NE(m_notes->GetParam("Масштаб", value), nullptr);
    EXPECT_STREQ(value, "80");

    const std::string viewer = fs::canonical(basemaketest::BinDir() / "orvbasemake").string();
    struct Case {
        ClNfDataBase* base;
        const char* extension;
        int found;
    };
    const Case cases[] = {{m_notes, "doc", 1}, {m_notes, "RTF", 1}, {m_notes, "html", 0}, {m_help, "doc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        CString path("before");
        CString params("-x ");
        EXPECT_EQ(c.base->GetExtViewerParam(c.extension, &path, &params), c.found);
        EXPECT_STREQ(path, c.found ? viewer.c_str() : "before");
        EXPECT_STREQ(params, c.found ? "-x -q" : "-x ");
    }

    // The document window's objects, the storage opened for them, each
    // call a new enumerator.
    ASSERT_FALSE(m_help->IsOpenDb());
    ClOrvDocParam param;
    ASSERT_TRUE(param.Parse(("OrvP://" + s_help + "/{E6D699A1-0A2B-11D4-9346-00605203251D}::|0x00000002").c_str(),
                            Master()->GetIni(), Master()->GetMainIniSection()));
    ISrvEnum* first = nullptr;
    ISrvEnum* second = nullptr;
    ASSERT_EQ(m_help->m_pStorage->GetGuiDocEnum(&param, &first), S_OK);
    ASSERT_EQ(m_help->m_pStorage->GetGuiDocEnum(&param, &second), S_OK);
    EXPECT_TRUE(m_help->IsOpenDb());
    EXPECT_NE(first, second);
    ASSERT_GE(first->GetCount(), 1);
    IUnknown* item = nullptr;
    ASSERT_EQ(first->GetItem(0, &item), S_OK);
    ISrvGuiObj* browser = nullptr;
    EXPECT_EQ(item->QueryInterface(IID_ISrvGuiObj, reinterpret_cast<void**>(&browser)), S_OK);
    if (browser != nullptr)
        browser->Release();
    item->Release();
    first->Release();
    second->Release();

    EXPECT_EQ(Master()->GetCommonDb(FALSE), m_notes);
    EXPECT_EQ(Master()->GetDlgFavorite(), nullptr) << "no \"_BookMarkCreate\" in a compiled base";
}

}  // namespace
