// OvcOnPageException: what to do about an in-page error in a mapped view.
#include "common/model/inpage.h"

#include <string>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdisplaypath.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcdrives.h"
#include "common/model/mapfile.h"
#include "common/model/mapfileregistry.h"

namespace {

constexpr UINT kQuitMessage = 0x0012;  // WM_QUIT

// Set when the user chose Abort; the application is closing from then on.
bool g_abortChosen = false;

// The fault that the disc check last sent back to be read again, within one
// guarded read. When the same address faults again, the disc is in and the file is there
// but its page still cannot be read (a damaged disc): the user is asked
// instead of checking the disc again, which would retry for ever.
const void* g_discCheckedFault = nullptr;

}  // namespace

LONG OvcOnPageException(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    if (!record || record->ExceptionCode != EXCEPTION_IN_PAGE_ERROR ||
        (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) || record->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const void* fault = reinterpret_cast<const void*>(record->ExceptionInformation[1]);
    const ClOvcView* view = OvcFindViewHolding(fault);
    if (!view)
        return EXCEPTION_CONTINUE_SEARCH;
    if (g_abortChosen)
        return EXCEPTION_EXECUTE_HANDLER;
    const bool sameFaultAgain = fault == g_discCheckedFault;
    g_discCheckedFault = nullptr;
    if (view->m_onCd && !sameFaultAgain &&
        SfcTestPath(view->m_label.c_str(), view->m_path.c_str(), OvcFindCDTitle(view->m_label.c_str()), 0, 0)) {
        g_discCheckedFault = fault;
        return EXCEPTION_CONTINUE_EXECUTION;
    }

    const CString text = SfcDisplayPath(view->m_path.c_str()) + "\n\n" + "Ошибка ввода/вывда -- файл недоступен";
    const int answer = SfcMessageBox(nullptr, text, "Orv I/O Error", MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION);
    if (answer == IDRETRY)
        return EXCEPTION_CONTINUE_EXECUTION;
    if (answer == IDABORT) {
        g_abortChosen = true;
        SfcPostThreadMessage(kQuitMessage, 0, 0);
    }
    // Ignore, and a box that could not be shown (silent mode), give up the read.
    return EXCEPTION_EXECUTE_HANDLER;
}

void OvcForgetDiscCheck()
{
    g_discCheckedFault = nullptr;
}

void TestResetInPageAbort()
{
    g_abortChosen = false;
}
