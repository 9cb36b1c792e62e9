// Whole texts read from and written to Windows-style file paths and
// streams, for the DOM documents' load and save.
#pragma once

#include <string>

#include "platform/com/objidl.h"

// The file's bytes into *bytes: S_OK, or the HRESULT of the file error.
HRESULT DomReadFile(const char* path, std::string* bytes);

// The stream's bytes from its current position to its end: S_OK, the
// stream's failure, E_FAIL for a stream that claims more bytes than asked
// for, or E_OUTOFMEMORY past 2 GiB.
HRESULT DomReadStream(IStream* stream, std::string* bytes);

// Creates or truncates the file and writes the bytes: S_OK, or the HRESULT
// of the file error.
HRESULT DomWriteFile(const char* path, const std::string& bytes);
