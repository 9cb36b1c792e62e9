// The base library's services as the window code calls them: one pass over
// every text, file-name, class-id, registry, file, stream and diagnostic
// helper the windows and GUI objects rely on, with the arguments and
// answers they rely on. Each service has its own tests in base/; this one
// proves that the window libraries see the same contract through their own
// links. The registry and the files live in a private temporary folder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/comhelp.h"
#include "base/debwin.h"
#include "base/filehelp.h"
#include "base/filenames.h"
#include "base/streamcab.h"
#include "base/streamhelp.h"
#include "base/streammem.h"
#include "base/tempname.h"
#include "base/tests/cabtestkit.h"
#include "base/texthelp.h"
#include "platform/com/guid.h"
#include "platform/win/module.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class BaseServicesContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orvbasecontractXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = fs::canonical(pattern);
        RegSetStorageFolder((m_dir / "registry").string());
    }
    void TearDown() override
    {
        RegSetStorageFolder((m_dir / "unused").string());
        fs::remove_all(m_dir);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(BaseServicesContract, TheWindowsCallsAnswerAsTheyRelyOn)
{
    // Texts: case-insensitive prefix comparison in Windows-1251, the OEM
    // form for exported lists, blanks and heap copies.
    EXPECT_EQ(AnsiStrNCmp("Поиск в базе", "ПОИСК В БАЗАХ", 11), 0);
    EXPECT_NE(AnsiStrNCmp("Поиск", "Пойск", 5), 0);
    char oem[] = "Аб";
    EXPECT_EQ(AnsiToOemX(oem, oem), oem);  // in place
    EXPECT_EQ(static_cast<unsigned char>(oem[0]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(oem[1]), 0xA1);
    char trailing[] = "  имя \t\n";
    EXPECT_STREQ(DelSpace(trailing), "  имя");
    char around[] = " \t имя базы \t ";
    EXPECT_STREQ(AroundDelSpace(around), "имя базы");
    char* copy = NewStrDup("копия");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "копия");
    NewStrFree(&copy);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(NewStrDup(nullptr), nullptr);

    // File names.
    char part[260];
    EXPECT_STREQ(GetFilePath("C:\\Base\\Files/page.htm", part), "C:\\Base\\Files/");
    EXPECT_STREQ(GetFilePath("page.htm", part), "");
    EXPECT_EQ(GetFilePath(nullptr, part), nullptr);
    EXPECT_STREQ(GetOnlyFileName("C:\\Base\\doc.v2.htm", part), "doc.v2");
    EXPECT_STREQ(GetOnlyFileName("A:name", part), "name");

    // A fresh temporary name from a "?" template, inside an existing folder
    // (a Windows path: the folder, "\", the name with digits for "?").
    char temp[120];
    ASSERT_NE(GetTempName(m_dir.string().c_str(), "ovp???.htm", temp, sizeof temp), nullptr);
    const std::string made = temp;
    ASSERT_EQ(made.size(), m_dir.string().size() + 11);
    EXPECT_EQ(made.substr(0, m_dir.string().size() + 4), m_dir.string() + "\\ovp");
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(made[made.size() - 5])));
    EXPECT_FALSE(fs::exists(m_dir / made.substr(m_dir.string().size() + 1)));
    EXPECT_EQ(GetTempName(Path("missing").c_str(), "ovp???.htm", temp, sizeof temp), nullptr);

    char module[64];
    EXPECT_EQ(SrvGetModuleName(module, sizeof module, nullptr), static_cast<int>(std::strlen("classlib_ui_tests")));
    EXPECT_STREQ(module, "classlib_ui_tests");

    // Class ids as text, both ways; callers pass 39 bytes.
    const GUID id = {0x24488D80, 0x347C, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
    char idText[39];
    ASSERT_EQ(SrvCLSIDtoChar(id, idText, sizeof idText), S_OK);
    EXPECT_STREQ(idText, "{24488D80-347C-11D3-92F7-006052049B36}");
    GUID back{};
    ASSERT_EQ(SrvChartoCLSID(idText, &back), S_OK);
    EXPECT_TRUE(IsEqualGUID(back, id));
    EXPECT_LT(SrvChartoCLSID("24488D80-347C-11D3-92F7-006052049B36", &back), 0);

    // The application's root key: kept when at most 512 characters.
    const std::string before = SrvGetAppRootRegKey() ? SrvGetAppRootRegKey() : "";
    EXPECT_EQ(SrvSetAppRootRegKey("Software\\Orv\\Contract"), 1);
    EXPECT_STREQ(SrvGetAppRootRegKey(), "Software\\Orv\\Contract");
    EXPECT_EQ(SrvSetAppRootRegKey(std::string(513, 'k').c_str()), 0);
    EXPECT_STREQ(SrvGetAppRootRegKey(), "Software\\Orv\\Contract");
    SrvSetAppRootRegKey(before.c_str());

    // The HTML engine the viewer needs is installed wherever the windows
    // are built; a local server's program comes from its id.
    EXPECT_EQ(SrvIsExplorer40(), 1);
    char program[260];
    EXPECT_EQ(GetExeFromProgID("Word.Application", program, sizeof program), nullptr);
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Word.Application\\CLSID", REG_SZ, idText, 38), ERROR_SUCCESS);
    const std::string server = std::string("CLSID\\") + idText + "\\LocalServer32";
    const char command[] = "\"C:\\Program Files\\Office\\WINWORD.EXE\" /Automation";
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, server.c_str(), REG_SZ, command, sizeof command - 1), ERROR_SUCCESS);
    EXPECT_EQ(GetExeFromProgID("Word.Application", program, sizeof program), program);
    EXPECT_STREQ(program, "\"C:\\Program Files\\Office\\WINWORD.EXE\"");

    // Addresses: backslashes turned before the anchor or query only.
    WCHAR url[] = u"orvp:\\\\base\\folder\\page.htm#a\\b";
    EXPECT_EQ(SrvUrlCharReplaceW(url, u'\\', u'/'), url);
    EXPECT_EQ(std::u16string(url), u"orvp://base/folder/page.htm#a\\b");

    // The clipboard refuses a null text whatever the window layer offers.
    EXPECT_EQ(SrvTextToClipboard(nullptr), 0);

    // Folders and files.
    const std::string deep = Path("a\\b\\c");
    EXPECT_NE(CheckAndCreateDirectory(deep.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(m_dir / "a" / "b" / "c"));
    WriteFile(m_dir / "source.txt", "текст");
    EXPECT_EQ(SrvCopyFile(Path("source.txt").c_str(), Path("copies\\target.txt").c_str(), 0), 0);
    EXPECT_EQ(ReadFile(m_dir / "copies" / "target.txt"), "текст");
    EXPECT_EQ(SrvCopyFile(Path("source.txt").c_str(), Path("copies\\target.txt").c_str(), 1), 1);
    EXPECT_EQ(SrvCopyFile(Path("source.txt").c_str(), Path("copies\\").c_str(), 0), 1);
    EXPECT_LT(SrvCopyFile(Path("absent.txt").c_str(), Path("copies\\other.txt").c_str(), 0), 0);
    WriteFile(m_dir / "a" / "b" / "c" / "f.txt", "x");
    EXPECT_NE(SrvEmptyDir(Path("a").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(m_dir / "a"));
    EXPECT_TRUE(fs::is_empty(m_dir / "a"));
    EXPECT_NE(SrvDeleteDir(Path("copies\\").c_str()), 0);
    EXPECT_FALSE(fs::exists(m_dir / "copies"));
    EXPECT_EQ(SrvDeleteDir(Path("copies").c_str()), 1);  // a missing folder counts as removed

    // A memory stream over the caller's block, written out to a file whole
    // (more than one 4096-byte chunk) from wherever it was positioned.
    std::string block(10000, 'z');
    block[0] = 'a';
    block[9999] = 'b';
    ClStreamMem memory;
    ASSERT_EQ(memory.Create(reinterpret_cast<unsigned char*>(block.data()), static_cast<ULONG>(block.size())), S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(memory.QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream)), S_OK);
    char head[4];
    ULONG got = 0;
    ASSERT_EQ(stream->Read(head, sizeof head, &got), S_OK);
    EXPECT_NE(SrvCreateFileFromStream(stream, Path("stream.htm").c_str()), 0);
    EXPECT_EQ(ReadFile(m_dir / "stream.htm"), block);
    stream->Release();

    // A cabinet entry extracted into memory through the exported maker.
    const cabtest::Bytes picture = cabtest::PatternBytes(3000, 7);
    const cabtest::Bytes cabinet = cabtest::MakeGcabCabinet({{"splash.bmp", picture}}, true);
    WriteFile(m_dir / "disc.cab", std::string(cabinet.begin(), cabinet.end()));
    ClStreamCab* entry = DllCanUnload(nullptr);
    ASSERT_NE(entry, nullptr);
    int flag = -1;
    ASSERT_EQ(entry->Open(Path("disc.cab").c_str(), "SPLASH.BMP", &flag, 0), S_OK);
    EXPECT_EQ(flag, 0);
    DWORD size = 0;
    const unsigned char* data = entry->GetBuffer(&size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(cabtest::Bytes(data, data + size), picture);
    EXPECT_LT(entry->Open(Path("disc.cab").c_str(), "absent.bmp", &flag, 0), 0);
    EXPECT_LT(entry->Open(Path("nothing.cab").c_str(), "splash.bmp", &flag, 0), 0);
    entry->Release();

    // Diagnostics with the debug window off: nothing happens.
    EXPECT_EQ(IsDebWndPresent(), 0);
    EXPECT_EQ(AddDebFStr("%s %d", "шаг", 1), 0);
}

}  // namespace
