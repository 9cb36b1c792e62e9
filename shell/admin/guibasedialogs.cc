/*
 * Connects the administration commands of a base window with their modal dialogs. One function
 * tells whether a command has a dialog and the other runs it, so a command added to one list must
 * be added to the other as well. Showing a dialog blocks until it is closed, and the compile
 * command alone has work to do afterwards.
 */
#include "shell/admin/guibasedialogs.h"

#include "classlib/services/sfcwin.h"
#include "platform/win/module.h"
#include "shell/app/guiapp.h"
#include "shell/admin/copydbdlg.h"
#include "shell/admin/dupbasedlg.h"
#include "shell/admin/orvcompiledbdlg.h"
#include "shell/docs/ovidoc.h"
#include "shell/admin/publishdlg.h"
#include "shell/admin/webpublishdlg.h"

BOOL GuiHasBaseDialog(UINT command)
{
    return command == ID_COMPILE_DB || command == ID_CD_IMAGE || command == ID_WEB_PUBLISH ||
           command == ID_DB_PROPERTIES || command == ID_COPY_DB || command == ID_EXPORT_DB ||
           command == ID_DUPLICATE_DB;
}

void GuiShowBaseDialog(UINT command, ClNfDataBase* base, ISrvIniData* config)
{
    // The dialogs are this library's resources.
    SFC_MANAGE_RESOURCE own(ModuleFromAddress(reinterpret_cast<const void*>(&GuiShowBaseDialog)));
    if (command == ID_COMPILE_DB) {
        ClGuiKeptParams kept;
        BOOL reopen = FALSE;
        {
            // The inner block destroys the dialog before the storage is rebuilt. The window
            // addresses have to be taken out while it still exists, so kept and reopen are
            // declared outside.
            ClOrvCompileDbDlg dialog(base);
            dialog.DoModal();
            reopen = dialog.TakeClosedBase(&kept);
        }
        // The base's files are new: the configuration is read again and the
        // windows the run closed open on them, with every other window.
        if (reopen)
            GuiApp().RebuildStorageMaster(&kept);
    } else if (command == ID_CD_IMAGE) {
        ClOrvPublishDlg dialog(config);
        dialog.DoModal();
    } else if (command == ID_WEB_PUBLISH && base != nullptr) {
        // Without a base this command does nothing, and the properties command below does the
        // same.
        ClOrvWebPublishDlg dialog(base);
        dialog.DoModal();
    } else if (command == ID_COPY_DB || command == ID_EXPORT_DB) {
        ClOrvCopyDbDlg dialog(base, command == ID_EXPORT_DB);
        dialog.DoModal();
    } else if (command == ID_DB_PROPERTIES && base != nullptr) {
        ClOrvDbPropertiesDlg dialog(base);
        dialog.DoModal();
    } else if (command == ID_DUPLICATE_DB) {
        ClOrvDupBaseDlg dialog(base);
        dialog.DoModal();
    }
}
