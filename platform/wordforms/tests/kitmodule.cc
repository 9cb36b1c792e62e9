/*
 * Binds the exported functions of a shared module through dlopen and dlsym and gives tests plain
 * C++ values in place of its raw buffers. A lookup runs from TestLexemes through LexForm into the
 * buffers of ClTestEntries, and Read turns the filled entries into strings and numbers. The
 * dictionary helpers convert Windows-1251 literals with TestIconv and store the result in a
 * ClTestFolder, which must outlive every use of the paths it returned.
 */
#include "platform/wordforms/tests/kitmodule.h"

#include <dlfcn.h>
#include <ftw.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

ClTestKitModule::ClTestKitModule(const char* fileName)
{
    const char* binDir = std::getenv("ORV_TEST_BINDIR");
    const std::string path = std::string(binDir != nullptr ? binDir : ".") + "/" + fileName;
    m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // On failure the pointers keep their null initialisers, so callers check IsLoaded before
    // calling through them.
    if (m_module == nullptr)
        return;
    auto bind = [this](const char* name) { return dlsym(m_module, name); };
    m_init = reinterpret_cast<PFN_WFInit>(bind("WFInit"));
    m_openMdt = reinterpret_cast<PFN_WFOpenMdt>(bind("WFOpenMdt"));
    m_openUdr = reinterpret_cast<PFN_WFOpenUdr>(bind("WFOpenUdr"));
    // Both shapes are exported under one name and dlsym knows no types, so the file name picks the
    // signature. LexForm later tells the shapes apart by which pointer is set.
    if (std::strcmp(fileName, "InWF32ML_16.so") == 0)
        m_lexForm3 = reinterpret_cast<PFN_WFLexForm3>(bind("WFLexForm"));
    else
        m_lexForm12 = reinterpret_cast<PFN_WFLexForm12>(bind("WFLexForm"));
    m_allForms = reinterpret_cast<PFN_WFAllForms>(bind("WFAllForms"));
    m_closeMdt = reinterpret_cast<PFN_WFClose>(bind("WFCloseMdt"));
    m_closeUdr = reinterpret_cast<PFN_WFClose>(bind("WFCloseUdr"));
    m_terminate = reinterpret_cast<PFN_WFClose>(bind("WFTerminate"));
}

ClTestKitModule::~ClTestKitModule()
{
    // Handles are not closed here: m_terminate has to be called while the module is still mapped,
    // since the bound pointers die with it.
    if (m_module != nullptr)
        dlclose(m_module);
}

int ClTestKitModule::LexForm(int handle, const char* word, unsigned short* count, WFENTRY* entries) const
{
    if (m_lexForm3 != nullptr) {
        int mode = 1;
        return m_lexForm3(handle, word, &mode, count, entries);
    }
    return m_lexForm12(handle, word, count, entries);
}

ClTestEntries::ClTestEntries()
{
    // The filler makes untouched entries visible: an idHigh that was never written reads
    // 0xDEADBEEF, not 0. Each entry points into this object's own m_text.
    for (int i = 0; i < WF_MAX_ENTRIES; ++i) {
        std::memset(m_text[i], 0x55, WF_TEXT_SIZE);
        m_entries[i] = WFENTRY{m_text[i], -7, 0xDEADBEEF, 0xDEADBEEF};
    }
}

std::vector<ClTestLexeme> ClTestEntries::Read(unsigned short count) const
{
    std::vector<ClTestLexeme> lexemes;
    // Bounded by the array as well as by count, so too large a count cannot read past the entries.
    // strnlen does the same for a text left without a terminator.
    for (unsigned short i = 0; i < count && i < WF_MAX_ENTRIES; ++i) {
        const WFENTRY& e = m_entries[i];
        lexemes.push_back(ClTestLexeme{std::string(e.text, strnlen(e.text, WF_TEXT_SIZE)), e.pos, e.id, e.idHigh});
    }
    return lexemes;
}

std::pair<int, std::vector<ClTestLexeme>> TestLexemes(const ClTestKitModule& kit, int handle, const char* word)
{
    ClTestEntries entries;
    // Carries the capacity in and the number of entries out.
    unsigned short count = WF_MAX_ENTRIES;
    const int rc = kit.LexForm(handle, word, &count, entries.Get());
    return {rc, entries.Read(count)};
}

std::vector<std::string> TestSplitForms(const char* output)
{
    std::vector<std::string> forms;
    // Each string ends in a zero byte and an empty string ends the list: "a\0b\0\0" gives "a" and
    // "b".
    for (const char* p = output; *p != '\0'; p += std::strlen(p) + 1)
        forms.emplace_back(p);
    return forms;
}

ClTestFolder::ClTestFolder()
{
    // mkdtemp overwrites the X characters in place, so this has to be a writable array.
    char pattern[] = "/tmp/orv_wf_XXXXXX";
    const char* made = mkdtemp(pattern);
    m_path = made != nullptr ? made : "";
}

ClTestFolder::~ClTestFolder()
{
    if (m_path.empty())
        return;
    // FTW_DEPTH visits the contents before their folder, which remove can delete only once empty;
    // FTW_PHYS keeps the walk from following symbolic links.
    nftw(
        m_path.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 8,
        FTW_DEPTH | FTW_PHYS);
}

std::string ClTestFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = m_path + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string TestIconv(const std::string& text, const char* from, const char* to)
{
    // iconv_open takes the target charset first.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string in = text;
    // Room for growth: a Cyrillic letter is one byte in Windows-1251 and two in UTF-8. For that
    // letter the buffer has 8 bytes, 6 stay unused, and the final resize leaves 2.
    std::string out(in.size() * 4 + 4, '\0');
    char* inp = in.data();
    char* outp = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return std::string();
    out.resize(out.size() - outLeft);
    return out;
}

// Nouns: K (стол), N (сталь, the noun стать); verbs: L (стать).
const char* const kTestAffRules = R"(SFX K Y 3
SFX K   0   а    [^ь]
SFX K   0   ы    [^ь]
SFX K   0   ов   [^ь]
SFX N Y 2
SFX N   ь   и    ь
SFX N   ь   ью   ь
SFX L Y 3
SFX L   ть  л    ть
SFX L   ть  ла   ть
SFX L   ть  ли   ть
)";

// "стали" arises twice: N turns "сталь" into it, and L does so from "стать".
const std::vector<std::string> kTestDicLines = {
    "стол/K", "стать/NL", "сталь/N", "кино", "Москва/K",
};

std::string TestWriteDictionary(const ClTestFolder& folder, const std::string& name, const char* charset,
                                const char* setName, const std::vector<std::string>& lines)
{
    std::string dic = std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines)
        dic += line + "\n";
    // The SET line is plain ASCII and is added after conversion. Its charset name is separate
    // because hunspell and iconv may spell one charset differently, as with microsoft-cp1251 and
    // CP1251.
    folder.Write(name + ".aff", "SET " + std::string(setName) + "\n" + TestIconv(kTestAffRules, "CP1251", charset));
    folder.Write(name + ".dic", TestIconv(dic, "CP1251", charset));
    return folder.Path() + "/" + name;
}
