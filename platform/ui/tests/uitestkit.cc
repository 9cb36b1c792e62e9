/*
 * Lets window tests start the toolkit, run its event loop, feed it input and look at the screen.
 * UiTestStart comes first and keeps its outcome in g_started, so later tests neither start the
 * layer twice nor retry a failed start; a global test environment undoes it after the tests. The
 * timed waits rest on UiTestRunFor, which runs a fresh loop until a timer ends it, and
 * UiTestRunUntil repeats that in short slices between checks. Key and mouse helpers hand events
 * straight to a window's handler, while a drag moves the real pointer.
 */
#include "platform/ui/tests/uitestkit.h"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>


#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uilistctrl.h"

extern char** environ;

namespace {

std::string g_folder;
int g_started = -1;  // -1 not yet tried, 0 no display, 1 started
// Initialised with constant addresses, before any code runs, so a UiTestUseStart call from another
// file's static initialiser is not overwritten.
bool (*g_start)() = &UiStartWindowLayer;
void (*g_stop)() = &UiStopWindowLayer;

// A failed toolkit check fails the test instead of opening a dialog.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    // Not fatal: the test runs on after the failed check and can report more.
    ADD_FAILURE() << file << ":" << line << " " << cond << " " << msg;
}

class ClUiTestEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        // A failed start has nothing to stop, but its folder exists and still has to go. The layer
        // stops first, while its folder is there.
        if (g_started == 1)
            g_stop();
        if (!g_folder.empty())
            std::filesystem::remove_all(g_folder);
    }
};

// Registered during static initialisation, since environments must be added before RUN_ALL_TESTS;
// the test framework owns and deletes the object.
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new ClUiTestEnvironment);

}  // namespace

int UiTestStartChild(const char* filter, const char* name, const std::string& value)
{
    const std::string variable = std::string(name) + "=" + value;
    const std::string only = std::string("--gtest_filter=") + filter;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    // In the child this link resolves to the child itself, which until the exec is still this same
    // program.
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(only.c_str()), nullptr};
    pid_t child = -1;
    return posix_spawn(&child, self, nullptr, nullptr, argv, env.data()) == 0 ? child : -1;
}

int UiTestWaitChild(int child, int milliseconds)
{
    int status = 0;
    bool exited = false;
    // Once waitpid has reaped the child, another call fails. UiTestRunUntil checks its condition
    // again after the loop, so exited must latch the success.
    UiTestRunUntil([&] { return exited || (exited = ::waitpid(child, &status, WNOHANG) == child); }, milliseconds);
    // The raw wait status, not the exit code: on Linux a child that exits with 1 gives 256 here.
    // WEXITSTATUS extracts the code.
    if (exited)
        return status;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

bool UiTestUseStart(bool (*start)(), void (*stop)())
{
    g_start = start;
    g_stop = stop;
    return true;
}

bool UiTestStart()
{
    if (g_started >= 0)
        return g_started == 1;
    // Set before the start, so that checks failing during start-up are reported too.
    wxSetAssertHandler(&FailOnAssert);
    std::string pattern = (std::filesystem::temp_directory_path() / "uiwinXXXXXX").string();
    g_folder = ::mkdtemp(pattern.data());
    ::setenv("ORV_PELVRIN_DIR", g_folder.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", g_folder.c_str(), 1);
    g_started = g_start() ? 1 : 0;
    return g_started == 1;
}

const std::string& UiTestFolder()
{
    return g_folder;
}

void UiTestRunFor(int milliseconds)
{
    // Without a started toolkit there is no loop to run; a skipped test's
    // tear-down still calls this.
    if (g_started != 1)
        return;
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    // Fires once; its handler ends the loop, and with it this call.
    timer.StartOnce(milliseconds);
    loop.Run();
}

bool UiTestRunUntil(const std::function<bool()>& done, int milliseconds)
{
    // Time is counted in slices of 20 ms, so 10000 allows up to 500 checks. Handlers that run long
    // stretch the real wait.
    for (int waited = 0; waited < milliseconds && !done(); waited += 20)
        UiTestRunFor(20);
    return done();
}

bool UiTestWaitForSize(wxWindow* window, wxSize atLeast, int milliseconds)
{
    return UiTestRunUntil(
        [&] {
            const wxSize size = window->GetClientSize();
            return size.x >= atLeast.x && size.y >= atLeast.y;
        },
        milliseconds);
}

void UiTestScreenshot(const char* name)
{
    const char* dir = std::getenv("ORV_SCREENSHOT_DIR");
    if (dir == nullptr)
        return;
    std::filesystem::create_directories(dir);
    const std::string file = std::string(dir) + "/" + name;
    char import[] = "import";
    char window[] = "-window";
    char root[] = "root";
    char* argv[] = {import, window, root, const_cast<char*>(file.c_str()), nullptr};
    pid_t child = -1;
    // Waiting for the program to end means the file is complete when UiTestShot reads it.
    if (posix_spawnp(&child, "import", nullptr, nullptr, argv, environ) == 0)
        ::waitpid(child, nullptr, 0);
}

wxImage UiTestShot(const char* name)
{
    UiTestRunFor(300);
    ::setenv("ORV_SCREENSHOT_DIR", (UiTestFolder() + "/screenshots").c_str(), 0);
    UiTestScreenshot(name);
    wxImage image;
    // The variable cannot be null here: the setenv above fills it in when the caller's environment
    // has none.
    image.LoadFile(wxString::FromUTF8(std::string(std::getenv("ORV_SCREENSHOT_DIR")) + "/" + name));
    return image;
}

bool UiTestAnyPixel(const wxImage& image, const wxRect& rect, const std::function<bool(int, int, int)>& pred)
{
    // On a 100 by 80 image, a rect at (90, 70) of 20 by 20 shrinks to 10 by 10. Without overlap it
    // is empty and the answer is false.
    const wxRect inside = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        for (int x = inside.x; x < inside.x + inside.width; ++x)
            if (pred(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                return true;
    return false;
}

namespace {

// The lowest (or highest) child of a list's toolkit window; null without
// one, and for the highest also when the rows' window is the only child.
wxWindow* ListChild(CListCtrl* list, bool lowest)
{
    wxWindow* control = list != nullptr ? list->GetListWindow() : nullptr;
    if (control == nullptr || (!lowest && control->GetChildren().size() < 2))
        return nullptr;
    wxWindow* found = nullptr;
    for (wxWindow* child : control->GetChildren()) {
        // With children at y 0 and 24, the test 24 > 0 is true: it replaces the first for lowest
        // and keeps it for highest.
        if (found == nullptr || (child->GetPosition().y > found->GetPosition().y) == lowest)
            found = child;
    }
    return found;
}

}  // namespace

wxWindow* UiTestListRows(CListCtrl* list) { return ListChild(list, true); }

wxWindow* UiTestListHeader(CListCtrl* list) { return ListChild(list, false); }

void UiTestKey(wxWindow* window, int toolkitKey, int modifiers, bool down)
{
    // Only this one event is sent, with no character event after it, and its handlers have run
    // when the call returns.
    wxKeyEvent key(down ? wxEVT_KEY_DOWN : wxEVT_KEY_UP);
    key.SetEventObject(window);
    key.m_keyCode = toolkitKey;
    key.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    key.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    key.SetAltDown((modifiers & wxMOD_ALT) != 0);
    window->GetEventHandler()->ProcessEvent(key);
}

void UiTestMouse(wxWindow* window, wxEventType type, wxPoint at, int modifiers)
{
    wxMouseEvent mouse(type);
    mouse.SetEventObject(window);
    mouse.SetPosition(at);
    mouse.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    mouse.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    // Only a press marks its button as down; a motion event sent this way does not count as
    // dragging.
    mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
    mouse.m_rightDown = type == wxEVT_RIGHT_DOWN;
    window->GetEventHandler()->ProcessEvent(mouse);
}

DROPEFFECT UiTestDrag(wxWindow* from, wxPoint start, wxPoint end, COleDataSource* source, DROPEFFECT allowed,
                      bool back)
{
    wxUIActionSimulator input;
    input.MouseMove(start);
    UiTestRunFor(100);
    const int moves = back ? 20 : 10;
    int step = 0;
    wxTimer mover;
    // From x 100 to 200, step 3 is at 130 and, on the way back, step 13 at 170. Multiplying before
    // dividing makes step 10 land exactly on end. The pointer then rests for three ticks before
    // the release.
    mover.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++step;
        if (step <= 10)
            input.MouseMove(start + (end - start) * step / 10);
        else if (step <= moves)
            input.MouseMove(end + (start - end) * (step - 10) / 10);
        else if (step == moves + 4)
            input.MouseUp();
    });
    // Stands for "not finished" until UiDoDragDrop returns.
    DROPEFFECT effect = 0xFF;
    auto dragging = [&](wxMouseEvent&) {
        // Started before the drag, because UiDoDragDrop returns only when the drag is over and the
        // timer must tick inside its loop.
        mover.Start(50);
        effect = UiDoDragDrop(source, allowed);
        mover.Stop();
    };
    from->Bind(wxEVT_LEFT_DOWN, dragging);
    input.MouseDown();
    UiTestRunUntil([&] { return effect != 0xFF; }, 10000);
    UiTestRunFor(100);
    // Unbind finds a functor by its address, so it needs this same named lambda. The handler
    // refers to locals and must not outlive them.
    from->Unbind(wxEVT_LEFT_DOWN, dragging);
    return effect;
}
