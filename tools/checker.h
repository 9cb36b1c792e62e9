// The checker: opens a record database read-only in whatever container it
// lies in (plain files, NAME.STG, NAME.CBS with its cabinet) and walks
// every data file, page, slot and record, reporting each inconsistency as
// one line "FILE: WHERE: WHAT":
//  - space maps against the real free bytes of their pages, header
//    summaries against their space map pages, slot directories (order,
//    overlap, terminator, deleted flags);
//  - stored records: roots, length parts and data parts that match their
//    record type;
//  - set trees (order, counts, node fill, depth) and the symmetry of every
//    link: each partner names the record back;
//  - index trees (order, separators equal to their child's last key, node
//    size, keys equal to the records' own), and key member links against
//    the owners' indexes;
//  - long fields: chunks that add up to the owner's length, in order;
//  - attributes stores: value counts that agree with their bytes, and
//    "Docid.dat" and the sort files beside the store in order;
//  - folder stores (known by their record, field and key names): no
//    folder below itself, sub-folder counts, closures exactly the
//    documents attached at or below each folder, unique ids within
//    "Reserved" (tools/checkfolders.cc);
//  - records that nothing reaches, or that two things reach.
// It reads the files, not another open database's page cache: check a
// base after its changes are flushed or it is closed. The current
// database (`_db_current`) is left current.
#pragma once

#include <string>
#include <vector>

// Checks the database whose NAME.DBS is at path. True when it opened and
// no problem was found; otherwise the problems (or why it did not open)
// are appended to *problems.
bool ClCheckDatabase(const std::string& path, std::vector<std::string>* problems);
