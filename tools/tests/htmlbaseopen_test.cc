// A compiled base as the engine opens it: every key of the configuration
// that the opening needs, removed in turn, fails the open at its stage; a
// root without pages still gives a base that opens; the check of --verify
// runs on the fresh base before it is exchanged; a stop or a lock held by
// another leaves the old base whole, with nothing left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/tracehook.h"
#include "classlib/services/errchain.h"
#include "classlib/services/inidata.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/win/adminlock.h"
#include "platform/win/winpath.h"
#include "tools/htmlbase/baseswap.h"
#include "tools/htmlbase/baseverify.h"
#include "tools/tests/htmlbasekit.h"

namespace fs = std::filesystem;

namespace {

using htmlbasetest::ClTestCompile;

// The hook is a plain function with no context argument, so what it catches goes to a global,
// which the test clears before each open.
std::vector<std::string> g_lines;

void CatchLine(const char* line)
{
    g_lines.push_back(line);
}

using htmlbasetest::ReadHostFile;

// The configuration without the line of key (the first one).
std::string WithoutKey(const std::string& text, const std::string& key)
{
    // The leading CRLF ties the match to a line start and the " =" ends the name, so a key is not
    // found inside a longer one. A key on the very first line of the text is not found.
    const size_t at = text.find("\r\n" + key + " =");
    if (at == std::string::npos)
        return text;
    // Searching from at + 2 skips the CRLF the match began with. In "A = 1\r\nDBID = 7\r\nB = 2"
    // at is 5 and end is 15, and cutting between them leaves "A = 1\r\nB = 2" with one line break.
    // The key's line must close with a CRLF, since substr at npos throws.
    const size_t end = text.find("\r\n", at + 2);
    return text.substr(0, at) + text.substr(end);
}

// Everything in the folder beside the base but the base itself.
std::vector<std::string> Leftovers(const ClTestCompile& compile)
{
    std::vector<std::string> names;
    // The listing is not recursive: it shows what lies next to the base, such as an unfinished
    // folder, and not what is inside it.
    for (const auto& entry : fs::directory_iterator(compile.Parent()))
        if (entry.path().filename() != "base")
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(CompiledBaseOpen, EachRequiredKeyRemovedFailsAtItsStage)
{
    ClTestCompile compile;
    ASSERT_EQ(compile.Run(), ClCompileResult::kDone);
    const std::string text = ReadHostFile(compile.IniPath());
    // Each key is paired with the stage number the trace must show. MainDictKey, SynDictKey and
    // MorphPath share 120101, so there the stage alone does not tell which key was missing.
    const struct {
        const char* m_key;
        int m_stage;
    } cases[] = {
        {"DBID", 0},           {"CDRomLabel", 20000},  {"CDRomTitle", 30000},  {"DBPATH", 40000},
        {"DEFPATH", 60000},    {"RubPath", 120001},    {"MainDictKey", 120101}, {"SynDictKey", 120101},
        {"MorphPath", 120101}, {"PortfPath", 120201},  {"MarksPath", 120301},   {"HistPath", 120401},
    };
    SRV_TRACE_HOOK previous = SrvSetTraceHook(CatchLine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_key);
        const std::string broken = WithoutKey(text, c.m_key);
        // WithoutKey returns the text unchanged when it finds no such key; without this check a
        // renamed key would show up as a puzzling successful open.
        ASSERT_NE(broken, text);
        const std::string path = compile.Parent() + "broken.ini";
        // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
        // closed before Open reads it.
        std::ofstream(path, std::ios::binary) << broken;
        g_lines.clear();
        ClCompiledBase base;
        EXPECT_FALSE(base.Open(path, ClTestCompile::Section()));
        // The comma closes the number, so that stage 20000 would not match a line about stage
        // 200001.
        const std::string stage = "stage " + std::to_string(c.m_stage) + ",";
        EXPECT_TRUE(std::any_of(g_lines.begin(), g_lines.end(),
                                [&](const std::string& line) { return line.find(stage) != std::string::npos; }))
            << testing::PrintToString(g_lines);
    }
    SrvSetTraceHook(previous);
    CleareError();
    // The control case: the untouched configuration opens with the same section, which ties the
    // failures above to the removed keys.
    ClCompiledBase whole;
    EXPECT_TRUE(whole.Open(compile.IniPath(), ClTestCompile::Section()));
}

TEST(CompiledBaseOpen, ARootWithoutPagesStillOpens)
{
    ClTestCompile compile;
    const std::string images = htmlbasetest::FixtureFolder() + "/images";
    // The check is asked for 5 pages though the root has none; the compilation must still end as
    // done, with the image copied.
    ASSERT_EQ(compile.Run({{"Картинки", images, images}}, 5), ClCompileResult::kDone);
    EXPECT_EQ(compile.m_figures.m_pages, 0);
    EXPECT_TRUE(fs::exists(compile.Target() + "/Files/images/wave.png"));
    ClCompiledBase base;
    ASSERT_TRUE(base.Open(compile.IniPath(), ClTestCompile::Section()));
    EXPECT_TRUE(base.Find("книга").empty());
}

TEST(CompiledBaseOpen, AStopLeavesTheOldBaseWhole)
{
    ClTestCompile compile;
    ASSERT_EQ(compile.Run(), ClCompileResult::kDone);
    const std::string before = ReadHostFile(compile.IniPath());
    // A new sink drops the positions of the first run, which would otherwise count towards the
    // stop. It also sets m_stopAfter back to -1, so the limit has to be set after it.
    compile.m_sink = {};
    // With 1 the sink asks for the stop once a second position has come in, as 2 > 1, so the
    // compilation is already under way.
    compile.m_sink.m_stopAfter = 1;
    EXPECT_EQ(compile.Run(), ClCompileResult::kStopped);
    EXPECT_EQ(ReadHostFile(compile.IniPath()), before) << "the old base's own id stays";
    EXPECT_EQ(Leftovers(compile), std::vector<std::string>{});
    ClCompiledBase base;
    ASSERT_TRUE(base.Open(compile.IniPath(), ClTestCompile::Section()));
    EXPECT_FALSE(base.Find("книга").empty());
}

TEST(CompiledBaseOpen, TheCheckRunsOnTheFreshBaseBeforeTheExchange)
{
    ClTestCompile compile;
    ASSERT_EQ(compile.Run({}, 2), ClCompileResult::kDone);
    const std::vector<std::string>& texts = compile.m_sink.m_texts;
    const auto check = std::find(texts.begin(), texts.end(), "Проверка базы");
    const auto swap = std::find(texts.begin(), texts.end(), "Замена базы");
    ASSERT_NE(check, texts.end());
    // The sink keeps texts in the order of the calls, so comparing iterators compares times: the
    // check was announced before the exchange.
    EXPECT_LT(check, swap);
    EXPECT_EQ(compile.m_sink.Count(kCompileInfo, "проверено страниц поиском: 2"), 1);
    // The configuration kept names the target, not the folder it was checked in.
    const std::string ini = ReadHostFile(compile.IniPath());
    EXPECT_EQ(ini.find(".new-"), std::string::npos);
}

TEST(CompiledBaseOpen, ALockHeldByAnotherLeavesTheOldBaseWhole)
{
    ClTestCompile compile;
    ASSERT_EQ(compile.Run(), ClCompileResult::kDone);
    const std::string before = ReadHostFile(compile.IniPath());
    ClAdminLock other;
    // The lock file lies inside the base's folder, so the first compilation has to create that
    // folder before the lock can be taken. Acquire gives 0 on success.
    ASSERT_EQ(other.Acquire(compile.Target() + "/" + kBaseLockName), 0);
    // Cleared so that the error counted below can come only from the refused run.
    compile.m_sink = {};
    EXPECT_EQ(compile.Run(), ClCompileResult::kFailed);
    EXPECT_EQ(compile.m_sink.Count(kCompileError, "база не заблокирована"), 1);
    EXPECT_EQ(ReadHostFile(compile.IniPath()), before);
    EXPECT_EQ(Leftovers(compile), std::vector<std::string>{});
    ASSERT_EQ(other.Release(), 0);
}

TEST(CompiledBaseOpen, AFolderThatIsNoBaseIsLeftAlone)
{
    ClTestCompile compile;
    // The target exists before the compilation but holds just a foreign file, so replacing the
    // folder would lose it.
    fs::create_directories(compile.Target());
    std::ofstream(compile.Target() + "/notes.txt") << "mine";
    EXPECT_EQ(compile.Run(), ClCompileResult::kFailed);
    EXPECT_EQ(compile.m_sink.Count(kCompileError, "не база"), 1);
    EXPECT_EQ(ReadHostFile(compile.Target() + "/notes.txt"), "mine");
    EXPECT_EQ(Leftovers(compile), std::vector<std::string>{});
}

TEST(CompiledBaseOpen, MissingRootsAreLogged)
{
    ClTestCompile compile;
    // A root whose folder does not exist is a warning and not a failure: the result is still
    // kDone.
    EXPECT_EQ(compile.Run({{"Нет", compile.Parent() + "none", compile.Parent() + "none"}}), ClCompileResult::kDone);
    EXPECT_EQ(compile.m_sink.Count(kCompileWarning, "нет папки корня"), 1);
}

}  // namespace

// The base's configuration names the base compiler's step for the
// compile-base dialog, with the roots, pages, thesaurus and check this
// compilation took, so that compiling it again from its window repeats it.
TEST(CompiledBaseOpen, TheBaseNamesTheCompileStepThatRepeatsItsCompilation)
{
    // Sources on a drive the configuration can name: copies in the
    // compilation's temporary folder.
    ClTestCompile compile;
    const fs::path sources = fs::path(compile.Parent()) / "src";
    // Links are copied as links. Following them instead could copy without end where a link leads
    // back to a folder above it.
    fs::copy(htmlbasetest::FixtureFolder(), sources, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::copy_file(htmlbasetest::ThesaurusPath(), fs::path(compile.Parent()) / "th.dat");
    // The root's folder and its starting folder differ here, so that the Root1 line expected below
    // has to show the second relative to the first, as ",images".
    ASSERT_EQ(compile.Run({{"Картинки", sources.string(), (sources / "images").string()}}, 2,
                          compile.Parent() + "th.dat"),
              ClCompileResult::kDone);
    std::string target;
    std::string folder;
    std::string thesaurus;
    ASSERT_TRUE(WinPathFromHost(compile.Target(), &target));
    ASSERT_TRUE(WinPathFromHost(sources.string(), &folder));
    ASSERT_TRUE(WinPathFromHost(compile.Parent() + "th.dat", &thesaurus));
    const std::string text = ReadHostFile(compile.IniPath());
    EXPECT_NE(text.find("[St\\base\\base\\CompileDB]\r\nUtil1 = [St\\base\\base\\CompileBase]\r\n"), std::string::npos);
    const std::string step = "[St\\base\\base\\CompileBase]\r\n"
                             "CLSID = {A7B2FCDA-15E1-409B-8931-24BCDBC98EDD},<CommonComponentPath>\\OrvCompileStep.dll\r\n"
                             "Name = Компиляция базы\r\n"
                             "Target = " + target + "\r\n"
                             "Root1 = Картинки=" + folder + ",images\r\n"
                             "Thesaurus = " + thesaurus + "\r\n"
                             "Verify = 2\r\n";
    // The CRLF in front finds the section's own header and not the mention of it in the Util1
    // line, where "= " precedes the bracket. The comparison then starts at + 2, past that CRLF,
    // and covers the lines in their exact order.
    const size_t at = text.find("\r\n[St\\base\\base\\CompileBase]\r\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + 2, step.size()), step);
}
