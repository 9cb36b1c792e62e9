// What the base-list generators and the directive expander share: the
// escaping of generated HTML, the scheme check of tagged addresses and the
// selection of listed bases.
#pragma once

#include "platform/framework/cstring.h"

class ClNfDataBase;
class ClNfStorageInfo;

// text with "&", "<", ">" and '"' written as character references.
CString OvcHtmlText(LPCSTR text);
// An attribute value with '"' and "&" written as character references.
CString OvcHtmlAttribute(LPCSTR text);
// True for a relative address and for the schemes "orvp", "http" and
// "https" (any case); false for any other scheme or a drive path.
bool OvcIsServedAddress(LPCSTR address);
// A base that lists: not null, not a system base, with a name.
bool OvcIsListedBase(const ClNfDataBase* base);
// The storage belongs to the group (any case; empty: no group).
bool OvcStorageInGroup(const ClNfStorageInfo* storage, LPCSTR groupId);
