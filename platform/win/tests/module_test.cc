// The module functions: the ".dll" to ".so" rule, loading by bare name and
// by Windows-style path, exports, the program's own handle and file name
// (Windows form, with the size protocol), handles found from addresses, and
// made-up handles refused rather than followed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/win/hresult.h"
#include "platform/win/module.h"

namespace {

namespace fs = std::filesystem;

TEST(Module, DllMeansSo)
{
    const std::pair<const char*, const char*> cases[] = {
        {"OrvStore.dll", "OrvStore.so"}, {"ORVSTORE.DLL", "ORVSTORE.so"},
        {"C:\\Orv\\OrvStore.Dll", "C:\\Orv\\OrvStore.so"}, {".dll", ".so"},
        {"OrvStore.dll.bak", "OrvStore.dll.bak"}, {"dll", "dll"}, {"Zezo_wf.so", "Zezo_wf.so"}, {"", ""}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ModuleFileName(name), expected) << name;
}

TEST(Module, LoadsBindsAndFrees)
{
    HMODULE libm = LoadLibraryA("libm.so.6");  // not beside the program: the loader's search finds it
    ASSERT_NE(libm, nullptr);
    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(libm, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(libm, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetModuleHandleA("LIBM.SO.6"), libm);
    EXPECT_EQ(FreeLibrary(libm), TRUE);

    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Module, LoadsAWindowsStylePathWithTheDllRule)
{
    std::string folder = (fs::temp_directory_path() / "orvmodXXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    HMODULE libm = LoadLibraryA("libm.so.6");
    ASSERT_NE(libm, nullptr);
    fs::copy_file(ModuleHostPath(libm), folder + "/Copy.so");
    FreeLibrary(libm);

    std::string windows = "C:" + folder;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    // Another case and the other separator: the path layer finds the file.
    HMODULE copy = LoadLibraryA((windows + "/COPY.Dll").c_str());
    ASSERT_NE(copy, nullptr) << windows;
    char name[512];
    ASSERT_GT(GetModuleFileNameA(copy, name, sizeof(name)), 0u);
    EXPECT_EQ(std::string(name), windows + "\\Copy.so");
    FreeLibrary(copy);
    fs::remove_all(folder);
}

TEST(Module, TheProgramsHandleAndFileName)
{
    static int marker;
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(ModuleFromAddress(&marker), program);

    char name[1024];
    DWORD length = GetModuleFileNameA(nullptr, name, sizeof(name));
    ASSERT_GT(length, 0u);
    std::string full(name);
    EXPECT_EQ(full.size(), length);
    EXPECT_EQ(full.rfind("C:\\", 0), 0u) << full;
    EXPECT_EQ(full.substr(full.size() - 19), "\\platform_win_tests");
    EXPECT_EQ(GetModuleFileNameA(program, name, sizeof(name)), length);

    // Exactly the length does not fit the NUL: the text is cut and the size returned.
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, name, length), length);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(name), full.substr(0, length - 1));
    EXPECT_EQ(GetModuleFileNameA(nullptr, name, length + 1), length);

    // The library holding a function of this layer.
    HMODULE layer = ModuleFromAddress(reinterpret_cast<const void*>(&LoadLibraryA));
    ASSERT_NE(layer, nullptr);
    ASSERT_GT(GetModuleFileNameA(layer, name, sizeof(name)), 0u);
    EXPECT_EQ(std::string(name).substr(std::string(name).size() - 13), "\\libOrvWin.so");
}

TEST(Module, MadeUpHandlesAreRefused)
{
    HMODULE fake = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1234));
    char name[64];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(fake, name, sizeof(name)), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(fake, "cos"), nullptr);
    EXPECT_EQ(FreeLibrary(fake), FALSE);
    EXPECT_EQ(GetModuleHandleA("NotLoaded.dll"), nullptr);
}

}  // namespace
