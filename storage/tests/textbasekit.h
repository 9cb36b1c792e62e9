// Test kit of the text search: a base compiled by the base compiler and
// opened by a storage object, with a text search control on its word index
// attribute and the base's find object, as the search form has them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model/docid.h"
#include "common/model/query.h"
#include "platform/com/unknwn.h"
#include "tools/tests/htmlbasekit.h"

struct ISrvIniData;
class ClTavFind;
class ClTavStorage;
class ClTavText;
struct TavAttr;
struct TavStorage;

namespace texttest {

class ClTextBaseTest : public ::testing::Test {
protected:
    // The fixture pages, with the fixture thesaurus.
    void SetUp() override { Open({}, htmlbasetest::ThesaurusPath()); }
    void TearDown() override;
    // Compiles roots (the fixture pages when none) with thesaurus and opens
    // the base, the control (section "Text", TypeId 20) and the find object.
    void Open(std::vector<ClHtmlRoot> roots, const std::string& thesaurus);
    // The search object of text at distance (in out), its Init's result.
    HRESULT Search(const char* text, IUnknown** out, uint32_t distance = 6);
    // The documents the find object finds for the query.
    std::vector<ClDocId> Found(const ClQuery& query);
    std::vector<ClDocId> Found(IUnknown* object) { return Found(ClQuery(object)); }

    htmlbasetest::ClTestCompile m_compile;
    ISrvIniData* m_ini = nullptr;
    ClTavStorage* m_storage = nullptr;
    TavStorage* m_pStorage = nullptr;
    ISrvIniData* m_clone = nullptr;
    ClTavText* m_control = nullptr;
    TavAttr* m_text = nullptr;
    ClTavFind* m_find = nullptr;
};

}  // namespace texttest
