/*
 * Maps whole files into memory and keeps a small map of disc titles by volume label. Mapping opens
 * the file, maps its resolved host path, then hands a filled-in view to the registry, which owns
 * it from then on. The view carries both handles, and unmapping looks it up by base address to
 * close them. The titles share no state with the views.
 */
#include "common/model/mapfile.h"

#include <cerrno>
#include <map>
#include <memory>
#include <string>

#include "classlib/services/sfcdrivevolume.h"
#include "common/model/mapfileregistry.h"
#include "common/model/mapfilereserve.h"
#include "platform/framework/cstring.h"
#include "platform/win/drives.h"
#include "platform/win/fileapi.h"
#include "platform/win/handles.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

// The mapping handle's object: it owns the view.
class ClOvcMappingObject final : public ClWinHandleObject {
public:
    explicit ClOvcMappingObject(std::unique_ptr<ClOsMapping> mapping) : m_mapping(std::move(mapping)) {}
    std::unique_ptr<ClOsMapping> m_mapping;
};

// Volume label -> disc title.
std::map<std::string, std::string> g_cdTitles;

int MapWhole(const std::string& hostPath, bool write, std::unique_ptr<ClOsMapping>* mapping)
{
    // Both calls report an errno value, 0 on success, which the caller turns into a Win32 last
    // error.
    ClOsEnv& env = ClOsEnv::Current();
    return write ? env.MapFileWritable(hostPath, mapping) : env.MapFile(hostPath, 0, 0, mapping);
}

// The label of the CD that holds fullPath; false when the path's drive is
// no CD drive or its volume cannot be read.
bool ReadCdLabel(const std::string& fullPath, std::string* label)
{
    std::string root;
    std::string rest;
    if (!WinSplitRoot(fullPath, &root, &rest))
        return false;
    // GetDriveTypeA wants a root that ends in a backslash, so "D:" is passed as "D:\".
    root += '\\';
    if (GetDriveTypeA(root.c_str()) != DRIVE_CDROM)
        return false;
    CString read;
    if (!SfcReadVolumeLabel(root.c_str(), &read))
        return false;
    *label = static_cast<LPCSTR>(read);
    return true;
}

// Closes what a failed OvcMapFile opened, keeping the last error.
LPVOID Fail(DWORD error, HANDLE file, HANDLE mapping)
{
    if (mapping)
        CloseHandle(mapping);
    if (file)
        CloseHandle(file);
    // Set after the closes, because CloseHandle may itself change the last error.
    SetLastError(error);
    return nullptr;
}

}  // namespace

LPVOID OvcMapFile(LPCSTR fileName, DWORD desiredAccess, DWORD* fileSize, SOvcMappedFile* mapped)
{
    const bool write = (desiredAccess & GENERIC_WRITE) != 0;
    auto view = std::make_unique<ClOvcView>();
    std::string hostPath;
    if (DWORD error = fileName ? WinFullPath(fileName, &view->m_path) : ERROR_INVALID_PARAMETER)
        return Fail(error, nullptr, nullptr);
    // The mapping is made from the host path, not from this handle. The handle is kept in the view
    // all the same, so the sharing mode chosen here holds until the view is unmapped.
    HANDLE file = CreateFileA(view->m_path.c_str(), write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                              write ? 0 : FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail(GetLastError(), nullptr, nullptr);
    if (DWORD error = WinResolvePath(view->m_path.c_str(), &hostPath))
        return Fail(error, file, nullptr);

    std::unique_ptr<ClOsMapping> mapping;
    int err = MapWhole(hostPath, write, &mapping);
    // Only a shortage of memory with a range to give back earns the second try; other errors are
    // reported at once.
    if (err == ENOMEM && OvcIsVirtualSpaceReserved()) {
        OvcMapReserveVirtualSpace(0);
        err = MapWhole(hostPath, write, &mapping);
    }
    if (err != 0) {
        SetLastErrorFromErrno(err);
        return Fail(GetLastError(), file, nullptr);
    }
    // 0xFFFFFFFF is the largest size let through: 0x100000000 would come out as 0 in the 32-bit
    // fileSize. The mapping is still owned locally here and goes with the return.
    if (mapping->Size() == 0 || mapping->Size() > 0xFFFFFFFFu)
        return Fail(ERROR_FILE_INVALID, file, nullptr);
    // Base, size and writable pointer must be read before the mapping is moved into its handle
    // object below.
    view->m_base = mapping->Data();
    view->m_size = mapping->Size();
    LPVOID base = write ? static_cast<LPVOID>(mapping->WritableData()) : const_cast<BYTE*>(view->m_base);
    view->m_file = file;
    view->m_mapping = WinAddHandle(std::make_shared<ClOvcMappingObject>(std::move(mapping)));
    // An unreadable label does not fail the call; the view then counts as not being on a CD.
    view->m_onCd = ReadCdLabel(view->m_path, &view->m_label);

    if (fileSize)
        *fileSize = static_cast<DWORD>(view->m_size);
    // The handles are copied out because a refused registration destroys the view, yet Fail still
    // has to close them.
    SOvcMappedFile record = {nullptr, file, view->m_mapping, nullptr};
    // Moving the unique_ptr leaves the object where it is, so this pointer stays good once the
    // registry has accepted the view.
    const ClOvcView* kept = view.get();
    if (!OvcRegisterView(std::move(view)))
        return Fail(ERROR_ALREADY_EXISTS, file, record.m_mapping);
    if (mapped) {
        record.m_path = kept->m_path.c_str();
        record.m_volumeLabel = kept->m_onCd ? kept->m_label.c_str() : nullptr;
        *mapped = record;
    }
    return base;
}

BOOL OvcUnmapFile(LPCVOID base)
{
    // The view leaves the registry before its pages go, so a lookup by address cannot find a view
    // that is already unmapped.
    std::unique_ptr<ClOvcView> view = OvcUnregisterView(base);
    if (!view)
        return FALSE;
    CloseHandle(view->m_mapping);
    CloseHandle(view->m_file);
    return TRUE;
}

BOOL OvcStoreCDTitle(LPCSTR title, LPCSTR label)
{
    // A null label shares the entry of the empty label, and a null title is stored as empty text,
    // so a later find gives "" and not null.
    g_cdTitles[label ? label : ""] = title ? title : "";
    return TRUE;
}

LPCSTR OvcFindCDTitle(LPCSTR label)
{
    // Uses find, not operator[], so asking for an unknown label adds no entry. The returned text
    // is valid until that label's title is replaced.
    auto it = g_cdTitles.find(label ? label : "");
    return it == g_cdTitles.end() ? nullptr : it->second.c_str();
}
