// ClOrvVisitLog: how often each document of each base was opened in a
// document window, over all runs, kept in the XML file that "OrvLogFile"
// names. The file is read once when the log starts, counted in memory and
// written back whole when it is written.
//
// Three maps keyed by text (case-sensitive, hash tables of 17 buckets, so
// siblings come in the maps' order): title ("CDRomTitle" of the base) ->
// base id (the address's name space) -> base record (the base's name and
// document path -> count, a positive number).
//
// A document has one key however its window was opened: the base id is
// kept in upper case (the parser lower-cases an address typed by hand,
// a list writes the id as the program writes GUIDs), and a base the
// storage master knows by that id gives its own title (an address typed by
// hand has no base bound). Entries of an older file that filed one
// document under two keys are added up when read.
//
// The file, in Windows-1251, one tag a line ended by CR LF, two blanks of
// indentation per level:
//   <?xml version="1.0" encoding="windows-1251"?>
//   <?xml-stylesheet href="STYLESHEET" type="text/xsl"?>    (with a stylesheet)
//   <log ver="1.0">
//     <cd title="TITLE">
//       <db dbid="BASE ID" name="NAME">
//         <doc path="PATH" cnt="COUNT"/>
//       </db>
//     </cd>
//   </log>
// Attribute values are written with "&", "<", ">", '"', tab, line feed and
// carriage return as references, so every value reads back as written.
//
// Reading: the root must be "log" (any case); the elements at each level
// are taken whatever their names, nodes that are no elements (comments,
// texts) are passed over; a missing or 0 "cnt" (integer notation) is
// skipped; a count read replaces one read before for the same keys as
// written; a base the storage master knows by its id gets its current
// name and title. An existing
// file that is no log starts the log empty and is kept beside the new log
// as NAME + ".bak" (see "shell/app/guilogfile.h"). GUI thread only.
#pragma once

#include <string>

#include "platform/framework/cmap.h"
#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class ClNfDataBase;
class ClNfStorageMaster;
class ClOrvParam;

class ClOrvVisitLog {
public:
    ClOrvVisitLog() = default;
    ~ClOrvVisitLog();
    ClOrvVisitLog(const ClOrvVisitLog&) = delete;
    ClOrvVisitLog& operator=(const ClOrvVisitLog&) = delete;

    // Empties the log, reads the file into it (names refreshed from
    // master, which may be null) and starts counting, whatever was read.
    void Start(LPCSTR logFile, ClNfStorageMaster* master);
    // Counts a document window opened for param, while started: only an
    // address of a document window (TypeID_TextDoc) with a base id or a
    // path; title and name come from the bound base, else from the base
    // the parameters' storage master knows by the id.
    void RecordVisit(const ClOrvParam* param);
    // Writes the whole log (a stylesheet line unless styleSheet is null or
    // empty) and stops counting; FALSE when the file was not written.
    BOOL Write(LPCSTR logFile, LPCSTR styleSheet);
    BOOL IsStarted() const { return m_bStarted; }

    // The text half, without files.
    // Reads the bytes of a log into the maps; FALSE (maps untouched) when
    // they are no log.
    BOOL Load(const char* bytes, size_t size, ClNfStorageMaster* master);
    // The bytes of the file.
    std::string GetText(LPCSTR styleSheet) const;
    // One visit by its keys (dbid in any case); nothing when both dbid and
    // path are empty or a key holds a control character that XML cannot
    // carry.
    void AddVisit(LPCSTR title, LPCSTR dbid, LPCSTR name, LPCSTR path);
    // The count kept for the keys (dbid in any case); 0 when none.
    DWORD GetCount(LPCSTR title, LPCSTR dbid, LPCSTR path) const;
    // The name kept for a base id (in any case) under a title; null when
    // none.
    LPCSTR GetName(LPCSTR title, LPCSTR dbid) const;
    void RemoveAll();

private:
    typedef CMap<CString, LPCSTR, DWORD, DWORD> ClDocCounts;
    struct ClBaseRecord {
        CString m_strName;
        ClDocCounts m_docs;
    };
    typedef CMap<CString, LPCSTR, ClBaseRecord*, ClBaseRecord*> ClBaseMap;

    // The record of the keys (dbid kept in upper case), made when missing.
    ClBaseRecord* Record(LPCSTR title, LPCSTR dbid);
    const ClBaseRecord* Find(LPCSTR title, LPCSTR dbid) const;
    // The base master (may be null) knows by the id text; null when none.
    static const ClNfDataBase* KnownBase(ClNfStorageMaster* master, LPCSTR dbid);
    // count plus more, stopping at the top rather than wrap to 0.
    static void AddCount(DWORD* count, DWORD more);

    CMap<CString, LPCSTR, ClBaseMap*, ClBaseMap*> m_titles;
    BOOL m_bStarted = FALSE;
    // The file met at the start was there but no log: kept at the write.
    BOOL m_bKeepOld = FALSE;
};

// The application's visit log.
ClOrvVisitLog& GuiVisitLog();
