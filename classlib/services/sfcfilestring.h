// ClSfcFileString: a text file kept as a list of items, one line each, and
// ClSfcFileStringItem, the base class of the items.
//
// The user derives an item class from ClSfcFileStringItem (with dynamic
// creation), hands its run-time class to Create, reads a file with Read,
// edits the items with Add, and writes them back with Save. The file stays
// open from Read to Close (or destruction); the items are owned.
//
// Where this differs from the class it continues:
// - Save reports a failure (no open file, a failed write or rename) as an
//   error instead of S_OK, and replaces the file in one rename instead of
//   rewriting it in place, so a failed save loses nothing.
// - Create refuses a run-time class that is not derived from
//   ClSfcFileStringItem, so no other object is ever taken for an item.
// - Read takes the file's bytes through the open handle rather than a
//   mapping; lines and results are the same. A file that cannot be read is
//   closed again, so a later Save cannot overwrite what was never read.
#pragma once

#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"

class ClSfcFileStringItem : public CObject {
    DECLARE_DYNCREATE(ClSfcFileStringItem)

public:
    ClSfcFileStringItem() = default;

    // Fills the item from a line; FALSE rejects the line. The base class
    // rejects every line.
    virtual BOOL Create(const char* line);
    // Writes the item's line into text and returns it; null writes nothing
    // (the base class's answer).
    virtual const char* Save(CString* text) const;
    // Copies another item; the base class copies nothing and answers FALSE.
    virtual BOOL Copy(const ClSfcFileStringItem* item);
    // Whether the two items denote the same thing; the base class says no.
    virtual BOOL IsEqual(ClSfcFileStringItem* item) const;
};

class ClSfcFileString {
public:
    ClSfcFileString();
    ~ClSfcFileString();
    ClSfcFileString(const ClSfcFileString&) = delete;
    ClSfcFileString& operator=(const ClSfcFileString&) = delete;

    // Deletes every item and sets the item class: S_OK, or E_FAIL for null
    // or a class not derived from ClSfcFileStringItem.
    HRESULT Create(CRuntimeClass* itemClass);
    // Opens the file with access (GENERIC_READ and/or GENERIC_WRITE) and
    // appends an item per accepted line: S_OK or E_FAIL.
    HRESULT Read(const char* fileName, DWORD access);
    // Replaces the open file with one holding every item's line and "\r\n":
    // the lines go to a new file in the same folder, renamed over the old
    // one. S_OK, E_FAIL when no file is open, or HRESULT_FROM_WIN32 of the
    // failed step; a failed save leaves the old file as it was.
    HRESULT Save();
    void Close();

    int GetCountItem() const;
    // Null outside 0 .. count - 1.
    ClSfcFileStringItem* GetItem(int index) const;
    // The first stored item that item->IsEqual accepts, or -1.
    int FindItem(ClSfcFileStringItem* item) const;
    // Stores a copy of item (made of the item class): with replace an equal
    // stored item is deleted and the copy takes its place, else the copy is
    // appended. S_OK (also when the copy fails: nothing is stored), or
    // E_FAIL for a null item, without an item class, or when no item can be made.
    HRESULT Add(ClSfcFileStringItem* item, int replace);

private:
    ClSfcFileStringItem* NewItem() const;
    void DeleteItems();
    // Cuts bytes into lines and appends an item per accepted line.
    void AddLines(const char* begin, const char* limit);

    HANDLE m_hFile;
    CString m_strFileName;  // as given to Read
    DWORD m_dwAccess;
    CRuntimeClass* m_pItemClass;
    CPtrArray m_arrItems;  // of ClSfcFileStringItem*, owned
};
