// Storage-master configurations for the select-base dialog's tests: an
// "Orv.ini" written into a folder, with storage sections of the fake
// storage server and their bases.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/model/storagemaster.h"
#include "common/model/tests/storagemastertestkit.h"
#include "shell/app/selectdbmodel.h"

// A storage section of the fake server with its bases; a base name starting
// with '~' is hidden. Base ids count up from 1 in the order written.
struct StorageSpec {
    const char* m_key;
    const char* m_group;  // "" for none
    std::vector<std::string> m_bases;
};

constexpr char kTwoGroupsGroups[] =
    "[Root\\Storages\\Groups\\News]\nGroup = news\nName = News group\n"
    "[Root\\Storages\\Groups\\News\\Daily]\nGroup = daily\nName = Daily group\n"
    "[Root\\Storages\\Groups\\Law]\nGroup = law\nName = Law group\n"
    "[Root\\Storages\\Groups\\Empty]\nGroup = empty\nName = Empty group\n";

const std::vector<StorageSpec> kTwoGroups = {
    {"StNews", "news", {"N1", "N2"}},  {"StDaily", "daily", {"D1"}},     {"StLaw", "law", {"L1"}},
    {"StLaw2", "LAW", {"L2"}},         {"StFree", "", {"F1", "F2"}},   {"StSolo", "", {"S1"}},
    {"StNews2", "news", {"M1"}},
};

const std::vector<StorageSpec> kHiddenOnly = {
    {"StNews", "news", {"N1"}},
    {"StDaily", "daily", {"~D1", "~D2"}},
};

inline std::string GuidOf(int n)
{
    char text[64];
    std::snprintf(text, sizeof text, "{33333333-0000-0000-0000-%012d}", n);
    return text;
}

inline GUID ParsedGuid(int n)
{
    GUID guid{};
    guid.Data1 = 0x33333333;
    for (int i = 7, rest = n; i >= 2; --i, rest /= 100)
        guid.Data4[i] = static_cast<unsigned char>((rest % 100 / 10) * 16 + rest % 10);
    return guid;
}

// The master of an "Orv.ini" written into dir (existing) with the storages
// and the group sections; rootPaths gives every base its root folder.
inline std::unique_ptr<ClNfStorageMaster> MakeSelectDbMaster(const std::filesystem::path& dir,
                                                             const std::vector<StorageSpec>& storages,
                                                             const std::string& groups, bool rootPaths = true)
{
    std::ofstream out(dir / "Orv.ini", std::ios::binary);
    out << "MainDir = " << dir.string()
        << "\nCommonComponentPath = " << mastertest::FakeServerDir().string() << "\n\n[Root]\n"
        << groups;
    int id = 0;
    for (const StorageSpec& storage : storages) {
        out << "[Root\\Storages\\" << storage.m_key
            << "]\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\OrvStore.dll\nName = "
            << storage.m_key << "\nGroup = " << storage.m_group << "\n";
        for (const std::string& base : storage.m_bases) {
            const bool hidden = base[0] == '~';
            out << "[Root\\Storages\\" << storage.m_key << "\\" << base << "]\nDBName = " << base
                << "\nDBID = " << GuidOf(++id) << "\nIsSystem = " << (hidden ? 1 : 0) << "\n";
            if (rootPaths)
                out << "DbRootPath = <MainDir>/Bases/" << base << "\n";
        }
    }
    out.close();
    return std::make_unique<ClNfStorageMaster>(("Root," + (dir / "Orv.ini").string()).c_str());
}

// The first item with the text, depth first from from, or null.
inline SSelectDbItem* Find(SSelectDbItem& from, const std::string& text)
{
    if (std::string(from.m_strText.GetString()) == text)
        return &from;
    for (auto& child : from.m_children) {
        if (SSelectDbItem* found = Find(*child, text))
            return found;
    }
    return nullptr;
}
