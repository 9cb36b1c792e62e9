// The registry stand-in through its Windows functions: values of each type
// survive dropping the in-memory state (they are read back from the hive
// files), names compare case-insensitively, enumeration and the buffer-size
// protocol follow Windows, deletion refuses keys with sub-keys, a change
// that cannot be saved is reported and not kept, a crash never loses a
// completed change, a damaged hive file is read as far as it is sound, and
// the HTML engine's version value follows the engine's library file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/registry.h"
#include "platform/win/testenv.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a storage folder of its own and points the registry at it, so no test sees
// another's hives or the user's. The registry's state is global to the process, not held by the
// fixture, which is why both SetUp and TearDown have to switch the folder.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string; afterwards
        // pattern holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "orvregXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        RegSetStorageFolder(m_folder);
    }
    void TearDown() override
    {
        // The registry is moved off the folder before the folder is removed, and the engine folder
        // list is emptied, so that neither setting carries over into the next test.
        RegSetStorageFolder(m_folder + "/unused");
        TestRegSetHtmlEngineFolders({});
        fs::remove_all(m_folder);
    }

    // Forgets everything in memory; the next call reads the files.
    void Reopen() { RegSetStorageFolder(m_folder); }

    // Missing parent keys on the path are created too. A failure is recorded but does not stop the
    // test, and nullptr is then returned. The caller closes the handle.
    HKEY Create(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyA(root, path, &key), ERROR_SUCCESS) << path;
        return key;
    }

    // Takes the bytes from disk, past the registry functions, to show what was really saved. A
    // hive that has no file reads as "".
    std::string ReadHiveFile(const char* hive)
    {
        std::ifstream in(m_folder + "/" + hive + ".reg", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Folds the error, the type and the text into one string, so a test can compare them in one
    // step. A missing value gives "<2/0>": ERROR_FILE_NOT_FOUND is 2 and type keeps its initial 0.
    // A value of another type is also shown in brackets, so it cannot pass for text.
    std::string QueryText(HKEY key, const char* name)
    {
        char buffer[256] = {};
        DWORD size = sizeof(buffer);
        DWORD type = 0;
        LONG err = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        if (err != ERROR_SUCCESS || type != REG_SZ)
            return "<" + std::to_string(err) + "/" + std::to_string(type) + ">";
        return std::string(buffer);
    }

    std::string m_folder;
};

TEST_F(RegistryTest, ValuesOfEachTypeSurviveAReopen)
{
    // Texts that the file format must escape: line breaks, brackets, quotes, '%'.
    const char* texts[] = {"plain", "", "две\nстроки\r", "[section]", "\"quoted\"", "100% ; not a comment", "a=b"};
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Orv\\Тест");
    for (size_t i = 0; i < std::size(texts); ++i) {
        std::string name = "text" + std::to_string(i);
        // The size counts the closing NUL, so the empty text is stored as one byte, not as no
        // data.
        ASSERT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(texts[i]),
                                 static_cast<DWORD>(std::strlen(texts[i]) + 1)),
                  ERROR_SUCCESS);
    }
    // All four bytes differ and the top bit is set, so a swapped byte order or a lost sign bit
    // would show on reading back.
    DWORD number = 0xDEADBEEF;
    ASSERT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
    // A NUL, a line break and a bracket would break a line of the text file if they were written
    // raw.
    const BYTE blob[] = {0, 1, 0xFF, '\n', ']'};
    ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, sizeof(blob)), ERROR_SUCCESS);
    const char expand[] = "%TEMP%\\x";
    ASSERT_EQ(RegSetValueExA(key, "Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof(expand)),
              ERROR_SUCCESS);
    // A null name means the key's default value, which is read back below under the name "". The
    // size 8 is seven letters and the NUL.
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("default"), 8), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    Reopen();
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orv\\Тест", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(QueryText(key, ("text" + std::to_string(i)).c_str()), texts[i]);
    EXPECT_EQ(QueryText(key, ""), "default");

    DWORD type = 0, size = 4, got = 0;
    ASSERT_EQ(RegQueryValueExA(key, "Number", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(got, 0xDEADBEEF);

    BYTE back[16] = {};
    // The size is the capacity on the way in and the data length on the way out, so it must be set
    // again before each call that reuses it.
    size = sizeof(back);
    ASSERT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    // The length has to match first, or the comparison below would cover bytes the call never
    // wrote.
    ASSERT_EQ(size, sizeof(blob));
    EXPECT_EQ(std::memcmp(back, blob, sizeof(blob)), 0);

    char text[32] = {};
    size = sizeof(text);
    ASSERT_EQ(RegQueryValueExA(key, "Expand", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_STREQ(text, expand);
    RegCloseKey(key);

    // Each hive is its own file; the others are not written.
    EXPECT_NE(ReadHiveFile("HKEY_CURRENT_USER").find("[Software\\Orv\\Тест]"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_folder + "/HKEY_LOCAL_MACHINE.reg"));
}

TEST_F(RegistryTest, NamesCompareIgnoringCase)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Фирма");
    ASSERT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("one"), 4), ERROR_SUCCESS);
    // Differs from the first name in case alone, so it must overwrite "one" and not add a second
    // value.
    ASSERT_EQ(RegSetValueExA(key, "NAME", 0, REG_SZ, reinterpret_cast<const BYTE*>("two"), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    Reopen();

    HKEY again = nullptr;
    // The Cyrillic letters differ in case as well, so folding only ASCII letters would not find
    // this key.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\фИРМА", 0, KEY_READ, &again), ERROR_SUCCESS);
    EXPECT_EQ(QueryText(again, "name"), "two");
    // One value, spelled as it was first set.
    char name[16];
    DWORD nameSize = sizeof(name);
    ASSERT_EQ(RegEnumValueA(again, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Name");
    nameSize = sizeof(name);
    EXPECT_EQ(RegEnumValueA(again, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    // Creating with another spelling opens the existing key.
    DWORD disposition = 0;
    HKEY same = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "software\\ФИРМА", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &same,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(same);
    RegCloseKey(again);
}

TEST_F(RegistryTest, EnumeratesKeysInNameOrderWithTheSizeProtocol)
{
    HKEY parent = Create(HKEY_CLASSES_ROOT, "Enum");
    // Created out of order, so the order expected below cannot simply be the order of creation.
    for (const char* name : {"beta", "Alpha", "gamma-long-name"})
        RegCloseKey(Create(parent, name));

    const char* expected[] = {"Alpha", "beta", "gamma-long-name"};
    for (DWORD i = 0; i < 3; ++i) {
        char name[64];
        DWORD size = sizeof(name);
        ASSERT_EQ(RegEnumKeyExA(parent, i, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        EXPECT_STREQ(name, expected[i]);
        // The size passed in has to leave room for the NUL, but the size returned leaves it out:
        // 64 goes in and 5 comes back for "Alpha".
        EXPECT_EQ(size, std::strlen(expected[i]));
    }
    char name[64];
    EXPECT_EQ(RegEnumKeyA(parent, 3, name, sizeof(name)), ERROR_NO_MORE_ITEMS);
    // A buffer that cannot hold the name and its NUL.
    DWORD small = 5;
    // "Alpha" needs 6 bytes with its NUL, so 5 is one too few.
    EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &small, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // "gamma-long-name" has 15 letters, so 15 bytes fail for want of the NUL and 16 are just
    // enough.
    EXPECT_EQ(RegEnumKeyA(parent, 2, name, 15), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(parent, 2, name, 16), ERROR_SUCCESS);

    // Value data: size query, too small, exact.
    ASSERT_EQ(RegSetValueExA(parent, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("12345"), 6), ERROR_SUCCESS);
    DWORD size = 0;
    // With no data buffer the call succeeds even though the size passed in is 0, and it reports
    // the 6 bytes needed.
    ASSERT_EQ(RegQueryValueExA(parent, "v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    char data[8];
    size = 3;
    EXPECT_EQ(RegQueryValueExA(parent, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size), ERROR_MORE_DATA);
    // The failed call still reports the full size, so a caller can allocate that much and try
    // again.
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueExA(parent, "missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, DeletionRules)
{
    HKEY parent = Create(HKEY_CURRENT_USER, "Del");
    RegCloseKey(Create(parent, "Child\\Grandchild"));
    HKEY child = nullptr;
    // Opened now and kept open while the key is deleted, for the checks on a stale handle below.
    ASSERT_EQ(RegOpenKeyA(parent, "Child", &child), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyA(parent, "Child"), ERROR_ACCESS_DENIED);  // has a sub-key
    EXPECT_EQ(RegDeleteKeyA(parent, "Nobody"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);  // a hive's root
    // Once the grandchild is gone, Child has no sub-keys left, and the same call that was refused
    // above succeeds on the next line.
    EXPECT_EQ(RegDeleteKeyA(parent, "child\\GRANDCHILD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "Child"), ERROR_SUCCESS);
    // The open handle outlives its key.
    EXPECT_EQ(RegSetValueExA(child, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
    // The first close released the handle, even though its key was already deleted, so a second
    // close no longer knows it.
    EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);

    ASSERT_EQ(RegSetValueExA(parent, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(parent, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(parent, "v"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(parent);

    Reopen();
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Del\\Child", &gone), ERROR_FILE_NOT_FOUND);
    // Del has neither values nor sub-keys by now, yet it must still be there after the reload: an
    // empty key is saved too.
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Del", &gone), ERROR_SUCCESS);
    RegCloseKey(gone);
}

TEST_F(RegistryTest, DefaultValuesAndLocalConnection)
{
    // The call creates the whole path. The length argument is 0, yet the text is stored in full,
    // as the size of 5 read below shows: four characters and the NUL.
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Orv.Doc\\CLSID", REG_SZ, "{id}", 0), ERROR_SUCCESS);
    char text[16];
    LONG size = sizeof(text);
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "orv.doc\\clsid", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "{id}");
    EXPECT_EQ(size, 5);
    // A key without a default value reads as "".
    size = sizeof(text);
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "Orv.Doc", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "");
    // A key that does not exist is an error, unlike an existing key without a default value.
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "Orv.None", text, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "x", REG_DWORD, "1", 0), ERROR_INVALID_PARAMETER);

    HKEY root = nullptr;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_CLASSES_ROOT, &root), ERROR_SUCCESS);
    // The predefined handle itself comes back, not a new one.
    EXPECT_EQ(root, HKEY_CLASSES_ROOT);
    EXPECT_EQ(RegConnectRegistryA("\\\\server", HKEY_LOCAL_MACHINE, &root), ERROR_BAD_NETPATH);
    EXPECT_EQ(RegFlushKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);
    // A component longer than a key name may be.
    HKEY key = nullptr;
    // The limit is 255 characters, so 256 is the shortest name that must be refused.
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, std::string(256, 'k').c_str(), &key), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, AChangeThatCannotBeSavedIsReportedAndNotKept)
{
    // The registry folder lies below a regular file, so no hive can be written.
    std::string blocker = m_folder + "/file";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // registry tries to use it as a folder.
    std::ofstream(blocker) << "x";
    RegSetStorageFolder(blocker + "/registry");
    HKEY key = nullptr;
    EXPECT_NE(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Lost", &key), ERROR_SUCCESS);
    // The failed create must also be undone in memory, or this open would find a key that no file
    // holds.
    EXPECT_NE(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Lost", &key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ACrashKeepsEveryCompletedChangeAndNoHalfWrittenHive)
{
    ClTestEnv env;
    // The scope is declared after env and so ends before it. The registry is pointed at "/reg"
    // only once the scope is in place, and back at m_folder before the scope ends.
    ClTestEnvScope scope(&env);
    RegSetStorageFolder("/reg");
    HKEY key = Create(HKEY_CURRENT_USER, "Crash");
    ASSERT_EQ(RegSetValueExA(key, "kept", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2), ERROR_SUCCESS);

    // The rename of the next save fails: the caller hears of it, the hive keeps its last content.
    env.FailCall(kTestOpRename, 1, EIO);
    EXPECT_EQ(RegSetValueExA(key, "failed", 0, REG_SZ, reinterpret_cast<const BYTE*>("2"), 2),
              static_cast<LONG>(Win32ErrorFromErrno(EIO)));
    // The value is gone from memory at once, before any reload: "<2/0>" means not found.
    EXPECT_EQ(QueryText(key, "failed"), "<2/0>");

    // Discards what was not synced. "kept" can survive only if its save had been synced by the
    // time RegSetValueExA returned.
    env.Crash(ClCrashMode::kDropUnsynced);
    RegSetStorageFolder("/reg");
    // The handle dates from before the crash and the reload, and still has to find its key in the
    // tree read back from the file.
    EXPECT_EQ(QueryText(key, "kept"), "1");
    EXPECT_EQ(QueryText(key, "failed"), "<2/0>");
    RegCloseKey(key);
    RegSetStorageFolder(m_folder);
}

TEST_F(RegistryTest, ADamagedHiveIsReadAsFarAsItIsSound)
{
    // Each bad line is to cost only itself: a dword without its eight digits, hex bytes of one
    // digit, a cut-off escape, plain garbage. The value "b" comes after them and must still land
    // in Good. A bad section header costs its whole section, so "lost" goes with the path that has
    // an empty component. Line endings are mixed on purpose, as both kinds must be read.
    std::ofstream(m_folder + "/HKEY_CURRENT_USER.reg", std::ios::binary)
        << "; hand-made\n"
           "\"orphan\"=\"before any section\"\n"
           "[Good]\r\n"
           "\"a\"=\"1\"\r\n"
           "\"bad dword\"=dword:12\n"
           "\"bad hex\"=hex:1,2\n"
           "\"bad escape\"=\"%4\"\n"
           "garbage line\n"
           "\"b\"=dword:0000002a\n"
           "[Bad\\\\Path]\n"
           "\"lost\"=\"x\"\n"
           "[Good\\Sub]\n"
           "@=hex(7):61,00,00\n"
           "[Unclosed\n"
           "\"c\"=\"no section\"\n";
    HKEY good = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Good", &good), ERROR_SUCCESS);
    EXPECT_EQ(QueryText(good, "a"), "1");
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExA(good, "b", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    // Hexadecimal 2a is 2 * 16 + 10 = 42.
    EXPECT_EQ(value, 42u);
    for (const char* name : {"bad dword", "bad hex", "bad escape", "c", "orphan"})
        EXPECT_EQ(RegQueryValueExA(good, name, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND) << name;
    DWORD type = 0;
    size = 0;
    HKEY sub = nullptr;
    ASSERT_EQ(RegOpenKeyA(good, "Sub", &sub), ERROR_SUCCESS);
    // A null name asks for the "@" line of the file. Its hex(7) is the type number of
    // REG_MULTI_SZ, and the bytes 61,00,00 give the size of 3.
    ASSERT_EQ(RegQueryValueExA(sub, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(size, 3u);
    HKEY none = nullptr;
    // Not even the sound first part of the refused path may be created.
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Bad", &none), ERROR_FILE_NOT_FOUND);
    RegCloseKey(sub);
    RegCloseKey(good);
}

TEST_F(RegistryTest, FollowsAHiveFileChangedBySomeoneElse)
{
    HKEY key = Create(HKEY_CURRENT_CONFIG, "Shared");
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("mine"), 5), ERROR_SUCCESS);
    // Another process replaces the file (a different size, so the change shows).
    std::ofstream(m_folder + "/HKEY_CURRENT_CONFIG.reg", std::ios::binary) << "[Shared]\n\"v\"=\"theirs!\"\n";
    // Nothing is reopened here: the query through the old handle has to notice the new file by
    // itself.
    EXPECT_EQ(QueryText(key, "v"), "theirs!");
    RegCloseKey(key);
}

TEST_F(RegistryTest, EngineVersionFollowsTheEngineLibrary)
{
    std::string libs = m_folder + "/lib";
    fs::create_directories(libs);
    // Restricts the search to a folder of the test, still empty, so an engine installed on the
    // host does not affect the result.
    TestRegSetHtmlEngineFolders({libs});
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);

    // A stored value does not count while the engine is absent.
    key = Create(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer");
    ASSERT_EQ(RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("6.0"), 4), ERROR_SUCCESS);
    EXPECT_EQ(QueryText(key, "Version"), "<2/0>");
    RegCloseKey(key);
    // The stored key is removed so that the opens below can succeed only because of the library
    // file.
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer"), ERROR_SUCCESS);

    for (const char* file : {"libwebkit2gtk-4.1.so.0", "libwebkit2gtk-4.0.so.37"}) {
        // Emptied on each round, so that each library name has to be recognised on its own.
        fs::remove_all(libs);
        fs::create_directories(libs);
        // An empty file is enough: the name counts, not the content.
        std::ofstream(libs + "/" + file) << "";
        TestRegSetHtmlEngineFolders({libs});
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", 0, KEY_READ, &key),
                  ERROR_SUCCESS)
            << file;
        EXPECT_EQ(QueryText(key, "version"), "11.0");
        RegCloseKey(key);
    }
    // The version is supplied when it is asked for and must not end up in the saved hive, where it
    // would outlast the library.
    EXPECT_EQ(ReadHiveFile("HKEY_LOCAL_MACHINE").find("11.0"), std::string::npos);
}

}  // namespace
