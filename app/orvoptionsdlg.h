// The options dialog: the program's property frame over the registered
// pages (ClOrvOptionsSheet, "app/orvoptionssheet.h").
//
// Modal, owned by the main window, its top left at (50, 50) on the
// screen, titled by the application name. One tab per page, in order,
// titled by the page's title and as large as the largest page; each page
// made inside its tab when the dialog opens and let go when it closes.
// Apply applies every page; OK applies every page and closes; Cancel,
// Escape and the title bar's close only close. With no pages the dialog
// opens with an empty tab area. GUI thread only.
#pragma once

#include <string>

#include "platform/win/types.h"

// Runs the dialog; IDOK or IDCANCEL.
int OrvRunOptionsDialog(HWND owner, const std::string& title);
