// Resource modules: pictures, menus, dialogs and strings beside each library.
//
// The resources of a library "NAME.so" live in the folder "NAME.res" beside
// it ("platform/win/moduleres.h"), one file per resource:
//   bitmap/ID.png, icon/ID.png    (also .bmp or .xpm)
//   menu/ID.txt                   (see "platform/ui/uimenu.h")
//   dialog/ID.txt                 (see "platform/ui/uidlgres.h")
//   strings.txt                   every string of the module; read without
//                                 the window layer by LoadModuleString
//                                 ("platform/win/moduleres.h")
// ID is the resource's name, or the digits of a numeric one ("#130" is
// "130"); names compare ignoring case, as resource names do. The module
// itself must load (LoadLibraryA), as it must for its resources to exist;
// it is freed again when the object goes.
#pragma once

#include <string>

#include "platform/win/types.h"

class wxImage;

class ClUiResourceModule {
public:
    ClUiResourceModule() = default;
    ~ClUiResourceModule();
    ClUiResourceModule(const ClUiResourceModule&) = delete;
    ClUiResourceModule& operator=(const ClUiResourceModule&) = delete;

    // Loads the module by name (Windows-1251, the ".dll" rule applies).
    bool Open(const char* moduleName);
    // The resources of a module already loaded (null: the program).
    bool Attach(HMODULE module);

    // The host path of the resource's file, or "" when there is none.
    std::string Find(const char* kind, const std::string& id) const;
    // The picture (alpha and mask as stored), or false.
    bool LoadPicture(const char* kind, const std::string& id, wxImage* image) const;

private:
    HMODULE m_module = nullptr;
    bool m_owned = false;
    std::string m_folder;
};
