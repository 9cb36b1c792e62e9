// Feeds arbitrary text to the base maker's schema reader and compiler. A
// schema that compiles must give a NAME.DBS and NAME.DBV that the engine's
// own open accepts: the dictionary decodes and passes its checks, the
// data-file names decode to the compiled ones, and the name file is sound.
// Reads outside the text are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "recdb/dictionary.h"
#include "recdb/dictionarynames.h"
#include "tools/schema.h"
#include "tools/schemacompiler.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ClSchema schema;
    std::string error;
    if (!ClParseSchema(text, &schema, &error))
        return 0;
    ClCompiledSchema compiled;
    if (!ClCompileSchema(schema, "FZ", &compiled, &error))
        return 0;
    const uint8_t* dbs = compiled.m_dbs.data();
    const uint8_t* dbsEnd = dbs + compiled.m_dbs.size();
    DB_DICTIONARY dictionary;
    const uint8_t* namesAt = nullptr;
    if (!DbDecodeDictionary(dbs, dbsEnd, &dictionary, &namesAt) || !DbCheckDictionary(dictionary))
        Fail();
    std::vector<std::string> names;
    if (!DbDecodeFileNames(namesAt, dbsEnd, dictionary.m_fileCount, &names) || names != compiled.m_fileNames)
        Fail();
    if (!DbCheckNameFile(compiled.m_dbv.data(), compiled.m_dbv.data() + compiled.m_dbv.size()))
        Fail();
    return 0;
}
