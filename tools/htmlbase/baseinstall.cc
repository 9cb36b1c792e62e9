/*
 * Enters a base in an installation's ini files and recognises the folder where such a base lies.
 * ClListInstalledBase stops at the first failure with why filled, and what it wrote before that
 * stays. Its steps either write the same values again or leave alone what is already there, so the
 * call can be repeated after a failure.
 */
#include "tools/htmlbase/baseinstall.h"

#include <filesystem>

#include "base/comhelp.h"
#include "base/filehelp.h"
#include "common/model/dblstinclude.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/profile.h"

namespace {

// An empty file at path unless one is there.
bool MakeWhenMissing(const std::string& path)
{
    // CREATE_NEW tests and creates in one step, so a file already there is never cut;
    // ERROR_FILE_EXISTS is therefore a success.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS;
    return CloseHandle(file) != FALSE;
}

// Whether the key has a value there.
bool HasValue(const std::string& file, const char* section, const char* key)
{
    // Four bytes are enough, as only the returned length counts: a longer value is cut but still
    // gives a nonzero length. A missing key and an empty value both give 0 and are treated alike.
    char value[4];
    return GetPrivateProfileStringA(section, key, "", value, sizeof value, file.c_str()) != 0;
}

bool Fail(std::string* why, const std::string& what, const std::string& path)
{
    *why = what + ": " + path;
    return false;
}

}  // namespace

bool ClListInstalledBase(const ClInstalledBase& base, std::string* why)
{
    const std::string& root = base.m_installation;
    const std::string info = root + "\\DbInfo";
    if (!CheckAndCreateDirectory(info.c_str()))
        return Fail(why, "папка не создана", info);

    const std::string list = info + "\\" + base.m_name + ".lst";
    const std::pair<const char*, std::string> keys[] = {
        {"DBID", base.m_dbid}, {"DBName", base.m_name}, {"SubDir", base.m_name}, {"CDRomTitle", base.m_name}};
    // These keys are overwritten on every call, unlike "Version" below, which is written only when
    // it has no value.
    for (const auto& [key, value] : keys) {
        if (!WritePrivateProfileStringA("Db", key, value.c_str(), list.c_str()))
            return Fail(why, "не записан файл", list);
    }
    if (!HasValue(list, "Db", "Version") && !WritePrivateProfileStringA("Db", "Version", "1", list.c_str()))
        return Fail(why, "не записан файл", list);

    const std::string versions = info + "\\Versions.ini";
    // The text must parse as a GUID before "Versions.ini" is touched; the base's list file has
    // been written by then.
    GUID id;
    if (FAILED(SrvChartoCLSID(base.m_dbid.c_str(), &id)))
        return Fail(why, "неверный идентификатор базы", base.m_dbid);
    if (!HasValue(versions, "LatestVersions", base.m_dbid.c_str()) &&
        !OrvRecordLatestVersion(versions.c_str(), id, 1, base.m_name.c_str()))
        return Fail(why, "не записан файл", versions);

    const std::string bases = root + "\\OrvDbLst.ini";
    DWORD openError = 0;
    if (!MakeWhenMissing(bases) ||
        !OrvAddDbListInclude(bases.c_str(), ("Database\\" + base.m_name + "\\" + base.m_name + ".ini").c_str(),
                             &openError))
        return Fail(why, "база не внесена в список баз", bases);
    const std::string groups = root + "\\OrvDbGrp.ini";
    if (!MakeWhenMissing(groups))
        return Fail(why, "не создан файл", groups);
    return true;
}

bool ClIsInstallationBaseFolder(const std::string& folder)
{
    // For "/s/Database/NAME" this gives "Database", lowered below to "database". The folder must
    // come without a trailing slash, which would make NAME itself the parent. Only A to Z are
    // folded, which is enough for this name.
    std::string parent = std::filesystem::path(folder).parent_path().filename().string();
    for (char& c : parent) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return parent == "database";
}
