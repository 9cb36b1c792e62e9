/*
 * Builds the folder tests' fixture: attribute sections in an opened base, folder objects
 * initialised on them, and clipboard data made by hand. Trees are written and read directly
 * through the store, so a test can check a paste without relying on the folder object's own
 * listing.
 */
#include "storage/tests/tavfolderkit.h"

#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "storage/objects/tavcliplayout.h"

namespace attribtest {

void TavFolderTest::OpenWith(const std::string& more)
{
    AddAttr("Rubric", "TypeId = 13\n" + more);
    AddAttr("Author", "TypeId = 10");
    Open(true);
}

ClTavFolder* TavFolderTest::Folder(const std::string& section)
{
    auto* folder = new ClTavFolder;
    auto* attr = static_cast<TavAttr*>(folder->GetInterface(&IID_TavAttr));
    // Recorded before Init runs, so the object is kept in the list even when Init fails.
    m_objects.push_back(attr);
    EXPECT_EQ(InitOn(attr, section), S_OK) << section;
    return folder;
}

TavFolderView* TavFolderTest::View(ClTavFolder* folder)
{
    return static_cast<TavFolderView*>(folder->GetInterface(&IID_TavFolderView));
}

OrvCopyPaste* TavFolderTest::CopyPaste(ClTavFolder* folder)
{
    return static_cast<OrvCopyPaste*>(folder->GetInterface(&IID_OrvCopyPaste));
}

ACCESS_FOLDER* TavFolderTest::Store()
{
    // Fixed to attribute 13, so Make and Names work on the "Rubric" tree even when a test's folder
    // object is on another section.
    return Base()->pGetAttrib(13)->GetAccRefBook();
}

uint32_t TavFolderTest::Make(uint32_t parent, const char* name)
{
    const uint32_t folder = Store()->CreateFolder(name, REF_BOOK_ID());
    EXPECT_NE(folder, 0u) << name;
    EXPECT_TRUE(Store()->AttachSubFolder(parent, folder)) << name;
    return folder;
}

std::vector<std::string> TavFolderTest::Names(uint32_t folder)
{
    DBA_ARRAY subs;
    std::vector<std::string> names;
    // A failed listing also gives an empty vector, the same as a folder without sub-folders.
    if (!Store()->GetAllSubFolder(folder, &subs))
        return names;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i)
        names.emplace_back(Store()->GetFolderName(subs[i]));
    return names;
}

ClRecordingSource* TavFolderTest::Source(const char* format, const std::vector<BYTE>& bytes)
{
    auto* source = new ClRecordingSource;
    source->CacheData(RegisterClipboardFormat(format), bytes.data(), bytes.size());
    // COleDataSource accepts SetData only for formats declared this way; without it a paste's
    // reported effect would never reach OnSetData and m_set would stay empty.
    source->DelaySetData(RegisterClipboardFormat("OrvCFSTR_PerfomedDropEffect"));
    m_objects.push_back(source);
    return source;
}

std::vector<BYTE> TavFolderTest::ObjList(uint32_t flags, const std::vector<uint32_t>& folders, int typeId)
{
    // Documents stay empty, so one folder gives 36 bytes: a 32-byte header and one 4-byte id.
    TAV_OBJ_LIST list;
    list.m_dbid = Store()->GetDBID();
    list.m_typeId = static_cast<uint32_t>(typeId);
    list.m_flags = flags;
    list.m_folders = folders;
    return TavWriteObjList(list);
}

}  // namespace attribtest
