/*
 * Keeps one process-wide pointer to the functions that test for and make HTML engines; without a
 * maker, a needed function or an available engine, making one gives null.
 */
#include "htmlview/mshtmlengine.h"

namespace {

const MsHtmlEngineMaker* g_maker = nullptr;  // GUI thread only

}  // namespace

const MsHtmlEngineMaker* MsHtmlSetEngineMaker(const MsHtmlEngineMaker* maker)
{
    const MsHtmlEngineMaker* previous = g_maker;
    g_maker = maker;
    return previous;
}

bool MsHtmlEngineAvailable()
{
    return g_maker && g_maker->pfnAvailable && g_maker->pfnAvailable();
}

std::unique_ptr<ClHtmlEngine> MsHtmlMakeEngine(CWnd* parent)
{
    if (!MsHtmlEngineAvailable() || !g_maker->pfnMake)
        return nullptr;
    return g_maker->pfnMake(parent);
}
