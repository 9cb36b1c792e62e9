// Window test programs above the class library run with every library hook
// filled, as the program does: linked beside the window layer's test kit,
// this file hands the kit the hooks' installer to start with.
#include "classlib/ui/orvuihooks.h"
#include "platform/ui/tests/uitestkit.h"

namespace {

[[maybe_unused]] const bool g_hooked = UiTestUseStart(&OrvUiInstallHooks, &OrvUiRemoveHooks);

}  // namespace
