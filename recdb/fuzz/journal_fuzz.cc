// Feeds arbitrary bytes to a writer's open as the base's journal NAME.JNL,
// beside two small data files in the in-memory OS environment: the replay
// must never crash or read outside the journal; a refused journal must
// leave the data files and itself untouched, and an accepted one must be
// gone afterwards.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win/testenv.h"
#include "recdb/journal.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    const std::string journalBytes(reinterpret_cast<const char*>(data), size);
    const std::string first(5000, 'a');
    const std::string second(8192, 'b');
    if (!env.PutFile("/db/DB.dat", first) || !env.PutFile("/db/DB.d1", second) ||
        !env.PutFile("/db/DB.JNL", journalBytes))
        Fail();
    std::unique_ptr<ClOsFile> a, b;
    if (env.OpenFile("/db/DB.dat", kOsOpenRead | kOsOpenWrite, &a) != 0 ||
        env.OpenFile("/db/DB.d1", kOsOpenRead | kOsOpenWrite, &b) != 0)
        Fail();
    DbJournal journal("/db/DB.JNL", true);
    journal.AddFile("DB.dat", a.get());
    journal.AddFile("DB.d1", b.get());
    std::string refusal;
    const bool opened = journal.Recover(&refusal);
    std::string left, nowFirst, nowSecond;
    const bool kept = env.GetFile("/db/DB.JNL", &left);
    env.GetFile("/db/DB.dat", &nowFirst);
    env.GetFile("/db/DB.d1", &nowSecond);
    if (opened && (kept || !refusal.empty()))
        Fail();
    if (!opened && (!kept || left != journalBytes || nowFirst != first || nowSecond != second || refusal.empty()))
        Fail();
    return 0;
}
