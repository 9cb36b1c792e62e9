// OvcGetGuiObjEnum: the GUI objects of a window, made from a configuration
// section with one sub-section per object.
#pragma once

#include "classlib/services/srvguiobjid.h"
#include "platform/com/guid.h"
#include "platform/win/hresult.h"

class ClOrvParam;
struct ISrvEnum;
struct ISrvIniData;


// An enumerator (ClSfcEnum) of the objects that the sub-sections of the
// named section describe, each created from its "CLSID" key for
// IID_ISrvGuiObj with param as its initialisation data. A sub-section with
// a non-empty "IsEnumRoot" gives the enumerator's parent instead: param's
// attached object when it has one, else the created object. Sub-sections
// whose object cannot be created are skipped. The ini data's current
// section is the same afterwards. S_OK with *out holding the enumerator,
// or E_FAIL with *out null: a missing argument or section, a sub-section
// that cannot be made current, a refused Add or SetParent, or no object.
HRESULT OvcGetGuiObjEnum(ISrvIniData* ini, LPCSTR section, ClOrvParam* param, ISrvEnum** out);
