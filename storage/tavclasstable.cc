/*
 * Builds the list of run-time classes that the server offers. The function keeps no state and
 * makes a new vector at each call, while the pointers in it refer to static class records and stay
 * valid after the vector is gone. Each entry needs the full declaration of its class, which is why
 * the object and search headers are included here. There are more classes than such headers, so a
 * new class does not always need a new include.
 */
#include "storage/tavclasstable.h"

#include "storage/search/schiallbase.h"
#include "storage/search/schsysbase.h"
#include "storage/search/schtreebase.h"
#include "storage/objects/tavattrib.h"
#include "storage/objects/tavbackreffolder.h"
#include "storage/objects/tavbaseparam.h"
#include "storage/objects/tavbmkattr.h"
#include "storage/objects/tavbmkfolder.h"
#include "storage/objects/tavboolattr.h"
#include "storage/objects/tavcabstorage.h"
#include "storage/objects/tavclontype.h"
#include "storage/objects/tavdate.h"
#include "storage/objects/tavdirectref.h"
#include "storage/objects/tavdirfolder.h"
#include "storage/objects/tavdoccontents.h"
#include "storage/objects/tavdoclistfolder.h"
#include "storage/objects/tavfavdbattr.h"
#include "storage/objects/tavfileattr.h"
#include "storage/objects/tavfilefilestorage.h"
#include "storage/objects/tavfmtattr.h"
#include "storage/objects/tavfind.h"
#include "storage/objects/tavfolder.h"
#include "storage/objects/tavfoundfolder.h"
#include "storage/objects/tavrefattr.h"
#include "storage/objects/tavstatus.h"
#include "storage/objects/tavstorage.h"
#include "storage/objects/tavtext.h"

// One line per served class (and its header above).
std::vector<const CRuntimeClass*> TavServedClasses()
{
    // RUNTIME_CLASS compiles only for a class that declares run-time information, and it makes the
    // linker bring in that class's record. The record holds the class name as text, so renaming a
    // class here also changes the name by which it is matched with its class id.
    return {
        RUNTIME_CLASS(ClSchIAllBase),
        RUNTIME_CLASS(ClSchSysBase),
        RUNTIME_CLASS(ClSchTreeBase),
        RUNTIME_CLASS(ClTavAttrib),
        RUNTIME_CLASS(ClTavBackRefFolder),
        RUNTIME_CLASS(ClTavBaseParam),
        RUNTIME_CLASS(ClTavBmkFolder),
        RUNTIME_CLASS(ClTavBmkName),
        RUNTIME_CLASS(ClTavBmkPos),
        RUNTIME_CLASS(ClTavBoolAttr),
        RUNTIME_CLASS(ClTavCabFileStorage),
        RUNTIME_CLASS(ClTavClonType),
        RUNTIME_CLASS(ClTavDate),
        RUNTIME_CLASS(ClTavDateFolder),
        RUNTIME_CLASS(ClTavDirectRef),
        RUNTIME_CLASS(ClTavDirFolder),
        RUNTIME_CLASS(ClTavDocContents),
        RUNTIME_CLASS(ClTavDocListFolder),
        RUNTIME_CLASS(ClTavFavDbAttr),
        RUNTIME_CLASS(ClTavFileFileStorage),
        RUNTIME_CLASS(ClTavFmtAttr),
        RUNTIME_CLASS(ClTavFName),
        RUNTIME_CLASS(ClTavFPath),
        RUNTIME_CLASS(ClTavFind),
        RUNTIME_CLASS(ClTavFolder),
        RUNTIME_CLASS(ClTavFoundFolder),
        RUNTIME_CLASS(ClTavRefAnchor),
        RUNTIME_CLASS(ClTavRefType),
        RUNTIME_CLASS(ClTavStatus),
        RUNTIME_CLASS(ClTavStorage),
        RUNTIME_CLASS(ClTavText),
    };
}
