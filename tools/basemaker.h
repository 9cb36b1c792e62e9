// The base maker: a schema text to a new record database in a folder.
//
// Writes NAME.DBS and NAME.DBV (tools/schemacompiler.h), creates the empty
// data files (plain files in the folder, or the streams of a new NAME.STG),
// opens the database through the engine to give every data file its header
// page (every entry: no space map page yet, all free), creates the SYSTEM
// record when the schema has a record type of that name, flushes and
// closes, and finally writes the SYSTEM record's address into NAME.DBS
// bytes 0-3 (nothing else ever writes NAME.DBS).
#pragma once

#include <cstdint>
#include <string>

// Plain files, a compound file NAME.STG, or the read-only cabinet form
// (tools/cabform.h).
enum class ClBaseForm { kPlainFiles, kCompoundFile, kCabinet };

struct ClBaseRequest {
    std::string m_schemaText;
    std::string m_folder;  // Windows path of an existing folder
    std::string m_name;    // base name; upper-cased for the files
    ClBaseForm m_form = ClBaseForm::kPlainFiles;
};

// The base's file name: NAME upper-cased.
std::string ClBaseFileName(const std::string& name);

// False with a message when the schema is refused, a file exists already
// or the engine fails (the message then holds the engine error).
bool ClMakeBase(const ClBaseRequest& request, std::string* error);

// Creates an empty stored record of the given type in the current database
// (a 10-byte root, its length part and data part, zero filled, the root
// marked) and returns its address. False with `_db_error` set.
bool ClCreateEmptyRecord(uint16_t type, uint32_t* address);
