/*
 * Measures a clean recompile of a base, then repeats it with one chosen call failing and judges
 * what is left. Prepare must succeed before Run: it keeps the earlier base's files in memory and
 * counts the calls that can fail. Each Run loads those files into a new test environment, so runs
 * do not affect one another. A finished compile is judged by CheckBase, a failed one by comparing
 * the files left with those kept.
 */
#include "tools/tests/compilefaultkit.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "classlib/services/errchain.h"
#include "tools/checker.h"
#include "tools/checkwordindex.h"
#include "tools/htmlbase/baseconfig.h"
#include "tools/htmlbase/baseverify.h"

namespace compilefault {

namespace {

// The base has this folder to itself, so Run can take a second entry here for a leftover fresh
// folder.
const char kParent[] = "/b";
const char kTarget[] = "/b/Help";

// Keeps only the error lines, for the outcome's log, and never asks the compiler to stop.
class ClErrorLog : public ClCompileSink {
public:
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void SetText(const std::string&) override {}
    void Log(int level, const std::string& text) override
    {
        if (level == kCompileError)
            m_errors += text + "\n";
    }
    bool IsStopped() override { return false; }

    std::string m_errors;
};

void WriteHostFile(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Whether the fresh folder beside the target holds the word index's first file.
bool IndexBegun(ClTestEnv& env)
{
    std::vector<ClOsDirEntry> entries;
    if (env.ListDir(kParent, &entries) != 0)
        return false;
    ClOsFileInfo info;
    for (const ClOsDirEntry& entry : entries) {
        // The rest of the fresh folder's name varies, so only its beginning is compared.
        if (entry.m_name.rfind(".Help.new-", 0) == 0 &&
            env.Stat(std::string(kParent) + "/" + entry.m_name + "/Morph/Morph.voc", &info) == 0)
            return true;
    }
    return false;
}

}  // namespace

ClCompileFaults::ClCompileFaults(std::vector<ClHtmlRoot> roots, std::string thesaurus, int verify, std::string word)
    : m_roots(std::move(roots)), m_thesaurus(std::move(thesaurus)), m_verify(verify), m_word(std::move(word))
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvcompilefaultsXXXXXX";
    // mkdtemp puts the real name into folder in place of the six X's.
    m_dictionary = ::mkdtemp(folder.data()) ? folder : "";
    const std::string stem = m_dictionary + "/small";
    // The first line of a .dic file is its word count, here 2.
    const std::u8string words = u8"2\nкнига\nдом\n";
    WriteHostFile(stem + ".aff", "SET UTF-8\n");
    WriteHostFile(stem + ".dic", std::string_view(reinterpret_cast<const char*>(words.data()), words.size()));
    const char* before = std::getenv("ORV_HUNSPELL_DICT");
    // Copied at once, since setenv below may invalidate the pointer. The newline marks "unset", so
    // that a variable set to an empty value is restored as empty and not removed.
    m_dictionaryBefore = before ? before : "\n";
    setenv("ORV_HUNSPELL_DICT", stem.c_str(), 1);
}

ClCompileFaults::~ClCompileFaults()
{
    if (m_dictionaryBefore == "\n")
        unsetenv("ORV_HUNSPELL_DICT");
    else
        setenv("ORV_HUNSPELL_DICT", m_dictionaryBefore.c_str(), 1);
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!m_dictionary.empty())
        std::filesystem::remove_all(m_dictionary, ignored);
}

ClCompileResult ClCompileFaults::Compile(ClTestEnv& env, std::string* log)
{
    ClTestEnvScope scope(&env);
    ClHtmlBaseRequest request;
    request.m_target = kTarget;
    request.m_roots = m_roots;
    request.m_thesaurus = m_thesaurus;
    request.m_verify = m_verify;
    ClErrorLog sink;
    const ClCompileResult result = ClCompileHtmlBase(request, &sink);
    *log = sink.m_errors;
    // Errors of this run are dropped, so that they do not carry over into the next compile or
    // check.
    CleareError();
    return result;
}

// Walks down the folders, building names such as "Morph/Morph.voc". Folders get no entry of their
// own, so an empty one goes unnoticed, and a folder that cannot be listed adds nothing.
void ClCompileFaults::Collect(ClTestEnv& env, const std::string& folder, const std::string& relative, Files* files)
{
    std::vector<ClOsDirEntry> entries;
    if (env.ListDir(folder, &entries) != 0)
        return;
    for (const ClOsDirEntry& entry : entries) {
        const std::string name = relative.empty() ? entry.m_name : relative + "/" + entry.m_name;
        if (entry.m_isDir) {
            Collect(env, folder + "/" + entry.m_name, name, files);
        } else {
            // The read's result is ignored: a file that cannot be read still gets an entry, and
            // its missing bytes then show as a difference.
            std::string bytes;
            (void)env.GetFile(folder + "/" + entry.m_name, &bytes);
            (*files)[name] = bytes;
        }
    }
}

// The checks' return values are dropped, as the verdict rests on the problems they collect; only
// the first is reported. The base is opened and queried only when there are none.
std::string ClCompileFaults::CheckBase(ClTestEnv& env)
{
    ClTestEnvScope scope(&env);
    std::vector<std::string> problems;
    const std::string root = kTarget;
    for (const char* store :
         {"Attrib/ATTRIB.DBS", "Rub/REFBOOK.DBS", "Portf/PORTFOL.DBS", "Marks/BOOKMRK.DBS", "Hist/SEARCH.DBS"})
        (void)ClCheckDatabase(root + "/" + store, &problems);
    (void)ClCheckWordIndex(root + "/Morph", &problems);
    CleareError();
    if (!problems.empty())
        return "the checker: " + problems.front();
    ClCompiledBase base;
    const bool opened = base.Open(root + "/Help.ini", ClBaseIniSection("Help"));
    const bool found = opened && !base.Find(m_word).empty();
    CleareError();
    if (!opened)
        return "the base does not open";
    return found ? std::string() : "a query finds nothing";
}

bool ClCompileFaults::Prepare(std::string* why)
{
    ClTestEnv env;
    (void)env.MakeDir(kParent);
    (void)env.MakeDir("/tmp");
    std::string log;
    if (Compile(env, &log) != ClCompileResult::kDone) {
        *why = "the earlier base was not compiled: " + log;
        return false;
    }
    // Taken before the recompile, which puts a new base in the same place.
    Collect(env, kTarget, "", &m_earlier);
    const uint64_t before = env.Calls(kFailedOps);
    uint64_t seen = 0;
    // Runs before each failable call and arms itself again for the next one until the index has
    // begun. If the index file appears between calls 500 and 501, seen is 501 there and the watch
    // ends. It captures itself and seen by reference, so both must live until the compile is over.
    std::function<void(ClTestEnv&)> watch = [&](ClTestEnv& e) {
        ++seen;
        if (IndexBegun(e))
            m_storesClosedAt = seen;
        else
            e.BeforeCall(kFailedOps, 1, watch);
    };
    env.BeforeCall(kFailedOps, 1, watch);
    if (Compile(env, &log) != ClCompileResult::kDone) {
        *why = "a clean recompile failed: " + log;
        return false;
    }
    // The environment's count includes the first compile, so only the difference belongs to the
    // recompile.
    m_calls = env.Calls(kFailedOps) - before;
    *why = CheckBase(env);
    return why->empty();
}

ClFaultOutcome ClCompileFaults::Run(uint64_t nth, int err)
{
    ClTestEnv env;
    (void)env.MakeDir("/tmp");
    for (const auto& [name, bytes] : m_earlier)
        (void)env.PutFile(std::string(kTarget) + "/" + name, bytes);
    // Read after the earlier files are loaded, so that calls made by loading them are not counted.
    const uint64_t before = env.Calls(kFailedOps);
    env.FailCall(kFailedOps, nth, err);
    ClFaultOutcome outcome;
    outcome.m_done = Compile(env, &outcome.m_log) == ClCompileResult::kDone;
    // For an nth one past the recompile's last call nothing fails, and this stays false.
    outcome.m_fired = env.Calls(kFailedOps) - before >= nth;
    // A fault not yet used up would otherwise strike during the checks below.
    env.ClearFault();

    std::vector<ClOsDirEntry> beside;
    (void)env.ListDir(kParent, &beside);
    // Holds for finished and failed compiles alike. A problem found further down replaces this
    // one.
    if (beside.size() != 1)
        outcome.m_problem = "the fresh folder is left beside the base";
    if (outcome.m_done) {
        const std::string check = CheckBase(env);
        if (!check.empty())
            outcome.m_problem = "done, but " + check;
        return outcome;
    }
    Files left;
    Collect(env, kTarget, "", &left);
    for (const auto& [name, bytes] : m_earlier) {
        const auto found = left.find(name);
        // Catches both a lost file and an altered one.
        if (found == left.end() || found->second != bytes) {
            outcome.m_problem = "failed, and the earlier base's " + name + " changed";
            return outcome;
        }
    }
    // Every earlier file was found above, so a different count can only mean additional files.
    if (left.size() != m_earlier.size())
        outcome.m_problem = "failed, and the earlier base holds new files";
    return outcome;
}

}  // namespace compilefault
