// Navigation: every window of the system opens by navigating to an object
// address, from the command line, a second instance, a list, a tree, a
// link or a menu command.
//
// A parameter is dispatched by its scheme and object id:
// - a scheme other than "orvp" (any case) goes to the desktop opener;
// - no object id, or GUID_NULL with a path: a document window
//   (TypeID_TextDoc);
// - GUID_NULL without a path (a base address): the base's start windows;
// - OID_RunFile: the base's file or program is launched;
// - OID_Reference: the address stored for the reference is navigated;
// - any other id: the window kind of that object type.
//
// Opening a window by template makes the document from the kind's class,
// opens it with the parameter and asks the program for its frame; a
// document that refuses or gets no frame is deleted. No failure shows a
// message here. GUI thread only.
#pragma once

#include "platform/win/types.h"

class ClOrvParam;
class ClOrvURL;

// Parses text with the storage master's configuration in its main section
// (macros expanded) and navigates the parameter; 0 for a null text, no
// master, or a text that does not parse.
BOOL GuiNavigateText(LPCSTR text);
// Navigates param; nonzero when handled. param may be changed (its scheme
// completed, its object id and prefix set); it stays the caller's.
BOOL GuiNavigateParam(ClOrvParam* param);
// Opens a window of the kind that param's object type and base choose.
BOOL GuiOpenByTemplate(ClOrvParam* param);
// "Документ недоступен." while the switch is on; in system mode with the
// address's full text.
void GuiShowDocUnavailable(const ClOrvURL* address);
