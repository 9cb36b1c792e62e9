/*
 * Turns a tree model into storage calls and back, so that tests can compare whole trees with ==.
 * Writing walks the model's paths through OpenFolder, which makes missing folders on the way;
 * reading recurses through the enumerators and rebuilds the same slash-joined paths. Stream
 * contents come from a seeded generator, so expected bytes can be made again instead of being
 * stored.
 */
#include "platform/cfb/tests/cfbtesthelp.h"

#include <vector>

#include "platform/cfb/cfbapi.h"
#include "platform/com/combase.h"
#include "platform/win/codepage.h"

std::u16string CfbTestWide(const std::string& utf8) { return Utf8ToUtf16(utf8); }

// Takes the low byte of a 32-bit xorshift state at each step, so equal seeds give equal bytes and
// a shorter size gives a prefix of a longer one.
std::string CfbTestBytes(uint32_t seed, size_t size)
{
    std::string bytes(size, '\0');
    // Xorshift never leaves state 0; the + 1 makes seed 0 start from 1.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x);
    }
    return bytes;
}

namespace {

// Opens (or makes) the storage at the folder part of path; the caller releases it.
HRESULT OpenFolder(IStorage* root, const std::string& path, bool create, IStorage** folder, std::string* leaf)
{
    // The extra reference lets the loop release every level alike, root included, and gives the
    // caller one to release even when path has no slash.
    root->AddRef();
    IStorage* at = root;
    size_t start = 0;
    // "Sub/inner" opens Sub and leaves "inner" as the leaf; "Added/" opens Added and leaves an
    // empty leaf.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        const std::u16string name = CfbTestWide(path.substr(start, slash - start));
        IStorage* next = nullptr;
        HRESULT hr = at->OpenStorage(name.c_str(), nullptr, kCfbTestRw, nullptr, 0, &next);
        if (FAILED(hr) && create)
            hr = at->CreateStorage(name.c_str(), kCfbTestRw, 0, 0, &next);
        at->Release();
        if (FAILED(hr))
            return hr;
        at = next;
        start = slash + 1;
    }
    *leaf = path.substr(start);
    *folder = at;
    return S_OK;
}

void ReadInto(IStorage* storage, const std::string& prefix, ClCfbTreeModel* model, HRESULT* hr)
{
    IEnumSTATSTG* elements = nullptr;
    HRESULT got = storage->EnumElements(0, nullptr, 0, &elements);
    if (FAILED(got)) {
        *hr = got;
        return;
    }
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        const std::string path = prefix + Utf16ToUtf8(stat.pwcsName);
        if (stat.type == STGTY_STORAGE) {
            model->m_storages.insert(path);
            IStorage* child = nullptr;
            got = storage->OpenStorage(stat.pwcsName, nullptr, kCfbTestRead, nullptr, 0, &child);
            if (SUCCEEDED(got)) {
                ReadInto(child, path + "/", model, hr);
                child->Release();
            }
        } else {
            IStream* stream = nullptr;
            got = storage->OpenStream(stat.pwcsName, nullptr, kCfbTestRead, 0, &stream);
            if (SUCCEEDED(got)) {
                std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
                ULONG read = 0;
                got = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
                // A short read counts as a failure, since the rest of the buffer holds zeros that
                // did not come from the stream.
                if (SUCCEEDED(got) && read != bytes.size())
                    got = E_FAIL;
                model->m_streams[path] = bytes;
                stream->Release();
            }
        }
        // A failed element does not stop the loop, and its error is kept only if none is held yet.
        if (FAILED(got) && SUCCEEDED(*hr))
            *hr = got;
        // The name is task memory owned by this loop, and the opens above still needed it.
        CoTaskMemFree(stat.pwcsName);
    }
    elements->Release();
}

}  // namespace

HRESULT CfbTestWriteTree(IStorage* root, const ClCfbTreeModel& model)
{
    for (const std::string& path : model.m_storages) {
        IStorage* folder = nullptr;
        std::string leaf;
        // The added slash makes the last component a folder too, so OpenFolder creates it; the
        // leaf comes back empty and unused.
        HRESULT hr = OpenFolder(root, path + "/", true, &folder, &leaf);
        if (FAILED(hr))
            return hr;
        folder->Release();
    }
    for (const auto& [path, bytes] : model.m_streams) {
        IStorage* folder = nullptr;
        std::string leaf;
        HRESULT hr = OpenFolder(root, path, true, &folder, &leaf);
        if (FAILED(hr))
            return hr;
        IStream* stream = nullptr;
        hr = folder->CreateStream(CfbTestWide(leaf).c_str(), kCfbTestRw | STGM_CREATE, 0, 0, &stream);
        folder->Release();
        if (FAILED(hr))
            return hr;
        ULONG written = 0;
        hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
        stream->Release();
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

ClCfbTreeModel CfbTestReadTree(IStorage* root, HRESULT* hr)
{
    ClCfbTreeModel model;
    *hr = S_OK;
    ReadInto(root, "", &model, hr);
    return model;
}

ClCfbTreeModel CfbTestReadFile(const std::string& path, HRESULT* hr)
{
    IStorage* root = nullptr;
    *hr = CfbOpenHostFile(path, STGM_READ | STGM_SHARE_DENY_WRITE, &root);
    if (FAILED(*hr))
        return {};
    ClCfbTreeModel model = CfbTestReadTree(root, hr);
    root->Release();
    return model;
}
