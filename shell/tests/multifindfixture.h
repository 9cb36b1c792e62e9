// Storage-master configurations for the multi-base search: an "Orv.ini"
// written into a folder with storage sections of the fake storage server,
// groups, and bases with their search attributes. A base name starting
// with '~' is hidden; one starting with '#' has no full-text attribute
// (its only search attribute has another type). Base ids count up from 1
// in the order written.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/model/storagemaster.h"
#include "common/model/tests/storagemastertestkit.h"
#include "shell/tests/selectdbfixture.h"

// Two groups, one with a sub-group; the "Law" group's storages have no
// base with a full-text attribute, the "Empty" group no storage at all.
constexpr char kMultiFindGroups[] =
    "[Root\\Storages\\Groups\\News]\nGroup = news\nName = Новости\n"
    "[Root\\Storages\\Groups\\News\\Daily]\nGroup = daily\nName = Ежедневные\n"
    "[Root\\Storages\\Groups\\Law]\nGroup = law\nName = Законы\n"
    "[Root\\Storages\\Groups\\Empty]\nGroup = empty\nName = Пусто\n"
    "[Root\\Storages\\Groups\\Help]\nGroup = help\nName = Справка\n";

const std::vector<StorageSpec> kMultiFindStorages = {
    {"StNews", "news", {"Лента", "Архив", "~Скрытая"}},
    {"StDaily", "DAILY", {"Утро"}},
    {"StLaw", "law", {"#Кодекс"}},
    {"StHelp", "help", {"Руководство", "Вопросы"}},
    {"StFree", "", {"Свободная", "#Без текста"}},
};

inline std::unique_ptr<ClNfStorageMaster> MakeMultiFindMaster(const std::filesystem::path& dir,
                                                              const std::vector<StorageSpec>& storages,
                                                              const std::string& groups)
{
    std::ofstream out(dir / "Orv.ini", std::ios::binary);
    out << "MainDir = " << dir.string() << "\nCommonComponentPath = " << mastertest::FakeServerDir().string()
        << "\n\n[Root]\n"
        << groups;
    int id = 0;
    std::string finds;  // the search attributes' sections, after the storages
    for (const StorageSpec& storage : storages) {
        const std::string section = std::string("[Root\\Storages\\") + storage.m_key;
        out << section << "]\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\OrvStore.dll"
            << "\nName = " << storage.m_key << "\nGroup = " << storage.m_group << "\n";
        for (const std::string& spec : storage.m_bases) {
            const bool hidden = spec[0] == '~';
            const bool noText = spec[0] == '#';
            const std::string name = hidden || noText ? spec.substr(1) : spec;
            const std::string base = section + "\\" + name;
            // The full-text type in hexadecimal: the key is read in integer notation.
            const std::string find = "[Find" + std::to_string(++id);
            out << base << "]\nDBName = " << name << "\nDBID = " << GuidOf(id) << "\nIsSystem = " << (hidden ? 1 : 0)
                << "\nDbRootPath = <MainDir>/Bases/" << name << "\nFindAttributes = " << find << "]\n";
            finds += find + "]\nFindClassID = 7\n" + find + "\\Words]\nName = Слова\nTypeId = " +
                     (noText ? "5001" : "0x1388") + "\n";
        }
    }
    out << finds;
    out.close();
    return std::make_unique<ClNfStorageMaster>(("Root," + (dir / "Orv.ini").string()).c_str());
}
