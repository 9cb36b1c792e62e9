/*
 * Implements IStorage over one directory entry of a shared compound file. Calls check that the
 * object is still usable, take and look up names, check access, and then let the file or its
 * directory do the work. Opened children share the same file object, so a change made through one
 * is seen by the others. Only the object for entry 0 commits, reverts and closes the file. Copies
 * go through the copy helpers, which are handed interface pointers, so the target may be another
 * implementation.
 */
#include "platform/cfb/cfbstorage.h"

#include "platform/cfb/cfbcopy.h"
#include "platform/cfb/cfbenum.h"
#include "platform/cfb/cfbstat.h"
#include "platform/cfb/cfbstream.h"

namespace {
// STGM_READ is zero and cannot be tested as a bit, so read-only means that neither write bit is
// set.
bool WantsWrite(DWORD mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }
}  // namespace

IStorage* ClCfbStorage::Make(std::shared_ptr<ClCfbFile> file, uint32_t entry, DWORD mode, std::u16string rootName)
{
    return new ClCfbStorage(std::move(file), entry, mode, std::move(rootName));
}

HRESULT ClCfbStorage::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IStorage) {
        *object = static_cast<IStorage*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ClCfbStorage::AddRef() { return ++m_refs; }

// The last release of a root object closes the file, which commits a direct-mode file. Children
// that outlive it keep the file object in memory but find it closed. Close must come before
// delete, because m_ref goes away with this object. A caller that needs the commit's result has to
// call Commit before releasing.
ULONG ClCfbStorage::Release()
{
    const ULONG left = --m_refs;
    if (left == 0) {
        if (m_ref.Index() == 0)
            (void)m_ref.File().Close();  // nobody is left to hear the result
        delete this;
    }
    return left;
}

// Walks up the parent links from entry and returns true when it meets ancestor; an entry counts as
// within itself. Files are compared by address, so entries of two file objects are never related.
bool ClCfbStorage::IsWithin(const ClCfbFile& file, uint32_t entry, const ClCfbFile& ancestorFile, uint32_t ancestor)
{
    if (&file != &ancestorFile)
        return false;
    // Directory() has no const form; the walk only reads entries.
    ClCfbFile& shared = const_cast<ClCfbFile&>(file);
    ClCfbDirectory& dir = shared.Directory();
    // Parents lead to the root in fewer steps than there are entries.
    for (uint32_t steps = 0; entry != kCfbNoStream && steps <= dir.Count(); ++steps) {
        if (entry == ancestor)
            return true;
        entry = dir.At(entry).m_parent;
    }
    return false;
}

// Asks for write access of this storage object, as given by the mode it was opened with, not of
// the file.
HRESULT ClCfbStorage::CheckWrite() const
{
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    return WantsWrite(m_mode) ? S_OK : STG_E_ACCESSDENIED;
}

// Shared start of the calls that name a child. A missing child is not an error here: found becomes
// kCfbNoStream and the caller decides. When an error is returned, found may be unset and must not
// be read.
HRESULT ClCfbStorage::Prepare(const OLECHAR* name, DWORD mode, std::u16string* taken, uint32_t* found) const
{
    HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    hr = CfbTakeName(name, taken);
    if (FAILED(hr))
        return hr;
    // Elements are opened alone and take part in the root's transaction.
    if ((mode & 0x70) != STGM_SHARE_EXCLUSIVE || (mode & STGM_TRANSACTED))
        return STG_E_INVALIDFLAG;
    // A child cannot be opened with more access than its parent has: a STGM_READWRITE child of a
    // read-only storage is refused.
    if (WantsWrite(mode) && !WantsWrite(m_mode))
        return STG_E_ACCESSDENIED;
    *found = m_ref.File().Directory().Find(m_ref.Index(), *taken);
    return S_OK;
}

// Common part of CreateStream and CreateStorage, which differ only in the type and in the object
// they wrap around the new entry.
HRESULT ClCfbStorage::MakeElement(const OLECHAR* name, DWORD mode, uint8_t type, uint32_t* entry)
{
    std::u16string taken;
    uint32_t found;
    HRESULT hr = Prepare(name, mode, &taken, &found);
    if (FAILED(hr))
        return hr;
    // Prepare compares only the requested mode with this storage, so a read-only mode would pass
    // on a read-only storage. Creating changes the directory and needs write access in any case.
    hr = CheckWrite();
    if (FAILED(hr))
        return hr;
    ClCfbFile& file = m_ref.File();
    if (found != kCfbNoStream) {
        if (!(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        // With STGM_CREATE an existing element of either type is replaced, and a storage takes
        // everything below it along. It must go first, so that the name is free for the new entry.
        hr = file.DestroyElement(found);
        if (FAILED(hr))
            return hr;
    }
    return file.CreateElement(m_ref.Index(), taken, type, entry);
}

HRESULT ClCfbStorage::CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** stream)
{
    if (!stream)
        return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    uint32_t entry;
    // STGM_CREATE is dropped from the mode given to the stream, since it concerns only this call.
    const HRESULT hr = MakeElement(name, mode, kCfbTypeStream, &entry);
    if (SUCCEEDED(hr))
        *stream = ClCfbStream::Make(m_ref.FilePtr(), entry, mode & ~STGM_CREATE);
    return hr;
}

HRESULT ClCfbStorage::OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD, IStream** stream)
{
    if (!stream)
        return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    if (reserved1)
        return STG_E_INVALIDPARAMETER;
    std::u16string taken;
    uint32_t found;
    const HRESULT hr = Prepare(name, mode, &taken, &found);
    if (FAILED(hr))
        return hr;
    // A storage of that name is reported as not found, the same as no element at all.
    if (found == kCfbNoStream || m_ref.File().Directory().At(found).m_type != kCfbTypeStream)
        return STG_E_FILENOTFOUND;
    *stream = ClCfbStream::Make(m_ref.FilePtr(), found, mode);
    return S_OK;
}

HRESULT ClCfbStorage::CreateStorage(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    uint32_t entry;
    // The new storage keeps this mode without STGM_CREATE, and Stat later reports it in grfMode.
    const HRESULT hr = MakeElement(name, mode, kCfbTypeStorage, &entry);
    if (SUCCEEDED(hr))
        *storage = Make(m_ref.FilePtr(), entry, mode & ~STGM_CREATE);
    return hr;
}

HRESULT ClCfbStorage::OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD,
                                  IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (priority || exclude)
        return STG_E_INVALIDFUNCTION;
    std::u16string taken;
    uint32_t found;
    const HRESULT hr = Prepare(name, mode, &taken, &found);
    if (FAILED(hr))
        return hr;
    if (found == kCfbNoStream || m_ref.File().Directory().At(found).m_type != kCfbTypeStorage)
        return STG_E_FILENOTFOUND;
    *storage = Make(m_ref.FilePtr(), found, mode);
    return S_OK;
}

HRESULT ClCfbStorage::CopyTo(DWORD excludeIidCount, const IID* excludeIids, SNB exclude, IStorage* target)
{
    if (!target)
        return STG_E_INVALIDPOINTER;
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    // Copying a storage into itself or below itself would never end.
    if (auto* own = dynamic_cast<ClCfbStorage*>(target);
        own && IsWithin(own->m_ref.File(), own->m_ref.Index(), m_ref.File(), m_ref.Index()))
        return STG_E_ACCESSDENIED;
    return CfbCopyStorage(this, excludeIidCount, excludeIids, exclude, target);
}

// A move is a copy followed by destroying the source, so a failed copy leaves the source in place.
// If only the destroy fails, its error is returned while the copy stays in the target.
HRESULT ClCfbStorage::MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* newName, DWORD flags)
{
    if (!target || !newName)
        return STG_E_INVALIDPOINTER;
    if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY)
        return STG_E_INVALIDFLAG;
    std::u16string taken;
    uint32_t found;
    // The source is looked up for reading only, so STGMOVE_COPY works on a read-only storage; a
    // move needs the write check below, because it removes the source.
    HRESULT hr = Prepare(name, STGM_READ | STGM_SHARE_EXCLUSIVE, &taken, &found);
    if (FAILED(hr))
        return hr;
    if (found == kCfbNoStream)
        return STG_E_FILENOTFOUND;
    if (flags == STGMOVE_MOVE) {
        hr = CheckWrite();
        if (FAILED(hr))
            return hr;
    }
    // The test starts from the moved element, not from this storage. Moving A into A or into a
    // storage below A is refused, while this storage itself passes as a target, which allows a
    // copy under a new name beside the original. Targets of another implementation fail the cast
    // and skip the test.
    if (auto* own = dynamic_cast<ClCfbStorage*>(target);
        own && IsWithin(own->m_ref.File(), own->m_ref.Index(), m_ref.File(), found))
        return STG_E_ACCESSDENIED;
    hr = CfbCopyElement(this, name, target, newName);
    if (SUCCEEDED(hr) && flags == STGMOVE_MOVE)
        hr = DestroyElement(name);
    return hr;
}

// On a child storage this succeeds without writing anything: its changes belong to the root's
// transaction and reach the file when the root commits. The flags are ignored.
HRESULT ClCfbStorage::Commit(DWORD flags)
{
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr) || m_ref.Index() != 0)
        return hr;
    return m_ref.File().Commit();
}

// On a child storage this undoes nothing, for the same reason as in Commit.
HRESULT ClCfbStorage::Revert()
{
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr) || m_ref.Index() != 0)
        return hr;
    return m_ref.File().Revert();
}

HRESULT ClCfbStorage::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** elements)
{
    if (!elements)
        return STG_E_INVALIDPOINTER;
    *elements = nullptr;
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    // The entries are copied, so creating or destroying elements during the enumeration does not
    // disturb it; the enumerator shows the children as they were at this call.
    auto snapshot = std::make_shared<std::vector<ClCfbEntry>>();
    ClCfbDirectory& dir = m_ref.File().Directory();
    for (uint32_t child : m_ref.Entry().m_children)
        snapshot->push_back(dir.At(child));
    *elements = ClCfbEnum::Make(std::move(snapshot));
    return S_OK;
}

HRESULT ClCfbStorage::DestroyElement(const OLECHAR* name)
{
    std::u16string taken;
    HRESULT hr = CfbTakeName(name, &taken);
    if (SUCCEEDED(hr))
        hr = CheckWrite();
    if (FAILED(hr))
        return hr;
    const uint32_t found = m_ref.File().Directory().Find(m_ref.Index(), taken);
    if (found == kCfbNoStream)
        return STG_E_FILENOTFOUND;
    return m_ref.File().DestroyElement(found);
}

HRESULT ClCfbStorage::RenameElement(const OLECHAR* oldName, const OLECHAR* newName)
{
    std::u16string from;
    std::u16string to;
    HRESULT hr = CfbTakeName(oldName, &from);
    if (SUCCEEDED(hr))
        hr = CfbTakeName(newName, &to);
    if (SUCCEEDED(hr))
        hr = CheckWrite();
    if (FAILED(hr))
        return hr;
    ClCfbDirectory& dir = m_ref.File().Directory();
    const uint32_t found = dir.Find(m_ref.Index(), from);
    if (found == kCfbNoStream)
        return STG_E_FILENOTFOUND;
    // The lookup may find the element itself, for instance when both names are equal; that is no
    // clash.
    const uint32_t clash = dir.Find(m_ref.Index(), to);
    if (clash != kCfbNoStream && clash != found)
        return STG_E_ACCESSDENIED;
    return m_ref.File().RenameElement(found, to);
}

// A null name means this storage itself. A null time leaves the stored value as it is, and the
// access time is ignored.
HRESULT ClCfbStorage::SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME*,
                                      const FILETIME* modified)
{
    HRESULT hr = CheckWrite();
    if (FAILED(hr))
        return hr;
    uint32_t entry = m_ref.Index();
    if (name) {
        std::u16string taken;
        hr = CfbTakeName(name, &taken);
        if (FAILED(hr))
            return hr;
        entry = m_ref.File().Directory().Find(m_ref.Index(), taken);
        if (entry == kCfbNoStream)
            return STG_E_FILENOTFOUND;
    }
    ClCfbEntry& e = m_ref.File().Directory().At(entry);
    if (created)
        e.m_ctime = CfbFromFileTime(*created);
    if (modified)
        e.m_mtime = CfbFromFileTime(*modified);
    // The entry was edited directly, not through a method of the file, so the change has to be
    // noted by hand; SetClass and SetStateBits do the same.
    m_ref.File().MarkChanged();
    return S_OK;
}

HRESULT ClCfbStorage::SetClass(REFCLSID clsid)
{
    const HRESULT hr = CheckWrite();
    if (FAILED(hr))
        return hr;
    m_ref.Entry().m_clsid = clsid;
    m_ref.File().MarkChanged();
    return S_OK;
}

HRESULT ClCfbStorage::SetStateBits(DWORD bits, DWORD mask)
{
    const HRESULT hr = CheckWrite();
    if (FAILED(hr))
        return hr;
    ClCfbEntry& e = m_ref.Entry();
    // Bits outside the mask keep their value. State 0x0F with bits 0x30 and mask 0x3C keeps 0x03
    // and becomes 0x33.
    e.m_stateBits = (e.m_stateBits & ~mask) | (bits & mask);
    m_ref.File().MarkChanged();
    return S_OK;
}

HRESULT ClCfbStorage::Stat(STATSTG* statstg, DWORD flag)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    // The root reports m_rootName in place of its entry's name; other storages report the name in
    // the directory.
    return CfbFillStat(m_ref.Entry(), m_mode, flag, m_ref.Index() == 0 ? &m_rootName : nullptr, statstg);
}
