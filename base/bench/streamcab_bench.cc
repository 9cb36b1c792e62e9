// Entry extraction throughput: a cabinet-entry stream opening (extracting
// whole into memory) one large entry of an MSZIP cabinet made by gcab, with
// the stream cache emptied before each open, beside cabextract writing the
// same entry of the same cabinet to /dev/null. Both report bytes of the
// entry per second of wall time; cabextract's figure includes starting its
// process. Run: build/bin/base_streamcab_bench
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/streamcab.h"
#include "base/streamcache.h"
#include "base/tests/cabtestkit.h"

#include <fcntl.h>

extern char** environ;

namespace {

constexpr const char* kEntry = "big.txt";

struct Fixture {
    std::filesystem::path folder;
    std::string hostCabinet;
    std::string winCabinet;  // the host path read as a path on drive C:
    size_t entrySize = 0;

    Fixture()
    {
        char pattern[] = "/tmp/cabbenchXXXXXX";
        folder = mkdtemp(pattern);
        const cabtest::Bytes text = cabtest::TextBytes(8 << 20);
        const cabtest::Bytes cab = cabtest::MakeGcabCabinet(
            {{kEntry, text}, {"noise.bin", cabtest::PatternBytes(1 << 20, 7)}}, true);
        hostCabinet = (folder / "bench.cab").string();
        std::ofstream(hostCabinet, std::ios::binary)
            .write(reinterpret_cast<const char*>(cab.data()), static_cast<std::streamsize>(cab.size()));
        winCabinet = "C:" + hostCabinet;
        entrySize = cab.empty() ? 0 : text.size();
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_StreamCabOpen(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state) {
        ClStreamCache::Process().TestDropUnreferenced();
        ClStreamCab* stream = DllCanUnload(nullptr);
        if (stream->Open(fixture.winCabinet.c_str(), kEntry, nullptr, 0) != S_OK) {
            state.SkipWithError("the entry could not be extracted");
            stream->Release();
            break;
        }
        DWORD size = 0;
        benchmark::DoNotOptimize(stream->GetBuffer(&size));
        stream->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.entrySize));
}
BENCHMARK(BM_StreamCabOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CabextractSameEntry(benchmark::State& state)
{
    Fixture& fixture = Shared();
    std::string program = "cabextract", quiet = "-q", pipe = "-p", filter = "-F", entry = kEntry;
    char* argv[] = {program.data(), quiet.data(), pipe.data(), filter.data(), entry.data(),
                    fixture.hostCabinet.data(), nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = -1;
        if (posix_spawnp(&pid, "cabextract", &actions, nullptr, argv, environ) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (status != 0) {
            state.SkipWithError("cabextract is missing or failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.entrySize));
}
// Real time: the work happens in the child process.
BENCHMARK(BM_CabextractSameEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
