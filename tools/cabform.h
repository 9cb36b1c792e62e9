// The cabinet form of a record database: NAME.DBS and NAME.DBV beside a
// directory file NAME.CBS and a cabinet NAME.CAB that holds the data
// files cut into blocks, each block one file of the cabinet (the layout
// of NAME.CBS: recdb/containercbs.h). The cabinet is made by gcab,
// started with an argument vector; its blocks are stored, not compressed,
// so a page read extracts one block without decoding.
//
// A cabinet database is read-only: the form is made once, from a base
// whose changes have been flushed.
#pragma once

#include <cstdint>
#include <string>

struct ClBaseRequest;

// The size of one block of a data file in the cabinet.
constexpr uint32_t kClCabBlockSize = 32768;

// Packs the flushed plain-file base NAME in sourceFolder into the cabinet
// form in targetFolder (which must not hold the base's files yet). Both are
// host folders. False with a message when a file cannot be read or
// written or gcab fails.
bool ClPackCabinet(const std::string& sourceFolder, const std::string& name, const std::string& targetFolder,
                   std::string* error);

// A new base of the request's schema in the cabinet form: made as plain
// files in a temporary folder, then packed into the request's folder.
bool ClMakeCabinetBase(const ClBaseRequest& request, std::string* error);
