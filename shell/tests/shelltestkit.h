// The GUI shell tests' fixture. A configuration of one or more bases served
// by the common model's fake storage server is written into a fresh folder;
// the program's side is a test host module exporting the callbacks
// (bin/shellhost); the shell's other parts and its windows are doubles that
// record what they are asked, and message boxes are scripted. Each test
// connects the library's one application object and ends it again.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/comhelp.h"
#include "classlib/services/srvinidata.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/ui/cldoc.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/storagemastertestkit.h"
#include "platform/com/combase.h"
#include "platform/com/serverfile.h"
#include "platform/framework/cmdui.h"
#include "platform/win/module.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiparts.h"
#include "shell/app/guiwindows.h"

// The entry points, linked into the tests.
extern "C" {
void _OrvMsgBox(UINT index, LPARAM argument);
CCmdTarget* _OrvConnect(HINSTANCE host, LPCSTR initString);
int _OrvGetTemplatesInfo(OrvTemplateInfo** templates);
BOOL _OrvShowSplash(LPCSTR settingsKey, UINT timeoutMs, BOOL flag);
BOOL _OrvNavigate(LPCSTR address);
void _OrvGuiExit();
void _OrvOpenDb();
HRESULT _OrvGetIni(ISrvIniData** ini);
BOOL _OrvPostConnect();
}

namespace shelltest {

namespace fs = std::filesystem;

inline fs::path BinDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

inline std::string GuidText(const GUID& guid)
{
    char text[39];
    SrvCLSIDtoChar(guid, text, sizeof text);
    return text;
}

// The id of base n of the written configurations.
inline std::string BaseId(int n)
{
    return "{22222222-0000-0000-0000-00000000000" + std::to_string(n) + "}";
}

// The shell's other parts: every request recorded; navigation answers as
// told per address prefix.
class ClFakeParts : public ClGuiShellParts {
public:
    struct Navigation {
        std::string m_address;
        int m_docUnavailableMsg;  // the switch during the call
    };
    struct Choice {
        std::string m_preselected;
        BOOL m_configPgm;
    };

    BOOL Navigate(LPCSTR address) override
    {
        m_navigations.push_back({address, g_nOrvDocUnavailableMsg});
        return m_handled.empty() || std::string(address).rfind(m_handled, 0) != 0 ? FALSE : TRUE;
    }
    BOOL NavigateParam(ClOrvParam* param) override
    {
        m_renavigated.push_back(param->m_pDb == nullptr && !(param->m_dwParamFlags & ClOrvParam::kBaseBound)
                                    ? "unbound"
                                    : "bound");
        return TRUE;
    }
    LRESULT Dispatch(UINT code, LPARAM param) override
    {
        m_dispatched.push_back({code, param});
        return 7;
    }
    void CloseDocumentWindows(ClGuiKeptParams* kept) override
    {
        ++m_closes;
        // One open window bound to a base.
        auto param = std::make_unique<ClOrvParam>();
        param->m_pDb = reinterpret_cast<ClNfDataBase*>(this);
        param->m_dwParamFlags |= ClOrvParam::kBaseBound;
        kept->push_back(std::move(param));
    }
    GUID ActiveDocumentBase() override { return m_activeBase; }
    ClNfDataBase* ChooseBase(HWND, ClNfStorageMaster*, const GUID& preselected, BOOL configPgm) override
    {
        m_choices.push_back({GuidText(preselected), configPgm});
        return m_choice;
    }
    void FindInBases(HWND) override { ++m_multiBaseFinds; }
    void StartVisitLog(LPCSTR logFile) override { m_visitLog.push_back(std::string("start ") + logFile); }
    void WriteVisitLog(LPCSTR logFile, LPCSTR styleSheet) override
    {
        m_visitLog.push_back(std::string("write ") + logFile + " " + styleSheet);
    }

    std::string m_handled;  // addresses beginning with it are handled; empty: none
    std::vector<Navigation> m_navigations;
    std::vector<std::string> m_renavigated;
    std::vector<std::pair<UINT, LPARAM>> m_dispatched;
    int m_closes = 0;
    GUID m_activeBase = GUID_NULL;
    std::vector<Choice> m_choices;
    ClNfDataBase* m_choice = nullptr;
    int m_multiBaseFinds = 0;
    std::vector<std::string> m_visitLog;
};

// The program's windows: no display; a process is waited for directly.
class ClFakeWindows : public ClGuiWindows {
public:
    HWND MainWindow() override { return nullptr; }
    void HideMainWindow() override { m_calls.push_back("hide"); }
    void ShowMainWindow() override { m_calls.push_back("show"); }
    void WaitForProcess(int pid) override
    {
        m_calls.push_back("wait");
        ::waitpid(pid, nullptr, 0);
    }
    void BeginWaitCursor() override { ++m_waitCursors; }
    void EndWaitCursor() override { --m_waitCursors; }
    void DebugMessage(LPCSTR text, LPCSTR caption) override
    {
        m_debugTexts.push_back(text);
        m_debugCaptions.push_back(caption != nullptr ? caption : "<default>");
    }
    void ShowReferenceDialog(ClNfStorageMaster* master, LPCSTR address) override
    {
        m_referenceDialogs.push_back(std::string(master != nullptr ? "master " : "no master ") + address);
    }
    CDocument* ActiveDocument() override { return m_pActiveDocument; }
    void PostExit() override { m_calls.push_back("exit"); }
    // A document's frame: recorded; its initial update runs the views'.
    void PostCloseFrame(CDocument*) override { m_calls.push_back("close frame"); }
    void InitialUpdateFrame(CDocument* document) override
    {
        m_calls.push_back("initial update");
        if (auto* doc = dynamic_cast<ClDoc*>(document))
            doc->ViewsInitialUpdate();
    }
    void RestoreFrame(CDocument*) override { m_calls.push_back("restore frame"); }

    std::vector<std::string> m_calls;
    std::vector<std::string> m_debugTexts;
    std::vector<std::string> m_debugCaptions;
    std::vector<std::string> m_referenceDialogs;
    CDocument* m_pActiveDocument = nullptr;
    int m_waitCursors = 0;
};

// A menu item or toolbar button being updated.
class ClTestCmdUI : public CCmdUI {
public:
    explicit ClTestCmdUI(UINT id, bool toolBarButton = false) : m_bToolBarButton(toolBarButton) { m_nID = id; }
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_enabled = on;
    }
    void SetCheck(int check) override { m_checked = check; }
    BOOL SetButtonImage(int image) override
    {
        if (!m_bToolBarButton)
            return FALSE;
        m_images.push_back(image);
        return TRUE;
    }

    bool m_bToolBarButton;
    int m_enabled = -1;
    int m_checked = -1;
    std::vector<int> m_images;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int serial = 0;
        m_dir = fs::temp_directory_path() / ("guishell_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
        mastertest::ResetServerLog();
        GuiSetShellParts(&m_parts);
        GuiSetWindows(&m_windows);
        WriteConfiguration("");
    }
    void TearDown() override
    {
        _OrvGuiExit();
        EXPECT_EQ(ClOrvParam::GetSMaster(), nullptr);
        EXPECT_EQ(mastertest::ServerLog().liveStorages, 0);
        GuiSetShellParts(nullptr);
        GuiSetWindows(nullptr);
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
    }

    // Orv.ini: rootKeys at the top of the main section [Root], then bases
    // storages of one base each (base n has BaseId(n) and the keys
    // m_baseKeys[n]), then sections.
    void WriteConfiguration(const std::string& rootKeys, int bases = 1, const std::string& sections = "")
    {
        std::ofstream out(m_dir / "Orv.ini", std::ios::binary);
        out << "MainDir = " << m_dir.string() << "\nCommonComponentPath = " << mastertest::FakeServerDir().string()
            << "\n\n[Root]\n"
            << rootKeys;
        for (int n = 1; n <= bases; ++n) {
            out << "\n[Root\\Storages\\St" << n
                << "]\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\OrvStore.dll\n"
                << "Name = Storage " << n << "\n[Root\\Storages\\St" << n << "\\Base" << n << "]\nDBName = Base "
                << n << "\nDBID = " << BaseId(n) << "\nDbRootPath = <MainDir>/Bases/" << n << "\n"
                << m_baseKeys[n];
        }
        out << sections;
    }
    std::string InitString() const { return "Root," + (m_dir / "Orv.ini").string(); }
    static HMODULE Host(const char* name = "OrvTestHost")
    {
        return LoadLibraryA((BinDir() / "shellhost" / (std::string(name) + ".so")).string().c_str());
    }
    CCmdTarget* Connect(const char* host = "OrvTestHost") { return _OrvConnect(Host(host), InitString().c_str()); }
    // Connected and post-connected.
    void Start()
    {
        ASSERT_NE(Connect(), nullptr);
        ASSERT_TRUE(_OrvPostConnect());
    }

    // A value of the main section; "(missing)" when the key is not there.
    static std::string Setting(LPCSTR key)
    {
        ClNfStorageMaster* master = GuiApp().StorageMaster();
        if (master == nullptr)
            return "(no master)";
        ISrvIniData* ini = master->GetIni();
        IniSectionGuard keep(ini);
        LPCSTR value = nullptr;
        if (FAILED(ini->SetSection(master->GetMainIniSection())) ||
            FAILED(ini->GetKeyValue(key, &value, "(missing)")) || value == nullptr)
            return "(unreadable)";
        return value;
    }
    static void SetSetting(LPCSTR key, LPCSTR value)
    {
        ClNfStorageMaster* master = GuiApp().StorageMaster();
        ISrvIniData* ini = master->GetIni();
        IniSectionGuard keep(ini);
        ASSERT_TRUE(SUCCEEDED(ini->SetSection(master->GetMainIniSection())));
        ASSERT_TRUE(SUCCEEDED(ini->SetKeyValue(key, value, TRUE, FALSE)));
    }
    static BOOL Command(UINT id) { return GuiApp().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    static void Update(ClTestCmdUI* ui) { ui->DoUpdate(&GuiApp(), FALSE); }

    fs::path m_dir;
    // Further keys of base n's section, by n.
    std::map<int, std::string> m_baseKeys;
    ClFakeParts m_parts;
    ClFakeWindows m_windows;
    ClScriptedBoxes m_boxes;
};

}  // namespace shelltest
