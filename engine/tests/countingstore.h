// A store that only counts: its references (AddRef answers the count
// before it) and, when given a counter, its destruction. It stands for any
// store where a test watches who holds it.
#pragma once

#include "engine/store/accessdocbase.h"

class ClCountingStore : public ACCESS_DOC_BASE {
public:
    explicit ClCountingStore(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~ClCountingStore() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    const char* GetDbName() override { return "Count"; }
    int32_t References()
    {
        const int32_t count = AddRef();
        Release();
        return count;
    }

protected:
    int OpenDb(const char*, ACC_OPEN_FLAG, int32_t) override { return false; }
    int GetNumberFilesDB() override { return 1; }

private:
    int* m_destroyed;
};
