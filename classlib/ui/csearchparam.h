// CSearchParam: a history of recent search texts, newest first, kept in a
// sub-section of the configuration named like the history.
//
// Configuration form, below the root (home section) of the ini data:
//   [<name>]
//   StringNum=<count, decimal>
//   String0=<newest>
//   String1=...
// At most kMaxSaved texts are written. Reading takes the "String%i" keys
// below "StringNum" in ascending order; the file is a user's, so
// "StringNum" may be any number: only the indices of the keys present
// are visited, never the whole range up to it.
//
// Ownership: the history owns copies of its texts. Not a framework
// object; GUI thread only.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

struct ISrvIniData;

class CSearchParam {
public:
    static constexpr int kMaxSaved = 5;
    static constexpr int kFirstCapacity = 8;

    // A null name gives the name "Error".
    explicit CSearchParam(const char* name);
    virtual ~CSearchParam();
    CSearchParam(const CSearchParam&) = delete;
    CSearchParam& operator=(const CSearchParam&) = delete;

    // TRUE at once when nothing changed; FALSE for a changed but empty
    // history (nothing written) and on any failure of the ini data.
    virtual BOOL Save(ISrvIniData* ini);
    // Empties the history, then reads it from ini (when given). TRUE when
    // "StringNum" was read and above 0.
    virtual BOOL Load(ISrvIniData* ini);
    // Deletes the texts and clears the changed mark.
    virtual void Reset();

    // FALSE for a null or empty text. A text already present moves to the
    // front, a new one is copied in front; the history counts as changed.
    BOOL AddString(const char* text);
    // 1-based index of an equal text (exact comparison); 0 when absent or null.
    int IsStrExist(const char* text) const;
    // The text at index (from 0, newest first); null outside the range.
    char* GetItem(int index) const;
    int GetNumber() const { return m_nCount; }
    BOOL IsChanged() const { return m_bChanged; }
    const CString& GetName() const { return m_strName; }
    int GetCapacity() const { return m_nCapacity; }

private:
    // Appends a copy (Load's order: oldest last).
    void Append(const char* text);
    void InsertFront(char* text);
    void Grow();

    BOOL m_bChanged = FALSE;
    CString m_strName;
    int m_nCount = 0;
    int m_nCapacity = kFirstCapacity;
    char** m_ppStrings;
    BOOL m_bOwnsStrings = TRUE;
};
