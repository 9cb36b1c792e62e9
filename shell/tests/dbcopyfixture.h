// An installation with one base for the base copy's tests, on real
// temporary folders: the source installation (base "Db" with its ini,
// editable ini, setup file, data, user folders and backups, its CD list
// file with an executables folder, the group file, its sources and list
// file), a destination with a base registry and an executables folder, and
// the configuration of the base with its "MakeCD" settings, served by the
// fake storage server.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/storagemastertestkit.h"
#include "platform/com/serverfile.h"
#include "platform/win/tests/pebuilder.h"

namespace dbcopytest {

namespace fs = std::filesystem;

inline void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The Windows form of a host path ("C:" is the host root).
inline std::string Win(const fs::path& path)
{
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

constexpr char kId[] = "{33333333-0000-0000-0000-000000000001}";

class DbCopyInstallation {
public:
    DbCopyInstallation()
    {
        static int serial = 0;
        m_dir = fs::temp_directory_path() / ("dbcopy_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        m_src = m_dir / "src";
        m_dst = m_dir / "dst";
        const std::string s = Win(m_src);
        const fs::path db = m_src / "Database" / "Db";
        Write(db / "Db.ini", "[St\\Db]\r\n#include = [,DbE.ini]\r\nGroup = G1\r\nName=x\r\n");
        Write(db / "DbE.ini", "[Edit]\r\n");
        Write(db / "Db.stp", "[Setup]\r\nWrkPath=" + s + "\\Wrk\r\nSrcPath=" + s + "\\Sources\r\nEmptyPath=" + s +
                                 "\\Empty\r\nDocs=" + s + "\\Database\\Db\\docs\r\nOther=D:\\other\r\nNear=" + s +
                                 "2\\x\r\n");
        Write(db / "data.bin", "data");
        Write(db / "DocMark" / "m.dat", "m");
        Write(db / "Search" / "q.dat", "q");
        Write(db / "BackUp" / "b.dat", "b");
        Write(db / "Sub" / "BackUp" / "b.dat", "b");
        Write(db / "Sub" / "s.dat", "ss");
        Write(m_src / "DbInfo" / "Db.lst",
              "[Db]\r\nVersion=1\r\n[Db\\Comp\\Executables]\r\nDir=Bin\r\n[Db\\Comp\\Executables\\Files]\r\nFile9="
              "old\r\n");
        Write(m_src / "OrvDbGrp.ini", "[Groups]\r\n");
        Write(m_src / "Sources" / "Db" / "page.htm", "<p>");
        Write(m_src / "Lists" / "Db.lsp", "list");
        Write(m_dst / "OrvDbLst.ini", "#include = [St,Other\\Other.ini]");
        Write(m_dst / "Bin" / "a.ex_", petest::BuildPe(0x00010002, 0x00030004));
        Write(m_dst / "Bin" / "readme.txt", "r");
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
    }
    ~DbCopyInstallation()
    {
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
    }
    DbCopyInstallation(const DbCopyInstallation&) = delete;
    DbCopyInstallation& operator=(const DbCopyInstallation&) = delete;

    // The configuration with base "Db" (keys as given) and its "MakeCD".
    ClNfDataBase* MakeBase(const std::string& keys = "")
    {
        const std::string s = Win(m_src);
        std::ofstream out(m_dir / "Orv.ini", std::ios::binary);
        out << "CommonComponentPath = " << mastertest::FakeServerDir().string()
            << "\n\n[Root]\n[Root\\Storages\\St]\n"
               "CLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\OrvStore.dll\n"
               "Name = St\nGroup = G1\n[Root\\Storages\\St\\Db]\nDBName = Db\nDBID = "
            << kId << "\nIsSystem = 0\n"
            << (keys.empty() ? "SrcRootDir = " + s + "\\\nDbRootPath = " + m_src.string() +
                                   "/Database/Db\nDbIni = " + s + "\\Database\\Db\\Db.ini\nSrcPath = " + s +
                                   "\\Sources\\Db\nLspFilePath = " + s + "\\Lists\\Db.lsp\n"
                             : keys)
            << "[Root\\Storages\\St\\Db\\MakeCD]\nCDVer = 0x10\nCDTitle = Диск\nCDPath = " << Win(m_dst) << "\n";
        out.close();
        m_master = std::make_unique<ClNfStorageMaster>(("Root," + (m_dir / "Orv.ini").string()).c_str());
        return m_master->m_arrStorages.GetAt(0)->m_arrDataBases.GetAt(0);
    }

    // A key of the base's "MakeCD" as the configuration now holds it.
    static std::string MakeCdKey(ClNfDataBase* base, const char* key)
    {
        ISrvIniData* ini = base->GetIni();
        IniSectionGuard keep(ini);
        ClSrvIniSection makeCd;
        EXPECT_TRUE(SUCCEEDED(base->SelectOwnSection()));
        EXPECT_TRUE(SUCCEEDED(ini->OpenSubSection("MakeCD", nullptr, &makeCd)));
        ini->SetSection(&makeCd);
        LPCSTR value = nullptr;
        ini->GetKeyValue(key, &value, "<none>");
        const std::string text = value != nullptr ? value : "";
        ini->CloseSection(&makeCd);
        return text;
    }

    std::vector<std::string> Listed(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(fs::relative(entry.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir, m_src, m_dst;
    std::unique_ptr<ClNfStorageMaster> m_master;
};

}  // namespace dbcopytest
