// KitCom's file-name helpers: joining a folder and a name, the numbered
// ".fil" names, extension checks and the parts of a path or reference.
//
// Paths are Windows-1251 text; '\', '/' and ':' end a folder part. Unless
// said otherwise, a null destination gives null and writes nothing, and a
// null source makes the destination empty and gives null. The destination
// may be the source itself (the parts are moved, not copied blindly); the
// caller gives it room for the result.
//
// Where these differ from the functions they continue:
// - MakeName with an empty folder gives the name alone; it used to read the
//   byte before the folder's text.
// - MakeFilName writes nothing behind the end of a name shorter than six
//   characters (its text is the same).
#pragma once

// folder, a '\' when folder does not already end in '\' or '/', then name.
// Returns dst.
char* MakeName(char* dst, const char* folder, const char* name);
// MakeName with the name "m" followed by the first 6 characters of src and
// ".fil"; a src shorter than 6 characters leaves the name ending after src.
// Returns dst.
char* MakeFilName(char* dst, const char* folder, const char* src);
// 0 when name is longer than ext, ends with ext (AnsiStrCmp) and has a '.'
// right before it; else 1 (also for a null argument).
int CompareExtension(const char* name, const char* ext);
// 0-25 for 'A'-'Z' or 'a'-'z', else -1.
int GetDriverNum(int letter);
// path up to and including its last '/', ':' or '\'; empty when there is none. Returns dst.
char* GetFilePath(const char* path, char* dst);
// The part behind the last '/', ':' or '\' (all of path when there is none). Returns dst.
char* GetFileNameFromPath(const char* path, char* dst);
// GetFileNameFromPath, cut at its last '.'. Returns dst.
char* GetOnlyFileName(const char* path, char* dst);
// The part behind the last '.', empty when there is none. Returns dst.
char* GetFileExtention(const char* path, char* dst);
// The file name of a reference: the characters behind the last '/', ':' or
// '\' before the first '#', up to that '#' (or the end). A null or empty
// reference gives an empty dst; returns dst (null only for a null dst).
char* GetRefFileName(const char* reference, char* dst);
