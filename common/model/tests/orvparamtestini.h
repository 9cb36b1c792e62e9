// A configuration for the navigation parameter tests: an ini text written to
// a temporary file and opened as ISrvIniData at its first section.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "classlib/services/inidata.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"

// text with a home section "[Home]" first that names every section of
// text by its name, so that "SetSection(name)" from home finds each.
inline std::string OrvParamTestHome(const std::string& text)
{
    std::string home = "[Home]\n";
    for (size_t at = 0; (at = text.find('[', at)) != std::string::npos; ++at) {
        const size_t end = text.find(']', at);
        if ((at == 0 || text[at - 1] == '\n') && end != std::string::npos) {
            const std::string name = text.substr(at + 1, end - at - 1);
            home += name + " = [" + name + "]\n";
        }
    }
    return home + text;
}

class OrvParamTestIni {
public:
    OrvParamTestIni(const std::string& section, const std::string& text)
    {
        m_wasSilent = SfcSetSilentMode(TRUE);
        static int counter = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("orvparam_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(m_dir);
        const std::filesystem::path file = m_dir / "base.ini";
        std::ofstream(file, std::ios::binary) << text;
        const std::string init = section + "," + file.string();
        SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&m_ini),
                       reinterpret_cast<LPBYTE>(const_cast<char*>(init.c_str())), 0);
    }
    ~OrvParamTestIni()
    {
        if (m_ini)
            m_ini->Release();
        std::filesystem::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    OrvParamTestIni(const OrvParamTestIni&) = delete;
    OrvParamTestIni& operator=(const OrvParamTestIni&) = delete;

    ISrvIniData* Get() const { return m_ini; }
    const std::filesystem::path& Dir() const { return m_dir; }

private:
    ISrvIniData* m_ini = nullptr;
    std::filesystem::path m_dir;
    BOOL m_wasSilent = FALSE;
};
