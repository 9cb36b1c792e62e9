/*
 * Runs the shell's navigation against a test host and records what comes out. SetUp puts the
 * recording parts and a document class in place, and StartNav connects and hands MakeFrame to the
 * host; a navigation then creates a test document, calls its OpenParam and, if that succeeds, gets
 * a frame from MakeFrame. The results are read back from DocLog, the fixture's ClNavParts and the
 * host's log. The templates, DocLog and the frame switch outlive a test, so SetUp resets the last
 * two and TearDown closes the windows still listed in the templates.
 */
#include "shell/tests/navtestkit.h"

#include <cctype>

#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiwinapp.h"

namespace navtest {

bool g_bNoFrames = false;

namespace {

constexpr UINT kResourceIds[kOrvTemplateCount] = {337, 343, 338, 34, 339};

// The program's templates, made once in the application the shell sees.
CDocTemplate* HostTemplate(UINT resourceId)
{
    static std::vector<CDocTemplate*> templates = [] {
        std::vector<CDocTemplate*> made;
        for (UINT id : kResourceIds) {
            made.push_back(new CMultiDocTemplate(id, RUNTIME_CLASS(ClOviDoc), nullptr, nullptr));
            AfxGetApp()->AddDocTemplate(made.back());
        }
        return made;
    }();
    for (CDocTemplate* each : templates) {
        if (each->GetResourceID() == resourceId)
            return each;
    }
    return nullptr;
}

// As the program does: the document joins its template, then gets a frame.
CFrameWnd* MakeFrame(UINT resourceId, CDocument* document)
{
    static CFrameWnd frame;
    CDocTemplate* docTemplate = HostTemplate(resourceId);
    if (docTemplate == nullptr)
        return nullptr;
    // Listed before the no-frames answer, so a document denied its frame is already in the
    // template and the shell has to take it off again.
    docTemplate->AddDocument(document);
    return g_bNoFrames ? nullptr : &frame;
}

std::string BaseOf(const ClOrvParam* param)
{
    return param->m_pDb != nullptr ? shelltest::GuidText(param->m_pDb->m_guidDb) : "none";
}

}  // namespace

CDocTemplate* HostTemplateOf(UINT resourceId)
{
    return HostTemplate(resourceId);
}

ClDocLog& DocLog()
{
    static ClDocLog log;
    return log;
}

IMPLEMENT_DYNCREATE(ClTestTakingDoc, ClOviDoc)

ClTestTakingDoc::~ClTestTakingDoc()
{
    ++DocLog().m_deleted;
}

BOOL ClTestTakingDoc::OpenParam(ClOrvParam* param)
{
    // Must come before BaseOf, which reads m_pDb: without the base bound first, the log could say
    // none.
    param->UpdateParam(nullptr, ClOrvParam::kAllParts);
    DocLog().m_opened.push_back(Url(*param));
    DocLog().m_bases.push_back(BaseOf(param));
    return ClOviDoc::OpenParam(param);
}

void ClTestTakingDoc::OnNewWindow()
{
    ++DocLog().m_newWindows;
}

IMPLEMENT_DYNCREATE(ClTestRefusingDoc, ClOviDoc)

ClTestRefusingDoc::~ClTestRefusingDoc()
{
    ++DocLog().m_deleted;
}

BOOL ClTestRefusingDoc::OpenParam(ClOrvParam* param)
{
    DocLog().m_opened.push_back(Url(*param));
    return FALSE;
}

void ClNavParts::RecordVisit(ClOrvParam* param)
{
    m_visits.push_back(Url(*param));
}

BOOL ClNavParts::RunFile(ClOrvParam* param)
{
    m_runFiles.push_back(Url(*param));
    return TRUE;
}

void NavTest::SetUp()
{
    ShellTest::SetUp();
    GuiSetShellParts(&m_nav);
    DocLog() = ClDocLog();
    g_bNoFrames = false;
    UseDocClass(RUNTIME_CLASS(ClTestTakingDoc));
    // No template has id 0; the call only builds the static templates now, so that they are in the
    // application before a navigation asks for one.
    HostTemplate(0);
}

void NavTest::TearDown()
{
    // The windows are closed while the document classes, the frame maker and the connection are
    // still in place; the base TearDown comes last.
    GuiCloseBaseWindows(nullptr, nullptr);
    TestResetTemplateClasses();
    if (m_host != nullptr) {
        if (auto setMaker = reinterpret_cast<void (*)(PFN_Orv7CreateFrame)>(GetProcAddress(m_host, "TestHostSetFrameMaker")))
            setMaker(nullptr);
    }
    _bOrvSystemKey = 0;
    g_nOrvDocUnavailableMsg = 1;
    ShellTest::TearDown();
}

void NavTest::StartNav()
{
    m_host = Host();
    ASSERT_NE(m_host, nullptr);
    auto setMaker = reinterpret_cast<void (*)(PFN_Orv7CreateFrame)>(GetProcAddress(m_host, "TestHostSetFrameMaker"));
    auto resetLog = reinterpret_cast<void (*)()>(GetProcAddress(m_host, "TestHostResetLog"));
    ASSERT_TRUE(setMaker != nullptr && resetLog != nullptr);
    setMaker(&MakeFrame);
    ASSERT_NE(_OrvConnect(m_host, InitString().c_str()), nullptr);
    ASSERT_TRUE(_OrvPostConnect());
    // Last, so that HostLog leaves out the calls made while connecting and starts with the test's
    // own navigation.
    resetLog();
}

std::string NavTest::HostLog() const
{
    auto hostLog = reinterpret_cast<const char* (*)()>(GetProcAddress(m_host, "TestHostLog"));
    return hostLog != nullptr ? hostLog() : "";
}

void NavTest::UseDocClass(CRuntimeClass* docClass)
{
    for (int i = 0; i < kOrvTemplateCount; ++i)
        TestSetTemplateClasses(i, docClass, nullptr);
}

std::vector<std::string> NavTest::OpenWindows()
{
    std::vector<std::string> windows;
    for (UINT id : kResourceIds) {
        CDocTemplate* docTemplate = HostTemplate(id);
        for (POSITION pos = docTemplate->GetFirstDocPosition(); pos != nullptr;) {
            // A document without a parameter is listed with a dash, as in 337 -; one that is not a
            // ClOviDoc is left out.
            auto* doc = DYNAMIC_DOWNCAST(ClOviDoc, docTemplate->GetNextDoc(pos));
            if (doc != nullptr)
                windows.push_back(std::to_string(id) + " " + (doc->GetParam() ? Url(*doc->GetParam()) : "-"));
        }
    }
    return windows;
}

ClNfDataBase* NavTest::Base(int n)
{
    GUID id;
    if (GuiApp().StorageMaster() == nullptr || FAILED(SrvChartoCLSID(shelltest::BaseId(n).c_str(), &id)))
        return nullptr;
    return GuiApp().StorageMaster()->GetDbFromGuid(id);
}

std::string Lower(std::string text)
{
    // The behaviour of tolower is undefined for most negative values, which a plain char outside
    // ASCII can have, hence the cast.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Url(const ClOrvURL& address)
{
    CString text;
    address.GetUrl(&text);
    return text.GetString();
}

}  // namespace navtest
