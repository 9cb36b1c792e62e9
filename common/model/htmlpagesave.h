// Saving a displayed page of a base to disk, with its embedded files.
//
// A page of a base links its pictures and other embedded files by object
// addresses that only the system resolves. OvcSaveHtml writes the page to
// the chosen file and copies each embedded file into a companion folder
// next to it, named after the page's file without its extension plus
// ".files", rewriting each embedded link into a path relative to the saved
// page ('doc.files\pic.gif'), so that the saved page opens anywhere.
//
// Saving is careful with what the page and its storage name:
// - an embedded file is saved under its own file name inside the companion
//   folder, never elsewhere; a second file of the same name gets "(1)",
//   then "(3)", "(5)"... before its extension;
// - a companion-folder entry kept in the storage is written under its path
//   relative to the page only when that path stays below the page's folder
//   (no "..", root or drive in it); other entries are skipped;
// - the copy loop ends on S_FALSE, on a failure, and on a read of 0 bytes,
//   so a stream that keeps answering S_OK with nothing cannot hang it.
#pragma once

#include "platform/com/objidl.h"
#include "platform/framework/cstring.h"

struct TavFileStorage;

// Write the page unchanged, without its embedded files.
constexpr DWORD OVC_SAVEHTML_PAGE_ONLY = 0x1;

// The arguments of OvcSaveHtml, passed by value; the texts and the stream
// belong to the caller.
struct OvcSaveHtmlInitData {
    LPCSTR pszTargetPath = nullptr;  // the file to write
    LPCSTR pszPageUrl = nullptr;     // the page's object address in its base
    IStream* pSource = nullptr;      // the page's text
    DWORD dwFlags = 0;               // OVC_SAVEHTML_PAGE_ONLY
};

// Writes the page (and, without OVC_SAVEHTML_PAGE_ONLY, its embedded files
// found in storage) to init's target path. The result is that of writing
// the page: negative on failure. Embedded files that cannot be found or
// written are left out and their links stay as they were. The last
// argument is not used.
HRESULT OvcSaveHtml(OvcSaveHtmlInitData init, TavFileStorage* storage, DWORD reserved);

// Writes the stream, from its start, to a file created anew (with its
// folders); the stream is rewound afterwards. S_OK, the stream's failure,
// or HRESULT_FROM_WIN32 of the file error.
HRESULT OvcWriteStreamToFile(IStream* stream, LPCSTR fileName);

// target relative to the folder of base (a file path): both are compared
// from the start without regard to case, "\" equal to "/"; the agreed
// folders are dropped and one "..\" is written for each folder of base left
// over. target comes back unchanged when both are network paths ("\\" or
// "//"), or when what is left of it begins with "<" or holds a ":".
CString OvcRelativePath(LPCSTR base, LPCSTR target);

// The title of an HTML file (by its extension): the text of its first
// title element, trimmed, character references decoded and runs of white
// space shrunk to one blank. out is emptied first and stays empty when the
// file is not HTML, cannot be mapped or has no title. Returns out.
CString& OvcFindHtmlTitle(LPCSTR fileName, CString& out);
// The same for an HTML text held in memory (size bytes, not zero-terminated).
CString& OvcFindHtmlTitleText(const char* text, size_t size, CString& out);
