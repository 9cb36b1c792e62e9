// The viewer's option key: the application's root key followed by
// "\Internet Explorer" under the current user. Once per process, when the
// first viewer starts and the key did not exist yet, the key is created
// with its "International" sub-key telling the engine to read pages in
// Windows-1251 without guessing ("AutoDetect" 0, "Default_CodePage" 1251).
// A key that already exists is left as it is, and then the next viewer
// looks again. Failures change nothing else.
#pragma once

#include <string>

// The option key path, built from the root key the first time it is asked
// for (empty while the root key is empty).
const std::string& MsHtmlOptionKeyPath();

// Writes the settings above unless they were written in this process.
void MsHtmlWriteRegistrySettings();

// The character set the engine reads pages in that name none, from the
// key's "International" "Default_CodePage" (four bytes, little-endian):
// "windows-N" for the Windows code pages 874 and 1250 to 1258, "utf-8"
// for 65001; "windows-1251" without the value or for any other. The
// engine guesses no character set, whatever "AutoDetect" says.
std::string MsHtmlDefaultCharset();
