#include "storage/tavclasstable.h"

#include "storage/tavcabstorage.h"
#include "storage/tavstorage.h"

// One line per served class (and its header above).
std::vector<const CRuntimeClass*> TavServedClasses()
{
    return {
        RUNTIME_CLASS(ClTavCabFileStorage),
        RUNTIME_CLASS(ClTavStorage),
    };
}
