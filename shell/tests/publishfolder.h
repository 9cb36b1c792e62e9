// Publication folders for the publication manager's tests, made in the
// in-memory test environment at "/p" (Windows "C:\p"): each base has its
// base file "Database\<n>\<n>.ini", its list file "DbInfo\<n>.lst", its
// "LatestVersions" entry and its include line, each of which a test may
// change or leave out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/win/testenv.h"

namespace publishtest {

struct BaseSpec {
    std::string m_name;            // folder and file name, and the id "{name}"
    std::string m_iniName;         // "DBName" of the base file
    std::string m_lstName;         // "DBName" of the list file
    int m_version = 1;             // published version; -1: no "LatestVersions" entry
    int m_lstVersion = 1;          // "Version" of the list file; -1: no list file
    std::string m_lstId;           // "DBID" of the list file; empty: "{name}"
    std::string m_subDir;          // "SubDir"; empty: the name
    std::string m_include;         // the include line; empty: "#include = [St,Database\<n>\<n>.ini]"
    bool m_system = false;
    std::string m_title = "CD";
};

// Writes the folder with its bases in that order, "Orv.ini" and any
// further files (path under /p, bytes).
inline void MakePublication(ClTestEnv& env, const std::vector<BaseSpec>& bases,
                            const std::map<std::string, std::string>& more = {})
{
    std::string list;
    std::string versions = "[LatestVersions]\r\n";
    for (const BaseSpec& base : bases) {
        const std::string& n = base.m_name;
        list += (base.m_include.empty() ? "#include = [St,Database\\" + n + "\\" + n + ".ini]" : base.m_include) +
                "\r\n";
        env.PutFile("/p/Database/" + n + "/" + n + ".ini",
                    "[St\\" + n + "\\" + n + "]\r\nDBID={" + n + "}\r\nDBName=" + base.m_iniName +
                        "\r\nIsSystem=" + (base.m_system ? "1" : "0") + "\r\n");
        env.PutFile("/p/Database/" + n + "/data.bin", "data");
        if (base.m_version >= 0)
            versions += "{" + n + "}=" + std::to_string(base.m_version) + ",," + n + ".lst\r\n";
        if (base.m_lstVersion >= 0) {
            env.PutFile("/p/DbInfo/" + n + ".lst",
                        "[Db]\r\nVersion=" + std::to_string(base.m_lstVersion) +
                            "\r\nDBID=" + (base.m_lstId.empty() ? "{" + n + "}" : base.m_lstId) +
                            "\r\nDBName=" + base.m_lstName + "\r\nSubDir=" + (base.m_subDir.empty() ? n : base.m_subDir) +
                            "\r\nCDRomTitle=" + base.m_title + "\r\n");
        }
    }
    env.PutFile("/p/OrvDbLst.ini", list);
    env.PutFile("/p/DbInfo/Versions.ini", versions);
    env.PutFile("/p/Orv.ini", "[Orv]\r\nDBID_Help={Help}\r\nDBID_CommonDB={Common}\r\n");
    for (const auto& [path, bytes] : more)
        env.PutFile("/p/" + path, bytes);
}

// Every file under folder (paths relative to it) with its bytes.
inline std::map<std::string, std::string> Snapshot(ClTestEnv& env, const std::string& folder,
                                                   const std::string& prefix = "")
{
    std::map<std::string, std::string> files;
    std::vector<ClOsDirEntry> entries;
    if (env.ListDir(folder, &entries) != 0)
        return files;
    for (const ClOsDirEntry& entry : entries) {
        const std::string path = folder + "/" + entry.m_name;
        if (entry.m_isDir) {
            files.merge(Snapshot(env, path, prefix + entry.m_name + "/"));
            continue;
        }
        std::string bytes;
        env.GetFile(path, &bytes);
        files[prefix + entry.m_name] = bytes;
    }
    return files;
}

}  // namespace publishtest
