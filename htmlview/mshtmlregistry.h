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
