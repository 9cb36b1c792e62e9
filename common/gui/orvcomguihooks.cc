// What this library installs into the common model when it loads: the
// common model has no windows, so the dialogs it starts (the date
// reminder) reach their windows here. Removed again when the library is
// unloaded.
#include "common/gui/orvdatecheckdlg.h"
#include "common/model/orvdatecheck.h"

namespace {

struct ClOrvComGuiHooks {
    ClOrvComGuiHooks() { OrvSetDateCheckHook(&ClOrvDateCheckDlg::Show); }
    ~ClOrvComGuiHooks() { OrvSetDateCheckHook(nullptr); }
};

const ClOrvComGuiHooks g_hooks;

}  // namespace
