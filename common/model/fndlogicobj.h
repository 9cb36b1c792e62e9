// The leaf objects of query logic trees and the small helpers around them:
// - ClFndLogicObj: the base of the engine's leaf objects (words, synonyms,
//   documents); each subclass says when two objects denote the same thing;
// - ClFndCountStruct: node and leaf counters of a sub-tree;
// - ClFndLogicObjList: a list of leaf objects (not owned) that finds an
//   equal object, or adds the given one, through an index of their keys;
// - ClFndLogicNavigate: the flattened operands of one operator's run,
//   walked by ClFndLogicNode::GetFirstChild/GetNextChild.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/framework/collections.h"

class ClFndLogicNode;

class ClFndLogicObj {
public:
    ClFndLogicObj() = default;
    // Leaf objects carry no data of this base: copying copies nothing.
    ClFndLogicObj(const ClFndLogicObj&) {}
    ClFndLogicObj& operator=(const ClFndLogicObj&) { return *this; }
    virtual ~ClFndLogicObj() = default;

    // Non-zero when other denotes the same thing as this object.
    virtual int IsEqual(const ClFndLogicObj& other) const = 0;
    // A value that every two objects IsEqual accepts share, so that a list
    // compares an object only with those of its key. One key for all (the
    // default) compares it with every listed object.
    virtual uint64_t GetKey() const { return 0; }
};

struct ClFndCountStruct {
    ClFndCountStruct() = default;
    ClFndCountStruct(LONG nodes, LONG leaves) : m_nodes(nodes), m_leaves(leaves) {}
    ClFndCountStruct(const ClFndCountStruct&) = default;
    ClFndCountStruct& operator=(const ClFndCountStruct&) = default;
    virtual ~ClFndCountStruct() = default;

    virtual ClFndCountStruct& operator+=(const ClFndCountStruct& other)
    {
        m_nodes += other.m_nodes;
        m_leaves += other.m_leaves;
        return *this;
    }

    LONG m_nodes = 0;
    LONG m_leaves = 0;
};

// A query of many templates and synonyms lists thousands of words: Find
// looks an object up among the listed objects of its key, in list order,
// instead of comparing it with the whole list. The index follows the list
// as its users change it, by appending (AddTail, FindOrAdd); a list that
// has become shorter is indexed again from its head. A list of a few
// objects, as most queries make, is read through instead: an index would
// cost more to build than it saves.
class ClFndLogicObjList : public CPtrList {
public:
    // The first listed object whose equality test accepts obj, else null.
    virtual ClFndLogicObj* Find(const ClFndLogicObj* obj) const;
    // Find, else obj is appended and returned.
    virtual ClFndLogicObj* FindOrAdd(ClFndLogicObj* obj);

private:
    // Takes the objects appended since the last look into the index.
    void Follow() const;

    mutable std::unordered_map<uint64_t, std::vector<ClFndLogicObj*>> m_index;
    mutable INT_PTR m_indexed = 0;  // the list's first m_indexed objects
    // The longest list that Find reads through without the index.
    static constexpr INT_PTR kReadThrough = 8;
};

class ClFndLogicNavigate : public CPtrList {
public:
    explicit ClFndLogicNavigate(BYTE op) : m_op(op) {}

    BYTE GetOp() const { return m_op; }
    // (Re)starts the walk at the first collected node.
    void Start() { m_pos = GetHeadPosition(); }
    // The next node, or null at the end.
    ClFndLogicNode* Next();

private:
    BYTE m_op;
    POSITION m_pos = nullptr;
};
