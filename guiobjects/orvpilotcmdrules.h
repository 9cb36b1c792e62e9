// The pilot navigator's command rules without windows: when each
// reference-book command is enabled, the texts it shows, where its context
// menu opens, the address of the current view, and which document paths
// it may hand on (to the delete-files dialog, or to another program).
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

// What the list's focused item is.
enum class EPilotItem { kNone, kFolder, kBaseDocument, kFile };

// What the update rules look at.
struct SPilotCmdState {
    bool m_bListData = false;    // the folder list exists
    bool m_bWriteAccess = false; // and reports write access
    bool m_bHasSorts = false;
    bool m_bBinder = false;      // the base's binder dialog exists
    bool m_bFavorites = false;   // the favourites dialog exists
    bool m_bSelection = false;   // the active pane has a selection
    bool m_bSaver = false;
    bool m_bListActive = false;  // the list is the active pane
    EPilotItem m_focused = EPilotItem::kNone;
    bool m_bBaseWritable = false;
    bool m_bDocList = false;     // the current folder's document list
    bool m_bFileRoot = false;    // the base's file root is known
    bool m_bProgram = false;     // the send-to command's program is registered
    bool m_bStatus = false;      // the list answers its state
};

// Whether command id is enabled in state; false for ids that are not
// the pilot's.
bool PilotCommandEnabled(UINT id, const SPilotCmdState& state);

// The status pane's text: two tabs, then item + 1 " / " count.
CString PilotStatusText(int item, int count);

// The question before documents are removed from the base, for count
// selected items, and its box flags (Yes/No, exclamation, No default).
LPCSTR PilotRemoveQuestion(int count);
constexpr UINT kPilotRemoveBoxFlags = 0x134;

// The text of a folder made by the create-folder command.
extern const char kPilotNewFolderName[];

// The dialog title of the saved list: "База данных: " and the base's
// name; empty for a base without a name.
CString PilotSaveTitle(LPCSTR baseName);

// The object path of the current view's reference: path cut before its
// last "/"; empty without one; unchanged when the only "/" leads.
CString PilotViewObjectPath(LPCSTR path);

// The context menu's popup: "OrvPilotEd" for a writable base, else
// "OrvPilot".
LPCSTR PilotMenuName(bool writable);
// Where the menu opens: the notified point when neither coordinate is
// negative, else 4 pixels right of and below the pane's top-left corner.
POINT PilotMenuPoint(const POINT* notified, const RECT& pane);

// The file of a document: relative (the text of its contents attribute)
// joined to root, dots collapsed. False when relative is empty or the
// joined path does not stay under root (".." above it, an absolute or
// drive path): such a path is never offered or handed on.
bool PilotDocumentFile(LPCSTR root, LPCSTR relative, CString* out);

// Whether text may be handed to another program as one argument: it is
// not empty and holds no quotation mark and no control character.
bool PilotArgumentSafe(LPCSTR text);

// The program id that a send-to command starts ("FrontPage.Application"
// or "Word.Application"), null for other ids.
LPCSTR PilotSendToProgId(UINT id);
// A program path as the registry holds it, without the quotation marks
// around it.
CString PilotProgramPath(LPCSTR registered);
