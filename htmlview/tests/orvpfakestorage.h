// A file storage of files held in memory, for the scheme's tests and fuzz
// target: it remembers every name it was asked for and opens a known name
// as a stream that has statistics, or (for names listed without them) as
// one that has none.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "contracts/tavinterfaces.h"

class ClOrvpFakeStorage : public TavFileStorage {
public:
    // A memory stream whose Stat gives its size.
    class ClSizedStream : public ClStreamMem {
    public:
        explicit ClSizedStream(std::string bytes) : m_bytes(std::move(bytes))
        {
            Create(reinterpret_cast<unsigned char*>(m_bytes.data()), static_cast<ULONG>(m_bytes.size()));
        }
        STDMETHOD(Stat)(STATSTG* stat, DWORD) override
        {
            *stat = STATSTG{};
            stat->cbSize.QuadPart = m_bytes.size();
            return S_OK;
        }

    private:
        std::string m_bytes;
    };

    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_withoutStat;
    std::vector<std::string> m_asked;

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_TavFileStorage) {
            *out = static_cast<TavFileStorage*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }  // lives on the test's stack

    STDMETHOD(OpenStream)(const char* name, unsigned long, IStream** out) override
    {
        *out = nullptr;
        m_asked.emplace_back(name);
        for (const std::string& bare : m_withoutStat) {
            if (bare == name) {
                static char none[] = "";
                auto* stream = new ClStreamMem;
                stream->Create(reinterpret_cast<unsigned char*>(none), 0);
                *out = stream;
                return S_OK;
            }
        }
        const auto found = m_files.find(name);
        if (found == m_files.end())
            return STG_E_FILENOTFOUND;
        *out = new ClSizedStream(found->second);
        return S_OK;
    }
    STDMETHOD(GetStorageName)(const char** out) override
    {
        *out = "fake";
        return S_OK;
    }
    STDMETHOD(FindFirst)(const char*, const char**, void**) override { return S_FALSE; }
    STDMETHOD(FindNext)(void*, const char**) override { return S_FALSE; }
    STDMETHOD(FindClose)(void*) override { return S_OK; }

private:
    ULONG m_refs = 1;
};
