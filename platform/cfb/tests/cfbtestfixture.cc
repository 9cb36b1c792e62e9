/*
 * Describes one change twice: as calls on an open storage, and as edits to the model a reader
 * should find afterwards. The names, offsets, sizes and seeds of the two must stay equal, or a
 * correct commit compares as different. CfbTestMakeTwoStates also commits the first tree to a file
 * and keeps its bytes, so that each test can start from the same image. CfbTestApplyChangeB never
 * commits; that is left to its caller.
 */
#include "platform/cfb/tests/cfbtestfixture.h"

#include "platform/cfb/cfbapi.h"

namespace {

ClCfbTreeModel StateA()
{
    ClCfbTreeModel a;
    a.m_storages = {"Sub"};
    a.m_streams["keep"] = CfbTestBytes(1, 9000);
    a.m_streams["mini"] = CfbTestBytes(2, 700);
    a.m_streams["gone"] = CfbTestBytes(3, 5000);
    a.m_streams["old name"] = CfbTestBytes(4, 100);
    a.m_streams["Sub/inner"] = CfbTestBytes(5, 20000);
    return a;
}

HRESULT Overwrite(IStorage* root, const char16_t* name, uint64_t at, const std::string& bytes)
{
    IStream* stream = nullptr;
    HRESULT hr = root->OpenStream(name, nullptr, kCfbTestRw, 0, &stream);
    if (FAILED(hr))
        return hr;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(at);
    hr = stream->Seek(to, STREAM_SEEK_SET, nullptr);
    if (SUCCEEDED(hr))
        hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    stream->Release();
    return hr;
}

}  // namespace

HRESULT CfbTestApplyChangeB(IStorage* root)
{
    // Bytes 100 to 3099 change and the length stays 9000.
    HRESULT hr = Overwrite(root, u"keep", 100, CfbTestBytes(10, 3000));
    // Starts 50 bytes before the end of the 700-byte stream, so the write overlaps old data and
    // grows the stream to 4650 bytes.
    if (SUCCEEDED(hr))
        hr = Overwrite(root, u"mini", 650, CfbTestBytes(11, 4000));  // crosses the cutoff
    if (SUCCEEDED(hr))
        hr = root->DestroyElement(u"gone");
    if (SUCCEEDED(hr))
        hr = root->RenameElement(u"old name", u"new name");
    ClCfbTreeModel added;
    added.m_storages = {"Added"};
    added.m_streams["Added/big"] = CfbTestBytes(12, 120000);
    added.m_streams["Added/small"] = CfbTestBytes(13, 300);
    if (SUCCEEDED(hr))
        hr = CfbTestWriteTree(root, added);
    return hr;
}

ClCfbTwoStates CfbTestMakeTwoStates()
{
    ClCfbTwoStates states;
    states.m_a = StateA();
    states.m_b = states.m_a;
    ClCfbTreeModel& b = states.m_b;
    b.m_streams["keep"].replace(100, 3000, CfbTestBytes(10, 3000));
    b.m_streams["mini"].resize(650);
    b.m_streams["mini"] += CfbTestBytes(11, 4000);
    b.m_streams.erase("gone");
    // Copied before the erase below, since a rename keeps the bytes.
    b.m_streams["new name"] = b.m_streams["old name"];
    b.m_streams.erase("old name");
    b.m_storages.insert("Added");
    b.m_streams["Added/big"] = CfbTestBytes(12, 120000);
    b.m_streams["Added/small"] = CfbTestBytes(13, 300);

    ClTestEnv scratch;
    ClTestEnvScope scope(&scratch);
    IStorage* root = nullptr;
    if (SUCCEEDED(CfbCreateHostFile("/a.stg", kCfbTestRw | STGM_CREATE | STGM_TRANSACTED, &root))) {
        (void)CfbTestWriteTree(root, states.m_a);
        (void)root->Commit(STGC_DEFAULT);
        root->Release();
    }
    scratch.GetFile("/a.stg", &states.m_fileA);
    return states;
}
