// The classes of g_tavClassIds that the server serves: their run-time
// classes, each found in g_tavClassIds by its class name. A class id whose
// class is not listed here answers CLASS_E_CLASSNOTAVAILABLE.
#pragma once

#include <vector>

#include "platform/framework/object.h"

std::vector<const CRuntimeClass*> TavServedClasses();
