// Feeds arbitrary bytes to the word-form kit's readers of a hunspell pair,
// as a base may name one: the input is cut into the affix file and the word
// file (the first two bytes, little-endian, give the affix file's length),
// written to a private temporary folder (the readers and hunspell read the
// host's files). The pair is opened as the kit opens it, and a few words
// (the word file's own lemmas among them) are analysed, their lemmas' flag
// lines looked up and every form the rules make written out. Nothing may
// crash, hang or read outside the data.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/wordforms/wfaffixrules.h"
#include "platform/wordforms/wfdictionary.h"

namespace {

constexpr size_t kWords = 8;

// Made once; removed when the process ends (kept alive until then).
const std::string& Folder()
{
    static const std::string* folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto* made = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/wfdictionaryXXXXXX");
        if (!::mkdtemp(made->data()))
            made->clear();
        std::atexit([] {
            std::error_code ignored;
            if (!Folder().empty())
                std::filesystem::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return *folder;
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || Folder().empty())
        return 0;
    const size_t affSize = std::min<size_t>(data[0] | size_t{data[1]} << 8, size - 2);
    const std::string aff(reinterpret_cast<const char*>(data + 2), affSize);
    const std::string dic(reinterpret_cast<const char*>(data + 2 + affSize), size - 2 - affSize);
    const std::string affPath = Folder() + "/fz.aff";
    const std::string dicPath = Folder() + "/fz.dic";
    Write(affPath, aff);
    Write(dicPath, dic);

    ClWfAffixRules::ReadSetName(affPath);
    ClWfDictionary dictionary;
    if (!dictionary.Open(affPath, dicPath))
        return 0;
    ClWfAffixRules rules;
    if (!rules.Load(affPath, dictionary.GetCodec()))
        return 0;
    // The word file's first lemmas, in the dictionary's encoding as written,
    // and two words the kit is often asked for.
    std::vector<std::string> words = {"стали", "столов"};
    std::istringstream lines(dic);
    std::string line;
    std::getline(lines, line);  // the count
    while (words.size() < kWords && std::getline(lines, line))
        words.push_back(line.substr(0, line.find('/')));
    for (const std::string& word : words) {
        for (const ClWfAnalysis& reading : dictionary.Analyze(word)) {
            const std::vector<std::string>* flagLines = dictionary.FlagLines(reading.m_lemma);
            std::vector<std::string> forms;
            for (size_t i = 0; flagLines && i < flagLines->size(); ++i)
                for (char flag : (*flagLines)[i])
                    rules.Expand(reading.m_lemma, flag, &forms);
        }
    }
    return 0;
}
