// The compile-base run without a window: steps of the test step server
// file, listed from a configuration, run on the worker thread with the run
// as their sink. The view double records what reaches it and on which
// thread; the queue double stands for the GUI thread's message queue and is
// pumped by the test, which is the GUI thread. The question is a scripted
// message box that may pump the queue while it is open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "classlib/services/inidata.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "platform/com/serverfile.h"
#include "shell/admin/orvcompilerun.h"
#include "shell/admin/orvcompilesteps.h"
#include "shell/tests/compiletestkit.h"

using compiletest::CompileSections;
using compiletest::StepSpec;

namespace {

namespace fs = std::filesystem;

// Everything that reached the view, each call checked to come on the
// thread that made the view.
class ClViewDouble final : public ClOrvCompileView {
public:
    void ShowPicture(int step, UINT bitmap) override
    {
        Check();
        m_pictures[step] = bitmap;
        m_events.push_back("pic " + std::to_string(step) + " " + std::to_string(bitmap));
    }
    void ShowStatus(const CString& text) override
    {
        Check();
        m_statuses.push_back(text.GetString());
    }
    void SetBarRange(int low, int high) override
    {
        Check();
        m_bar.push_back("range " + std::to_string(low) + " " + std::to_string(high));
    }
    void SetBarPos(int pos) override
    {
        Check();
        m_bar.push_back("pos " + std::to_string(pos));
    }
    void SetBarStep(int step) override
    {
        Check();
        m_bar.push_back("step " + std::to_string(step));
    }
    void AppendLog(const CString& text) override
    {
        Check();
        m_log += text.GetString();
        m_events.push_back("log");
    }
    void RunEnded(BOOL aborted) override
    {
        Check();
        m_ended = true;
        m_aborted = aborted;
    }

    std::map<int, UINT> m_pictures;
    std::vector<std::string> m_events;
    std::vector<std::string> m_statuses;
    std::vector<std::string> m_bar;
    std::string m_log;
    bool m_ended = false;
    BOOL m_aborted = FALSE;
    int m_offThread = 0;

private:
    void Check()
    {
        if (std::this_thread::get_id() != m_gui)
            ++m_offThread;
    }
    std::thread::id m_gui = std::this_thread::get_id();
};

// The GUI thread's queue: calls kept in order until the test pumps them.
class ClQueueDouble final : public ClOrvCompileQueue {
public:
    void Post(std::function<void()> call) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back(std::move(call));
        m_arrived.notify_all();
    }
    void PostEnd() override
    {
        Post([this] {
            if (m_pRun != nullptr)
                m_pRun->OnEnded();
        });
    }
    // Runs queued calls until done() holds (checked after each) or five
    // seconds pass; whether it held.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            std::function<void()> call;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                if (!m_arrived.wait_until(hold, limit, [this] { return !m_calls.empty(); }))
                    return false;
                call = std::move(m_calls.front());
                m_calls.pop_front();
            }
            call();
        }
        return true;
    }
    ClOrvCompileRun* m_pRun = nullptr;

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::deque<std::function<void()>> m_calls;
};

// The question's box: recorded, answered, and while "open" it may pump.
class ClQuestion {
public:
    ClQuestion() : m_previous(SfcSetMessageBoxHook(&ClQuestion::Show)) { s_current = this; }
    ~ClQuestion()
    {
        SfcSetMessageBoxHook(m_previous);
        s_current = nullptr;
    }
    int m_answer = IDNO;
    std::function<void()> m_whileOpen;
    std::vector<std::string> m_shown;

private:
    static int Show(HWND, LPCSTR text, LPCSTR caption, UINT type)
    {
        s_current->m_shown.push_back(std::string(text) + "|" + (caption ? caption : "") + "|" + std::to_string(type));
        if (s_current->m_whileOpen)
            s_current->m_whileOpen();
        return s_current->m_answer;
    }
    static inline ClQuestion* s_current = nullptr;
    SFC_MESSAGEBOX_HOOK m_previous;
};

class CompileRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int serial = 0;
        m_dir = fs::temp_directory_path() / ("compilerun_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        CoSetComponentFolders({compiletest::StepsDir().string()});
    }
    void TearDown() override
    {
        m_run.reset();
        m_steps.reset();
        if (m_ini != nullptr)
            m_ini->Release();
        m_ini = nullptr;
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
    }
    // The configuration text after the base's own section "Base" (with
    // baseKeys), standing on that section.
    void Configure(const std::string& text, const std::string& baseKeys = "")
    {
        if (m_ini != nullptr)
            m_ini->Release();
        m_ini = nullptr;
        std::ofstream(m_dir / "base.ini", std::ios::binary) << "[Base]\nDBName = B\n" << baseKeys << text;
        const std::string init = "Base," + (m_dir / "base.ini").string();
        ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&m_ini),
                                 reinterpret_cast<LPBYTE>(const_cast<char*>(init.c_str())), 0),
                  S_OK);
        m_steps = std::make_unique<ClOrvCompileSteps>();
        m_steps->Load(m_ini);
    }
    void ConfigureSteps(const std::vector<StepSpec>& steps) { Configure(CompileSections("Base\\CompileDB", "", steps)); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const SOrvCompileStep& step : m_steps->All())
            names.push_back(std::string(step.m_strName.GetString()) + (step.m_bTicked ? "" : " (unticked)"));
        return names;
    }
    void Start()
    {
        m_run = std::make_unique<ClOrvCompileRun>(&m_view, &m_queue);
        m_queue.m_pRun = m_run.get();
        ASSERT_TRUE(m_run->Start(m_steps->All()));
        EXPECT_TRUE(m_run->IsRunning());
    }
    bool PumpToEnd()
    {
        return m_queue.PumpUntil([this] { return m_view.m_ended; });
    }
    std::vector<UINT> Pictures() const
    {
        std::vector<UINT> pictures;
        for (const auto& [step, picture] : m_view.m_pictures)
            pictures.push_back(picture);
        return pictures;
    }

    fs::path m_dir;
    ISrvIniData* m_ini = nullptr;
    std::unique_ptr<ClOrvCompileSteps> m_steps;
    ClViewDouble m_view;
    ClQueueDouble m_queue;
    std::unique_ptr<ClOrvCompileRun> m_run;
};

// Five ticked steps, each taking a while.
std::vector<StepSpec> FiveSlowSteps()
{
    std::vector<StepSpec> steps;
    for (int i = 1; i <= 5; ++i)
        steps.push_back({"S" + std::to_string(i), "Name = Шаг " + std::to_string(i) + "\nSleepMs = 60\n"});
    return steps;
}

TEST_F(CompileRunTest, ListsTheUtilEntriesInOrderLeavingOutThoseThatGiveNoStep)
{
    std::string steps = CompileSections(
        "Base\\CompileDB", "",
        {{"A", "Name = Первый\n"}, {"B", "Name = Второй\nUnticked = 1\n"}, {"C", "Name = Отказ\nRefuse = 1\n"},
         {"D", "Name = Третий\n"}});
    // Another key naming a step, and an entry naming no section.
    const std::string head = "[Base\\CompileDB]\n";
    steps.insert(head.size(), "Other = [A]\nUtil0 = [Missing]\n");
    Configure(steps);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Первый", "Второй (unticked)", "Третий"}));
    LPCSTR path = nullptr;
    ASSERT_EQ(m_ini->GetSectionPath(&path), S_OK);
    EXPECT_STREQ(path, "Base") << "the configuration is left where it stood";
}

TEST_F(CompileRunTest, FindsCompileDbAsASubSectionOrThroughAKey)
{
    const struct {
        const char* what;
        std::string baseKeys;
        std::string text;
        size_t count;
    } cases[] = {
        {"sub-section", "", CompileSections("Base\\CompileDB", "", {{"A", "Name = А\n"}}), 1},
        {"key", "CompileDB = [Steps]\n", CompileSections("Steps", "", {{"A", "Name = А\n"}, {"B", "Name = Б\n"}}), 2},
        {"none", "", "[Other]\nUtil1 = [A]\n", 0},
        {"empty", "", "[Base\\CompileDB]\n", 0},
    };
    for (const auto& c : cases) {
        Configure(c.text, c.baseKeys);
        EXPECT_EQ(m_steps->GetCount(), static_cast<int>(c.count)) << c.what;
    }
}

TEST_F(CompileRunTest, EachResultPicksItsPictureAndUntickedStepsAreSkippedWhenReached)
{
    const struct {
        const char* result;
        UINT picture;
    } cases[] = {
        {"0", IDB_COMPILE_DONE},          {"2", IDB_COMPILE_DONE},          {"1", IDB_COMPILE_SECOND},
        {"0x80004005", IDB_COMPILE_FAILED}, {"0x8007000E", IDB_COMPILE_FAILED},
    };
    std::vector<StepSpec> steps;
    std::vector<UINT> expected;
    for (const auto& c : cases) {
        steps.push_back({"R" + std::string(c.result), "Name = " + std::string(c.result) + "\nResult = " + c.result + "\n"});
        expected.push_back(c.picture);
    }
    // A failure does not stop the run; the unticked step waits its turn.
    steps.push_back({"U", "Name = Выключен\nUnticked = 1\n"});
    steps.push_back({"Last", "Name = Последний\nSleepMs = 50\n"});
    expected.push_back(IDB_COMPILE_SKIPPED);
    expected.push_back(IDB_COMPILE_DONE);
    ConfigureSteps(steps);
    Start();
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(Pictures(), expected);
    EXPECT_FALSE(m_view.m_aborted);
    EXPECT_FALSE(m_run->IsRunning());

    // Each ticked step shows running, then its result; the unticked one is
    // marked only after the step before it has ended.
    const auto at = [this](const std::string& event) {
        return std::find(m_view.m_events.begin(), m_view.m_events.end(), event) - m_view.m_events.begin();
    };
    EXPECT_LT(at("pic 4 " + std::to_string(IDB_COMPILE_RUNNING)), at("pic 4 " + std::to_string(IDB_COMPILE_FAILED)));
    EXPECT_LT(at("pic 4 " + std::to_string(IDB_COMPILE_FAILED)), at("pic 5 " + std::to_string(IDB_COMPILE_SKIPPED)));
    EXPECT_LT(at("pic 5 " + std::to_string(IDB_COMPILE_SKIPPED)), at("pic 6 " + std::to_string(IDB_COMPILE_RUNNING)));
    EXPECT_EQ(std::count(m_view.m_events.begin(), m_view.m_events.end(), "log"), 6) << "a header per ticked step";
    EXPECT_EQ(m_view.m_log.find("Выключен"), std::string::npos);
}

TEST_F(CompileRunTest, YesDuringTheThirdStepFinishesItAndSkipsTheRest)
{
    // The third step ends only when the test lets it, so the answer always
    // comes while it runs, however slow the machine.
    std::vector<StepSpec> steps = FiveSlowSteps();
    const fs::path go = m_dir / "third step may end";
    steps[2].m_keys += "WaitFor = " + go.string() + "\n";
    ConfigureSteps(steps);
    ClQuestion question;
    question.m_answer = IDYES;
    Start();
    ASSERT_TRUE(m_queue.PumpUntil([this] { return m_view.m_pictures[2] == IDB_COMPILE_RUNNING; }));
    EXPECT_TRUE(m_run->AskAbort(nullptr));
    std::ofstream(go) << "go";
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(Pictures(), (std::vector<UINT>{IDB_COMPILE_DONE, IDB_COMPILE_DONE, IDB_COMPILE_DONE, IDB_COMPILE_SKIPPED,
                                             IDB_COMPILE_SKIPPED}));
    EXPECT_TRUE(m_view.m_aborted);
    EXPECT_EQ(question.m_shown, (std::vector<std::string>{"Прервать выполнение ?|Компиляция БД|292"}));
    EXPECT_EQ(m_view.m_log.find("Шаг 4"), std::string::npos);
}

TEST_F(CompileRunTest, NoChangesNothingAndTheQuestionNeverHoldsTheWorker)
{
    ConfigureSteps(FiveSlowSteps());
    ClQuestion question;
    // While the question is open the running step ends and the next one
    // starts: the worker is never held up by it.
    question.m_whileOpen = [this] {
        EXPECT_TRUE(m_queue.PumpUntil([this] { return m_view.m_pictures[3] == IDB_COMPILE_RUNNING; }));
    };
    Start();
    ASSERT_TRUE(m_queue.PumpUntil([this] { return m_view.m_pictures[2] == IDB_COMPILE_RUNNING; }));
    EXPECT_FALSE(m_run->AskAbort(nullptr));
    EXPECT_EQ(m_run->IsAborted(), FALSE);
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(Pictures(), std::vector<UINT>(5, IDB_COMPILE_DONE));
    EXPECT_FALSE(m_view.m_aborted);
    // Once the run has ended there is nothing to stop.
    EXPECT_FALSE(m_run->AskAbort(nullptr));
    EXPECT_EQ(question.m_shown.size(), 1u);
}

TEST_F(CompileRunTest, TheSinkShowsTextWithPercentOnlyWhenItChanges)
{
    const struct {
        const char* calls;
        std::vector<std::string> statuses;
        std::vector<std::string> log;  // the step's own lines after the header
    } cases[] = {
        {"range 0 200|pos 50|text 0 Шаг", {"    25%", "Шаг    25%"}, {"text=0"}},
        {"range 0 200|text 0 Шаг|pos 50", {"Шаг     0%", "Шаг    25%"}, {"text=0"}},
        // A positive flag changes nothing and answers 1.
        {"range 0 100|text 0 a|pos 30|text 1 x", {"a     0%", "a    30%"}, {"text=0", "text=1"}},
        // Without a range no percent; the same percent is not shown again.
        {"text 0 Только текст|pos 5", {"Только текст"}, {"text=0"}},
        {"range 0 100|text 0 b|pos 10|pos 10|offset 0", {"b     0%", "b    10%"}, {"text=0"}},
        // Clamped to 0..100; the step size starts at 10.
        {"range 100 200|text 0 c|pos 300|pos 50|stepit", {"c     0%", "c   100%", "c     0%"}, {"text=0"}},
        {"range 0 100|text 0 d|stepit|stepit|step 30|stepit|offset -45", {"d     0%", "d    10%", "d    20%", "d    50%", "d     5%"},
         {"text=0"}},
        // Close is not there; level -1 is never logged.
        {"close|log -1 hidden|log 1 warning|log 2 error", {}, {"close=-2147467263", "warning", "error"}},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        m_view = ClViewDouble();
        ConfigureSteps({{"S", "Name = Шаг\nCalls = " + std::string(c.calls) + "\n"}});
        Start();
        ASSERT_TRUE(PumpToEnd()) << c.calls;
        EXPECT_EQ(m_view.m_statuses, c.statuses) << c.calls;
        std::string lines;
        for (const std::string& line : c.log)
            lines += line;
        EXPECT_EQ(m_view.m_log.substr(m_view.m_log.rfind("\r\n") + 2), lines) << c.calls;
    }
}

TEST_F(CompileRunTest, RangeAndPositionAreAnsweredFromTheRunAndReachTheBar)
{
    ConfigureSteps({{"S", "Name = Шаг\nCalls = range 10 20|pos 15|step 3|stepit\n"}});
    Start();
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(m_view.m_bar, (std::vector<std::string>{"range 10 20", "pos 0", "pos 15", "step 3", "pos 18"}));
    int low = 0;
    int high = 0;
    EXPECT_EQ(m_run->GetRange(&low, &high), S_OK);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 20);
    EXPECT_EQ(m_run->GetPos(), 18);
    void* sink = nullptr;
    EXPECT_EQ(m_run->QueryInterface(IID_ISrvProgressNotify, &sink), S_OK);
    EXPECT_EQ(sink, static_cast<OrvICompileSink*>(m_run.get()));
    EXPECT_EQ(m_run->QueryInterface(IID_ISrvGetInterface, &sink), E_NOINTERFACE);
}

TEST_F(CompileRunTest, CallsFromAStepsOwnThreadReachTheViewOnTheGuiThreadOnly)
{
    ConfigureSteps({{"S", "Name = Шаг\nCalls = thread|range 0 100|pos 40|text 0 Шаг|log 0 из потока\n"}});
    Start();
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(m_view.m_offThread, 0);
    EXPECT_EQ(m_view.m_statuses.back(), "Шаг    40%");
    EXPECT_NE(m_view.m_log.find("из потока"), std::string::npos);
}

TEST_F(CompileRunTest, TheLogHeaderFramesTheDateAndTheName)
{
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 15;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_sec = 9;
    const std::string header = OrvCompileLogHeader("Шаг", when).GetString();
    const std::string rule(60, '=');
    const std::string head = rule + "\r\n===   ";
    const std::string tail = "   Шаг\r\n" + rule + "\r\n";
    ASSERT_GT(header.size(), head.size() + tail.size());
    EXPECT_EQ(header.substr(0, head.size()), head);
    EXPECT_EQ(header.substr(header.size() - tail.size()), tail);
    // The date and time between them, masked: one line, in the locale's form.
    const std::string stamp = header.substr(head.size(), header.size() - head.size() - tail.size());
    EXPECT_EQ(stamp.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(stamp.find("14"), std::string::npos) << stamp;

    // A run logs it before the step's own lines.
    ConfigureSteps({{"S", "Name = Шаг\nCalls = log 0 строка\n"}});
    Start();
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(m_view.m_log.substr(0, head.size()), head);
    EXPECT_NE(m_view.m_log.find(tail + "строка"), std::string::npos);
}

TEST_F(CompileRunTest, ARunGoingAwayStopsAfterTheRunningStepAndWaitsForIt)
{
    ConfigureSteps({{"A", "Name = Первый\nSleepMs = 150\n"}, {"B", "Name = Второй\n"}});
    Start();
    ASSERT_TRUE(m_queue.PumpUntil([this] { return m_view.m_pictures[0] == IDB_COMPILE_RUNNING; }));
    m_queue.m_pRun = nullptr;
    m_run.reset();  // the program ending: the first step ends, the second never runs
    ASSERT_TRUE(m_queue.PumpUntil([this] { return m_view.m_pictures.count(1) != 0; }));
    EXPECT_EQ(Pictures(), (std::vector<UINT>{IDB_COMPILE_DONE, IDB_COMPILE_SKIPPED}));
    EXPECT_FALSE(m_view.m_ended);
}

TEST_F(CompileRunTest, ARunStartsOnce)
{
    ConfigureSteps({{"A", "Name = Первый\n"}});
    Start();
    EXPECT_FALSE(m_run->Start(m_steps->All()));
    ASSERT_TRUE(PumpToEnd());
    EXPECT_FALSE(m_run->Start(m_steps->All()));
    EXPECT_FALSE(m_run->IsRunning());
}

}  // namespace
