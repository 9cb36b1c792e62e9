// Round trips of compound files through the in-memory test environment:
// trees of many streams on both sides of the 4096-byte mini-stream cutoff,
// nested storages, a stream large enough to need DIFAT sectors, writes at
// any offset and size changes across the cutoff both ways, each compared
// with a plain model after the file is closed and opened again.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/cfb/cfbapi.h"
#include "platform/cfb/cfbheader.h"
#include "platform/cfb/tests/cfbtesthelp.h"
#include "platform/com/combase.h"
#include "platform/win/testenv.h"

namespace {

class CfbRoundTrip : public ::testing::Test {
protected:
    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};

    IStorage* CreateRoot(DWORD extra = STGM_TRANSACTED)
    {
        IStorage* root = nullptr;
        EXPECT_EQ(S_OK, CfbCreateHostFile("/t.stg", kCfbTestRw | STGM_CREATE | extra, &root));
        return root;
    }

    IStream* OpenStream(IStorage* root, const char16_t* name)
    {
        IStream* stream = nullptr;
        EXPECT_EQ(S_OK, root->OpenStream(name, nullptr, kCfbTestRw, 0, &stream));
        return stream;
    }
};

ClCfbTreeModel ManyStreams()
{
    ClCfbTreeModel model;
    const size_t sizes[] = {0, 1, 63, 64, 65, 511, 512, 4095, 4096, 4097, 10000, 70000};
    uint32_t seed = 1;
    for (size_t size : sizes) {
        model.m_streams["s" + std::to_string(size)] = CfbTestBytes(seed++, size);
        model.m_streams["Sub/t" + std::to_string(size)] = CfbTestBytes(seed++, size);
    }
    model.m_storages = {"Sub", "Sub/Deeper", "Empty"};
    model.m_streams["Sub/Deeper/last"] = CfbTestBytes(seed++, 3000);
    for (int i = 0; i < 60; ++i)  // a directory of several sectors
        model.m_streams["many" + std::to_string(i)] = CfbTestBytes(seed++, static_cast<size_t>(i * 97));
    return model;
}

TEST_F(CfbRoundTrip, TreeOfManyStreamsSurvivesCommitAndReopen)
{
    const ClCfbTreeModel model = ManyStreams();
    IStorage* root = CreateRoot();
    ASSERT_EQ(S_OK, CfbTestWriteTree(root, model));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root->Release();

    HRESULT hr;
    EXPECT_EQ(model, CfbTestReadFile("/t.stg", &hr));
    EXPECT_EQ(S_OK, hr);
}

TEST_F(CfbRoundTrip, DirectModeCommitsOnRelease)
{
    const ClCfbTreeModel model = ManyStreams();
    IStorage* root = CreateRoot(0);
    ASSERT_EQ(S_OK, CfbTestWriteTree(root, model));
    root->Release();
    HRESULT hr;
    EXPECT_EQ(model, CfbTestReadFile("/t.stg", &hr));
    EXPECT_EQ(S_OK, hr);
}

TEST_F(CfbRoundTrip, LargeStreamNeedsDifatSectors)
{
    // More than 109 FAT sectors cover more than 109 * 128 sectors (~7 MB).
    ClCfbTreeModel model;
    model.m_streams["big"] = CfbTestBytes(7, 7600 * 1024);
    model.m_streams["small"] = CfbTestBytes(8, 100);
    IStorage* root = CreateRoot();
    ASSERT_EQ(S_OK, CfbTestWriteTree(root, model));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root->Release();

    std::string bytes;
    ASSERT_TRUE(m_env.GetFile("/t.stg", &bytes));
    ClCfbHeader header;
    std::memcpy(header.m_bytes, bytes.data(), sizeof header.m_bytes);
    EXPECT_GT(header.FatSectorCount(), kCfbHeaderDifatCount);
    EXPECT_GE(header.DifatSectorCount(), 1u);
    HRESULT hr;
    EXPECT_EQ(model, CfbTestReadFile("/t.stg", &hr));
    EXPECT_EQ(S_OK, hr);
}

// Each case writes one stream through a sequence of steps and compares it
// with the same steps applied to a plain string.
struct ClStreamStep {
    enum Kind { kWrite, kSetSize } m_kind;
    uint64_t m_at;  // offset of a write, or the new size
    size_t m_count;
};

struct ClStreamCase {
    const char* m_name;
    std::vector<ClStreamStep> m_steps;
};

class CfbStreamSteps : public CfbRoundTrip, public ::testing::WithParamInterface<ClStreamCase> {};

TEST_P(CfbStreamSteps, MatchesPlainModelBeforeAndAfterReopen)
{
    std::string expected;
    IStorage* root = CreateRoot();
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, root->CreateStream(u"s", kCfbTestRw, 0, 0, &stream));
    uint32_t seed = 100;
    for (const ClStreamStep& step : GetParam().m_steps) {
        if (step.m_kind == ClStreamStep::kWrite) {
            const std::string bytes = CfbTestBytes(seed++, step.m_count);
            if (expected.size() < step.m_at + bytes.size())
                expected.resize(step.m_at + bytes.size(), '\0');
            expected.replace(step.m_at, bytes.size(), bytes);
            LARGE_INTEGER to;
            to.QuadPart = static_cast<LONGLONG>(step.m_at);
            ASSERT_EQ(S_OK, stream->Seek(to, STREAM_SEEK_SET, nullptr));
            ULONG written = 0;
            ASSERT_EQ(S_OK, stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
            ASSERT_EQ(bytes.size(), written);
        } else {
            expected.resize(step.m_at, '\0');
            ULARGE_INTEGER size;
            size.QuadPart = step.m_at;
            ASSERT_EQ(S_OK, stream->SetSize(size));
        }
        // Commit midway too, so later steps move pinned sectors.
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    stream->Release();
    root->Release();

    HRESULT hr;
    const ClCfbTreeModel read = CfbTestReadFile("/t.stg", &hr);
    ASSERT_EQ(S_OK, hr);
    ASSERT_EQ(1u, read.m_streams.count("s"));
    EXPECT_TRUE(read.m_streams.at("s") == expected) << GetParam().m_name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CfbStreamSteps,
    ::testing::Values(
        ClStreamCase{"gap_reads_as_zeros", {{ClStreamStep::kWrite, 1000, 10}}},
        ClStreamCase{"mini_grows_past_cutoff", {{ClStreamStep::kWrite, 0, 3000}, {ClStreamStep::kWrite, 2900, 2000}}},
        ClStreamCase{"regular_shrinks_into_mini", {{ClStreamStep::kWrite, 0, 9000}, {ClStreamStep::kSetSize, 100, 0}}},
        ClStreamCase{"shrink_then_grow_zeroes_tail",
                     {{ClStreamStep::kWrite, 0, 6000},
                      {ClStreamStep::kSetSize, 5000, 0},
                      {ClStreamStep::kSetSize, 7000, 0}}},
        ClStreamCase{"mini_shrink_then_grow_zeroes_tail",
                     {{ClStreamStep::kWrite, 0, 200}, {ClStreamStep::kSetSize, 70, 0}, {ClStreamStep::kSetSize, 300, 0}}},
        ClStreamCase{"exactly_cutoff_is_regular",
                     {{ClStreamStep::kWrite, 0, 4095}, {ClStreamStep::kSetSize, 4096, 0}, {ClStreamStep::kSetSize, 4095, 0}}},
        ClStreamCase{"overwrite_inside_committed_sectors",
                     {{ClStreamStep::kWrite, 0, 20000}, {ClStreamStep::kWrite, 700, 3000}, {ClStreamStep::kWrite, 19990, 30}}},
        ClStreamCase{"set_size_to_zero_and_back",
                     {{ClStreamStep::kWrite, 0, 5000}, {ClStreamStep::kSetSize, 0, 0}, {ClStreamStep::kWrite, 10, 10}}}),
    [](const ::testing::TestParamInfo<ClStreamCase>& info) { return std::string(info.param.m_name); });

TEST_F(CfbRoundTrip, RenameDestroyAndRecreateKeepTheTreeConsistent)
{
    ClCfbTreeModel model = ManyStreams();
    IStorage* root = CreateRoot();
    ASSERT_EQ(S_OK, CfbTestWriteTree(root, model));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));

    ASSERT_EQ(S_OK, root->RenameElement(u"s10000", u"renamed"));
    model.m_streams["renamed"] = model.m_streams["s10000"];
    model.m_streams.erase("s10000");
    ASSERT_EQ(S_OK, root->DestroyElement(u"Sub"));
    for (auto it = model.m_streams.begin(); it != model.m_streams.end();)
        it = it->first.rfind("Sub/", 0) == 0 ? model.m_streams.erase(it) : std::next(it);
    model.m_storages = {"Empty"};
    EXPECT_EQ(STG_E_FILENOTFOUND, root->DestroyElement(u"Sub"));
    EXPECT_EQ(STG_E_ACCESSDENIED, root->RenameElement(u"s1", u"S64"));  // names compare without case
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root->Release();

    HRESULT hr;
    EXPECT_EQ(model, CfbTestReadFile("/t.stg", &hr));
    EXPECT_EQ(S_OK, hr);
}

TEST_F(CfbRoundTrip, CopyToAnotherFileGivesTheSameTreeAndClass)
{
    const ClCfbTreeModel model = ManyStreams();
    IStorage* source = CreateRoot();
    ASSERT_EQ(S_OK, CfbTestWriteTree(source, model));
    const CLSID clsid = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    ASSERT_EQ(S_OK, source->SetClass(clsid));
    IStorage* target = nullptr;
    ASSERT_EQ(S_OK, CfbCreateHostFile("/copy.stg", kCfbTestRw | STGM_CREATE, &target));
    ASSERT_EQ(S_OK, source->CopyTo(0, nullptr, nullptr, target));
    target->Release();

    IStorage* sub = nullptr;
    ASSERT_EQ(S_OK, source->OpenStorage(u"Sub", nullptr, kCfbTestRw, nullptr, 0, &sub));
    EXPECT_EQ(STG_E_ACCESSDENIED, source->CopyTo(0, nullptr, nullptr, sub));  // into itself
    sub->Release();
    source->Release();

    HRESULT hr;
    EXPECT_EQ(model, CfbTestReadFile("/copy.stg", &hr));
    EXPECT_EQ(S_OK, hr);
    IStorage* copy = nullptr;
    ASSERT_EQ(S_OK, CfbOpenHostFile("/copy.stg", STGM_READ | STGM_SHARE_DENY_WRITE, &copy));
    STATSTG stat;
    ASSERT_EQ(S_OK, copy->Stat(&stat, STATFLAG_NONAME));
    EXPECT_TRUE(stat.clsid == clsid);
    copy->Release();
}

TEST_F(CfbRoundTrip, CopyToLeavesOutExcludedNamesAndKinds)
{
    const ClCfbTreeModel model = ManyStreams();
    IStorage* source = CreateRoot();
    ASSERT_EQ(S_OK, CfbTestWriteTree(source, model));
    IStorage* target = nullptr;
    ASSERT_EQ(S_OK, CfbCreateHostFile("/copy.stg", kCfbTestRw | STGM_CREATE, &target));
    OLECHAR name[] = u"s1";
    LPOLESTR names[] = {name, nullptr};
    ASSERT_EQ(S_OK, source->CopyTo(1, &IID_IStorage, names, target));
    target->Release();
    source->Release();

    ClCfbTreeModel expected;
    for (const auto& [path, bytes] : model.m_streams)
        if (path.find('/') == std::string::npos && path != "s1")
            expected.m_streams[path] = bytes;
    HRESULT hr;
    EXPECT_EQ(expected, CfbTestReadFile("/copy.stg", &hr));
}

TEST_F(CfbRoundTrip, StatAndEnumerationReportSizesAndTypes)
{
    IStorage* root = CreateRoot();
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, root->CreateStream(u"Данные", kCfbTestRw, 0, 0, &stream));
    ASSERT_EQ(S_OK, stream->Write("abc", 3, nullptr));
    STATSTG stat;
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_DEFAULT));
    EXPECT_EQ(std::u16string(u"Данные"), stat.pwcsName);
    EXPECT_EQ(3u, stat.cbSize.QuadPart);
    EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), stat.type);
    CoTaskMemFree(stat.pwcsName);
    stream->Release();
    IStorage* sub = nullptr;
    ASSERT_EQ(S_OK, root->CreateStorage(u"Папка", kCfbTestRw, 0, 0, &sub));
    sub->Release();

    IEnumSTATSTG* elements = nullptr;
    ASSERT_EQ(S_OK, root->EnumElements(0, nullptr, 0, &elements));
    STATSTG got[3];
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, elements->Next(3, got, &fetched));
    ASSERT_EQ(2u, fetched);
    for (ULONG i = 0; i < fetched; ++i) {
        const bool isStream = std::u16string(got[i].pwcsName) == u"Данные";
        EXPECT_EQ(static_cast<DWORD>(isStream ? STGTY_STREAM : STGTY_STORAGE), got[i].type);
        CoTaskMemFree(got[i].pwcsName);
    }
    elements->Release();
    root->Release();
}

// Element calls refused before anything changes.
struct ClRefusal {
    const char* m_name;
    HRESULT m_expected;
    HRESULT (*m_call)(IStorage* root);
};

class CfbRefusals : public CfbRoundTrip, public ::testing::WithParamInterface<ClRefusal> {};

TEST_P(CfbRefusals, GiveTheirError)
{
    IStorage* root = CreateRoot();
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, root->CreateStream(u"exists", kCfbTestRw, 0, 0, &stream));
    stream->Release();
    EXPECT_EQ(GetParam().m_expected, GetParam().m_call(root));
    root->Release();
}

IStream* g_unused;
IStorage* g_unusedStorage;

INSTANTIATE_TEST_SUITE_P(
    Cases, CfbRefusals,
    ::testing::Values(
        ClRefusal{"existing_name", STG_E_FILEALREADYEXISTS,
                  [](IStorage* r) { return r->CreateStream(u"EXISTS", kCfbTestRw, 0, 0, &g_unused); }},
        ClRefusal{"name_too_long", STG_E_INVALIDNAME,
                  [](IStorage* r) {
                      return r->CreateStream(u"abcdefghijklmnopqrstuvwxyz012345", kCfbTestRw, 0, 0, &g_unused);
                  }},
        ClRefusal{"name_with_slash", STG_E_INVALIDNAME,
                  [](IStorage* r) { return r->CreateStream(u"a/b", kCfbTestRw, 0, 0, &g_unused); }},
        ClRefusal{"empty_name", STG_E_INVALIDNAME,
                  [](IStorage* r) { return r->CreateStream(u"", kCfbTestRw, 0, 0, &g_unused); }},
        ClRefusal{"not_exclusive", STG_E_INVALIDFLAG,
                  [](IStorage* r) {
                      return r->OpenStream(u"exists", nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, 0, &g_unused);
                  }},
        ClRefusal{"missing_stream", STG_E_FILENOTFOUND,
                  [](IStorage* r) { return r->OpenStream(u"missing", nullptr, kCfbTestRw, 0, &g_unused); }},
        ClRefusal{"stream_opened_as_storage", STG_E_FILENOTFOUND,
                  [](IStorage* r) {
                      return r->OpenStorage(u"exists", nullptr, kCfbTestRw, nullptr, 0, &g_unusedStorage);
                  }},
        ClRefusal{"nested_transaction", STG_E_INVALIDFLAG, [](IStorage* r) {
                      return r->CreateStorage(u"t", kCfbTestRw | STGM_TRANSACTED, 0, 0, &g_unusedStorage);
                  }}),
    [](const ::testing::TestParamInfo<ClRefusal>& info) { return std::string(info.param.m_name); });

TEST_F(CfbRoundTrip, ReadOnlyFileRefusesWrites)
{
    IStorage* root = CreateRoot();
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, root->CreateStream(u"s", kCfbTestRw, 0, 0, &stream));
    ASSERT_EQ(S_OK, stream->Write("abc", 3, nullptr));
    stream->Release();
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root->Release();

    ASSERT_EQ(S_OK, CfbOpenHostFile("/t.stg", STGM_READ | STGM_SHARE_DENY_WRITE, &root));
    EXPECT_EQ(STG_E_ACCESSDENIED, root->OpenStream(u"s", nullptr, kCfbTestRw, 0, &stream));
    ASSERT_EQ(S_OK, root->OpenStream(u"s", nullptr, kCfbTestRead, 0, &stream));
    EXPECT_EQ(STG_E_ACCESSDENIED, stream->Write("x", 1, nullptr));
    stream->Release();
    EXPECT_EQ(STG_E_ACCESSDENIED, root->DestroyElement(u"s"));
    root->Release();
}

}  // namespace
