// ClSrvCache: a fixed number of slots holding records made by run-time
// class, found by key, with a move-to-front rule; ClSrvCacheRecord: the
// abstract record it holds.
//
// Get (key, key length, parameter):
//   1. the first slot, in slot order, whose record is not empty and answers
//      IsKey is a hit;
//   2. otherwise a slot is taken: the first never-used slot or slot whose
//      record IsEmpty; when there is none, the last slot, whose record is
//      cleared. A never-used slot gets a new record of the run-time class
//      (cleared); the record's Load fills it, and a failed Load gives null;
//   3. a record whose slot index is above half the number of slots moves to
//      slot 0, the records before it moving down one;
//   4. the record is returned.
// So a hit in the first half stays put, and the last slot is the one reused
// when the cache is full.
//
// Ownership: the cache owns its records; a record returned by Get stays
// valid until the next Get, RemoveElement, Reset or Destroy may reuse it.
// Used by the GUI thread only.
#pragma once

#include <memory>

#include "platform/framework/object.h"

class ClSrvCacheRecord : public CObject {
    DECLARE_DYNAMIC(ClSrvCacheRecord)

public:
    // True when the record holds that key.
    virtual BOOL IsKey(const void* key, UINT keyLength, LONG param) = 0;
    // True when the record holds nothing.
    virtual BOOL IsEmpty() = 0;
    // Makes the record hold nothing.
    virtual void Clear() = 0;
    // Fills the record for the key; true on success.
    virtual BOOL Load(const void* key, LONG createParam, UINT keyLength, LONG param) = 0;

protected:
    ClSrvCacheRecord() = default;
};

class ClSrvCache : public CObject {
    DECLARE_DYNCREATE(ClSrvCache)

public:
    ClSrvCache() = default;
    ~ClSrvCache() override;

    // Allocates slots (records are made on first use) for records of
    // recordClass (a class derived from ClSrvCacheRecord); createParam goes
    // to every Load. False when the slots cannot be allocated or the
    // arguments are unusable. A cache made before is destroyed first.
    virtual BOOL Create(int slots, const CRuntimeClass* recordClass, LONG createParam);
    // Deletes every record and frees the slots.
    virtual void Destroy();
    // Clears every record; the records stay allocated.
    virtual void Reset();
    // Clears the record holding the key, if any.
    virtual void RemoveElement(const void* key, UINT keyLength, LONG param);

    // The record for the key, loaded when needed; null when it cannot be loaded.
    ClSrvCacheRecord* Get(const void* key, UINT keyLength, LONG param);

    int GetSlotCount() const { return m_nSlots; }
    // The record in a slot (null when never used or out of range), for tests
    // and for callers that walk the cache.
    ClSrvCacheRecord* GetSlot(int index) const;

protected:
    // The index of the slot whose record holds the key, or -1.
    int FindElement(const void* key, UINT keyLength, LONG param);
    // The index of the slot to load into (its record made and cleared), or
    // -1 when no record can be made.
    int GetFreeElement();
    // Moves the record at index to slot 0 when index is above half the
    // slots; returns its new index.
    int MoveUp(int index);

private:
    std::unique_ptr<ClSrvCacheRecord*[]> m_ppSlots;  // null entries: never used
    int m_nSlots = 0;
    const CRuntimeClass* m_pRecordClass = nullptr;
    LONG m_lCreateParam = 0;
};
