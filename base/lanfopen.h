// lanfopen: opening a run-time stream with retries while another holder
// keeps the file ("base/crtstream.h" opens it).
//
// Up to 10 attempts. Each is traced when the debug window is present
// ("base/tracehook.h"): success as "PATH - MODE - SHARE - попытка N - Ok",
// failure as "PATH - MODE - SHARE - попытка N - error E TEXT", with the
// attempt counted from 0, the share flag's name and the run-time error
// number with its text from the table below. Success ends the call. After a
// failure the call gives null at once when the file does not exist;
// otherwise it sleeps until one second has passed since the attempt began
// and tries again. After 10 failed attempts the result is null.
//
// Where this differs from the function it continues: the wait sleeps
// instead of reading the clock in a loop.
#pragma once

#include <cstdio>

#include "base/crtstream.h"

// The open stream, or null. shareFlag: kSrvPlainOpen or one of the SH_ flags.
FILE* lanfopen(const char* path, const char* mode, int shareFlag);

// The trace's name of a share flag: "SH_COMPAT", "SH_DENYRW", "SH_DENYWR",
// "SH_DENYRD", "SH_DENYNONE", "simple" for kSrvPlainOpen; any other flag is
// named "SH_COMPAT".
const char* LanfopenShareName(int shareFlag);

// The error table: 41 entries of up to 35 bytes by run-time error number,
// each text with one leading space, padded with spaces to 26 characters
// (entry 9 to 30); entry 40 is " OK "; entries 23-32 and 37-39 are empty.
// A number outside 0-40 gives an empty text.
constexpr int kLanfopenErrorCount = 41;
constexpr int kLanfopenErrorSize = 35;
const char* LanfopenErrorText(int error);
