// The origin of the navigation under way.
#include "shell/app/guinavorigin.h"

namespace {

bool g_bOutside = false;

}  // namespace

ClGuiNavigationOrigin::ClGuiNavigationOrigin(bool outside) : m_bPrevious(g_bOutside)
{
    g_bOutside = outside;
}

ClGuiNavigationOrigin::~ClGuiNavigationOrigin()
{
    g_bOutside = m_bPrevious;
}

bool GuiIsOutsideNavigation()
{
    return g_bOutside;
}
