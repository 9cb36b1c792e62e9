// Helpers over any IStream: reading a text line, and copying a stream into
// a new file.
#pragma once

#include "platform/com/objidl.h"

// Reads one line byte by byte into buffer (size bytes with the NUL). A line
// feed is kept and ends the line; a NUL byte ends it too (as its
// terminator). With skipControl set, carriage returns (0x0D) and 0x1A are
// dropped wherever they occur. At most size - 1 bytes are stored; the rest
// of a longer line stays in the stream. A read that gives anything but
// S_OK with one byte ends the line. Returns buffer, or null when size is 1
// or less, an argument is null, or nothing could be read.
char* SrvStreamGets(char* buffer, int size, IStream* stream, int skipControl);

// Rewinds the stream and copies it to its end into the file path, created
// anew with its missing folders. 1 on success; 0 for a null argument or
// when the stream cannot be rewound or read, or the file cannot be created
// or written. A failed copy leaves no file behind: the partly written file
// is removed.
int SrvCreateFileFromStream(IStream* stream, const char* path);
