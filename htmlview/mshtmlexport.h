// Export of a shown page to a word processor. There is no automation to
// drive one: the program registered for the program id "Word.Application"
// (HKEY_CLASSES_ROOT, its class's "LocalServer32", as an administrator
// registers it) is started on a file holding the exported HTML, with an
// argument vector, never through a shell.
//
// The file is created exclusively, readable by its owner only, in the
// run's temporary folder (private to the run), under a name nobody can
// guess, so that no other user can put or read anything there.
#pragma once

#include <string>

#include "platform/win/types.h"

extern const char kMsHtmlWordProgId[];

// The word processor's program (a host path), resolved once per process:
// empty when the program id has no class id or its class names no
// program.
const std::string& MsHtmlWordProcessor();
// Forgets what was resolved, so that the next call resolves again.
void MsHtmlTestForgetWordProcessor();

// A new empty file "ovw??????.htm" in the run's temporary folder, created
// exclusively with mode 0600: its Windows path and its host path. False
// without a temporary folder or when none can be made.
bool MsHtmlCreateExportFile(std::string& winPath, std::string& hostPath);

// The exported selection or page as a document of its own: the HTML
// (Windows-1251) inside a body, with its character set declared.
std::string MsHtmlExportDocument(const std::string& selectionHtml);

// Starts program on the host file: 0 or a Win32 error code.
DWORD MsHtmlStartWordProcessor(const std::string& program, const std::string& hostFile);
