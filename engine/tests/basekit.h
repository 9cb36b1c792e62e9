// Test kit for whole document bases: the base of testdata/enginebase (its
// configuration Bases.ini and definition Base.def) with its stores made by
// the base maker from the schemas in a temporary folder, the empty
// templates of the editable stores beside them, documents with values
// and sort files, the word index written by the word-index writer, and
// configurations on its section with single keys dropped or changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recdb/tests/containerkit.h"

struct ISrvIniData;

namespace basetest {

// One document of the fixture: its id and values (absent when unset).
struct TestDoc {
    uint32_t m_number;
    std::string m_title;        // attribute 1
    std::string m_author;       // attribute 10, empty: none
    bool m_hasPages;
    int32_t m_pages;            // attribute 11
    bool m_hasOrder;
    int32_t m_order;            // attribute 5
    uint16_t m_year;            // attribute 17, a date; year 0: none
    uint8_t m_month;
    uint8_t m_day;
};

// The fixture's documents: 1 to 4, document 3 without any value.
extern const std::vector<TestDoc> kTestDocs;

// The word index (folder "Morph"): each document's title lower-cased is
// the word (0, document number) at position 1, and "документ" (0,
// kSharedWordLow) stands at position 2 in every document but 3.
constexpr uint32_t kSharedWordLow = 10;

class ClTestBase {
public:
    // The stores, templates and documents made; dbid replaces the
    // fixture's "DBID" when given.
    explicit ClTestBase(const std::string& dbid = "");
    ~ClTestBase();
    ClTestBase(const ClTestBase&) = delete;
    ClTestBase& operator=(const ClTestBase&) = delete;

    // The folder of the stores (BaseDir, with a trailing '/') and the
    // run's temporary folder (TmpDir).
    const std::string& Dir() const { return m_dir.Path(); }
    const std::string& TmpDir() const { return m_tmp.Path(); }
    // The same as Windows paths on drive C: (the host's root), without
    // the trailing separator: the values of the macros BaseDir and TmpDir.
    std::string WinDir() const;
    std::string WinTmpDir() const;
    // Sets key in the base's section (added when missing), or drops it.
    void Set(const std::string& key, const std::string& value);
    void Drop(const std::string& key);
    // Replaces the first occurrence of a text of the configuration.
    void Edit(const std::string& from, const std::string& to);
    // A configuration standing on the base's section, from the text as it
    // is now; it lives as long as the kit.
    ISrvIniData* Ini();
    // The TmpDir macro's value in the configurations made from now on;
    // null leaves the macro out.
    void SetTmpDirMacro(const char* value);
    // Removes a made store folder (e.g. "Attrib", "Portf").
    void Remove(const std::string& folder);

    // The sort file ranks written: type id -> (document, rank).
    static const std::map<int, std::map<uint32_t, uint32_t>> kRanks;

private:
    static void MakeStores(const std::string& folder);
    static void FillDocuments(const std::string& folder);
    static void MakeWordIndex(const std::string& folder);

    containertest::TempFolder m_dir;
    containertest::TempFolder m_tmp;
    std::string m_text;
    std::optional<std::string> m_tmpDirMacro;
    std::vector<ISrvIniData*> m_inis;
};

}  // namespace basetest
