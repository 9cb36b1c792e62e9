// The engines' reader of a page's files: the program's scheme answered from
// the base's file storages, a failure written to the debug window with its
// code and text (the engine shows its own broken picture or error page).
#pragma once

#include <string>

// The whole stream of address with its content type (by its name, or
// "text/html" for bytes of no known type that read as a page); false, and
// for a failure one debug-window line, when there is none.
bool MsHtmlOrvpReadFile(const std::string& address, std::string& bytes, std::string& contentType);
