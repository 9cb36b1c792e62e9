// The files of a page (pictures, style sheets, frames) that an engine's
// "orvp" scheme serves besides the main documents: one reader, installed by
// whoever knows where the files live, answers every such address while the
// scheme serves. GUI thread only.
#pragma once

#include <string>

// Reads the file of address (as the engine asks for it: non-ASCII bytes as
// percent escapes of UTF-8) into bytes with its content type (empty: the
// engine decides); false when there is no such file.
typedef bool (*HTML_SERVED_FILE_READER)(const std::string& address, std::string& bytes, std::string& contentType);

// Installs reader (null: none).
void HtmlSetServedFileReader(HTML_SERVED_FILE_READER reader);

// The installed reader's answer while the scheme serves; false when it does
// not serve or no reader is installed.
bool HtmlReadServedFile(const std::string& address, std::string& bytes, std::string& contentType);
