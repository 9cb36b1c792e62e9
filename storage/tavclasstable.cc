#include "storage/tavclasstable.h"

#include "storage/schiallbase.h"
#include "storage/schsysbase.h"
#include "storage/schtreebase.h"
#include "storage/tavattrib.h"
#include "storage/tavbackreffolder.h"
#include "storage/tavbaseparam.h"
#include "storage/tavbmkattr.h"
#include "storage/tavbmkfolder.h"
#include "storage/tavboolattr.h"
#include "storage/tavcabstorage.h"
#include "storage/tavclontype.h"
#include "storage/tavdate.h"
#include "storage/tavdirectref.h"
#include "storage/tavdirfolder.h"
#include "storage/tavdoccontents.h"
#include "storage/tavdoclistfolder.h"
#include "storage/tavfavdbattr.h"
#include "storage/tavfileattr.h"
#include "storage/tavfilefilestorage.h"
#include "storage/tavfmtattr.h"
#include "storage/tavfind.h"
#include "storage/tavfolder.h"
#include "storage/tavfoundfolder.h"
#include "storage/tavrefattr.h"
#include "storage/tavstatus.h"
#include "storage/tavstorage.h"
#include "storage/tavtext.h"

// One line per served class (and its header above).
std::vector<const CRuntimeClass*> TavServedClasses()
{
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
