// ClTavCabFileStorage: the files of a base packed in cabinets, reached by
// name through TavFileStorage ("Z9-Kq.DbCabFileStorage.1").
//
// Configuration (ISrvInitInstance Init with the ISrvIniData standing on the
// storage's section, length 0), three keys of that section:
//   CabFile    the path of the one cabinet the storage reads;
//   CabDir     used when CabFile is empty: the path of a stored cabinet
//              directory (the image ClCabDir::GetDir writes), loaded at Init;
//   CabFolder  with CabDir: the folder (or ';'-separated folders) where the
//              cabinets the directory names lie.
// The storage's name, under which the storage registers it in the
// name-space table, is "@CAB:" + the CabFile (else CabDir) value with every
// "\" and "/" turned into "|", + "@".
//
// A single cabinet's directory is built on the first search only: until
// then OpenStream reads the named file straight from the cabinet. The
// first FindFirst also makes the sorted list of the directory's names
// (unsigned byte order), which searches bisect. Names in the directory are
// upper-cased Windows-1251 with "/" separators; a pattern is normalised the
// same way, and a trailing "*" makes it a prefix.
//
// Search handles (TAV_CAB_FIND) belong to the caller from a FindFirst that
// answers S_OK to FindClose; a FindFirst that answers anything else leaves
// none. The name a search returns points into its handle and has fewer
// than 260 bytes: a longer directory name is passed over, never cut.
//
// Cabinets and directory images are outside input: every failure to read
// them is a result (the reader's and the directory's errors unchanged),
// never a read outside the data. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "base/cabdir.h"
#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"
#include "contracts/tavinterfaces.h"

// The configuration keys of a cabinet storage's section.
inline constexpr const char* kTavCabFileKey = "CabFile";
inline constexpr const char* kTavCabDirKey = "CabDir";
inline constexpr const char* kTavCabFolderKey = "CabFolder";

// A search in progress.
struct TAV_CAB_FIND {
    CString m_pattern;   // normalised, without the trailing "*"
    int m_prefix = 0;    // the pattern ended in "*"
    int m_index = 0;     // position in the sorted list
    char m_name[260]{};  // the current name, NUL-terminated
};

class ClTavCabFileStorage : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavCabFileStorage)

public:
    ClTavCabFileStorage() = default;
    ~ClTavCabFileStorage() override = default;

    // Reads the keys; see the header comment. A key that cannot be read
    // gives its failure; an unreadable directory file the system error
    // (0x8007xxxx).
    HRESULT Init(ISrvIniData* ini);
    HRESULT OpenStream(const char* name, IStream** out);
    const char* GetStorageName() const { return m_strName; }
    HRESULT FindFirst(const char* pattern, const char** name, void** handle);
    HRESULT FindNext(void* handle, const char** name);
    HRESULT FindClose(void* handle);

    // The storage name of a configured path.
    static CString MakeStorageName(const char* path);

    // Test hook: whether the directory exists.
    bool TestHasDir() const { return m_pDir != nullptr; }

protected:
    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(FileStorage, TavFileStorage)
        STDMETHOD(OpenStream)(const char* name, unsigned long mode, IStream** out) override;
        STDMETHOD(GetStorageName)(const char** out) override;
        STDMETHOD(FindFirst)(const char* pattern, const char** name, void** handle) override;
        STDMETHOD(FindNext)(void* handle, const char** name) override;
        STDMETHOD(FindClose)(void* handle) override;
    END_INTERFACE_PART(FileStorage)

    DECLARE_INTERFACE_MAP()

private:
    HRESULT LoadDirImage(const char* imagePath, ISrvIniData* ini);
    // The directory of the single cabinet.
    HRESULT BuildDir();
    HRESULT BuildSortedList();
    // From the handle's position on: the first name that matches its
    // pattern and fits the handle, copied there. S_FALSE when none.
    HRESULT TakeMatch(TAV_CAB_FIND* find) const;

    std::unique_ptr<ClCabDir> m_pDir;
    CString m_strCabPath;
    CString m_strName;
    std::vector<const char*> m_sorted;  // names inside m_pDir's table
    bool m_sortedBuilt = false;
};
