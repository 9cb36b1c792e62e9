// Fuzz target: names from base content (document links, contents values)
// given to a folder file storage. Each input line is a name: opened as a
// stream, searched exactly and, with "*" appended, by prefix. A small tree
// is made once in a temporary folder, with a file beside the root and
// links out of it and into a loop: whatever the name, a stream that opens
// holds one of the root's files, and every name a search gives opens as
// one of them; nothing outside is ever read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "classlib/services/inidata.h"
#include "storage/objects/tavfilefilestorage.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail() { std::abort(); }

// The temporary folder, removed when the process ends.
fs::path& TreeFolder()
{
    static fs::path folder;
    return folder;
}

ClTavFileFileStorage* Storage()
{
    static ClTavFileFileStorage* storage = [] {
        std::string pattern = (fs::temp_directory_path() / "ffsfuzzXXXXXX").string();
        if (!mkdtemp(pattern.data()))
            Fail();
        const fs::path dir(pattern), root = dir / "files";
        TreeFolder() = dir;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(TreeFolder(), ignored);
        });
        fs::create_directories(root / "sub" / "deep");
        std::ofstream(root / "a.htm") << "inside-a";
        std::ofstream(root / "sub" / "b.gif") << "inside-b";
        std::ofstream(root / "sub" / "deep" / "c.css") << "inside-c";
        std::ofstream(dir / "secret.txt") << "outside";
        fs::create_symlink(dir / "secret.txt", root / "out.txt");
        fs::create_symlink(dir, root / "up");
        fs::create_symlink(root, root / "sub" / "loop");
        std::ofstream(dir / "base.ini") << "[Files]\nROOTPATH = " << root.string() << "\n";
        auto* data = new ClIniData;
        auto* made = static_cast<ClTavFileFileStorage*>(RUNTIME_CLASS(ClTavFileFileStorage)->CreateObject());
        if (data->Init(("Files," + (dir / "base.ini").string()).c_str()) != S_OK ||
            made->Init(data->GetIniData()) != S_OK)
            Fail();
        data->ExternalRelease();
        return made;
    }();
    return storage;
}

// Whether name opens as one of the root's files; true when it does not
// open at all.
bool OpensInside(ClTavFileFileStorage* storage, const char* name, bool* opened)
{
    IStream* stream = nullptr;
    *opened = SUCCEEDED(storage->OpenStream(name, STGM_READ | STGM_SHARE_DENY_WRITE, &stream));
    if (!*opened)
        return true;
    char buffer[16] = {};
    ULONG got = 0;
    stream->Read(buffer, sizeof buffer, &got);
    stream->Release();
    return std::string(buffer, got).rfind("inside-", 0) == 0;
}

void Check(ClTavFileFileStorage* storage, const std::string& name)
{
    bool opened = false;
    if (!OpensInside(storage, name.c_str(), &opened))
        Fail();
    for (const std::string& pattern : {name, name + "*"}) {
        const char* found = nullptr;
        void* handle = nullptr;
        if (storage->FindFirst(pattern.c_str(), &found, &handle) != S_OK)
            continue;
        // Every name found is a file of the root that opens.
        do {
            if (!OpensInside(storage, found, &opened) || !opened)
                Fail();
        } while (storage->FindNext(handle, &found) == S_OK);
        storage->FindClose(handle);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTavFileFileStorage* storage = Storage();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        Check(storage, text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
