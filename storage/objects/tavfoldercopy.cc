// The folder object's copy, cut and paste (OrvCopyPaste) of one folder,
// through the data source and paste steps it shares with the document
// lists (tavdatasource.h).
#include "classlib/services/msgboxhook.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "storage/objects/tavfolder.h"

// One test decides both effects. With a tree store that can be written the mask is copy and move
// together (1 | 2 = 3), otherwise 0, so a read-only base does not offer even a copy here.
DWORD ClTavFolder::GetAllowedEffects()
{
    ACCESS_FOLDER* store = GetTreeStore();
    return store && store->IsAvailable(DB_PROPERTY_WRITE) ? DROPEFFECT_COPY | DROPEFFECT_MOVE : 0;
}

// Takes the folder from m_hCurrentFolder, so that must be set first. Nothing is checked: a zero
// parent or folder is stored and only makes GetDataSource and RenderObjList fail later.
HRESULT ClTavFolder::AddToCopy(uint32_t parent)
{
    m_hCopyParent = parent;
    m_hCopiedFolder = m_hCurrentFolder;
    return S_OK;
}

HRESULT ClTavFolder::ClearCopy()
{
    m_hCopyParent = 0;
    m_hCopiedFolder = 0;
    return S_OK;
}

HRESULT ClTavFolder::GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD preferredEffect)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_hCopiedFolder || !m_hCopyParent)
        return E_FAIL;
    ACCESS_FOLDER* store = GetTreeStore();
    // A cut ends in DeleteSelection on this store, so it needs write access. A plain copy passes.
    if (cut && (!store || !store->IsAvailable(DB_PROPERTY_WRITE)))
        return E_FAIL;
    *out = TavNewDataSource(this, this, cut, foldersOnly, m_cfFormats, store, GetTypeId(), m_hCopyParent,
                            preferredEffect);
    return S_OK;
}

// Reads the copied pair at the time of the call, so rendering fails once ClearCopy has run.
BOOL ClTavFolder::RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store || !m_hCopiedFolder || !m_hCopyParent)
        return FALSE;
    return TavRenderObjList(store, GetTypeId(), cut, foldersOnly, {m_hCopiedFolder}, {}, medium);
}

BOOL ClTavFolder::OnSetData(BOOL cut, const FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (format->cfFormat != m_cfFormats[TAV_CF_PERFORMEDEFFECT] || medium->tymed != TYMED_HGLOBAL)
        return FALSE;
    // Flag 0x100 without 0x1 skips the emptiness test, because a moved folder normally still has
    // its contents. A move report on a plain copy deletes nothing.
    if (TavIsMoveReport(medium) && cut)
        DeleteSelection(0x100);
    // With release set the medium belongs to this side. The FALSE return above leaves it with the
    // caller.
    if (release)
        ReleaseStgMedium(medium);
    return TRUE;
}

BOOL ClTavFolder::IsPasteIntoSource(IDataObject* data, uint32_t target)
{
    return TavIsPasteIntoSource(data, m_cfFormats, GetTreeStore(), GetTypeId(), target) ? TRUE : FALSE;
}

BOOL ClTavFolder::CanPaste(IDataObject* data)
{
    if (!data)
        return FALSE;
    // Asks only whether the format is offered and fetches no data, so Paste can still fail.
    FORMATETC request = GlobalFormat(m_cfFormats[TAV_CF_OBJLIST]);
    return data->QueryGetData(&request) == S_OK ? TRUE : FALSE;
}

DWORD ClTavFolder::GetPreferredEffect(IDataObject* data)
{
    return TavPreferredEffect(data, m_cfFormats);
}

HRESULT ClTavFolder::Paste(int foldersOnly, IDataObject* data, int effect, uint32_t target)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store || !store->IsAvailable(DB_PROPERTY_WRITE) || !target || !data)
        return E_FAIL;
    if (IsPasteIntoSource(data, target))
        return ORV_E_PASTE_SAMEPLACE;
    TAV_PASTE_INTO into;
    into.m_base = m_pAccMultyDB;
    into.m_store = store;
    into.m_typeId = GetTypeId();
    into.m_canPasteFromAnotherDB = m_nCanPasteFromAnotherDB;
    into.m_formats = m_cfFormats;
    into.m_failStorePaste = m_bTestFailStorePaste;
    return TavPasteObjList(into, foldersOnly, data, effect, target, [this] { FireListChanged(); });
}

// Flag 0x1 refuses a folder that is not empty, and 0x100 keeps the refusal silent. For such a
// folder 0x1 shows the message and returns 0, 0x101 just returns 0, and 0x100 alone goes straight
// to DeleteFolder.
int ClTavFolder::DeleteSelection(unsigned flags)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return 0;
    int result = 0;
    if ((flags & 0x1) && !store->IsFolderEmpty(m_hCopiedFolder)) {
        if (!(flags & 0x100)) {
            // The name is copied: the store's text lives until its next name.
            const CString name(store->GetFolderName(m_hCopiedFolder));
            CString text;
            text.Format("Папка \"%s\" не пустая.\nУдаление невозможно.", static_cast<const char*>(name));
            SfcMessageBox(nullptr, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
        }
    } else {
        result = store->DeleteFolder(m_hCopyParent, m_hCopiedFolder);
    }
    // Cleared after a refusal or failure too, so another attempt needs a new AddToCopy. It
    // precedes the event, so listeners find no pair naming a deleted folder.
    ClearCopy();
    if (result)
        FireListChanged();
    return result;
}
