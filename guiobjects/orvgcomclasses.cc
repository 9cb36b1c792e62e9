#include "guiobjects/orvgcomclasses.h"

#include "guiobjects/orvguikinds.h"

// One line per served class (and its header above).
std::vector<const CRuntimeClass*> OrvGComServedClasses()
{
    return {
        RUNTIME_CLASS(ClOrvFolderDoc),
        RUNTIME_CLASS(ClOrvGuiClass),
        RUNTIME_CLASS(ClOrvGuiFind),
        RUNTIME_CLASS(ClOrvGuiFolio),
    };
}
