// Creation of the highlighter for a found document.
#pragma once

#include "classlib/services/srvinidata.h"
#include "common/model/hilightdata.h"
#include "contracts/tavinterfaces.h"

// Sets *out to null; highlight data with id -1 (or none) gives S_OK and no
// highlighter without reading the configuration. Otherwise creates the
// IPrepLight of the section that the key "Hilight-<viewer>-<id>" refers
// to (its "CLSID" value; initialised on that section with no data of its
// own) and returns its Prepare result,
// with the highlighter in *out when that result is a success (a refused
// Prepare releases it); a failed creation's code as it is.
// E_POINTER without out; E_INVALIDARG without a configuration.
HRESULT OrvCreatePrepareLight(ISrvIniData* ini, TavCurObj* current, const ClHilightData* data, int viewer,
                              IPrepLight** out);

// The key of the highlighter section: "Hilight-%d-%d" of viewer and id.
CString OrvPrepareLightSection(int viewer, LONG id);
