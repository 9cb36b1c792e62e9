// Feeds arbitrary bytes to the record database as the data files of a base
// with a sound dictionary, so that every run reaches the pages: header and
// space-map pages, slot directories, stored records and their layouts, set
// trees, index trees and long-field chains. The dictionary is compiled once
// from a schema with each of those structures; the input is split into data
// files 0 and 1, and the checker walks the base (basefuzzkit.h).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/fuzz/basefuzzkit.h"
#include "tools/schema.h"
#include "tools/schemacompiler.h"

namespace {

// People in groups and lists, typed tags, an index by id and a long field
// kept in chunks under an index (record types 20-25, after the system type
// and fillers): data file 0 holds the people and lists, data file 1 the
// rest.
std::string SchemaText()
{
    std::string text = "files 2\nrecord SYSTEM\n  field version u32\n";
    for (int i = 1; i <= 19; ++i)
        text += "record FILL" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n  field unused u16\n";
    return text +
           "record PERSON\n  field id u32\n  field name string 20 var\n  field note bytes 300 var\n"
           "  link idkey keymember BY_ID\n  link groups member GROUPS\n  link tags member TAGS\n"
           "  link lists numberedback LISTS\n"
           "record GROUP file 1\n  field title string 10 var\n  field body_Len u32\n"
           "  link byid root BY_ID uncounted\n  link chunks root body_Set uncounted\n  link people owner GROUPS\n"
           "record TAGA\n  field name u16\n  link people owner TAGS\n"
           "record TAGB\n  field name u16\n  link people owner TAGS\n"
           "record LIST\n  field name u16\n  link people numbered LISTS\n"
           "record body_Rec file 1\n  field body_Fld bytes 16 var\n  field body_Ord u32\n"
           "  link owner keymember body_Set\n"
           "set GROUPS file 1\nset TAGS file 1\nset LISTS\n"
           "key BY_ID file 1 parts id\nkey body_Set file 1 parts body_Ord\n";
}

const ClCompiledSchema& Dictionary()
{
    static const ClCompiledSchema compiled = [] {
        ClSchema schema;
        ClCompiledSchema out;
        std::string error;
        if (!ClParseSchema(SchemaText(), &schema, &error) || !ClCompileSchema(schema, "DB", &out, &error))
            std::abort();
        return out;
    }();
    return compiled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ClCompiledSchema& dictionary = Dictionary();
    std::vector<std::string> files = {std::string(dictionary.m_dbs.begin(), dictionary.m_dbs.end()),
                                      std::string(dictionary.m_dbv.begin(), dictionary.m_dbv.end())};
    for (std::string& part : basefuzz::SplitParts(data, size, 2))
        files.push_back(std::move(part));
    ClTestEnv env;
    basefuzz::CheckBase(env, files);
    return 0;
}
