// The navigation tests' fixture: the shell's own navigation, window kinds,
// dispatcher and window closing run against a connected configuration;
// the window kinds make test documents; the program's side lists each
// document in its template and answers a frame (or none, when told), as
// the program does; visits, desktop addresses and launches are recorded.
#pragma once

#include <string>
#include <vector>

#include "common/model/nfdatabase.h"
#include "platform/ui/uidoctemplate.h"
#include "shell/app/guiclosewindows.h"
#include "shell/app/guitemplates.h"
#include "shell/docs/ovidoc.h"
#include "shell/tests/shelltestkit.h"

namespace navtest {

// The text document's class id, as written in configurations and as
// parsed addresses hold it (lower case).
inline const std::string kTextDoc = "{E6D699A1-0A2B-11D4-9346-00605203251D}";
inline const std::string kTextDocLower = "{e6d699a1-0a2b-11d4-9346-00605203251d}";
// The base document's.
inline const std::string kDbDoc = "{E6D699A0-0A2B-11D4-9346-00605203251D}";
inline const std::string kDbDocLower = "{e6d699a0-0a2b-11d4-9346-00605203251d}";

// What the test documents saw, in order.
struct ClDocLog {
    std::vector<std::string> m_opened;  // the addresses opened
    std::vector<std::string> m_bases;   // the base bound at opening: its id, or "none"
    int m_deleted = 0;
    int m_newWindows = 0;
};
ClDocLog& DocLog();
// The address's text.
std::string Url(const ClOrvURL& address);
// The text in lower case (ASCII), as parsed addresses are.
std::string Lower(std::string text);

// Opens as the window documents do: the base bound first.
class ClTestTakingDoc : public ClOviDoc {
    DECLARE_DYNCREATE(ClTestTakingDoc)

public:
    ~ClTestTakingDoc() override;
    BOOL OpenParam(ClOrvParam* param) override;
    void OnNewWindow() override;
};

// Refuses every parameter.
class ClTestRefusingDoc : public ClOviDoc {
    DECLARE_DYNCREATE(ClTestRefusingDoc)

public:
    ~ClTestRefusingDoc() override;
    BOOL OpenParam(ClOrvParam* param) override;
};

// The shell's parts as built, with the parts of later work recorded.
class ClNavParts : public ClGuiShellParts {
public:
    void RecordVisit(ClOrvParam* param) override;
    BOOL OpenWithDesktop(LPCSTR address) override
    {
        m_desktop.push_back(address);
        return TRUE;
    }
    BOOL RunFile(ClOrvParam* param) override;

    std::vector<std::string> m_visits;
    std::vector<std::string> m_desktop;
    std::vector<std::string> m_runFiles;
};

class NavTest : public shelltest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connected with the test host, which makes frames unless told not to.
    void StartNav();
    // The host's log since StartNav.
    std::string HostLog() const;
    // Every entry makes documents of docClass.
    static void UseDocClass(CRuntimeClass* docClass);
    // The shell's documents open now, as "<resource id> <address>".
    static std::vector<std::string> OpenWindows();
    static ClNfDataBase* Base(int n);

    ClNavParts m_nav;
    HMODULE m_host = nullptr;
};

// The program's template of the window kind with the resource id, or null.
CDocTemplate* HostTemplateOf(UINT resourceId);

// The program's frames: none while set.
extern bool g_bNoFrames;

}  // namespace navtest
