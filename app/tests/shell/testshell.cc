// A GUI shell library for the main program's tests. One source is built as
// several shared objects; ORV_TEST_SHELL_OMIT_<NAME> leaves an entry point
// out, ORV_TEST_SHELL_CONNECT_NULL, ORV_TEST_SHELL_ROOTKEY_ZERO and
// ORV_TEST_SHELL_POSTCONNECT_ZERO make a call fail.
//
// Every call is appended to the file $ORV_TEST_SHELL_LOG as one line, the
// entry point's name and its arguments. The configuration is real: a
// ClIniData made from the init string. _OrvNavigate handles every address
// except those starting with "unhandled".
//
// With $ORV_TEST_SHELL_SCREENSHOT set, _OrvPostConnect waits until the main
// window has been shown, then logs each top-level frame's title and state,
// saves a screenshot of the screen into that file and chooses Exit from
// the frame's menu, as a user would.
//
// With $ORV_TEST_SHELL_STEPS set instead (steps parted by ';'), those steps
// run one every 300 ms once the main window is shown (each once the calls
// queued before it have run), each logging what it saw (see RunStep);
// $ORV_TEST_SHELL_SHOTS names the folder of their screenshots.
// $ORV_TEST_SHELL_BOX ("ok" or "cancel") answers every message box of the
// class library, logging its text, caption and type. $ORV_TEST_SHELL_HELP
// "off" disables the help command (57670).
//
// $ORV_TEST_SHELL_PAGES (words parted by ',') registers options pages at
// _OrvPostConnect: "page" the test page, whose class object the shell puts
// in the class table as a local server, "unknown" a class id nobody
// serves. The test page (dialog 900 of this library's resources) logs
// when it is shown, with the number of objects it was given, and each
// Apply.
//
// Window kind 339 has a document and a view: the document steps back
// (ID_BACK) only after the step "back:on", and takes the find command.
// Window kind 343 (a base window's, whose menu arranges the windows) has
// the same document and view.
// The configuration is saved at _OrvGuiExit, as the shell saves it.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/aui/auibook.h>
#include <wx/notebook.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "contracts/orvshellapi.h"
#include "classlib/services/inidata.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcpropertypage.h"
#include "platform/com/combase.h"
#include "platform/framework/afxids.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiinstance.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimdiframe.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uistatusbar.h"
#include "platform/ui/uitoolbar.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwinapp.h"
#include "platform/win/codepage.h"
#include "platform/win/module.h"

extern char** environ;

// The shell's application object: it takes commands 53250 and 57670 (help)
// and declines the rest; it logs every idle call and always wants more.
class ClTestGuiApp : public CWinApp {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnIdle(LONG count) override;
};


namespace {

bool g_bBackTaken = false;
void Log(const std::string& line);

}  // namespace

// The document of window kind 339: it logs the commands it takes.
class ClTestDoc : public CDocument {
    DECLARE_DYNCREATE(ClTestDoc)

public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        const bool taken = nCode == CN_COMMAND && ((nID == 53258 && g_bBackTaken) || nID == 53261);
        if (taken && pHandlerInfo == nullptr)
            Log("doc command " + std::to_string(nID));
        return taken ? TRUE : CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};
IMPLEMENT_DYNCREATE(ClTestDoc, CDocument)

class ClTestView : public CView {
    DECLARE_DYNCREATE(ClTestView)

public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(ClTestView, CView)

// The options page of the tests, numbered in the order made.
class ClTestOptionsPage : public ClOlePropertyPage {
public:
    ClTestOptionsPage() : ClOlePropertyPage(900, 901), m_number(++s_made) {}
    BOOL OnInitDialog() override
    {
        Log("page " + std::to_string(m_number) + " shown objects=" + std::to_string(GetObjects().size()));
        return ClOlePropertyPage::OnInitDialog();
    }
    long OnApply() override
    {
        Log("page " + std::to_string(m_number) + " apply");
        return 0;
    }

private:
    static int s_made;
    int m_number;
};
int ClTestOptionsPage::s_made = 0;

namespace {

// {3B7E0C40-5A1F-4C2D-9E8B-7F6A5D4C3B2A}, and one nobody serves.
const CLSID kTestPageClass = {0x3B7E0C40, 0x5A1F, 0x4C2D, {0x9E, 0x8B, 0x7F, 0x6A, 0x5D, 0x4C, 0x3B, 0x2A}};
const CLSID kUnknownPageClass = {0x3B7E0C41, 0x5A1F, 0x4C2D, {0x9E, 0x8B, 0x7F, 0x6A, 0x5D, 0x4C, 0x3B, 0x2A}};

// Makes test pages under this library's resources, as a page's own
// module would.
class ClTestPageFactory : public IClassFactory {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        *object = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory) ? this : nullptr;
        return *object != nullptr ? S_OK : E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(CreateInstance)(IUnknown*, REFIID iid, void** object) override
    {
        SFC_MANAGE_RESOURCE own(ModuleFromAddress(reinterpret_cast<const void*>(&kTestPageClass)));
        auto* page = new ClTestOptionsPage;
        const HRESULT hr = page->ExternalQueryInterface(&iid, object);
        page->InternalRelease();
        return hr;
    }
    STDMETHOD(LockServer)(BOOL) override { return S_OK; }
};
ClTestPageFactory g_pageFactory;

CCmdTarget* g_pApp = nullptr;
ClIniData* g_pIni = nullptr;
std::string g_initString;

void Log(const std::string& line)
{
    const char* path = std::getenv("ORV_TEST_SHELL_LOG");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::string Text(LPCSTR text)
{
    return text != nullptr ? text : "(null)";
}

void Screenshot(const char* file)
{
    char import[] = "import";
    char window[] = "-window";
    char root[] = "root";
    char* argv[] = {import, window, root, const_cast<char*>(file), nullptr};
    pid_t child = -1;
    if (posix_spawnp(&child, "import", nullptr, nullptr, argv, environ) == 0)
        ::waitpid(child, nullptr, 0);
}

wxFrame* MainFrame()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxFrame*>(top); frame != nullptr && !frame->HasFlag(wxFRAME_TOOL_WINDOW))
            return frame;
    }
    return nullptr;
}

void LookAtFrames()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxFrame*>(top))
            Log("window " + Utf8ToAnsi(frame->GetTitle().utf8_string()) + " shown=" + (frame->IsShown() ? "1" : "0"));
    }
}

// Chooses the item of the frame's menu bar whose label starts with label, as a user would.
bool ChooseMenuItem(wxFrame* frame, const std::string& label)
{
    wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
    for (size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i) {
        wxMenu* menu = bar->GetMenu(i);
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (Utf8ToAnsi(item->GetItemLabel().utf8_string()).rfind(label, 0) == 0) {
                menu->SendEvent(item->GetId());
                return true;
            }
        }
    }
    return false;
}

// The dialog on top, or null.
wxDialog* ShownDialog()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog != nullptr && dialog->IsShown())
            return dialog;
    }
    return nullptr;
}

std::string Label(wxWindow* window)
{
    std::string label = Utf8ToAnsi(window->GetLabel().utf8_string());
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    return label;
}

// "dialog <title> at <x>,<y> tabs <a|b> texts <a|b> icon=<0|1>"
void LookAtDialog()
{
    wxDialog* dialog = ShownDialog();
    if (dialog == nullptr) {
        Log("dialog none");
        return;
    }
    std::string tabs;
    std::string texts;
    bool icon = false;
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* book = dynamic_cast<wxNotebook*>(child)) {
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                tabs += (i > 0 ? "|" : "") + Utf8ToAnsi(book->GetPageText(i).utf8_string());
        } else if (dynamic_cast<wxStaticText*>(child) != nullptr) {
            texts += (texts.empty() ? "" : "|") + Label(child);
        } else if (auto* picture = dynamic_cast<wxStaticBitmap*>(child)) {
            icon = picture->GetBitmap().IsOk();
        }
    }
    const wxPoint at = dialog->GetPosition();
    Log("dialog " + Utf8ToAnsi(dialog->GetTitle().utf8_string()) + " at " + std::to_string(at.x) + "," +
        std::to_string(at.y) + " tabs " + tabs + " texts " + texts + " icon=" + (icon ? "1" : "0"));
}

// Presses the button of the dialog on top labelled so, as a user would.
void Press(const std::string& label)
{
    wxDialog* dialog = ShownDialog();
    for (wxWindow* child : dialog != nullptr ? dialog->GetChildren() : wxWindowList()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button != nullptr && Label(button) == label) {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
            return;
        }
    }
    Log("press " + label + " missing");
}

CMDIFrameWnd* MainMdiFrame()
{
    wxFrame* frame = MainFrame();
    return frame != nullptr ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(UiHandle(frame))) : nullptr;
}

// The bars of the main window: "status <panes>", "toolbar <id> <buttons>".
void LogBars(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        CWnd* wnd = CWnd::FromHandlePermanent(UiHandle(child));
        if (auto* bar = dynamic_cast<CToolBar*>(wnd))
            Log("toolbar " + std::to_string(bar->GetDlgCtrlID()) + " " + std::to_string(bar->GetCount()));
        else if (auto* status = dynamic_cast<CStatusBar*>(wnd))
            Log("status " + std::to_string(status->GetCount()));
        LogBars(child);
    }
}

// The window of the main window's toolbar of that id, or null.
wxWindow* ToolBarWindow(wxWindow* window, int id)
{
    for (wxWindow* child : window != nullptr ? window->GetChildren() : wxWindowList()) {
        if (auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(UiHandle(child))); bar != nullptr &&
            bar->GetDlgCtrlID() == id)
            return child;
        if (wxWindow* found = ToolBarWindow(child, id))
            return found;
    }
    return nullptr;
}

void KeyToChild(int toolkitKey, int modifiers)
{
    CMDIFrameWnd* main = MainMdiFrame();
    CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
    wxWindow* window = child != nullptr ? child->GetWxWindow() : nullptr;
    if (window == nullptr)
        return;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = toolkitKey;
    key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    key.m_altDown = (modifiers & wxMOD_ALT) != 0;
    key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    key.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(key);
}

LRESULT SendToChild(UINT message, WPARAM wParam, LPARAM lParam)
{
    CMDIFrameWnd* main = MainMdiFrame();
    CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
    return child != nullptr ? child->SendMessage(message, wParam, lParam) : -1;
}

// A command's state as its update handlers leave it (disabled when none has one).
class ClEnabledProbe : public CCmdUI {
public:
    explicit ClEnabledProbe(UINT id) { m_nID = id; }
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_bEnabled = on;
    }
    BOOL m_bEnabled = FALSE;
};

// How the main frame's document windows lie: "arrangement <windows> shown
// <on screen> <one|side by side|one above the other|overlapping>", the
// shown ones in their book's order.
void LogArrangement(CMDIFrameWnd* main)
{
    auto* book = main != nullptr ? dynamic_cast<wxAuiNotebook*>(UiFindWindow(main->m_hWndMDIClient)) : nullptr;
    if (book == nullptr) {
        Log("arrangement none");
        return;
    }
    std::vector<wxRect> shown;
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        if (book->GetPage(i)->IsShownOnScreen())
            shown.push_back(book->GetPage(i)->GetScreenRect());
    }
    bool sideBySide = shown.size() > 1;
    bool stacked = shown.size() > 1;
    for (size_t i = 1; i < shown.size(); ++i) {
        sideBySide = sideBySide && shown[i].GetTop() == shown[0].GetTop() && shown[i].GetLeft() > shown[i - 1].GetRight();
        stacked = stacked && shown[i].GetLeft() == shown[0].GetLeft() && shown[i].GetTop() > shown[i - 1].GetBottom();
    }
    const char* how = shown.size() == 1 ? "one" : sideBySide ? "side by side" : stacked ? "one above the other" : "overlapping";
    Log("arrangement " + std::to_string(book->GetPageCount()) + " shown " + std::to_string(shown.size()) + " " + how);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// A base's configuration as a storage hands it over when its base was
// locked: each release it hears is logged with the references left.
class ClHandedConfig : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        Log("config released " + std::to_string(--m_refs));
        return m_refs;
    }

private:
    ULONG m_refs = 1;  // the shell's own, never given up
};

// A maximise asked of the main window, until the window manager has made
// it: the manager answers in its own time, which on a loaded machine is
// longer than the pause between two steps.
bool g_maximizeAsked = false;

bool AwaitingWindowManager()
{
    const wxFrame* frame = MainFrame();
    g_maximizeAsked = g_maximizeAsked && frame != nullptr && !frame->IsMaximized();
    return g_maximizeAsked;
}

void RunStep(const std::string& step, const std::string& shots)
{
    const std::vector<std::string> words = Split(step, ':');
    const std::string what = words.empty() ? "" : words[0];
    const std::string arg = words.size() > 1 ? words[1] : "";
    wxFrame* frame = MainFrame();
    CMDIFrameWnd* main = MainMdiFrame();
    if (what == "look") {
        LookAtFrames();
    } else if (what == "shot") {
        Screenshot((shots + "/" + arg + ".png").c_str());
    } else if (what == "menus") {
        std::string labels;
        wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
        for (size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i)
            labels += (i > 0 ? "|" : "") + Utf8ToAnsi(bar->GetMenuLabel(i).utf8_string());
        Log("menus " + labels);
    } else if (what == "bars") {
        if (frame != nullptr)
            LogBars(frame);
    } else if (what == "choose") {
        if (!ChooseMenuItem(frame, arg))
            Log("choose " + arg + " missing");
    } else if (what == "close") {
        if (frame != nullptr)
            frame->Close();
    } else if (what == "maximize") {
        if (frame != nullptr) {
            frame->Maximize(true);
            g_maximizeAsked = true;
        }
    } else if (what == "state") {
        Log("state maximized=" + std::string(frame != nullptr && frame->IsMaximized() ? "1" : "0"));
    } else if (what == "addbar") {
        auto add = reinterpret_cast<PFN_Orv7AddToolBarResource>(dlsym(RTLD_DEFAULT, ORV_NAME_ADDTOOLBARRESOURCE));
        Log("addbar " + arg + " " + (add != nullptr ? std::to_string(add(std::stoul(arg), 0)) : "unbound"));
    } else if (what == "command") {
        UiSendMessage(UiHandle(frame), WM_COMMAND, std::stoul(arg), 0);
    } else if (what == "showerror" && words.size() == 3) {
        Log("showerror " + std::to_string(UiSendMessage(UiHandle(frame), WM_ORV_SHOWERROR, std::stoul(words[1]),
                                                        std::stol(words[2]))));
    } else if (what == "copydata" && words.size() == 3) {
        COPYDATASTRUCT block{std::stoul(words[1]), static_cast<DWORD>(words[2].size() + 1),
                             const_cast<char*>(words[2].c_str())};
        Log("copydata " + std::to_string(UiSendMessage(UiHandle(frame), WM_COPYDATA, 0,
                                                       reinterpret_cast<LPARAM>(&block))));
    } else if (what == "closebase") {
        // Posted with a reference for the receiver, as a storage posts it.
        static ClHandedConfig config;
        config.AddRef();
        UiPostMessage(UiHandle(frame), WM_SFC_USERCOMMAND, SFC_UCMD_CLOSE_BASE, reinterpret_cast<LPARAM>(&config));
    } else if (what == "open") {
        auto find = reinterpret_cast<PFN_Orv7DocTemplateFromID>(dlsym(RTLD_DEFAULT, ORV_NAME_DOCTEMPLATEFROMID));
        CDocTemplate* kind = find != nullptr ? find(339) : nullptr;
        Log(std::string("open ") + (kind != nullptr && kind->OpenDocumentFile(nullptr) != nullptr ? "1" : "0"));
    } else if (what == "createframe") {
        // A document of kind 339 given a frame of window kind arg, as the
        // shell does when it opens an address.
        auto create = reinterpret_cast<PFN_Orv7CreateFrame>(dlsym(RTLD_DEFAULT, ORV_NAME_CREATEFRAME));
        auto* document = new ClTestDoc;
        CFrameWnd* made = create != nullptr ? create(std::stoul(arg), document) : nullptr;
        if (made == nullptr) {
            delete document;
            Log("createframe " + arg + " none");
        } else {
            CView* view = made->GetActiveView();
            Log("createframe " + arg + " " + made->GetRuntimeClass()->m_lpszClassName +
                " visible=" + (made->IsWindowVisible() ? "1" : "0") +
                " document=" + (view != nullptr && view->GetDocument() == document ? "1" : "0"));
        }
    } else if (what == "back") {
        g_bBackTaken = arg == "on";
    } else if (what == "esc") {
        Log("esc " + std::to_string(SendToChild(WM_KEYDOWN, VK_ESCAPE, 0)));
    } else if (what == "ctrltab") {
        UiSetModifiers(true, false, false);
        Log("ctrltab " + std::to_string(SendToChild(WM_KEYDOWN, VK_TAB, 0)));
        UiSetModifiers(false, false, false);
    } else if (what == "notify") {
        Log("notify " + std::to_string(SendToChild(WM_SFC_USERNOTIFY, std::stoul(arg), 0)));
    } else if (what == "cancel") {
        Log("cancel " + std::to_string(SendToChild(WM_COMMAND, 2, 0)));
    } else if (what == "key") {
        KeyToChild(arg == "F3" ? WXK_F3 : 0, 0);
    } else if (what == "post") {
        // A command that opens a modal dialog runs after this step, so
        // that the steps go on inside the dialog's loop.
        UiPostMessage(UiHandle(frame), WM_COMMAND, std::stoul(arg), 0);
    } else if (what == "dialog") {
        LookAtDialog();
    } else if (what == "press") {
        Press(arg);
    } else if (what == "hover" && words.size() == 3) {
        // The pointer moves onto the main toolbar at (x, y) of its window.
        if (wxWindow* bar = ToolBarWindow(frame, AFX_IDW_TOOLBAR)) {
            wxMouseEvent motion(wxEVT_MOTION);
            motion.m_x = std::stoi(words[1]);
            motion.m_y = std::stoi(words[2]);
            motion.SetEventObject(bar);
            bar->GetEventHandler()->ProcessEvent(motion);
            bar->Update();
            const wxPoint at = bar->GetScreenPosition();
            Log("toolbar at " + std::to_string(at.x) + " " + std::to_string(at.y));
        }
    } else if (what == "term") {
        std::raise(SIGTERM);
    } else if (what == "children") {
        Log("children " + std::to_string(main != nullptr ? main->GetMDIChildCount() : -1));
    } else if (what == "enabled") {
        // Whether the main frame's command arg is enabled, as its menu shows it.
        ClEnabledProbe probe(static_cast<UINT>(std::stoul(arg)));
        if (main != nullptr)
            probe.DoUpdate(main, FALSE);
        Log("enabled " + arg + " " + (probe.m_bEnabled ? "1" : "0"));
    } else if (what == "arrangement") {
        LogArrangement(main);
    }
}

// The timer that runs the steps; the shell's end lets it go, since the
// program may end on a step before the timer is done with.
wxTimer* g_stepTimer = nullptr;

// Runs the steps, one every 300 ms. A step waits while the program still
// has calls queued for later (a posted command, a dialog's own settling
// move): on a loaded machine the timer can come due before the loop has
// run them, and the step would see the program half way.
void RunSteps(std::shared_ptr<std::vector<std::string>> steps, std::string shots)
{
    if (steps->empty() || wxTheApp == nullptr)
        return;
    g_stepTimer = new wxTimer;
    auto next = std::make_shared<size_t>(0);
    auto waited = std::make_shared<int>(0);
    g_stepTimer->Bind(wxEVT_TIMER, [steps, shots, next, waited](wxTimerEvent&) {
        // Queued calls that never drain, or a window manager that never
        // answers (up to 5 s), let the step run anyway.
        if ((wxTheApp->HasPendingEvents() || AwaitingWindowManager()) && ++*waited < 250) {
            g_stepTimer->StartOnce(20);
            return;
        }
        *waited = 0;
        const size_t step = (*next)++;
        RunStep((*steps)[step], shots);
        if (*next < steps->size() && g_stepTimer != nullptr)
            g_stepTimer->StartOnce(300);
    });
    g_stepTimer->StartOnce(300);
}

int ScriptedBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", type);
    Log(std::string("box ") + Text(text) + "|" + Text(caption) + "|" + hex);
    const char* answer = std::getenv("ORV_TEST_SHELL_BOX");
    return answer != nullptr && std::string(answer) == "ok" ? IDOK : IDCANCEL;
}

[[maybe_unused]] void WatchWindow()
{
    if (wxTheApp == nullptr)
        return;
    if (std::getenv("ORV_TEST_SHELL_BOX") != nullptr)
        SfcSetMessageBoxHook(&ScriptedBox);
    auto steps = std::make_shared<std::vector<std::string>>();
    std::string shots;
    if (const char* script = std::getenv("ORV_TEST_SHELL_STEPS")) {
        *steps = Split(script, ';');
        const char* folder = std::getenv("ORV_TEST_SHELL_SHOTS");
        shots = folder != nullptr ? folder : ".";
    } else if (const char* screenshot = std::getenv("ORV_TEST_SHELL_SCREENSHOT")) {
        // Looks at the shown frames, saves the screen, then chooses Exit.
        std::string file = screenshot;
        const size_t slash = file.rfind('/');
        shots = slash != std::string::npos ? file.substr(0, slash) : ".";
        std::string name = file.substr(slash + 1);
        name = name.substr(0, name.rfind(".png"));
        *steps = {"look", "shot:" + name, "choose:В&ыход"};
    }
    RunSteps(steps, shots);
}

}  // namespace

BOOL ClTestGuiApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Help is there unless $ORV_TEST_SHELL_HELP is "off".
    if (nID == 57670 && nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr) {
        const char* help = std::getenv("ORV_TEST_SHELL_HELP");
        static_cast<CCmdUI*>(pExtra)->Enable(help == nullptr || std::string(help) != "off");
        return TRUE;
    }
    if ((nID != 53250 && nID != 57670) || nCode != CN_COMMAND)
        return FALSE;
    if (pHandlerInfo == nullptr)
        Log("gui command " + std::to_string(nID));
    return TRUE;
}

BOOL ClTestGuiApp::OnIdle(LONG count)
{
    Log("gui idle " + std::to_string(count));
    return TRUE;
}

#define ORV_TEST_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef ORV_TEST_SHELL_OMIT_MSGBOX
ORV_TEST_EXPORT void _OrvMsgBox(UINT index, LPARAM argument)
{
    Log("_OrvMsgBox " + std::to_string(index) + "," + std::to_string(argument));
}
#endif

#ifndef ORV_TEST_SHELL_OMIT_CONNECT
ORV_TEST_EXPORT CCmdTarget* _OrvConnect(HINSTANCE host, LPCSTR initString)
{
    Log("_OrvConnect " + std::string(host != nullptr ? "host" : "null") + "," + Text(initString));
    g_initString = Text(initString);
#ifdef ORV_TEST_SHELL_CONNECT_NULL
    return nullptr;
#else
    if (g_pApp == nullptr)
        g_pApp = new ClTestGuiApp;
    return g_pApp;
#endif
}
#endif

#ifndef ORV_TEST_SHELL_OMIT_SETAPPROOTREGKEY
ORV_TEST_EXPORT BOOL _OrvSetAppRootRegKey(LPCSTR rootKey)
{
    Log("_OrvSetAppRootRegKey " + Text(rootKey));
#ifdef ORV_TEST_SHELL_ROOTKEY_ZERO
    return FALSE;
#else
    return TRUE;
#endif
}
#endif

#ifndef ORV_TEST_SHELL_OMIT_GETTEMPLATESINFO
ORV_TEST_EXPORT int _OrvGetTemplatesInfo(OrvTemplateInfo** templates)
{
    Log("_OrvGetTemplatesInfo");
    *templates = static_cast<OrvTemplateInfo*>(CoTaskMemAlloc(3 * sizeof(OrvTemplateInfo)));
    (*templates)[0] = OrvTemplateInfo{337, nullptr, nullptr};
    (*templates)[1] = OrvTemplateInfo{339, RUNTIME_CLASS(ClTestDoc), RUNTIME_CLASS(ClTestView)};
    (*templates)[2] = OrvTemplateInfo{343, RUNTIME_CLASS(ClTestDoc), RUNTIME_CLASS(ClTestView)};
    return 3;
}
#endif

ORV_TEST_EXPORT BOOL _OrvShowSplash(LPCSTR settingsKey, UINT timeoutMs, BOOL flag)
{
    Log("_OrvShowSplash " + Text(settingsKey) + "," + std::to_string(timeoutMs) + "," + std::to_string(flag));
    return FALSE;
}

ORV_TEST_EXPORT void _OrvCloseSplash(UINT minimumMs, BOOL flag)
{
    Log("_OrvCloseSplash " + std::to_string(minimumMs) + "," + std::to_string(flag));
}

#ifndef ORV_TEST_SHELL_OMIT_NAVIGATE
ORV_TEST_EXPORT BOOL _OrvNavigate(LPCSTR address)
{
    Log("_OrvNavigate " + Text(address));
    return address != nullptr && std::string(address).rfind("unhandled", 0) != 0;
}
#endif

ORV_TEST_EXPORT void _OrvGuiExit()
{
    Log("_OrvGuiExit");
    delete g_stepTimer;
    g_stepTimer = nullptr;
    if (g_pIni != nullptr) {
        g_pIni->Save(nullptr);
        g_pIni->InternalRelease();
    }
    g_pIni = nullptr;
}

#ifndef ORV_TEST_SHELL_OMIT_OPENDB
ORV_TEST_EXPORT void _OrvOpenDb()
{
    Log("_OrvOpenDb");
}
#endif

ORV_TEST_EXPORT HRESULT _OrvGetIni(ISrvIniData** ini)
{
    *ini = nullptr;
    if (g_pIni == nullptr && g_pApp != nullptr) {
        g_pIni = new ClIniData;
        if (FAILED(g_pIni->Init(g_initString.c_str()))) {
            g_pIni->InternalRelease();
            g_pIni = nullptr;
        }
    }
    const HRESULT result =
        g_pIni != nullptr ? g_pIni->ExternalQueryInterface(&IID_ISrvIniData, reinterpret_cast<void**>(ini)) : E_FAIL;
    Log(std::string("_OrvGetIni ") + (SUCCEEDED(result) ? "ok" : "fail"));
    return result;
}

#ifndef ORV_TEST_SHELL_OMIT_POSTCONNECT
// Registers the pages $ORV_TEST_SHELL_PAGES names with the program.
static void AddOptionsPages()
{
    const char* pages = std::getenv("ORV_TEST_SHELL_PAGES");
    auto add = reinterpret_cast<PFN_Orv7AddOptionsPage>(dlsym(RTLD_DEFAULT, ORV_NAME_ADDOPTIONSPAGE));
    if (pages == nullptr || add == nullptr)
        return;
    static DWORD cookie = 0;
    if (cookie == 0)
        CoRegisterClassObject(kTestPageClass, &g_pageFactory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    for (const std::string& page : Split(pages, ','))
        add(page == "page" ? &kTestPageClass : &kUnknownPageClass, nullptr);
}

ORV_TEST_EXPORT BOOL _OrvPostConnect()
{
    Log("_OrvPostConnect");
    AddOptionsPages();
    WatchWindow();
#ifdef ORV_TEST_SHELL_POSTCONNECT_ZERO
    return FALSE;
#else
    return TRUE;
#endif
}
#endif
