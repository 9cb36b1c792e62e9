// ClCabDir: the cabinet directory, a ClHash<char[]> that maps the name of a
// file packed in a cabinet to the cabinet and the position of the file's
// entry in it, so that a cabinet-entry stream can go straight to the entry.
//
// Keys are the names as stored in the cabinet, upper-cased with the
// Windows-1251 case table and with every '\' turned into '/' (CabNameChar),
// so lookups ignore case and separator style. An item's data:
//   OFFSET SIZE MEANING
//   0      4    position of the file's entry in the cabinet (little-endian)
//   4      L+1  the cabinet's file name and its NUL
// A directory is built by walking a cabinet (CreateDir), stored as the hash
// table's "CFHD" image (GetDir) and loaded from such an image (LoadDir).
// Items of a loaded image are checked when they are used: one whose data is
// not a position and a NUL-terminated name of fewer than 260 characters is
// not found.
#pragma once

#include "base/cabreader.h"
#include "base/hash.h"

// What Find returns.
struct CABDIRENTRY {
    DWORD position;          // offset of the file's entry in the cabinet
    char cabinet[MAX_PATH];  // the cabinet's file name, or its full path found along the search path
};

// A name's character as directory keys hold it.
int CabNameChar(int c);

class ClCabDir {
public:
    ClCabDir() = default;
    virtual ~ClCabDir();
    ClCabDir(const ClCabDir&) = delete;
    ClCabDir& operator=(const ClCabDir&) = delete;

    // Replaces the search path (folders separated by ';') with a copy; null for none.
    void SetPath(const char* path);
    // Adds every file of folder + cabinetFile (folder ends with a separator)
    // under the cabinet's file name; a name present already keeps its first
    // entry. S_OK, else E_FAIL with the error record set: {1} the cabinet
    // cannot be opened, {2} it is not a cabinet, {-2} cabinetFile has 260
    // characters or more, or the reader's error.
    HRESULT CreateDir(const char* folder, const char* cabinetFile);
    // Restores imageSize bytes of a "CFHD" image into the table (a new one
    // when there is none; otherwise its items are added, a name present
    // already keeping its entry). S_OK always: a faulty image adds nothing.
    HRESULT LoadDir(const void* image, unsigned imageSize);
    // The table's image (from malloc; the caller frees it) in *image and its
    // size; 0 and null without a table.
    unsigned GetDir(void** image);
    // Looks name up. E_FAIL without a table or when absent, E_INVALIDARG
    // when useSearchPath is set without a search path. With useSearchPath the
    // cabinet is searched along the search path and its full path returned
    // (E_FAIL when it is not found or needs 260 characters or more).
    HRESULT Find(const char* name, CABDIRENTRY* entry, int useSearchPath);

    // The table of the directory's items; null while none.
    ClHash<char[]>* GetHashTable() const { return m_table; }
    const CABERROR* GetError() const { return &m_error; }
    const CABINFO* GetInfo() const { return &m_info; }

private:
    static CABHANDLE Notify(int type, CABNOTIFICATION* notification);
    CABHANDLE OnNotify(int type, CABNOTIFICATION* notification);
    HRESULT Fail(int code);
    bool EnsureTable();

    CABDIRENTRY m_work{};     // the cabinet being walked; the position of the file entry it is at
    size_t m_nameLength = 0;  // of m_work.cabinet
    CABERROR m_error{};
    CABINFO m_info{};
    DWORD m_notified = 0;     // enumerate notifications so far
    char* m_searchPath = nullptr;
    ClHash<char[]>* m_table = nullptr;
};
