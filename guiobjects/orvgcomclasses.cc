/*
 * Lists the runtime classes that the server can make objects of. The module's static factory set
 * takes this list together with the class ids when the library is loaded, so a class left out here
 * gets no factory.
 */
#include "guiobjects/orvgcomclasses.h"

#include "guiobjects/orvguidirtree.h"
#include "guiobjects/orvguidocattr.h"
#include "guiobjects/orvguidocdblist.h"
#include "guiobjects/orvguidocbrowse.h"
#include "guiobjects/orvguidocreflist.h"
#include "guiobjects/orvguikinds.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvguipilotlist.h"
#include "guiobjects/orvguitext.h"
#include "guiobjects/orvinqtree.h"
#include "guiobjects/orvshifttree.h"
#include "guiobjects/orvunoshifttree.h"

// One line per served class (and its header above).
std::vector<const CRuntimeClass*> OrvGComServedClasses()
{
    // RUNTIME_CLASS only yields the address of a class's static description. No GUI object is made
    // here, so the list can be built during static initialisation.
    return {
        RUNTIME_CLASS(ClOrvFolderDoc),
        RUNTIME_CLASS(ClOrvGuiPilot),
        RUNTIME_CLASS(ClOrvGuiPilotList),
        RUNTIME_CLASS(ClOrvGuiPilotListCD),
        RUNTIME_CLASS(ClOrvGuiClass),
        RUNTIME_CLASS(ClOrvGuiFind),
        RUNTIME_CLASS(ClOrvGuiFolio),
        RUNTIME_CLASS(ClOrvGuiDocBrowse),
        RUNTIME_CLASS(ClOrvGuiDocAttr),
        RUNTIME_CLASS(ClOrvGuiDocDbList),
        RUNTIME_CLASS(ClOrvInqTree),
        RUNTIME_CLASS(ClOrvShiftTree),
        RUNTIME_CLASS(ClOrvUnoShiftTree),
        RUNTIME_CLASS(ClOrvUnoShiftTreeCD),
        RUNTIME_CLASS(ClOrvGuiDirTree),
        RUNTIME_CLASS(ClOrvGuiText),
        RUNTIME_CLASS(ClOrvGuiDocRefList),
    };
}
