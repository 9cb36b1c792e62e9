// A reader of transferred data holding a data source of its own with no
// formats: what a paste or a drop of data from elsewhere hands the views,
// for tests that need data present but never look inside it.
#pragma once

#include "platform/ui/uidataobj.h"

namespace guitest {

class ClSourcedReader : public COleDataObject {
public:
    ClSourcedReader() { AttachEmptySource(this); }

    static void AttachEmptySource(COleDataObject* reader)
    {
        auto* source = new COleDataSource;
        reader->Attach(source);
        source->InternalRelease();
    }
};

}  // namespace guitest
