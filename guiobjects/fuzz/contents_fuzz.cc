// The walk from a document's folder to the root of its base's contents
// tree, over a tree the input describes: byte 0 is the first folder, then
// pairs (folder, parent), a folder's parents in the order given. The walk
// always ends; a place it gives names no folder twice and is no deeper
// than kMaxContentsDepth, and every folder on it is the first parent of
// the one before.
#include <cstdint>
#include <cstdlib>
#include <set>

#include "guiobjects/orvcontentspath.h"
#include "guiobjects/tests/doc/dockitcontents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    auto* contents = new ClDocKitContents;
    for (size_t at = 1; at + 1 < size; at += 2)
        contents->m_parents[data[at]].push_back(data[at + 1]);
    TavFolderView* view = nullptr;
    contents->QueryInterface(IID_TavFolderView, reinterpret_cast<void**>(&view));
    TavCurObj* own = nullptr;
    contents->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&own));
    contents->SetCurObj(own);
    std::vector<ULONG> ids;
    if (OrvCollectContentsIds(contents, view, data[0], &ids)) {
        const std::set<ULONG> distinct(ids.begin(), ids.end());
        if (ids.empty() || distinct.size() != ids.size() || ids.size() > kMaxContentsDepth || ids[0] != data[0] * 16u)
            std::abort();
        for (size_t i = 1; i < ids.size(); ++i)
            if (contents->m_parents[static_cast<ULONG>(ids[i - 1] / 16)].front() != ids[i] / 16)
                std::abort();
    } else if (!ids.empty()) {
        std::abort();
    }
    own->Release();
    view->Release();
    contents->Release();
    return 0;
}
