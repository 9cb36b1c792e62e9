// Feeds arbitrary bytes to the debug window's settings file reader as the
// whole "pelvrin.ini" (in a private temporary folder: the reader uses the
// host's files). Every key is read as the window reads it; then the window
// position is written back, which rewrites the file keeping its other
// lines, and must read back as written. Nothing may crash, hang or read
// outside the data.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/debwinsettings.h"

namespace {

// Made once; removed when the process ends (kept alive until then).
const std::string& Folder()
{
    static const std::string* folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto* made = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/debwinsettingsXXXXXX");
        if (!::mkdtemp(made->data()))
            made->clear();
        std::atexit([] {
            std::error_code ignored;
            if (!Folder().empty())
                std::filesystem::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (Folder().empty())
        std::abort();
    const ClDebSettings settings(Folder());
    std::ofstream(settings.FilePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    settings.DebugWindow();
    settings.LogFile();
    settings.ShowState();
    const DebWndPos read = settings.WindowPos();
    const DebWndPos moved{read.m_left + 1, read.m_top, read.m_width, read.m_height};
    if (!settings.WriteWindowPos(moved))
        std::abort();
    const DebWndPos back = settings.WindowPos();
    if (back.m_left != moved.m_left || back.m_top != moved.m_top || back.m_width != moved.m_width ||
        back.m_height != moved.m_height)
        std::abort();
    return 0;
}
