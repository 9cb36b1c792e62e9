// A file storage kept in memory for the page-saving tests: entries by path
// (compared as paths), streams over their bytes, and a listing of the
// entries whose path begins with a pattern's folder, in insertion order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/sfcpath.h"
#include "contracts/tavinterfaces.h"

class ClFakeFileStorage : public TavFileStorage {
public:
    void Add(const std::string& path, const std::string& bytes) { m_entries.emplace_back(path, bytes); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_TavFileStorage)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }  // lives on the test's stack

    STDMETHOD(OpenStream)(const char* name, unsigned long mode, IStream** out) override
    {
        *out = nullptr;
        m_openModes.push_back(mode);
        for (auto& entry : m_entries) {
            if (ClSfcPath(entry.first.c_str()).ComparePath(name) == 0) {
                auto* stream = new ClStreamMem;  // one reference, the caller's
                stream->Create(reinterpret_cast<unsigned char*>(entry.second.data()),
                               static_cast<ULONG>(entry.second.size()));
                *out = stream;
                return S_OK;
            }
        }
        return STG_E_FILENOTFOUND;
    }
    STDMETHOD(GetStorageName)(const char** out) override
    {
        *out = m_name;
        return S_OK;
    }
    STDMETHOD(FindFirst)(const char* pattern, const char** name, void** handle) override
    {
        m_patterns.push_back(pattern);
        std::string prefix = pattern;
        if (!prefix.empty() && prefix.back() == '*')
            prefix.pop_back();
        m_found.clear();
        for (const auto& entry : m_entries) {
            if (entry.first.size() >= prefix.size() &&
                ClSfcPath(entry.first.substr(0, prefix.size()).c_str()).ComparePath(prefix.c_str()) == 0)
                m_found.push_back(entry.first);
        }
        m_next = 0;
        *handle = &m_next;
        return FindNext(*handle, name);
    }
    STDMETHOD(FindNext)(void*, const char** name) override
    {
        if (m_next >= m_found.size()) {
            *name = nullptr;
            return S_FALSE;
        }
        *name = m_found[m_next++].c_str();
        return S_OK;
    }
    STDMETHOD(FindClose)(void*) override { return S_OK; }

    ULONG m_refs = 1;
    const char* m_name = "fake";  // the storage's own name; may be empty or null
    std::vector<unsigned long> m_openModes;
    std::vector<std::string> m_patterns;

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
    std::vector<std::string> m_found;
    size_t m_next = 0;
};
