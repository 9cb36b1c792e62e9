// Interoperability with independent readers and writers of the format from
// Debian: files we write are read by python3-olefile (strict: incorrect
// structures raise) and by libgsf's `gsf` tool with the same storages,
// streams and bytes; files `gsf createole` writes open here with the same
// content. Each test is skipped with a message when its tool is absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cfb/cfbapi.h"
#include "platform/cfb/tests/cfbtesthelp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kPython[] = "/usr/bin/python3";
const char kGsf[] = "/usr/bin/gsf";

// Runs argv (no shell) and collects its standard output; the exit status,
// or -1 when it could not run.
int RunProgram(const std::vector<std::string>& argv, std::string* out)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 2);
        ::close(pipeFds[0]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out->append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasOlefile()
{
    std::string out;
    return ::access(kPython, X_OK) == 0 && RunProgram({kPython, "-c", "import olefile"}, &out) == 0;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

class CfbInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/cfb_interop_XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(dir));
        m_dir = dir;
    }
    void TearDown() override
    {
        std::string out;
        RunProgram({"/bin/rm", "-rf", m_dir}, &out);
    }

    std::string m_dir;
};

ClCfbTreeModel Sample()
{
    ClCfbTreeModel model;
    const size_t sizes[] = {0, 5, 64, 4095, 4096, 5000, 100000};
    uint32_t seed = 11;
    for (size_t size : sizes) {
        model.m_streams["s" + std::to_string(size)] = CfbTestBytes(seed++, size);
        model.m_streams["Dir/t" + std::to_string(size)] = CfbTestBytes(seed++, size);
    }
    for (int i = 0; i < 40; ++i)
        model.m_streams["Dir/Inner/n" + std::to_string(i)] = CfbTestBytes(seed++, static_cast<size_t>(i * 131));
    model.m_storages = {"Dir", "Dir/Inner", "Empty"};
    return model;
}

ClCfbTreeModel WriteSample(const std::string& path)
{
    const ClCfbTreeModel model = Sample();
    IStorage* root = nullptr;
    EXPECT_EQ(S_OK, CfbCreateHostFile(path, kCfbTestRw | STGM_CREATE | STGM_TRANSACTED, &root));
    EXPECT_EQ(S_OK, CfbTestWriteTree(root, model));
    EXPECT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    // A second transaction leaves freed sectors behind in the file.
    IStream* stream = nullptr;
    EXPECT_EQ(S_OK, root->OpenStream(u"s100000", nullptr, kCfbTestRw, 0, &stream));
    EXPECT_EQ(S_OK, stream->Write("x", 1, nullptr));
    stream->Release();
    EXPECT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root->Release();
    ClCfbTreeModel written = model;
    written.m_streams["s100000"][0] = 'x';
    return written;
}

TEST_F(CfbInterop, OlefileReadsWhatWeWrite)
{
    if (!HasOlefile())
        GTEST_SKIP() << "python3-olefile is not installed";
    const std::string path = m_dir + "/ours.stg";
    const ClCfbTreeModel model = WriteSample(path);
    const char* script =
        "import olefile, sys\n"
        "o = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
        "for e in sorted(o.listdir(streams=True, storages=True)):\n"
        "    p = '/'.join(e)\n"
        "    if o.get_type(e) == olefile.STGTY_STORAGE: print('D', p)\n"
        "    else: print('F', p, o.openstream(e).read().hex() or '-')\n";
    std::string out;
    ASSERT_EQ(0, RunProgram({kPython, "-c", script, path}, &out)) << out;
    ClCfbTreeModel seen;
    std::istringstream lines(out);
    std::string kind, name, hex;
    while (lines >> kind >> name) {
        if (kind == "D") {
            seen.m_storages.insert(name);
            continue;
        }
        lines >> hex;
        seen.m_streams[name] = hex == "-" ? "" : hex;  // "-" stands for an empty stream
    }
    ClCfbTreeModel expected = model;
    for (auto& [p, bytes] : expected.m_streams)
        bytes = Hex(bytes);
    EXPECT_EQ(expected, seen);
}

TEST_F(CfbInterop, GsfReadsWhatWeWrite)
{
    if (::access(kGsf, X_OK) != 0)
        GTEST_SKIP() << "libgsf-bin (gsf) is not installed";
    const std::string path = m_dir + "/ours.stg";
    const ClCfbTreeModel model = WriteSample(path);
    std::string listing;
    ASSERT_EQ(0, RunProgram({kGsf, "list", path}, &listing));
    for (const auto& [name, bytes] : model.m_streams) {
        EXPECT_NE(std::string::npos, listing.find(std::to_string(bytes.size()) + " " + name + "\n")) << name;
        std::string content;
        ASSERT_EQ(0, RunProgram({kGsf, "cat", path, name}, &content)) << name;
        EXPECT_TRUE(content == bytes) << name;
    }
}

TEST_F(CfbInterop, WeReadWhatGsfWrites)
{
    if (::access(kGsf, X_OK) != 0)
        GTEST_SKIP() << "libgsf-bin (gsf) is not installed";
    // gsf takes a folder as a storage and a file as a stream.
    ClCfbTreeModel model;
    const std::string src = m_dir + "/src";
    ASSERT_EQ(0, ::mkdir(src.c_str(), 0700));
    ASSERT_EQ(0, ::mkdir((src + "/Dir").c_str(), 0700));
    const size_t sizes[] = {1, 4095, 4096, 9000, 300000};
    uint32_t seed = 40;
    std::vector<std::string> argv = {kGsf, "createole", m_dir + "/theirs.stg"};
    for (size_t size : sizes) {
        const std::string name = "f" + std::to_string(size);
        model.m_streams[name] = CfbTestBytes(seed++, size);
        model.m_streams["Dir/" + name] = CfbTestBytes(seed++, size);
        std::ofstream(src + "/" + name, std::ios::binary) << model.m_streams[name];
        std::ofstream(src + "/Dir/" + name, std::ios::binary) << model.m_streams["Dir/" + name];
        argv.push_back(src + "/" + name);
    }
    model.m_storages = {"Dir"};
    argv.push_back(src + "/Dir");
    std::string out;
    ASSERT_EQ(0, RunProgram(argv, &out));

    HRESULT hr;
    EXPECT_EQ(model, CfbTestReadFile(m_dir + "/theirs.stg", &hr));
    EXPECT_EQ(S_OK, hr);
}

TEST_F(CfbInterop, OlefileReadsAFileWeChangedAfterGsfWroteIt)
{
    if (::access(kGsf, X_OK) != 0 || !HasOlefile())
        GTEST_SKIP() << "gsf or python3-olefile is not installed";
    const std::string src = m_dir + "/a";
    std::ofstream(src, std::ios::binary) << CfbTestBytes(1, 6000);
    std::string out;
    ASSERT_EQ(0, RunProgram({kGsf, "createole", m_dir + "/theirs.stg", src}, &out));
    IStorage* root = nullptr;
    ASSERT_EQ(S_OK, CfbOpenHostFile(m_dir + "/theirs.stg", kCfbTestRw | STGM_TRANSACTED, &root));
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, root->CreateStream(u"added", kCfbTestRw, 0, 0, &stream));
    ASSERT_EQ(S_OK, stream->Write("new", 3, nullptr));
    stream->Release();
    ASSERT_EQ(S_OK, root->DestroyElement(u"a"));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root->Release();
    const char* script =
        "import olefile, sys\n"
        "o = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
        "print(o.listdir(), o.openstream('added').read())\n";
    out.clear();
    ASSERT_EQ(0, RunProgram({kPython, "-c", script, m_dir + "/theirs.stg"}, &out));
    EXPECT_EQ("[['added']] b'new'\n", out);
}

}  // namespace
