// Test helpers: a kit module loaded by file name from the build's bin
// folder (ORV_TEST_BINDIR) and bound by name, as the loader binds it; a
// kit handle with the main dictionary open; and small fixture dictionaries
// written into a temporary folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/wordforms/wfkit.h"

class ClTestKitModule {
public:
    explicit ClTestKitModule(const char* fileName);
    ~ClTestKitModule();
    ClTestKitModule(const ClTestKitModule&) = delete;
    ClTestKitModule& operator=(const ClTestKitModule&) = delete;

    bool IsLoaded() const { return m_module != nullptr && m_init != nullptr; }
    bool HasModeShape() const { return m_lexForm3 != nullptr; }

    // The module's WFLexForm in either shape (mode 1 for kind 3).
    int LexForm(int handle, const char* word, unsigned short* count, WFENTRY* entries) const;

    void* m_module = nullptr;
    PFN_WFInit m_init = nullptr;
    PFN_WFOpenMdt m_openMdt = nullptr;
    PFN_WFOpenUdr m_openUdr = nullptr;
    PFN_WFLexForm12 m_lexForm12 = nullptr;
    PFN_WFLexForm3 m_lexForm3 = nullptr;
    PFN_WFAllForms m_allForms = nullptr;
    PFN_WFClose m_closeMdt = nullptr;
    PFN_WFClose m_closeUdr = nullptr;
    PFN_WFClose m_terminate = nullptr;
};

// One lexeme as the kit reported it.
struct ClTestLexeme {
    std::string m_lemma;
    int m_pos;
    uint32_t m_id;
    uint32_t m_idHigh;
};

// 20 entries with their own 200-byte buffers.
class ClTestEntries {
public:
    ClTestEntries();
    WFENTRY* Get() { return m_entries; }
    std::vector<ClTestLexeme> Read(unsigned short count) const;

private:
    char m_text[WF_MAX_ENTRIES][WF_TEXT_SIZE];
    WFENTRY m_entries[WF_MAX_ENTRIES];
};

// LexForm with the full capacity; the result code and what it filled.
std::pair<int, std::vector<ClTestLexeme>> TestLexemes(const ClTestKitModule& kit, int handle, const char* word);

// The strings of a WFAllForms output.
std::vector<std::string> TestSplitForms(const char* output);

// A temporary folder removed with its files at destruction.
class ClTestFolder {
public:
    ClTestFolder();
    ~ClTestFolder();
    const std::string& Path() const { return m_path; }
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// Text converted by the host's iconv (the oracle) between two charsets;
// empty when iconv cannot.
std::string TestIconv(const std::string& text, const char* from, const char* to);

// A small hunspell dictionary in Windows-1251 text: the affix file without
// its SET line and the word file's lines without the count.
extern const char* const kTestAffRules;
extern const std::vector<std::string> kTestDicLines;

// Writes the small dictionary as NAME.aff and NAME.dic into folder, in
// charset (an iconv name; setName for the SET line), with the word lines in
// the order given. Returns the path without extension.
std::string TestWriteDictionary(const ClTestFolder& folder, const std::string& name, const char* charset,
                                const char* setName, const std::vector<std::string>& lines);
