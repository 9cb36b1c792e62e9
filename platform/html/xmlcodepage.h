// Windows-1251 for libxml2 through the system's own code-page table.
//
// libxml2's own converter for the code page (iconv) stops at byte 0x98, the
// one byte the code page leaves unassigned, and the parse then ends early
// with the text before it. The system's table reads that byte as U+FFFD
// like every other reader of 1251 text here, so the handler registered
// under "windows-1251" (and "cp1251") takes the whole text. Writing back, a
// character without a byte is reported to libxml2, which writes it as a
// character reference.
#pragma once

// Registers the handler with libxml2 once per process; cheap after that.
// Every parse and serialisation here calls it first.
void XmlUseOwnCodePages();
