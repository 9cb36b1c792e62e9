// GetTempName: a free numbered file name in a folder.
//
// The pattern holds one run of '?' (for example "List????.txt"); the run is
// replaced by a process-wide counter's decimal digits, right-aligned and
// filled with '0' (only the last digits stay when the number is longer).
// The counter starts unset; on first use it is set by a scan of the folder:
// the files matching the pattern, their characters at the '?' run read as
// a decimal number, the largest + 1 (1 when there is none). From then on
// it only grows, shared by all folders and patterns, and every name tried
// uses up one number. The first name that does not exist in the folder is
// the result.
//
// Where this differs from the function it continues:
// - A path that does not fit the result (size limited to 119, so at most
//   118 characters) gives an empty result and null instead of a cut path.
// - When every name the run can hold exists (10 names for one '?'), or the
//   pattern has no '?', the result is empty and null instead of a search
//   that never ends.
// - The folder and name are joined with one separator also when the folder
//   already ends in one (a drive root such as "C:\" was the only such case
//   handled before).
#pragma once

// The name into dst (size bytes, at most 119 used) and dst; an empty dst
// and null when the folder does not exist (IsDirExist) or as said above.
// Null, writing nothing, for a null dst or a size below 1; a null folder or
// pattern gives an empty dst and null.
char* GetTempName(const char* folder, const char* pattern, char* dst, int size);

// Unsets the counter, so that the next call scans again.
void TestResetTempNameCounter();
