#include "storage/tavclasstable.h"

// One line per served class (and its header above).
std::vector<const CRuntimeClass*> TavServedClasses()
{
    return {
    };
}
