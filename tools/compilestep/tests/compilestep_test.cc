// The compile step: the compiler's progress lines become sink calls (a table
// of lines, fed whole and byte by byte); a child's end maps to the step's
// result; a stand-in compiler run through the step's child runner shows the
// relay, the abort (SIGTERM once IsAborted turns true, stopped either by
// exit 3 or by the signal) and the failures with their log lines; and the
// server file, created from a configuration section as the compile-base
// dialog creates it, runs the compiler beside it with the arguments its
// section gives, or says in the log why its section cannot be used.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlib/services/inidata.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "platform/com/serverfile.h"
#include "platform/win/hresult.h"
#include "platform/win/module.h"
#include "tools/compilestep/basecompilestep.h"
#include "tools/compilestep/childrun.h"
#include "tools/compilestep/linerelay.h"
#include "tools/compilestep/tests/recordingsink.h"

namespace fs = std::filesystem;

namespace {

using Calls = std::vector<std::string>;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(CompileLineRelay, RelaysEachKindOfLineAndSkipsTheRest)
{
    struct Case {
        std::string output;
        Calls calls;
    } cases[] = {
        {"R 0 685\nP 0\nP 12\nT Страница 12\nL 0 готово\nL 1 предупреждение\nL 2 ошибка\n",
         {"R 0 685", "P 0", "P 12", "T 0 Страница 12", "L 0 готово", "L 1 предупреждение", "L 2 ошибка"}},
        {"L -1 not shown by the sink\nL 7 a level as given\n", {"L -1 not shown by the sink", "L 7 a level as given"}},
        {"T\nT \nL 2\nL 2 \n", {"T 0 ", "T 0 ", "L 2 ", "L 2 "}},  // empty texts
        {"T a  b \r\nP 5\r\n", {"T 0 a  b ", "P 5"}},                  // a CR before the LF goes
        {"R -5 2147483647\nP -2147483648\n", {"R -5 2147483647", "P -2147483648"}},
        // Not protocol lines: unknown kinds, no space after the kind, bad,
        // missing, extra or out-of-range numbers, empty lines.
        {"X 1\nP1\nRR 0 1\nP 2147483648\nP 1x\nP +1\nP\nR 1\nR 1 2 3\nL x text\nL\n\n\r\nP 0x10\n", {}},
        // An unterminated tail is never relayed.
        {"P 1\nP 2", {"P 1"}},
    };
    for (const Case& c : cases) {
        ClRecordingSink whole;
        ClCompileLineRelay(&whole).Feed(c.output.data(), c.output.size());
        EXPECT_EQ(whole.m_calls, c.calls) << c.output;

        ClRecordingSink bytes;
        ClCompileLineRelay relay(&bytes);
        for (char byte : c.output)
            relay.Feed(&byte, 1);
        EXPECT_EQ(bytes.m_calls, c.calls) << "byte by byte: " << c.output;
    }
}

TEST(CompileLineRelay, SkipsAnOverlongLineWhole)
{
    ClRecordingSink sink;
    ClCompileLineRelay relay(&sink);
    const std::string longest = "T " + std::string(ClCompileLineRelay::kMaxLine - 2, 'a') + "\n";
    const std::string overlong = "T " + std::string(ClCompileLineRelay::kMaxLine, 'b');
    relay.Feed(longest.data(), longest.size());
    relay.Feed(overlong.data(), overlong.size());
    relay.Feed("bbb\nP 3\n", 8);  // the overlong line's end, then a line of its own
    ASSERT_EQ(sink.m_calls.size(), 2u);
    EXPECT_EQ(sink.m_calls[0].size(), ClCompileLineRelay::kMaxLine + 2) << "recorded as \"T 0 \" and the text";
    EXPECT_EQ(sink.m_calls[1], "P 3");
}

TEST(CompileChildResult, MapsTheCompilersEnds)
{
    struct Case {
        int waitStatus;
        HRESULT result;
    } cases[] = {
        {W_EXITCODE(0, 0), S_OK},        {W_EXITCODE(3, 0), S_FALSE},  {W_EXITCODE(1, 0), E_FAIL},
        {W_EXITCODE(2, 0), E_FAIL},      {W_EXITCODE(255, 0), E_FAIL}, {W_EXITCODE(0, SIGTERM), S_FALSE},
        {W_EXITCODE(0, SIGKILL), E_FAIL}, {W_EXITCODE(0, SIGSEGV), E_FAIL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompileChildResult(c.waitStatus), c.result) << std::hex << c.waitStatus;
}

// Runs the stand-in compiler with a script of its own.
class CompileStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* bin = std::getenv("ORV_TEST_BINDIR");
        m_bin = bin ? bin : ProgramHostFolder();
        m_dir = fs::temp_directory_path() / ("compilestep_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        ::setenv("ORV_STANDIN_SCRIPT", (m_dir / "script").c_str(), 1);
        ::setenv("ORV_STANDIN_ARGS", (m_dir / "args").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("ORV_STANDIN_SCRIPT");
        ::unsetenv("ORV_STANDIN_ARGS");
        fs::remove_all(m_dir);
    }
    void Script(const std::string& text) { std::ofstream(m_dir / "script", std::ios::binary) << text; }

    std::string m_bin;
    fs::path m_dir;
};

TEST_F(CompileStandInTest, RelaysTheChildAndMapsItsEnd)
{
    struct Case {
        const char* name;
        std::string script;
        bool abortAfterFirstPos;
        HRESULT result;
        Calls calls;
    } cases[] = {
        {"compiled", "R 0 2\nT Страница 1\nP 1\nL 1 пропущена\nP 2\n!exit 0", false, S_OK,
         {"R 0 2", "T 0 Страница 1", "P 1", "L 1 пропущена", "P 2"}},
        {"failed", "L 2 нет места\n!exit 1", false, E_FAIL,
         {"L 2 нет места", "L 2 Компиляция не выполнена (код завершения 1)"}},
        {"bad arguments", "!exit 2", false, E_FAIL, {"L 2 Компиляция не выполнена (код завершения 2)"}},
        {"stopped by itself", "P 1\n!exit 3", false, S_FALSE, {"P 1"}},
        // The abort after the first page: SIGTERM, on which the compiler
        // finishes its page, says so and exits 3 (without the signal the
        // stand-in would end with 9, a failure).
        {"aborted", "R 0 3\nP 1\n!wait\nT остановлено\n!exit 3", true, S_FALSE, {"R 0 3", "P 1", "T 0 остановлено"}},
        {"aborted, killed by the signal", "P 1\n!die\nP 2", true, S_FALSE, {"P 1"}},
        {"crashed", "P 1\n!crash", false, E_FAIL, {"P 1", "L 2 Компилятор завершён сигналом 9"}},
        {"output closed early", "P 1\n!close\n!exit 0", false, S_OK, {"P 1"}},
    };
    for (const Case& c : cases) {
        Script(c.script);
        ClRecordingSink sink;
        sink.m_abortAfterFirstPos = c.abortAfterFirstPos;
        EXPECT_EQ(CompileRunChild(m_bin + "/compilestep_standin", {"--progress", "Б"}, &sink), c.result) << c.name;
        EXPECT_EQ(sink.m_calls, c.calls) << c.name;
        EXPECT_GT(sink.m_abortQuestions, 0) << c.name;
        EXPECT_EQ(ReadFile(m_dir / "args"), reinterpret_cast<const char*>(u8"--progress\nБ\n")) << c.name;
    }
}

TEST_F(CompileStandInTest, AProgramThatCannotStartIsLogged)
{
    ClRecordingSink sink;
    EXPECT_EQ(CompileRunChild((m_dir / "missing").string(), {}, &sink), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(sink.m_calls.size(), 1u);
    EXPECT_EQ(sink.m_calls[0].rfind("L 2 Не удалось запустить компилятор", 0), 0u) << sink.m_calls[0];
}

// The server file and the stand-in, as "orvbasemake", in a component folder
// of their own; the configuration names the step as a base's would.
class BaseCompileStepTest : public CompileStandInTest {
protected:
    void SetUp() override
    {
        CompileStandInTest::SetUp();
        m_wasSilent = SfcSetSilentMode(TRUE);
        fs::create_directories(m_dir / "step");
        fs::create_directories(m_dir / fs::path(u8"справка"));  // UTF-8 on disk
        fs::copy_file(m_bin + "/OrvCompileStep.so", m_dir / "step" / "OrvCompileStep.so");
        fs::copy_file(m_bin + "/compilestep_standin", m_dir / "step" / "orvbasemake");
        CoSetComponentFolders({(m_dir / "step").string()});
        const std::string step = "CLSID = {A7B2FCDA-15E1-409B-8931-24BCDBC98EDD},<Dir>\\step\\OrvCompileStep.dll\n";
        std::ofstream(m_dir / "base.ini", std::ios::binary)
            << "[Base]\nCompileDB = [CompileDB]\n"
               "[CompileDB]\nUtil1 = [Step]\nUtil2 = [Defaults]\nUtil3 = [NoTarget]\nUtil4 = [NoRoots]\n"
               "Util5 = [BadRoot]\nUtil6 = [EmptyTitle]\nUtil7 = [BadVerify]\nUtil8 = [NegativeVerify]\n"
               "Util9 = [BadInstalled]\n" +
                   MoreKeys() +
               "[Step]\n" + step +
                   "Name = Компиляция справки\nTarget = <Dir>\\base\nVerify = 5\nThesaurus = <Dir>\\th_ru.dat\nInstalled = 1\n"
                   "Root1 = GIMP=<Dir>\\СПРАВКА\nRoot2 = LibreOffice=<Dir>/help,ru\n"
                   "[Defaults]\n" + step + "Target = <Dir>\\base\nRoot = Pages=<Dir>\n"
                   "[NoTarget]\n" + step + "Root1 = A=<Dir>\n"
                   "[NoRoots]\n" + step + "Target = <Dir>\\base\n"
                   "[BadRoot]\n" + step + "Target = <Dir>\\base\nRoot1 = <Dir>\n"
                   "[EmptyTitle]\n" + step + "Target = <Dir>\\base\nRoot1 = =<Dir>\n"
                   "[BadVerify]\n" + step + "Target = <Dir>\\base\nRoot1 = A=<Dir>\nVerify = 5x\n"
                   "[NegativeVerify]\n" + step + "Target = <Dir>\\base\nRoot1 = A=<Dir>\nVerify = -1\n"
                   "[BadInstalled]\n" + step + "Target = <Dir>\\base\nRoot1 = A=<Dir>\nInstalled = yes\n" +
                   MoreSections(step);
        const std::string init = "Base," + (m_dir / "base.ini").string() + ",,Dir=" + m_dir.string();
        ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&m_ini),
                                 reinterpret_cast<LPBYTE>(const_cast<char*>(init.c_str())), 0),
                  S_OK);
        ASSERT_EQ(m_ini->SetSection("CompileDB"), S_OK);
    }
    void TearDown() override
    {
        if (m_ini)
            m_ini->Release();
        CoSetComponentFolders({});
        SfcSetSilentMode(m_wasSilent);
        CompileStandInTest::TearDown();
    }
    // More keys of "CompileDB" and the sections they name (step: the CLSID line).
    virtual std::string MoreKeys() { return ""; }
    virtual std::string MoreSections(const std::string& step) { return ""; }
    // The step that key of "CompileDB" names, made as the dialog makes it.
    OrvICompileStep* MakeStep(const char* key)
    {
        OrvICompileStep* step = nullptr;
        EXPECT_EQ(m_ini->CreateInstance(nullptr, nullptr, 0, IID_OrvICompileStep, reinterpret_cast<void**>(&step), key,
                                        nullptr, 0),
                  S_OK)
            << key;
        return step;
    }

    ISrvIniData* m_ini = nullptr;
    BOOL m_wasSilent = FALSE;
};

TEST_F(BaseCompileStepTest, RunsTheCompilerBesideItWithItsSectionsArguments)
{
    Script("R 0 1\nP 1\n!exit 0");
    OrvICompileStep* step = MakeStep("Util1");
    ASSERT_NE(step, nullptr);
    LPCSTR name = nullptr;
    ASSERT_EQ(step->GetName(&name), S_OK);
    EXPECT_STREQ(name, "Компиляция справки");
    EXPECT_EQ(step->StartsUnticked(), FALSE);

    ClRecordingSink sink;
    EXPECT_EQ(step->Run(&sink), S_OK);
    EXPECT_EQ(sink.m_calls, (Calls{"R 0 1", "P 1"}));
    // Host paths in UTF-8; a name found whatever its case, the pages'
    // sub-folder passed as given.
    const std::string dir = m_dir.string();
    EXPECT_EQ(ReadFile(m_dir / "args"),
              "--progress\n--verify\n5\n--installed\n--thesaurus\n" + dir + "/th_ru.dat\n" + dir + "/base\n" +
                  reinterpret_cast<const char*>(u8"GIMP=") + dir + reinterpret_cast<const char*>(u8"/справка\n") +
                  "LibreOffice=" + dir + "/help,ru\n");
    step->Release();

    step = MakeStep("Util2");
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->GetName(&name), S_OK);
    EXPECT_STREQ(name, "Компиляция базы");
    EXPECT_EQ(step->Run(&sink), S_OK);
    EXPECT_EQ(ReadFile(m_dir / "args"), "--progress\n" + dir + "/base\nPages=" + dir + "\n") << "no --verify";
    step->Release();
}

TEST_F(BaseCompileStepTest, AnUnusableSectionIsLoggedAndNothingRuns)
{
    struct Case {
        const char* key;
        const char* section;
        const char* log;
    } cases[] = {
        {"Util3", "NoTarget", "L 2 Не задан ключ Target: папка базы"},
        {"Util4", "NoRoots", "L 2 Не заданы корни (ключи Root…)"},
        {"Util5", "BadRoot", "L 2 Неверный корень Root1"},
        {"Util6", "EmptyTitle", "L 2 Неверный корень Root1"},
        {"Util7", "BadVerify", "L 2 Неверное значение Verify: \"5x\""},
        {"Util8", "NegativeVerify", "L 2 Неверное значение Verify: \"-1\""},
        {"Util9", "BadInstalled", "L 2 Неверное значение Installed: \"yes\""},
    };
    Script("!exit 0");
    for (const Case& c : cases) {
        OrvICompileStep* step = MakeStep(c.key);
        ASSERT_NE(step, nullptr) << c.section;
        ClRecordingSink sink;
        EXPECT_EQ(step->Run(&sink), E_FAIL) << c.section;
        ASSERT_EQ(sink.m_calls.size(), 1u) << c.section;
        EXPECT_EQ(sink.m_calls[0].rfind(c.log, 0), 0u) << sink.m_calls[0];
        EXPECT_FALSE(fs::exists(m_dir / "args")) << c.section << ": the compiler was started";
        step->Release();
    }
}

// The real compiler, beside the step as it is installed, on the help pages
// laid out as Debian's packages lay them out (testdata/helplayout): the
// GIMP folder is root and page folder with its pictures in images/; the
// LibreOffice root is the help folder, whose pages under ru/ reach its
// media/ through their <base href>, and whose help.html is not a page.
class RealCompilerStepTest : public BaseCompileStepTest {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("ORV_TEST_SRCDIR");
        m_layouts = fs::path(source ? source : ".") / "testdata" / "helplayout";
        BaseCompileStepTest::SetUp();
        // A link, so that the compiler still finds its libraries and kits in its own folder.
        fs::remove(m_dir / "step" / "orvbasemake");
        fs::create_symlink(fs::path(m_bin) / "orvbasemake", m_dir / "step" / "orvbasemake");
        ::unsetenv("ORV_STANDIN_ARGS");
        fs::create_directories(m_dir / "bases");
    }
    std::string MoreKeys() override { return "UtilHelp = [HelpStep]\nUtilOld = [OldStep]\nUtilNew = [NewStep]\n"; }
    std::string MoreSections(const std::string& step) override
    {
        const std::string target = "Target = <Dir>\\bases\\Help\n";
        return "[HelpStep]\n" + step + target + "Verify = 2\nRoot1 = GIMP=" + (m_layouts / "gimp" / "ru").string() +
               "\nRoot2 = LibreOffice=" + (m_layouts / "libreoffice" / "help").string() + ",ru\n" +
               "[OldStep]\n" + step + target + "Root1 = Old=" + (m_layouts / "gimp" / "ru").string() + "\n" +
               "[NewStep]\n" + step + target + "Root1 = New=<Dir>\\pages\n";
    }

    fs::path m_layouts;
};

TEST_F(RealCompilerStepTest, CompilesTheHelpLayoutsAndFindsTheirPages)
{
    OrvICompileStep* step = MakeStep("UtilHelp");
    ASSERT_NE(step, nullptr);
    ClRecordingSink sink;
    EXPECT_EQ(step->Run(&sink), S_OK);
    step->Release();
    bool counted = false;
    for (const std::string& call : sink.m_calls) {
        EXPECT_NE(call.rfind("L 2 ", 0), 0u) << call;
        if (call.rfind("L 0 страниц: ", 0) == 0) {
            counted = true;
            EXPECT_EQ(call.rfind("L 0 страниц: 2,", 0), 0u) << "help.html is not a page: " << call;
        }
    }
    EXPECT_TRUE(counted) << "the compiler's figures were relayed";

    // The pictures lie where the copied pages' links point.
    const fs::path files = m_dir / "bases" / "Help" / "Files";
    EXPECT_TRUE(fs::exists(files / "ru" / "filters-blur.html"));
    EXPECT_TRUE(fs::exists(files / "ru" / "images" / "filters" / "blur.png"));
    const fs::path page = files / "help" / "ru" / "text" / "swriter" / "anchor.html";
    ASSERT_TRUE(fs::exists(page));
    EXPECT_NE(ReadFile(page).find("<base href=\"../../../\">"), std::string::npos);
    EXPECT_TRUE(fs::exists(page.parent_path() / "../../../media/helpimg/note.png"));
}

TEST_F(RealCompilerStepTest, AnAbortAfterTheFirstPageLeavesTheOldBaseWhole)
{
    // Enough pages that the stop always comes between two of them.
    const fs::path pages = m_dir / "pages";
    fs::create_directories(pages);
    for (int i = 0; i < 300; ++i)
        std::ofstream(pages / ("page" + std::to_string(i) + ".html"))
            << "<html><head><title>Page " << i << "</title></head><body><p>word" << i << " text</p></body></html>\n";

    OrvICompileStep* step = MakeStep("UtilOld");
    ASSERT_NE(step, nullptr);
    ClRecordingSink first;
    ASSERT_EQ(step->Run(&first), S_OK);
    step->Release();
    auto snapshot = [&] {
        std::string listing;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir / "bases"))
            listing += entry.path().string() + " " +
                       (entry.is_regular_file() ? ReadFile(entry.path()) : std::string("(folder)")) + "\n";
        return listing;
    };
    const std::string before = snapshot();

    step = MakeStep("UtilNew");
    ASSERT_NE(step, nullptr);
    ClRecordingSink aborted;
    aborted.m_abortAfterFirstPos = true;
    EXPECT_EQ(step->Run(&aborted), S_FALSE);
    step->Release();
    EXPECT_EQ(snapshot(), before) << "the old base, whole, and no fresh folder left beside it";
}
