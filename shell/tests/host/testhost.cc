// A program's side for the GUI shell tests: a shared object exporting the
// program's callbacks, which the shell binds on the handle it is given.
// ORV_TEST_HOST_OMIT_DEFAULTTOOLBAR leaves out a required callback,
// ORV_TEST_HOST_OMIT_DOLAYOUT an optional one. Every call is logged as a
// line; TestHostLog returns the lines, TestHostResetLog empties them.
// _Orv7CreateFrame answers what the test's frame maker answers
// (TestHostSetFrameMaker), null without one.
#include <cstdio>
#include <string>

#include "contracts/orvshellapi.h"
#include "base/comhelp.h"

#define ORV_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string g_log;
PFN_Orv7CreateFrame g_frameMaker = nullptr;

void Log(const std::string& line)
{
    g_log += line + "\n";
}

}  // namespace

ORV_TEST_EXPORT const char* TestHostLog()
{
    return g_log.c_str();
}

ORV_TEST_EXPORT void TestHostResetLog()
{
    g_log.clear();
}

ORV_TEST_EXPORT void TestHostSetFrameMaker(PFN_Orv7CreateFrame maker)
{
    g_frameMaker = maker;
}

ORV_TEST_EXPORT CDocTemplate* _Orv7DocTemplateFromID(UINT resourceId)
{
    Log("DocTemplateFromID " + std::to_string(resourceId));
    return nullptr;
}

ORV_TEST_EXPORT CFrameWnd* _Orv7CreateFrame(UINT resourceId, CDocument* document)
{
    Log("CreateFrame " + std::to_string(resourceId));
    return g_frameMaker != nullptr ? g_frameMaker(resourceId, document) : nullptr;
}

ORV_TEST_EXPORT BOOL _Orv7AddToolBarResource(UINT toolBarId, UINT)
{
    Log("AddToolBarResource " + std::to_string(toolBarId));
    return FALSE;
}

ORV_TEST_EXPORT void _Orv7DefineBtnGroup(UINT, UINT, UINT)
{
    Log("DefineBtnGroup");
}

#ifndef ORV_TEST_HOST_OMIT_DEFAULTTOOLBAR
ORV_TEST_EXPORT void _Orv7DefineDefaultToolBar(UINT, UINT, UINT, UINT, UINT, UINT, UINT)
{
    Log("DefineDefaultToolBar");
}
#endif

#ifndef ORV_TEST_HOST_OMIT_DOLAYOUT
ORV_TEST_EXPORT void _Orv7DoLayout(LPARAM)
{
    Log("DoLayout");
}
#endif

ORV_TEST_EXPORT void _Orv7AddOptionsPage(const CLSID* page, IUnknown* object)
{
    char text[39] = "(null)";
    if (page != nullptr)
        SrvCLSIDtoChar(*page, text, sizeof text);
    Log(std::string("AddOptionsPage ") + text + (object != nullptr ? " object" : " null"));
}
