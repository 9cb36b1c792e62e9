// Profile files: ini files read and changed key by key through a
// process-wide cache of five parsed files (ClSfcProfile records in a
// ClSrvCache), and written back whole when they leave the cache.
//
// Writing back keeps the whole file as far as it came from that file: every
// section and key in order (changed or not), its "#default" lines and its
// include directives, never what the includes merged in. Comments and blank
// lines are not kept. A changed file is written back when its slot is
// reused, when SfcFlushProfileFile or SfcWriteProfileString without a
// section asks for it, and at process exit.
//
// File names are taken as the Windows functions take them (relative names
// against the current directory); a name always comes last. GUI thread only.
#pragma once

#include "classlib/services/srvcache.h"
#include "platform/framework/cstring.h"

class ClIniFileSet;
class ClIniFileNode;

// One parsed ini file of the profile cache. The key is the file name (a
// NUL-terminated text; the key length is not used).
class ClSfcProfile : public ClSrvCacheRecord {
    DECLARE_DYNCREATE(ClSfcProfile)

public:
    ClSfcProfile() = default;
    ~ClSfcProfile() override;

    // The name's full path equals the record's, case-insensitively and with
    // "/" equal to "\".
    BOOL IsKey(const void* key, UINT keyLength, LONG param) override;
    BOOL IsEmpty() override { return m_pFile == nullptr; }
    // Writes a changed file back, then drops path and tree.
    void Clear() override;
    // Parses the named file in full (includes carried out); a missing file fails.
    BOOL Load(const void* key, LONG createParam, UINT keyLength, LONG param) override;

    ClIniFileNode* GetFile() const { return m_pFile; }
    // Writes the file back when it has changes: TRUE when it had none or the
    // write succeeded.
    BOOL Flush();

private:
    CString m_strPath;  // full path, every "\" turned into "/"
    ClIniFileSet* m_pFileSet = nullptr;  // one reference; holds the file and what it includes
    ClIniFileNode* m_pFile = nullptr;    // null when empty
};

// 1 when file has the section (a path, "\" or "/" separated) and, when key
// is given, the key in it; 0 otherwise or when the file cannot be loaded.
int SfcCheckProfileKey(LPCSTR section, LPCSTR key, LPCSTR file);

// *failed (when given) is set to 0, or to 1 when the file cannot be loaded
// (result 0, buffer untouched) or the key's value is unavailable (the
// default is copied, result 0).
// - section and key: the key's value, or the default (null: "") when
//   section or key is missing, cut to size - 1 bytes; the number of bytes
//   copied;
// - section, no key: the section's key names (at most 512), each with its
//   terminator, then one more; a list that does not fit is cut at size - 2;
//   the position of the last name's terminator (0 for none);
// - no section: the same with the file's top-level sections (at most 16,384).
// A null buffer or a size below 1 gets nothing and gives 0.
int SfcGetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file,
                        int* failed);

// The names of the section's keys that begin with prefix (case-insensitive),
// in order, at most 512 and as many as fit in 4,096 bytes with their
// terminators; *names points into a shared static array valid until the
// next call. The count; 0 when file, section, prefix or names is missing.
int SfcGetProfileSectionKeys(LPCSTR section, LPCSTR prefix, LPCSTR** names, LPCSTR file);

// With a section: an existing key of an existing section gets value (marked
// modified); 1, or 0 when section, key or value is missing, or the value
// cannot be stored as a literal (one that would read back as a reference).
// Without a section: writes the file back when it has changes; 1 when it had
// none or the write succeeded, else 0.
int SfcWriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Writes the file back when it has changes and drops its parsed copy; a
// file not in the cache is left alone. FALSE when the write failed: the
// parsed copy and its changes are then kept.
BOOL SfcFlushProfileFile(LPCSTR file);
