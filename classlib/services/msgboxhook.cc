/*
 * Passes message boxes to one process-wide hook and supplies an answer when none is installed.
 * SfcMessageBox checks silent mode first, so that mode also overrides an installed hook. Both
 * setters return the previous value, which lets a caller put it back afterwards.
 */
#include "classlib/services/msgboxhook.h"

#include <atomic>

BOOL g_bSfcSilentMode = 0;

namespace {
std::atomic<SFC_MESSAGEBOX_HOOK> g_messageBoxHook{nullptr};
}

SFC_MESSAGEBOX_HOOK SfcSetMessageBoxHook(SFC_MESSAGEBOX_HOOK hook)
{
    return g_messageBoxHook.exchange(hook);
}

BOOL SfcSetSilentMode(BOOL mode)
{
    BOOL previous = g_bSfcSilentMode;
    g_bSfcSilentMode = mode;
    return previous;
}

int SfcDefaultBoxAnswer(UINT type)
{
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},                    // MB_OK
        {IDOK, IDCANCEL, IDOK},                // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},          // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},               // MB_YESNOCANCEL
        {IDYES, IDNO, IDYES},                  // MB_YESNO
        {IDRETRY, IDCANCEL, IDRETRY},          // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},    // MB_CANCELTRYCONTINUE
    };
    // A default button past the box's last button falls back to the first.
    UINT buttons = type & MB_TYPEMASK;
    // A box type beyond the table is answered like MB_OK, which keeps the index in range.
    if (buttons >= sizeof kButtons / sizeof kButtons[0])
        buttons = MB_OK;
    // MB_YESNO | MB_DEFBUTTON2 is 0x104: row 4, column 1, so the answer is IDNO.
    UINT which = (type & MB_DEFMASK) >> 8;
    if (which > 2)
        which = 0;
    return kButtons[buttons][which];
}

int SfcMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (g_bSfcSilentMode)
        return 0;
    // The pointer is loaded once, so the one tested is the one called even if the hook is
    // exchanged meanwhile.
    SFC_MESSAGEBOX_HOOK hook = g_messageBoxHook.load();
    if (!hook)
        return SfcDefaultBoxAnswer(type);
    return hook(owner, text ? text : "", caption, type);
}
