// The sound dictionary of the fuzz targets that feed arbitrary data files
// to a record database (data_file_fuzz reads them, record_write_fuzz writes
// into them), and the base's files made from an input.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fuzz/basefuzzkit.h"
#include "tools/schema.h"
#include "tools/schemacompiler.h"

namespace datafilefuzz {

// People in groups and lists, typed tags, an index by id and a long field
// kept in chunks under an index (record types 20-25, after the system type
// and fillers): data file 0 holds the people and lists, data file 1 the
// rest.
inline std::string SchemaText()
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

inline const ClCompiledSchema& Dictionary()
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


// The base's files: the dictionary's NAME.DBS and NAME.DBV, then data files
// 0 and 1 as the input's first two parts give them; *used: the input bytes
// those parts took.
inline std::vector<std::string> BaseFiles(const uint8_t* data, size_t size, size_t* used)
{
    const ClCompiledSchema& dictionary = Dictionary();
    std::vector<std::string> files = {std::string(dictionary.m_dbs.begin(), dictionary.m_dbs.end()),
                                      std::string(dictionary.m_dbv.begin(), dictionary.m_dbv.end())};
    *used = 0;
    for (std::string& part : basefuzz::SplitParts(data, size, 2)) {
        *used += 4 + part.size();
        files.push_back(std::move(part));
    }
    return files;
}

}  // namespace datafilefuzz
