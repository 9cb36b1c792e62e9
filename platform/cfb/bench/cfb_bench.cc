// Stream write and read throughput of compound files on the host file
// system: one stream written in 4096-byte pages and committed, then read
// back, for a few stream sizes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/cfb/cfbapi.h"

namespace {

constexpr DWORD kWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// The process id keeps two runs at the same time off each other's file. Both benchmarks of one run
// share the path, so each unlinks it when done.
std::string BenchPath() { return "/tmp/cfb_bench_" + std::to_string(::getpid()) + ".stg"; }

// Writes whole pages until at least the requested bytes are out, so 64 << 10 takes 16 writes and a
// size of 5000 would take two, 8192 bytes. The root is transacted, so the data reaches the
// committed image only through the Commit before the last Release.
void WriteStream(const std::string& path, size_t bytes)
{
    IStorage* root = nullptr;
    if (FAILED(CfbCreateHostFile(path, kWrite | STGM_CREATE | STGM_TRANSACTED, &root)))
        return;
    IStream* stream = nullptr;
    if (SUCCEEDED(root->CreateStream(u"Data", kWrite, 0, 0, &stream))) {
        std::vector<uint8_t> page(4096, 0x5A);
        for (size_t done = 0; done < bytes; done += page.size())
            (void)stream->Write(page.data(), static_cast<ULONG>(page.size()), nullptr);
        stream->Release();
    }
    (void)root->Commit(STGC_DEFAULT);
    root->Release();
}

void BM_WriteAndCommit(benchmark::State& state)
{
    const std::string path = BenchPath();
    const size_t bytes = static_cast<size_t>(state.range(0));
    // Each pass creates the file anew, so the time covers creation, page writes, commit and
    // release.
    for (auto _ : state)
        WriteStream(path, bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    ::unlink(path.c_str());
}

void BM_Read(benchmark::State& state)
{
    const std::string path = BenchPath();
    const size_t bytes = static_cast<size_t>(state.range(0));
    // The file is prepared once, outside the timed loop.
    WriteStream(path, bytes);
    std::vector<uint8_t> page(4096);
    for (auto _ : state) {
        IStorage* root = nullptr;
        if (FAILED(CfbOpenHostFile(path, STGM_READ | STGM_SHARE_DENY_WRITE, &root)))
            break;
        IStream* stream = nullptr;
        if (SUCCEEDED(root->OpenStream(u"Data", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
            ULONG got = 0;
            // The end of the stream shows as a successful read of zero bytes, so the loop needs
            // both tests.
            while (SUCCEEDED(stream->Read(page.data(), static_cast<ULONG>(page.size()), &got)) && got > 0)
                benchmark::DoNotOptimize(page.data());
            stream->Release();
        }
        root->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    ::unlink(path.c_str());
}

}  // namespace

// The sizes are 64 KiB, 1 MiB and 16 MiB, or 16, 256 and 4096 pages.
BENCHMARK(BM_WriteAndCommit)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);
BENCHMARK(BM_Read)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);
