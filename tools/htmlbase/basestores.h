// A compiled base opened from outside the program (the compiler's check,
// the benchmarks, the test kits): its configuration read as the program
// reads it, and the stores a query text is parsed over (the attributes,
// the word index and its dictionary), taken from the base's whole-base
// access.
#pragma once

#include <string>

struct ISrvIniData;
class ACCESS_DOC_ATTRIBUTES;
class ACCESS_MORPH;
class CAccMultyDB;
class ClFndQueryText;
class MORPH_DICT;

// The section of the ini file at iniPath (a host path), read with the
// common component path at the drive's root; null when it does not read.
// The caller releases it, after whatever was opened on it.
ISrvIniData* ClReadBaseIni(const std::string& iniPath, const std::string& section);

// The query stores of one open base. They must go before the base that
// gave them: the owner calls Release first when it closes the base in its
// own destructor.
struct ClBaseQueryStores {
    ClBaseQueryStores() = default;
    ~ClBaseQueryStores() { Release(); }
    ClBaseQueryStores(const ClBaseQueryStores&) = delete;
    ClBaseQueryStores& operator=(const ClBaseQueryStores&) = delete;

    // False when db lacks one of them (those taken are still released).
    bool Take(CAccMultyDB* db);
    void Release();
    // Gives query the text and the stores its words are looked up in.
    void Prepare(ClFndQueryText* query, const std::string& text) const;

    ACCESS_DOC_ATTRIBUTES* m_attrib = nullptr;
    ACCESS_MORPH* m_morph = nullptr;
    MORPH_DICT* m_dict = nullptr;
};
