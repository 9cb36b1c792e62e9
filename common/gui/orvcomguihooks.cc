// What this library installs into the common model when it loads: the
// common model has no windows, so the dialogs it starts (the date
// reminder; the bookmark dialogs that the storage master makes) reach
// their windows here. Removed again when the library is unloaded.
#include "common/gui/orvdatecheckdlg.h"
#include "common/gui/orvguibookmarkdlg.h"
#include "common/model/orvdatecheck.h"

namespace {

struct ClOrvComGuiHooks {
    ClOrvComGuiHooks()
    {
        OrvSetDateCheckHook(&ClOrvDateCheckDlg::Show);
        OrvSetBookMarkFactory(&ClOrvGuiBookMarkDlg::Make);
    }
    ~ClOrvComGuiHooks()
    {
        OrvSetDateCheckHook(nullptr);
        OrvSetBookMarkFactory(nullptr);
    }
};

const ClOrvComGuiHooks g_hooks;

}  // namespace
