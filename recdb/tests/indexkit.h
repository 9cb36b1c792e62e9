// Test kit for the index tests: a fixture over a fresh library base with
// its empty data file 1 open for writing, a builder of key images and a
// small tree driver that keeps the tree's root the way an owner would.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recdb/indextree.h"
#include "recdb/tests/containerkit.h"

namespace indextest {

// Builds a key image component by component.
class KeyImage {
public:
    explicit KeyImage(dba address = 0) { Raw(&address, 4); }
    KeyImage& U16(uint16_t v) { return Raw(&v, 2); }
    KeyImage& U32(uint32_t v) { return Raw(&v, 4); }
    KeyImage& S16(int16_t v) { return Raw(&v, 2); }
    KeyImage& S32(int32_t v) { return Raw(&v, 4); }
    KeyImage& F32(float v) { return Raw(&v, 4); }
    KeyImage& F64(double v) { return Raw(&v, 8); }
    // A variable string: length byte (characters + 1), characters, zero.
    KeyImage& Str(const std::string& s)
    {
        m_bytes.push_back(static_cast<uint8_t>(s.size() + 1));
        return Raw(s.c_str(), s.size() + 1);
    }
    // A variable byte run: length byte, bytes.
    KeyImage& VarBytes(const std::string& s)
    {
        m_bytes.push_back(static_cast<uint8_t>(s.size()));
        return Raw(s.data(), s.size());
    }
    KeyImage& Fixed(const std::string& s) { return Raw(s.data(), s.size()); }
    const IdxEntry& Bytes() const { return m_bytes; }
    operator const IdxEntry&() const { return m_bytes; }

private:
    KeyImage& Raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
    IdxEntry m_bytes;
};

IDX_KEY_COMPONENT Component(uint8_t type, uint16_t length, uint8_t flags = 0);

// Compares two images under desc.
int Order(const IDX_KEY_DESC& desc, const IdxEntry& a, const IdxEntry& b);

constexpr uint16_t kIndexFile = 1;

// A fresh library base opened for writing; data file 1 holds no record.
class IndexBase : public ::testing::Test {
protected:
    static constexpr uint16_t kFile = kIndexFile;
    void SetUp() override;
    void TearDown() override;

    containertest::TempFolder m_folder;
};

// One index tree in data file 1 whose root the driver keeps, as an owner
// record would between operations.
class TreeDriver {
public:
    explicit TreeDriver(IDX_KEY_DESC desc) : m_desc(std::move(desc)) { m_tree = {kIndexFile, &m_desc}; }

    // Inserts entry (its dba slot included) where a search puts it;
    // 411 when an equal key is there already.
    uint16_t Insert(const IdxEntry& entry);
    // Deletes the entry with key's value; 407 when none has it.
    uint16_t Delete(const IdxEntry& key);
    // Find with mode 5-9 on a fresh path; *found the leaf entry.
    uint16_t Find(const IdxEntry& key, uint16_t mode, IdxEntry* found, bool* exact = nullptr);
    // Every leaf entry in step order, forward or backward.
    std::vector<IdxEntry> Walk(bool backwards);
    // Checker: sound tree and its leaves.
    ::testing::AssertionResult Sound(std::vector<IdxEntry>* leaves = nullptr) const;
    // The root's level, or -1 for an empty tree.
    int Height();

    dba m_root = 0;
    IDX_KEY_DESC m_desc;
    IDX_TREE m_tree;

private:
    IDX_PATH Path();
};

}  // namespace indextest
