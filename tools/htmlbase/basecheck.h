// The checker of a whole compiled base: a folder holding the base's
// definition NAME.def, its configuration NAME.ini (NAME: the folder's
// name) and its stores in sub-folders. It reports what orvdbcheck reports of each part, and what
// only the parts together show:
//  - every record database found in a sub-folder (its NAME.DBS), as
//    ClCheckDatabase walks it, and the word index of a sub-folder holding
//    "Morph.voc", as ClCheckWordIndex does;
//  - the base opened as the engine opens it (read-only, through a private
//    copy of NAME.ini naming this folder): whatever makes the engine refuse
//    it is reported, the definition and every store it names included;
//  - "Docid.dat" against the attributes store's records: the documents the
//    records hold (less those marked hidden), no more, no fewer;
//  - the synonym dictionary's expressions against the word index: every
//    word they name is a word of the index.
#pragma once

#include <string>
#include <vector>

// True when the folder holds a base's definition.
bool ClIsBaseFolder(const std::string& folder);
// Checks the base in folder (a host path); appends one line per problem,
// "FILE: WHAT". True when nothing was found wrong.
bool ClCheckBase(const std::string& folder, std::vector<std::string>* problems);
