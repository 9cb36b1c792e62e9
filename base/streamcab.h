// ClStreamCab: a read-only IStream over one file packed in a cabinet,
// extracted whole into memory when the stream is opened.
//
// Open extracts the entry, or takes it from the process-wide stream cache
// ("base/streamcache.h") when another stream extracted it before; a fresh
// extraction is registered there so that later opens share it. A stream
// holds a reference on its cache record until it is opened again or
// destroyed; a buffer the cache could not take (every record referenced)
// belongs to the stream alone and is freed with it. A buffer whose
// extraction failed is never registered.
//
// Memory for an entry grows with the bytes the cabinet actually yields, up
// to the size its entry declares, so a corrupt size cannot make the stream
// allocate more than the folder holds.
//
// Results of Open: S_OK, else 0x80040000 | the error code of GetError()
// (0xFFFFFFFF when the cabinet has no such entry). Read and Seek follow the
// memory stream's rules; Write and the other changing operations give
// E_NOTIMPL. Streams are made by DllCanUnload and live until their last
// Release.
#pragma once

#include "base/cabdir.h"
#include "base/cabfileio.h"
#include "base/streamshared.h"

class ClStreamCab : public ClStreamShared, private ClCabOutput {
public:
    explicit ClStreamCab(void* reserved);
    ClStreamCab(const ClStreamCab&) = delete;
    ClStreamCab& operator=(const ClStreamCab&) = delete;
    ~ClStreamCab() override;

    STDMETHOD(Read)(void* buffer, ULONG wanted, ULONG* count) override;
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    // The entry's name, size and DOS time (as all three times); grfMode 0x20.
    STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override;

    // The whole entry and its size.
    virtual unsigned char* GetBuffer(DWORD* size);
    // Opens entryName of the cabinet at cabinetPath. position is the offset
    // of the entry's file entry in the cabinet (the directory's answer), or
    // 0 to search the cabinet. *flag (when given) becomes 1 when the
    // cabinet's header flags have bit 0x2000, else 0.
    virtual HRESULT Open(const char* cabinetPath, const char* entryName, int* flag, LONG position);
    // Opens the entry where the directory finds it along its search path;
    // -1 with the error record {-1, 0, 1} when the directory does not know it.
    virtual HRESULT OpenFromDir(ClCabDir* dir, const char* entryName, int* flag);
    virtual CABERROR* GetError();

    // The stream's record in the process-wide cache; -1 while none.
    int GetCacheIndex() const { return m_cacheIndex; }

private:
    void Reset();
    void FreeBuffer();
    bool ReadHeader(const char* fullPath, int* flag);
    bool Extract(const char* fullPath);
    static CABHANDLE Notify(int type, CABNOTIFICATION* notification);
    CABHANDLE OnNotify(int type, CABNOTIFICATION* notification);
    CABHANDLE OnCopyFile(CABNOTIFICATION* notification);
    int32_t WriteOutput(const void* buffer, uint32_t cb) override;

    CABERROR m_error{};
    CABINFO m_info{};
    char* m_name = nullptr;
    LONG m_openPosition = 0;
    bool m_jumped = false;      // the walk went to m_openPosition already
    DWORD m_size = 0;
    WORD m_date = 0;
    WORD m_time = 0;
    WORD m_attribs = 0;
    unsigned char* m_data = nullptr;
    DWORD m_capacity = 0;      // bytes allocated at m_data while extracting
    DWORD m_position = 0;      // read position; the write position while extracting
    bool m_ownsData = false;   // the cache did not take m_data
    bool m_complete = false;   // every byte of the entry arrived
    void* m_reserved;          // the factory's argument
    int m_cacheIndex = -1;
};

// The factory of cabinet-entry streams: a new stream with a reference count
// of 1, or null when memory is short. The argument is reserved.
extern "C" ClStreamCab* DllCanUnload(void* reserved);
