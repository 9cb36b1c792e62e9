/*
 * Finds a module's resource files on disk and loads pictures from them. Open or Attach must
 * succeed first, because they set the folder that Find searches; until then each lookup comes back
 * empty. LoadPicture goes through Find.
 */
#include "platform/ui/uiresource.h"

#include <dirent.h>
#include <strings.h>

#include <wx/image.h>
#include <wx/log.h>

#include "platform/win/moduleres.h"
#include "platform/win/codepage.h"
#include "platform/win/module.h"

ClUiResourceModule::~ClUiResourceModule()
{
    if (m_owned)
        FreeLibrary(m_module);
}

bool ClUiResourceModule::Open(const char* moduleName)
{
    if (moduleName == nullptr || *moduleName == 0)
        return false;
    HMODULE module = LoadLibraryA(moduleName);
    if (module == nullptr)
        return false;
    if (!Attach(module)) {
        // m_owned is not set yet, so the destructor would not free this module.
        FreeLibrary(module);
        return false;
    }
    m_owned = true;
    return true;
}

bool ClUiResourceModule::Attach(HMODULE module)
{
    if (module == nullptr)
        module = GetModuleHandleA(nullptr);
    const std::string folder = ModuleResourceFolder(module);
    // Failing before the members are set leaves an earlier attachment as it was.
    if (folder.empty())
        return false;
    m_module = module;
    m_folder = folder;
    return true;
}

std::string ClUiResourceModule::Find(const char* kind, const std::string& id) const
{
    if (m_folder.empty() || id.empty())
        return std::string();
    const std::string folder = m_folder + "/" + kind;
    const std::string stem = AnsiToUtf8(id);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return std::string();
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t dot = name.rfind('.');
        // The last dot must fall right after the stem: "130" matches "130.png" but not "1300.png".
        // The extension is not compared, so the first match in directory order wins.
        if (dot == stem.size() && ::strncasecmp(name.c_str(), stem.c_str(), stem.size()) == 0) {
            found = folder + "/" + name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool ClUiResourceModule::LoadPicture(const char* kind, const std::string& id, wxImage* image) const
{
    const std::string file = Find(kind, id);
    if (file.empty())
        return false;
    wxLogNull quiet;  // a broken file is a failed load, not a message on screen
    return image->LoadFile(wxString::FromUTF8(file)) && image->IsOk();
}
