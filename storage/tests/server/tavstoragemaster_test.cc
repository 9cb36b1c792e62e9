// The storage object as the program meets it: made by the storage master
// from a configuration naming the real server file, opened on the engine's
// fixture base (here without its word index, which the fixture lacks). When
// the administrator locks the open base, an idle step closes it, the
// master's base entry lets its storage go, the user is told, and the top
// window is asked to close the base's windows (0x9002 code 8, carrying the
// configuration, whose reference the test gives back as the window would).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "classlib/services/sfcwin.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/storageopen.h"
#include "engine/tests/basekit.h"
#include "platform/com/serverfile.h"
#include "platform/win/adminlock.h"
#include "platform/win/module.h"
#include "contracts/tavinterfaces.h"
#include "storage/tests/server/tavserverkit.h"
#include "storage/tests/watch/watchkit.h"

namespace {

namespace fs = std::filesystem;

HWND g_main = nullptr;
HWND MainWindow()
{
    return g_main;
}

struct Posted {
    HWND m_window;
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};
std::vector<Posted> g_posted;
BOOL RecordPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_posted.push_back({window, message, wParam, lParam});
    return TRUE;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceAll(std::string* text, const std::string& from, const std::string& to)
{
    for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
        text->replace(at, from.size(), to);
}

// The fixture's definition without its word index.
std::string DefinitionWithoutWordIndex()
{
    std::string def = ReadText(fs::path(std::getenv("ORV_TEST_SRCDIR")) / "testdata" / "enginebase" / "Base.def");
    for (const char* section : {"[Global\\RefBooks\\Morph]", "[Global\\Attributes\\Word]"}) {
        const size_t start = def.find(section);
        const size_t end = def.find("\n[", start + 1);
        def.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    }
    return def;
}

TEST(TavStorageMaster, LockedBaseIsClosedAndLetGo)
{
    ASSERT_NE(TavServerFile().m_module, nullptr);
    basetest::ClTestBase kit;
    std::ofstream(kit.Dir() + "NoWords.def", std::ios::binary) << DefinitionWithoutWordIndex();
    kit.Set("DEFPATH", "<BaseDir>\\NoWords.def");
    kit.Set("SrcRootDir", kit.WinDir());
    kit.Set("DbRootPath", kit.WinDir());
    kit.Set("FileStorage", "[CabStg]");
    kit.Ini();  // writes Bases.ini

    // The master's configuration: the fixture's base as the one base of a
    // storage served by the real server file, with the macros expanded.
    const std::string server = ProgramHostFolder() + "/OrvStore.dll";
    std::string text = ReadText(kit.Dir() + "Bases.ini");
    ReplaceAll(&text, "[Bases]", "[Root\\Storages\\StTest]\nCLSID = {9D33BB60-D7A1-11D2-91EE-00605203251D}," +
                                     server + "\nName = Тестовое хранилище");
    ReplaceAll(&text, "[Bases\\", "[Root\\Storages\\StTest\\");
    ReplaceAll(&text, "<BaseDir>", kit.WinDir());
    ReplaceAll(&text, "<TmpDir>", kit.WinTmpDir());
    text = "[Root]\n\n" + text + "\n[CabStg]\nCLSID = {24488D82-347C-11D3-92F7-006052049B36}," + server +
           "\nCabFile = " + kit.WinDir() + "\\files.cab\n";
    std::ofstream(kit.Dir() + "Orv.ini", std::ios::binary) << text;

    CoSetComponentFolders({ProgramHostFolder()});
    SFC_WINDOW_HOOKS hooks{};
    hooks.pfnMainWindow = &MainWindow;
    SfcSetWindowHooks(&hooks);
    g_main = reinterpret_cast<HWND>(0x4321);
    g_posted.clear();
    const NF_POSTMESSAGE_HOOK previousPost = NfSetPostMessageHook(&RecordPost);
    ClScriptedBoxes boxes;
    {
        ClNfStorageMaster master(("Root," + kit.Dir() + "Orv.ini").c_str());
        ClOrvParam::SetSMaster(&master);
        ASSERT_EQ(master.GetStorageNum(), 1);
        ClNfStorageInfo* storage = master.m_arrStorages.GetAt(0);
        ASSERT_EQ(storage->m_arrDataBases.GetCount(), 1);
        ClNfDataBase* base = storage->m_arrDataBases.GetAt(0);
        ASSERT_TRUE(base->OpenDb());
        ASSERT_TRUE(base->IsOpenDb());
        TavStorage* object = storage->m_pStorage;
        ASSERT_NE(object, nullptr);
        object->AddRef();  // the idle loop's own reference
        EXPECT_EQ(object->OnIdle(0), 1);

        ClAdminLock holder;
        ASSERT_EQ(holder.Acquire(kit.Dir() + "~DbLock.flg"), 0);
        EXPECT_TRUE(watchtest::WaitFor([&] {
            object->OnIdle(0);
            return !boxes.m_calls.empty();
        }));
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text,
                  "База данных \"Тестовое хранилище\" заблокирована администратором,\n"
                  "Попробуйте продолжить через несколько минут.");
        EXPECT_EQ(storage->m_pStorage, nullptr);  // the master let it go
        ASSERT_EQ(g_posted.size(), 1u);
        EXPECT_EQ(g_posted[0].m_window, g_main);
        EXPECT_EQ(g_posted[0].m_message, 0x9002u);
        EXPECT_EQ(g_posted[0].m_wParam, 8u);
        // The window would find the base by this configuration and release it.
        reinterpret_cast<ISrvIniData*>(g_posted[0].m_lParam)->Release();
        EXPECT_EQ(holder.Release(), 0);
        object->Release();
        ClOrvParam::SetSMaster(nullptr);
    }
    NfSetPostMessageHook(previousPost);
    SfcSetWindowHooks(nullptr);
    CoSetComponentFolders({});
}

}  // namespace
