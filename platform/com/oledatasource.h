// COleDataSource: the in-process data object that a copy or a drag hands
// over (IDataObject). Formats are offered three ways:
//   cached      the bytes are kept by the source from the start
//               (CacheGlobalData takes the block, CacheData copies bytes);
//   delayed     rendered when asked (DelayRenderData): OnRenderData fills
//               the medium;
//   set hooks   SetData of a format accepted with DelaySetData reaches
//               OnSetData.
// GetData hands out a block of its own for every request (the caller
// frees it), so nothing a reader does changes what the source holds.
// Offered formats keep the order they were first offered in.
//
// Reference counted; made with one reference, the last Release deletes it
// (a derived class's destructor is the source's last reaction, e.g. to
// tell its owner the transfer is over). The window layer puts a source on
// the system clipboard or runs a drag with it (platform/ui/uidataobj.h),
// handing out this same object inside the process. Main thread only.
#pragma once

#include <atomic>
#include <vector>

#include "platform/com/dataobject.h"

class COleDataSource : public IDataObject {
public:
    COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers block under format (the source owns it from now on; a format
    // offered already is replaced).
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    // Offers a copy of size bytes under format.
    void CacheData(CLIPFORMAT format, const void* bytes, size_t size);
    void DelayRenderData(CLIPFORMAT format);
    void DelaySetData(CLIPFORMAT format);
    // Forgets every format.
    void Empty();
    // The formats offered (cached or delayed), in order.
    std::vector<CLIPFORMAT> OfferedFormats() const;

    IDataObject* GetIDataObject(BOOL addRef)
    {
        if (addRef)
            AddRef();
        return this;
    }
    ULONG InternalAddRef() { return AddRef(); }
    ULONG InternalRelease() { return Release(); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHOD(GetDataHere)(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHOD(QueryGetData)(FORMATETC* format) override;
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* format, FORMATETC* out) override;
    STDMETHOD(SetData)(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** out) override;
    STDMETHOD(DAdvise)(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHOD(DUnadvise)(DWORD connection) override;
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA** out) override;

protected:
    virtual ~COleDataSource();

    // A delayed format asked for: fill medium (its type, block and owner)
    // and answer TRUE, or FALSE for not rendered. The default renders nothing.
    virtual BOOL OnRenderData(const FORMATETC* format, STGMEDIUM* medium);
    // SetData of an accepted format: TRUE when taken. With release TRUE
    // a source that answers TRUE owns the medium and must release it.
    // The default takes nothing.
    virtual BOOL OnSetData(const FORMATETC* format, STGMEDIUM* medium, BOOL release);

private:
    struct Entry {
        CLIPFORMAT m_format;
        HGLOBAL m_block;   // cached bytes, or null
        bool m_delayed;    // rendered when asked
        bool m_settable;   // SetData reaches OnSetData
    };
    Entry* Find(CLIPFORMAT format);
    Entry& At(CLIPFORMAT format);

    std::atomic<ULONG> m_refs{1};
    std::vector<Entry> m_entries;
};
