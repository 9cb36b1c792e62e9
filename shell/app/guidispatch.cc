/*
 * Turns a command code and an untyped payload into a call on the navigation, window or application
 * code. The payload is cast to the type that its code implies and nothing verifies the match, so
 * the sender must pair them rightly.
 */
#include "shell/app/guidispatch.h"

#include "base/comhelp.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/framework/winmsg.h"
#include "platform/win/module.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiclosewindows.h"
#include "shell/app/guinavigate.h"
#include "shell/app/guiwindows.h"

namespace {

constexpr char kAddressCaption[] = "Ссылка";

// The address as typed, with the program's own scheme where it has none.
void ShowAddress(const CString* text)
{
    if (text == nullptr)
        return;
    // Parsed only as a URL, so nothing is navigated; text that does not parse shows nothing.
    ClOrvURL address;
    if (!address.Parse(*text, 0))
        return;
    // The scheme is completed before GetUrl builds the text. A module name "shell" would give
    // "shell-orvp"; without a name it is just "-orvp".
    if (address.m_strProtocol.IsEmpty()) {
        char name[MAX_PATH];
        const int length = SrvGetModuleName(name, sizeof name, GetModuleHandleA(nullptr));
        address.m_strProtocol = CString(length > 0 ? name : "") + "-orvp";
    }
    CString full;
    address.GetUrl(&full);
    GuiWindows()->DebugMessage(full, kAddressCaption);
}

}  // namespace

LRESULT GuiDispatch(UINT code, LPARAM payload)
{
    switch (code) {
    case SFC_UCMD_NAVIGATE_TEXT: {
        const auto* text = reinterpret_cast<const CString*>(payload);
        // Null is tested here because the text is dereferenced; GuiNavigateParam tests its own
        // pointer.
        return text != nullptr ? GuiNavigateText(*text) : FALSE;
    }
    case SFC_UCMD_NAVIGATE_PARAM:
        return GuiNavigateParam(reinterpret_cast<ClOrvParam*>(payload));
    case SFC_UCMD_REFERENCE:
        if (const auto* text = reinterpret_cast<const CString*>(payload))
            GuiWindows()->ShowReferenceDialog(GuiApp().StorageMaster(), *text);
        return 0;
    case SFC_UCMD_CLOSE_BASE: {
        // The configuration is only compared with the bases' own.
        ClNfStorageMaster* master = GuiApp().StorageMaster();
        const auto* ini = reinterpret_cast<const ISrvIniData*>(payload);
        // A missing master or a null payload also gives a null base, which closes every window.
        GuiCloseBaseWindows(master != nullptr && ini != nullptr ? master->GetDbFromIni(ini) : nullptr, nullptr);
        return 0;
    }
    case SFC_UCMD_SHOW_ADDRESS:
        ShowAddress(reinterpret_cast<const CString*>(payload));
        return 0;
    case SFC_UCMD_REBUILD:
        GuiApp().RebuildStorageMasterWhenFree();
        return 0;
    default:
        return 0;
    }
}
