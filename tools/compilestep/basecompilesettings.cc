/*
 * Turns one configuration section into the compiler's argument list and finds that compiler next
 * to the module holding this code. Options are gathered first, then the target folder, then one
 * argument per root, so the positional arguments follow every option. The first problem met goes
 * into m_error, and m_args may then be partly filled, so a caller has to look at m_error before
 * using the arguments.
 */
#include <cstdlib>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/module.h"
#include "platform/win/winpath.h"
#include "tools/compilestep/basecompilestep.h"

namespace {

// A configured path as the compiler's argument: macros expanded, resolved
// to the host path it names, in Windows-1251 (the spawn passes it back to
// the host in UTF-8). False with *error set when it cannot be.
bool ArgumentPath(ISrvIniData* ini, const std::string& configured, std::string* arg, std::string* error)
{
    CString expanded;
    if (FAILED(ini->Substitute(configured.c_str(), &expanded))) {
        *error = "Не удалось раскрыть путь \"" + configured + "\"";
        return false;
    }
    std::string host;
    bool lossless = false;
    // The comma operator runs the conversion only once the path has resolved, then makes its
    // lossless flag the second test. A host path with a character outside Windows-1251 is refused,
    // since the converted argument would no longer name the same file.
    if (WinResolvePath(expanded.GetString(), &host) != 0 || (*arg = Utf8ToAnsi(host, &lossless), !lossless)) {
        *error = "Неверный путь \"" + std::string(expanded.GetString()) + "\"";
        return false;
    }
    return true;
}

// A failed read and a null value both come back as empty text, so callers test for empty alone.
// The value is copied before returning and does not depend on the pointer ini handed out.
std::string KeyText(ISrvIniData* ini, LPCSTR key, LPCSTR defaultValue)
{
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue(key, &value, defaultValue)) || !value)
        return "";
    return value;
}

}  // namespace

ClBaseCompileSettings BaseCompileSettingsFrom(ISrvIniData* ini)
{
    ClBaseCompileSettings settings;
    settings.m_name = KeyText(ini, "Name", "Компиляция базы");
    std::vector<std::string>& args = settings.m_args;

    const std::string verify = KeyText(ini, "Verify", "0");
    char* end = nullptr;
    const long samples = std::strtol(verify.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "5x" leaves end on the "x" and is
    // refused. Empty text needs its own test because it would read as 0 with end on the
    // terminator. A number too large for a long comes back as the largest long and fails the range
    // test.
    if (verify.empty() || *end != '\0' || samples < 0 || samples > 1000000) {
        settings.m_error = "Неверное значение Verify: \"" + verify + "\"";
        return settings;
    }
    if (samples > 0) {
        args.push_back("--verify");
        args.push_back(std::to_string(samples));
    }

    const std::string installed = KeyText(ini, "Installed", "0");
    if (installed != "0" && installed != "1") {
        settings.m_error = "Неверное значение Installed: \"" + installed + "\"";
        return settings;
    }
    if (installed == "1")
        args.push_back("--installed");

    std::string arg;
    const std::string thesaurus = KeyText(ini, "Thesaurus", "");
    if (!thesaurus.empty()) {
        if (!ArgumentPath(ini, thesaurus, &arg, &settings.m_error))
            return settings;
        args.push_back("--thesaurus");
        args.push_back(arg);
    }

    const std::string target = KeyText(ini, "Target", "");
    if (target.empty()) {
        settings.m_error = "Не задан ключ Target: папка базы";
        return settings;
    }
    if (!ArgumentPath(ini, target, &arg, &settings.m_error))
        return settings;
    args.push_back(arg);

    // The key names live in a buffer the next call reuses: copy them first.
    LPCSTR* names = nullptr;
    int count = 0;
    std::vector<std::string> rootKeys;
    // When the call fails, rootKeys stays empty and the section ends with the "no roots" error
    // below.
    if (SUCCEEDED(ini->GetSectionKeys(&names, &count, "Root")))
        rootKeys.assign(names, names + count);
    for (const std::string& key : rootKeys) {
        const std::string root = KeyText(ini, key.c_str(), "");
        const size_t equals = root.find('=');
        // Needs a title before the first "=" and something after it: "=X" has equals at 0, and
        // "A=" has equals + 1 equal to its size of 2.
        if (equals == 0 || equals == std::string::npos || equals + 1 == root.size()) {
            settings.m_error = "Неверный корень " + key + ": \"" + root + "\" (нужно ЗАГОЛОВОК=ПАПКА[,СТРАНИЦЫ])";
            return settings;
        }
        // The search starts at the "=", so a comma inside the title stays in the title. In
        // "LibreOffice=D:\help,ru" equals is 11 and comma 19, which gives the 7 characters
        // "D:\help" as the folder.
        const size_t comma = root.find(',', equals);
        const std::string folder = root.substr(equals + 1, comma == std::string::npos ? std::string::npos
                                                                                     : comma - equals - 1);
        if (!ArgumentPath(ini, folder, &arg, &settings.m_error))
            return settings;
        // Only the folder is replaced by its host path; the title with its "=" and the tail from
        // the comma on are passed as configured.
        args.push_back(root.substr(0, equals + 1) + arg + (comma == std::string::npos ? "" : root.substr(comma)));
    }
    if (rootKeys.empty())
        settings.m_error = "Не заданы корни (ключи Root…)";
    return settings;
}

std::string BaseCompilerHostPath()
{
    // The function's own address identifies the module it was linked into, so the folder is that
    // of the shared object, not that of the program which loaded it.
    const std::string self = ModuleHostPath(ModuleFromAddress(reinterpret_cast<const void*>(&BaseCompilerHostPath)));
    const size_t slash = self.rfind('/');
    if (slash == std::string::npos)
        return "";
    return self.substr(0, slash + 1) + "orvbasemake";
}
