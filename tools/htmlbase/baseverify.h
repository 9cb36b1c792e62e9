// A compiled base opened as users open it, with the text search over it,
// and the check after a compilation: every record database of the base
// walked by the checker (ClCheckDatabase) and the word index files checked
// (ClCheckWordIndex), then sampled pages each found by a word of its
// title (one the page's text also holds) through ClFndQueryText and
// ClFind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/model/docid.h"
#include "tools/htmlbase/compilesink.h"

class ACCESS_DOC_ATTRIBUTES;
class CAccMultyDB;

class ClCompiledBase {
public:
    ClCompiledBase();
    ~ClCompiledBase();
    ClCompiledBase(const ClCompiledBase&) = delete;
    ClCompiledBase& operator=(const ClCompiledBase&) = delete;

    // iniPath: the host path of the base's ini file; section: the base's.
    bool Open(const std::string& iniPath, const std::string& section);
    // The documents a query text finds, over every document of the base,
    // as ClFind gives them: a document found in both its parts comes
    // twice. Empty when the text does not parse.
    std::vector<ClDocId> Find(const std::string& text, uint32_t refine = 0);
    // The positions of the query's words in a document.
    std::vector<uint32_t> Positions(const std::string& text, const ClDocId& id, uint32_t refine = 0);
    CAccMultyDB* Db() const;
    ACCESS_DOC_ATTRIBUTES* Attributes() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// False when anything failed (each fault logged as an error).
bool ClVerifyBase(const std::string& iniPath, const std::string& section, int samples, ClCompileSink* sink);
