// ClTavMarkMap: the marks of one kind of object (folders or documents): a
// hash map from a key to a 32-bit value, 257 buckets made on the first
// insertion and freed with the last entry. Key gives Hash() (unsigned
// 32-bit arithmetic) and ==; a bucket is the hash modulo 257.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

template <class Key>
class ClTavMarkMap {
public:
    static constexpr uint32_t kBuckets = 257;

    struct Entry {
        Key m_key;
        int32_t m_value;
    };

    // The value of key, or null.
    const int32_t* Find(const Key& key) const
    {
        if (!m_buckets)
            return nullptr;
        for (const Entry& entry : m_buckets[Bucket(key)]) {
            if (entry.m_key == key)
                return &entry.m_value;
        }
        return nullptr;
    }

    // Adds key with value, or gives an existing key that value.
    void Set(const Key& key, int32_t value)
    {
        if (!m_buckets)
            m_buckets = std::make_unique<std::vector<Entry>[]>(kBuckets);
        std::vector<Entry>& bucket = m_buckets[Bucket(key)];
        for (Entry& entry : bucket) {
            if (entry.m_key == key) {
                entry.m_value = value;
                return;
            }
        }
        bucket.push_back({key, value});
        ++m_count;
    }

    // Removes, in bucket order, every entry whose key doomed accepts.
    template <class Predicate>
    void RemoveIf(Predicate doomed)
    {
        if (!m_buckets)
            return;
        for (uint32_t b = 0; b < kBuckets; ++b) {
            std::vector<Entry>& bucket = m_buckets[b];
            for (size_t i = 0; i < bucket.size();) {
                if (doomed(bucket[i].m_key)) {
                    bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i));
                    --m_count;
                } else {
                    ++i;
                }
            }
        }
        if (m_count == 0)
            m_buckets.reset();
    }

    int GetCount() const { return m_count; }
    // Whether the buckets exist (they do while an entry does).
    bool HasBuckets() const { return m_buckets != nullptr; }

private:
    static uint32_t Bucket(const Key& key) { return key.Hash() % kBuckets; }

    std::unique_ptr<std::vector<Entry>[]> m_buckets;
    int m_count = 0;
};
