// Test kit for the word-form kit loader: the fake kit module of a folder of
// the build (bin/fakekit or bin/fakekit_partial) with its script functions
// bound, and a guard that points ClZezo at that folder for one test.
#pragma once

#include <string>
#include <vector>

#include "base/tests/fakekit/fakekit.h"
#include "base/zezo.h"

namespace zezotest {

// The build's bin folder (ORV_TEST_BINDIR, else the program's folder).
std::string BinDir();

// Holds the fake kit module folder/kind's file loaded, so that its script
// lives as long as the object, resets the script, and makes ClZezo load its
// modules from folder.
class FakeKit {
public:
    FakeKit(const char* folder, const char* moduleFile);
    ~FakeKit();
    FakeKit(const FakeKit&) = delete;
    FakeKit& operator=(const FakeKit&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    void SetOpenResults(int init, int openMdt, int openUdr) const { m_setOpenResults(init, openMdt, openUdr); }
    void Answer(const char* word, int result, const std::vector<FakeKitEntry>& entries) const {
        m_answer(word, result, entries.data(), static_cast<int>(entries.size()));
    }
    // forms: the strings joined by '|' ("" for none).
    void Forms(const char* lemma, int pos, const std::string& forms) const;
    std::string Calls() const { return m_calls(); }
    void Reset() const { m_reset(); }

private:
    HMODULE m_module = nullptr;
    PFN_FakeKitReset m_reset = nullptr;
    PFN_FakeKitSetOpenResults m_setOpenResults = nullptr;
    PFN_FakeKitAnswer m_answer = nullptr;
    PFN_FakeKitForms m_forms = nullptr;
    PFN_FakeKitCalls m_calls = nullptr;
};

// The module file of a kind in the build.
const char* ModuleFileOfKind(int kind);

// A list of forms as AllForms gives it, split at its NULs.
std::vector<std::string> SplitForms(const char* list);

}  // namespace zezotest
