// AddStringToFile: appending a text to a file.
//
// The file is opened for appending as a run-time stream ("base/crtstream.h")
// and created when missing; the text's bytes are written as they are.
//
// When the file cannot be opened, its path (converted from OEM to ANSI with
// OemToAnsiX, at most 255 characters) is shown in a message box
// ("base/srvbox.h") with the caption
// "Ошибка в функции AddFileToFile( DestFile ...)", the warning icon and
// task-modal, and the result is -2.
//
// Where this differs from the function it continues:
// - The caption is readable Windows-1251 text; it used to be code-page-866
//   bytes shown as Windows-1251.
// - A write that fails after the file opened is reported like a failed
//   open (the box and -2) instead of as success.
#pragma once

// 1 when text was appended (a null text appends nothing), else -2 after the box.
int AddStringToFile(const char* path, const char* text);
