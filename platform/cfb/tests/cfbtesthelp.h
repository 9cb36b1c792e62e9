// Helpers shared by the compound-file tests: a plain model of a storage
// tree (paths joined by "/", UTF-8), writing a model into a storage and
// reading a storage back into a model, and reproducible stream bytes.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/com/storage.h"

struct ClCfbTreeModel {
    std::map<std::string, std::string> m_streams;  // path -> bytes
    std::set<std::string> m_storages;              // paths of sub-storages

    bool operator==(const ClCfbTreeModel&) const = default;
};

constexpr DWORD kCfbTestRw = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kCfbTestRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

// size bytes that depend on seed and position.
std::string CfbTestBytes(uint32_t seed, size_t size);

// Creates every storage and stream of model below root (storages first).
// Returns the first failure.
HRESULT CfbTestWriteTree(IStorage* root, const ClCfbTreeModel& model);

// Reads everything below root; *hr gets the first failure.
ClCfbTreeModel CfbTestReadTree(IStorage* root, HRESULT* hr);

// Opens path (host) read-only and reads its tree; *hr gets the open's or
// the reading's failure.
ClCfbTreeModel CfbTestReadFile(const std::string& path, HRESULT* hr);

std::u16string CfbTestWide(const std::string& utf8);
