// ClGuiShellParts: what the application object asks of the shell's other
// parts: navigation and the window kinds for the program's templates, the
// command channel's dispatcher, the document windows, the select-base and
// multi-base search dialogs, the administration dialogs of a base and the
// visit log.
//
// The base does what the shell has built: navigation, the window kinds,
// the dispatcher, the document windows, the select-base dialog, the
// desktop, the launches, the visit log and the administration dialogs it
// has ("shell/admin/guibasedialogs.h"). It answers for a part that is not there:
// no administration dialog. The parts install
// themselves (GuiSetShellParts) as they come; tests install doubles. GUI
// thread only.
#pragma once

#include <memory>
#include <vector>

#include "contracts/orvshellapi.h"
#include "platform/com/guid.h"
#include "platform/win/types.h"

class ClNfDataBase;
class ClNfStorageMaster;
class ClOrvParam;
struct ISrvIniData;

// Navigation parameters kept while their windows are closed.
typedef std::vector<std::unique_ptr<ClOrvParam>> ClGuiKeptParams;

class ClGuiShellParts {
public:
    virtual ~ClGuiShellParts() = default;

    // Opens an address (macros of the configuration expanded); nonzero when handled.
    virtual BOOL Navigate(LPCSTR address);
    // Opens a navigation parameter again; nonzero when handled.
    virtual BOOL NavigateParam(ClOrvParam* param);
    // The window kinds: *templates gets a CoTaskMemAlloc array of the count returned.
    virtual int GetTemplatesInfo(OrvTemplateInfo** templates);
    // One code of the GUI command channel (0x9002) with its parameter; its result.
    virtual LRESULT Dispatch(UINT code, LPARAM param);
    // Closes every document window of the shell; a copy of each window's
    // navigation parameter is appended to kept first.
    virtual void CloseDocumentWindows(ClGuiKeptParams* kept);
    // The base of the active document window when that is one of the
    // shell's bound to a base; GUID_NULL otherwise.
    virtual GUID ActiveDocumentBase();
    // The select-base dialog, modal over parent (its edit mode with a
    // configuration program): the base chosen, or null.
    virtual ClNfDataBase* ChooseBase(HWND parent, ClNfStorageMaster* master, const GUID& preselected,
                                     BOOL configPgm);
    // The multi-base search dialog, modal over parent.
    virtual void FindInBases(HWND parent);
    // Whether the administration dialog of a base window's command is
    // there (compile, copy, export, duplicate, properties, internet
    // publication, publication manager).
    virtual BOOL HasBaseDialog(UINT command);
    // That dialog for the base, modal, with the library's resources; the
    // publication manager gets config standing on the base's "MakeCD"
    // section, the others the base's configuration.
    virtual void ShowBaseDialog(UINT command, ClNfDataBase* base, ISrvIniData* config);
    // Starts keeping visits in the log file.
    virtual void StartVisitLog(LPCSTR logFile);
    // Writes the kept visits to the log file with the stylesheet.
    virtual void WriteVisitLog(LPCSTR logFile, LPCSTR styleSheet);
    // Counts a window opened for the parameter.
    virtual void RecordVisit(ClOrvParam* param);
    // Hands an address of another scheme to the desktop; nonzero when it took it.
    virtual BOOL OpenWithDesktop(LPCSTR address);
    // Launches the file or program of a base that the parameter names;
    // nonzero when done.
    virtual BOOL RunFile(ClOrvParam* param);
};

// The installed parts (never null).
ClGuiShellParts* GuiShellParts();
// Installs parts (null: the base again); returns the previous ones. The
// caller keeps ownership.
ClGuiShellParts* GuiSetShellParts(ClGuiShellParts* parts);
