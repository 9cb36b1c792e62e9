// Copying elements between storages through their interfaces, so that the
// target may be any IStorage.
#pragma once

#include "platform/com/storage.h"

// Copies every element of source into target (streams replaced, storages
// merged), then source's class id and state bits. Elements named in
// exclude are left out; with IID_IStream or IID_IStorage among
// excludeIids, streams or sub-storages are left out.
[[nodiscard]] HRESULT CfbCopyStorage(IStorage* source, DWORD excludeIidCount, const IID* excludeIids, SNB exclude,
                                     IStorage* target);

// Copies the element name of source into target as newName.
[[nodiscard]] HRESULT CfbCopyElement(IStorage* source, const OLECHAR* name, IStorage* target,
                                     const OLECHAR* newName);
