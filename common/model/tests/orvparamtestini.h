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
