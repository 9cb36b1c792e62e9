// The interface ids of the structured-storage interfaces, with their Windows values.
#include "platform/com/storage.h"

ORV_DEFINE_GUID(IID_IStorage, 0x0000000B, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
ORV_DEFINE_GUID(IID_IEnumSTATSTG, 0x0000000D, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
