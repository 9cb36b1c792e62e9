// Shared helpers of the ini tests: a temporary folder with the fixture set
// copied in, parsing a text into a fresh file set, and ClIniData objects
// made from an init text.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "classlib/services/inidata.h"
#include "classlib/services/inifileset.h"
#include "classlib/services/initree.h"
#include "classlib/services/tests/boxdouble.h"
#include "platform/win/registry.h"

namespace initest {

namespace fs = std::filesystem;

inline fs::path SourceRoot()
{
    if (const char* root = std::getenv("ORV_TEST_SRCDIR"))
        return root;
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

inline fs::path FixtureDir()
{
    return SourceRoot() / "testdata" / "ini" / "fixture";
}

// The initialisation text of the enumerator fixture: its objects file.
inline std::string EnumFixtureInit()
{
    return "," + (SourceRoot() / "testdata" / "ini" / "enum" / "objects.ini").string();
}

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "initestXXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(m_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const { WriteBytes(m_path / name, bytes); }
    std::string Read(const std::string& name) const { return ReadBytes(m_path / name); }
    void CopyFixtures() const
    {
        for (const auto& entry : fs::directory_iterator(FixtureDir()))
            fs::copy_file(entry.path(), m_path / entry.path().filename());
    }
    // The fixture init text with this folder for every %s.
    std::string FixtureInit() const
    {
        std::string dir = m_path.string();
        return "Orv," + dir + "\\Orv.ini," + dir + "\\Orv.prm,StpSrc=" + dir + "|StpLbl=*";
    }

private:
    fs::path m_path;
};

// The fixture set copied into a temporary folder, with the registry (kept
// in a second temporary folder) naming its reg.ini for "#reginc".
class FixtureSet {
public:
    FixtureSet() : m_previousRegistry(RegGetStorageFolder())
    {
        m_dir.CopyFixtures();
        RegSetStorageFolder(m_registry.Path().string());
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\OrvIniTest\\Files", &key), ERROR_SUCCESS);
        std::string reg = m_dir.File("reg.ini");
        RegSetValueExA(key, "Reg", 0, REG_SZ, reinterpret_cast<const BYTE*>(reg.c_str()),
                       static_cast<DWORD>(reg.size() + 1));
        RegCloseKey(key);
    }
    ~FixtureSet() { RegSetStorageFolder(m_previousRegistry); }
    FixtureSet(const FixtureSet&) = delete;
    FixtureSet& operator=(const FixtureSet&) = delete;
    const TempDir& Dir() const { return m_dir; }

private:
    std::string m_previousRegistry;
    TempDir m_dir;
    TempDir m_registry;
};

// A test over the fixture set, with message boxes scripted away.
class FixtureSetTest : public ::testing::Test {
protected:
    FixtureSet m_fixture;
    const TempDir& m_dir = m_fixture.Dir();
    ClScriptedBoxes m_boxes;
};

// A file set holding one file parsed from text (named name, not on disk).
class ParsedText {
public:
    explicit ParsedText(const std::string& text, const std::string& name = "/virtual/test.ini")
    {
        m_pFile = m_pSet->AddFile(new ClIniFileNode(name.c_str()));
        m_bLoaded = m_pSet->LoadText(m_pFile, text.data(), text.data() + text.size(), FALSE, FALSE);
    }
    ~ParsedText() { m_pSet->Release(); }
    ParsedText(const ParsedText&) = delete;
    ParsedText& operator=(const ParsedText&) = delete;

    ClIniFileNode* File() const { return m_pFile; }
    BOOL Loaded() const { return m_bLoaded; }
    ClIniSectionNode* Section(const char* path) const { return IniFindSection(m_pFile, path, FALSE); }
    // The value of key in section, or "<none>" when missing or unavailable.
    std::string Value(const char* section, const char* key) const
    {
        ClIniSectionNode* s = Section(section);
        ClIniKeyNode* k = s ? IniFindKey(s, key) : nullptr;
        LPCSTR v = k ? IniGetValue(k) : nullptr;
        return v ? v : "<none>";
    }

private:
    ClIniFileSet* m_pSet = new ClIniFileSet;
    ClIniFileNode* m_pFile = nullptr;
    BOOL m_bLoaded = FALSE;
};

// A ClIniData made and initialised from initText; released at the end.
class IniObject {
public:
    explicit IniObject(const std::string& initText) : m_pData(new ClIniData)
    {
        m_hrInit = m_pData->Init(initText.c_str());
    }
    explicit IniObject(ClIniData* data) : m_pData(data) {}
    ~IniObject() { m_pData->InternalRelease(); }
    IniObject(const IniObject&) = delete;
    IniObject& operator=(const IniObject&) = delete;

    ClIniData* operator->() const { return m_pData; }
    ClIniData* Get() const { return m_pData; }
    HRESULT InitResult() const { return m_hrInit; }
    // The value of key in the current section, or "<none>" when it fails.
    std::string Value(const char* key) const
    {
        LPCSTR value = nullptr;
        return SUCCEEDED(m_pData->GetKeyValue(key, &value, "<none>")) && value ? value : "<none>";
    }

private:
    ClIniData* m_pData;
    HRESULT m_hrInit = E_FAIL;
};

}  // namespace initest
