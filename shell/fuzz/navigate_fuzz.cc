// Fuzz target: navigation of any address text, with any reference file.
// The input's first line becomes the base's reference file, the rest the
// address. A configuration of one base (its start addresses and reference
// file set) is connected once; every window kind makes a document that
// takes its parameter, and the program's side (this executable's own
// callbacks) lists it and answers a frame. Each address is navigated, sent
// as the GUI command channel's show-address code, and every window closed
// again, without a crash, a hang or a read outside the input. Boxes are
// off (silent mode) and the windows are doubles.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiwinapp.h"
#include "platform/win/module.h"
#include "shell/app/guiapp.h"
#include "common/model/orvparam.h"
#include "shell/app/guiclosewindows.h"
#include "shell/app/guidispatch.h"
#include "shell/app/guinavigate.h"
#include "shell/app/guitemplates.h"
#include "shell/app/guiwindows.h"
#include "shell/docs/ovidoc.h"

#define FUZZ_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class ClFuzzDoc : public ClOviDoc {
    DECLARE_DYNCREATE(ClFuzzDoc)

public:
    BOOL OpenParam(ClOrvParam* param) override
    {
        param->UpdateParam(nullptr, ClOrvParam::kAllParts);
        return ClOviDoc::OpenParam(param);
    }
};
IMPLEMENT_DYNCREATE(ClFuzzDoc, ClOviDoc)

class ClQuietWindows : public ClGuiWindows {
public:
    HWND MainWindow() override { return nullptr; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void DebugMessage(LPCSTR, LPCSTR) override {}
    void ShowReferenceDialog(ClNfStorageMaster*, LPCSTR) override {}
    CDocument* ActiveDocument() override { return nullptr; }
    void PostExit() override {}
};

// Nothing leaves for the desktop or is launched from a fuzzer.
class ClNoLaunchParts : public ClGuiShellParts {
public:
    BOOL OpenWithDesktop(LPCSTR) override { return FALSE; }
    BOOL RunFile(ClOrvParam*) override { return FALSE; }
};

std::string g_folder;
std::string g_refFile;

void RemoveFolder()
{
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
}

bool Setup()
{
    SfcSetSilentMode(TRUE);
    static ClQuietWindows windows;
    GuiSetWindows(&windows);
    static ClNoLaunchParts parts;
    GuiSetShellParts(&parts);
    char folder[] = "/tmp/navfuzz_XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return false;
    const std::string dir = folder;
    g_folder = dir;
    std::atexit(RemoveFolder);
    g_refFile = dir + "/refs.txt";
    std::ofstream(dir + "/Orv.ini", std::ios::binary)
        << "MainDir = " << dir << "\n\n[Root]\nPilotId = {E6D699A0-0A2B-11D4-9346-00605203251D}\n"
        << "\n[Root\\Storages\\St1]\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<MainDir>/NoServer.dll\n"
        << "Name = Storage\n[Root\\Storages\\St1\\Base1]\nDBName = Base\n"
        << "DBID = {22222222-0000-0000-0000-000000000001}\nDbRootPath = <MainDir>/Bases/1\n"
        << "ReferFile = " << g_refFile << "\n"
        << "StartUrl1 = OrvP://<DbID>/{E6D699A1-0A2B-11D4-9346-00605203251D}::a.htm\n"
        << "StartUrl2 = ../b.htm\n";
    for (int i = 0; i < kOrvTemplateCount; ++i)
        TestSetTemplateClasses(i, RUNTIME_CLASS(ClFuzzDoc), nullptr);
    for (UINT id : {337u, 343u, 338u, 34u, 339u})
        AfxGetApp()->AddDocTemplate(new CMultiDocTemplate(id, RUNTIME_CLASS(ClFuzzDoc), nullptr, nullptr));
    const std::string init = "Root," + dir + "/Orv.ini";
    return GuiApp().Connect(GetModuleHandleA(nullptr), init.c_str()) != nullptr;
}

}  // namespace

// The program's callbacks, bound by the shell on this executable.
FUZZ_EXPORT CDocTemplate* _Orv7DocTemplateFromID(UINT resourceId)
{
    CWinApp* app = AfxGetApp();
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        if (docTemplate->GetResourceID() == resourceId)
            return docTemplate;
    }
    return nullptr;
}

FUZZ_EXPORT CFrameWnd* _Orv7CreateFrame(UINT resourceId, CDocument* document)
{
    static CFrameWnd frame;
    CDocTemplate* docTemplate = _Orv7DocTemplateFromID(resourceId);
    if (docTemplate == nullptr)
        return nullptr;
    docTemplate->AddDocument(document);
    return &frame;
}

FUZZ_EXPORT BOOL _Orv7AddToolBarResource(UINT, UINT)
{
    return TRUE;
}

FUZZ_EXPORT void _Orv7DefineBtnGroup(UINT, UINT, UINT)
{
}

FUZZ_EXPORT void _Orv7DefineDefaultToolBar(UINT, UINT, UINT, UINT, UINT, UINT, UINT)
{
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = Setup();
    if (!ready)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    std::ofstream(g_refFile, std::ios::binary | std::ios::trunc)
        << (newline == std::string::npos ? std::string() : input.substr(0, newline));
    // An exact-size copy of the address, so that the sanitizer sees any read past its end.
    const std::string rest = newline == std::string::npos ? input : input.substr(newline + 1);
    std::vector<char> address(rest.begin(), rest.end());
    address.push_back('\0');
    GuiNavigateText(address.data());
    const CString text = address.data();
    GuiDispatch(SFC_UCMD_SHOW_ADDRESS, reinterpret_cast<LPARAM>(&text));
    GuiCloseBaseWindows(nullptr, nullptr);
    return 0;
}
