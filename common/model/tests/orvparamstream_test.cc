// Streams and document objects through an opened base's storage (an
// in-memory storage aggregating its configuration, and a contents attribute
// from a test server file): the four file storages tried in their order
// with the keys that number them, the opening mode of a base in edit mode,
// the storage's name; paths that would leave the storage refused while
// dots that stay inside are collapsed; a document's object bound from its
// document path or name with the storage's anchor, its contents address
// written back, its contents streamed, its id and address; the contents
// attribute looked for in the current, the given and the base's section;
// and every reference given back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/tests/docattrserver/docattrserver.h"
#include "common/model/tests/orvparamfakestorage.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/win/module.h"

namespace {

// Collects the whole stream through an 8-byte buffer, so texts longer than 8 bytes need several
// reads: the 13 bytes of "contents of 5" take one of 8 and one of 5. Only bytes delivered with
// S_OK are appended; another result or a zero count ends the loop. The caller keeps its reference
// to the stream.
std::string ReadEightAtATime(IStream* stream)
{
    std::string text;
    char buffer[8];
    ULONG count = 0;
    while (stream->Read(buffer, sizeof buffer, &count) == S_OK && count)
        text.append(buffer, count);
    return text;
}

// Asks the attribute server how many of its objects are alive. A missing export gives -1 rather
// than 0, so the leak check in ~OpenedBase fails instead of passing without having counted.
LONG LiveAttributes()
{
    HMODULE server = LoadLibraryA("OrvTestDocAttrServer.dll");
    auto live = reinterpret_cast<DocAttrServerLiveObjectsFn>(GetProcAddress(server, "DocAttrServerLiveObjects"));
    return live ? live() : -1;
}

// The base's section with the given keys, and the contents attribute.
std::string BaseIni(const std::string& keys)
{
    // The keys land inside [Base], ahead of _DocContentsAttr, so each must end with a newline. If
    // keys opens further sections, the _DocContentsAttr line belongs to the last of them.
    return "[Base]\nDBID = {5A1B2C3D-0000-4000-8000-00AABBCCDDEE}\n" + keys +
           "_DocContentsAttr = [ContentsAttr]\n"
           "[ContentsAttr]\nCLSID = {9D3B61A2-4C7E-4F0B-8E21-6A5D0C3F9B17},OrvTestDocAttrServer.dll\n";
}

// The same id as the DBID text in BaseIni and as the namespace strings in the address tests;
// change them together.
const GUID kBaseGuid = {0x5A1B2C3D, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}};

// A base whose storage is open: the parameter's base entry holds the
// storage's own configuration, as an opened base does.
class OpenedBase {
public:
    explicit OpenedBase(const std::string& keys) : m_ini("Base", BaseIni(keys)), m_storage(m_ini.Get())
    {
        // The base gets the storage's aggregated view and not m_ini itself: only from that view
        // does QueryInterface lead back to the storage. DocumentNeedsTheStorageOfItsBase shows
        // what happens with the plain configuration.
        m_db.SetIni(m_storage.Ini());
        m_db.m_guidDb = kBaseGuid;
    }
    // Doubles as the leak check of each test that uses it. Parameters must be declared after the
    // OpenedBase, or in an inner block, so that they have dropped their objects by the time the
    // counts are read here.
    ~OpenedBase()
    {
        // Must come before the checks: references to an aggregated interface are counted on the
        // outer storage, so one still held by the base would show up in m_refs.
        m_db.SetIni(nullptr);
        // 1 is the value m_refs starts with; the storage is a member and is not deleted by
        // Release, so a higher count is a missing Release and a lower one a Release too many.
        EXPECT_EQ(m_storage.m_refs, 1u) << "references left on the storage";
        EXPECT_EQ(OrvFakeCurObj::s_live, 0);
        EXPECT_EQ(LiveAttributes(), 0);
    }
    // Stands in for resolving a base from an address: the pointer and the flag go together, and
    // flags already set are kept. The parameter points into this object, so it must not be used
    // after it.
    void Bind(ClOrvParam& param)
    {
        param.m_pDb = &m_db;
        param.m_dwParamFlags |= ClOrvParam::kBaseBound;
    }

    // The order of declaration matters: m_storage clones m_ini in its constructor, so m_ini has to
    // be built first and destroyed later.
    OrvParamTestIni m_ini;
    OrvFakeStorage m_storage;
    ClNfDataBase m_db;
};

// File storages 3, 4 and 5, each with its own copy of the page.
struct ThreeFileStorages {
    explicit ThreeFileStorages(OrvFakeStorage& storage)
    {
        // The array order fixes the numbers the test keys use: ext is 3, file is 4, doc is 5. The
        // storage keeps plain pointers, so this object has to outlive the last lookup.
        ClFakeFileStorage* all[] = {&ext, &file, &doc};
        for (int i = 0; i < 3; ++i)
            storage.m_files[static_cast<unsigned short>(3 + i)] = all[i];
    }
    ClFakeFileStorage ext, file, doc;
};

TEST(OrvParamStream, FileStoragesTriedInOrder)
{
    struct Case {
        const char* keys;
        const char* holders;  // which of ext, file, doc hold the page: "efd"
        int result;
        const char* contents;  // null: no stream
        size_t asked[3];       // open calls per storage
    };
    // In each row the first key that is present and not 0 decides which storage is asked first; a
    // storage without the page passes the search on. With holders "d", ext and file are each
    // opened once in vain before doc answers, hence {1, 1, 1}. With ext numbered 0 it is skipped
    // without an open call, hence {0, 1, 0}.
    const Case cases[] = {
        {"StorageExtDocID = 3\nStorageFileDocID = 4\nDbDocStorageID = 5\n", "efd", 1, "ext", {1, 0, 0}},
        {"StorageExtDocID = 3\nStorageFileDocID = 4\nDbDocStorageID = 5\n", "fd", 1, "file", {1, 1, 0}},
        {"StorageExtDocID = 3\nStorageFileDocID = 4\nDbDocStorageID = 5\n", "d", 1, "doc", {1, 1, 1}},
        {"StorageExtDocID = 0\nStorageFileDocID = 4\n", "efd", 1, "file", {0, 1, 0}},
        {"DbDocStorageID = 5\n", "efd", 1, "doc", {0, 0, 1}},
        // A numbered storage that does not exist ends the search.
        {"StorageExtDocID = 9\nStorageFileDocID = 4\n", "efd", 0, nullptr, {0, 0, 0}},
        // Nothing found before the master's storage, and there is no master.
        {"StorageExtDocID = 3\n", "", 0, nullptr, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        OpenedBase base(c.keys);
        ThreeFileStorages files(base.m_storage);
        const std::string holders = c.holders;
        if (holders.find('e') != std::string::npos)
            files.ext.Add("page.htm", "ext");
        if (holders.find('f') != std::string::npos)
            files.file.Add("page.htm", "file");
        if (holders.find('d') != std::string::npos)
            files.doc.Add("page.htm", "doc");
        {
            ClOrvParam param;
            base.Bind(param);
            param.m_strPath = "page.htm";
            IStream* stream = nullptr;
            // Starts with a value no storage has, so the later comparison with "fake" proves that
            // the call wrote the name.
            CString name("old");
            EXPECT_EQ(param.GetStream(&stream, &name), c.result);
            if (c.contents) {
                ASSERT_NE(stream, nullptr);
                EXPECT_EQ(ReadEightAtATime(stream), c.contents);
                EXPECT_STREQ(name, "fake");
                stream->Release();
            } else {
                EXPECT_EQ(stream, nullptr);
            }
        }
        // The fake notes a mode for each open call, so the length of the list tells how often a
        // storage was asked, including the calls that found nothing.
        EXPECT_EQ(files.ext.m_openModes.size(), c.asked[0]);
        EXPECT_EQ(files.file.m_openModes.size(), c.asked[1]);
        EXPECT_EQ(files.doc.m_openModes.size(), c.asked[2]);
    }
}

TEST(OrvParamStream, ModeFollowsTheBasesEditMode)
{
    OpenedBase base("StorageExtDocID = 3\n");
    ThreeFileStorages files(base.m_storage);
    files.ext.Add("page.htm", "x");
    ClOrvParam param;
    base.Bind(param);
    param.m_strPath = "page.htm";
    // The same parameter serves both passes, so the mode has to be taken from the base at each
    // GetStream; one remembered from the first pass would fail the second.
    for (const bool edit : {false, true}) {
        base.m_db.DbMode(0, edit ? NF_DB_MODE_EDIT : 0);
        IStream* stream = nullptr;
        ASSERT_EQ(param.GetStream(&stream, nullptr), 1);
        ASSERT_NE(stream, nullptr);
        stream->Release();
        EXPECT_EQ(files.ext.m_openModes.back(), edit ? 0x12u : 0x20u);
    }
}

TEST(OrvParamStream, PathsThatLeaveTheStorageAreRefused)
{
    struct Case {
        const char* path;
        const char* opened;  // the entry the storage is asked for; null: refused
    };
    // A ".." may only cancel a directory named earlier in the same path. "./dir/./sub/../page.htm"
    // drops both dots and cancels sub, leaving "dir/page.htm"; in "dir/../../page.htm" the first
    // ".." uses up dir and the second has nothing left, so the path is refused. Backslashes count
    // as separators, a leading separator or drive is refused, and so is "./", which leaves no
    // name. Document paths starting with "|" pass unchanged.
    const Case cases[] = {
        {"page.htm", "page.htm"},
        {"dir/../page.htm", "page.htm"},
        {"./dir/./sub/../page.htm", "dir/page.htm"},
        {"|0x00000005|0x00020000", "|0x00000005|0x00020000"},
        {"../page.htm", nullptr},
        {"dir/../../page.htm", nullptr},
        {"dir\\..\\..\\page.htm", nullptr},
        {"/etc/passwd", nullptr},
        {"\\page.htm", nullptr},
        {"c:/page.htm", nullptr},
        {"c:page.htm", nullptr},
        {"./", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A refused path must leave the output alone, which the comparison with this text shows.
        CString out("unchanged");
        EXPECT_EQ(ClOrvParam::GetStoragePath(c.path, &out), c.opened ? 1 : 0);
        EXPECT_STREQ(out, c.opened ? c.opened : "unchanged");

        // The same path again through GetStream, to show that it applies the rule itself. The
        // entries added are the collapsed names, so a stream is found only if the path was
        // collapsed before the storage was asked.
        OpenedBase base("StorageExtDocID = 3\n");
        ThreeFileStorages files(base.m_storage);
        files.ext.Add("page.htm", "top");
        files.ext.Add("dir/page.htm", "inner");
        files.ext.Add("|0x00000005|0x00020000", "document");
        ClOrvParam param;
        base.Bind(param);
        param.m_strPath = c.path;
        IStream* stream = nullptr;
        EXPECT_EQ(param.GetStream(&stream, nullptr), c.opened ? 1 : 0);
        EXPECT_EQ(stream != nullptr, c.opened != nullptr);
        // A refusal has to come before the storage is touched: not one open call is allowed.
        EXPECT_EQ(files.ext.m_openModes.size(), c.opened ? 1u : 0u);
        if (stream)
            stream->Release();
    }
}

// A caller who wants the name gets either both stream and name or neither: when the storage's name
// is null or empty, GetStream fails, clears both outputs and must release the stream it may have
// opened. Files and documents are run separately because different keys choose their storage.
TEST(OrvParamStream, StorageWithoutANameWhenOneIsWanted)
{
    const char* const names[] = {"", nullptr};
    for (const char* storageName : names) {
        for (const bool document : {false, true}) {
            SCOPED_TRACE(std::string(document ? "document" : "file") + (storageName ? " empty" : " null"));
            OpenedBase base(document ? "StorageDocID = 3\n" : "StorageExtDocID = 3\n");
            ThreeFileStorages files(base.m_storage);
            files.ext.m_name = storageName;
            files.ext.Add("page.htm", "x");
            // An entry in m_anchors is what makes document 5 exist for GetDocObject; the empty
            // text only means that it has no anchor.
            base.m_storage.m_anchors[5] = "";
            ClOrvDocParam param;
            base.Bind(param);
            param.m_strPath = document ? "|5" : "page.htm";
            if (document) {
                ASSERT_EQ(param.UpdateParam(nullptr, ClOrvDocParam::kCurObjBound), 1);
            }
            // A pointer that is not null, so that the check below proves the failing call cleared
            // it. It is never dereferenced.
            IStream* stream = reinterpret_cast<IStream*>(1);
            CString name("old");
            EXPECT_EQ(param.GetStream(&stream, &name), 0);
            EXPECT_EQ(stream, nullptr);
            EXPECT_STREQ(name, "");
            // Without a wanted name the stream is there.
            ASSERT_EQ(param.GetStream(&stream, nullptr), 1);
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(ReadEightAtATime(stream), document ? "contents of 5" : "x");
            stream->Release();
        }
    }
}

TEST(OrvParamStream, NoConfigurationOrPath)
{
    ClOrvParam unbound;
    unbound.m_strPath = "page.htm";
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(unbound.GetStream(&stream, nullptr), 0);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(unbound.GetStream(nullptr, nullptr), 0);

    OpenedBase base("StorageExtDocID = 3\n");
    ClOrvParam param;
    base.Bind(param);
    // With the base now bound, the empty path is the only thing that can make this call fail.
    EXPECT_EQ(param.GetStream(&stream, nullptr), 0) << "empty path";
    // Both getters must hand out the base's own objects, not copies: the pointers themselves are
    // compared.
    EXPECT_EQ(param.GetIni(), base.m_storage.Ini());
    EXPECT_EQ(param.GetDbSection(), &base.m_db.m_section);
}

// Documents are streamed from file storage 6. Tests that only bind a document need not register
// one, since the object comes from the storage itself.
const char* const kDocKeys = "StorageDocID = 6\n";

TEST(OrvDocParamStore, DocumentBoundFromItsPathWithTheStoragesAnchor)
{
    OpenedBase base(kDocKeys);
    base.m_storage.m_anchors[5] = "Chapter";
    base.m_storage.m_anchors[6] = "";
    base.m_storage.m_names["docs/a.htm"] = ClDocId(6, 0);
    struct Case {
        const char* address;
        int result;
        DWORD art;  // 0: no object
        const char* anchor;
    };
    // An anchor in the address wins over the storage's, so "#own" replaces "Chapter"; document 6
    // has none and gives "". The two kinds of miss differ: an unknown name still succeeds, without
    // an object, while an unknown id such as 0x99 fails, as does an address without a path.
    const Case cases[] = {
        {"Orvp://x::|0x00000005", 1, 5, "Chapter"},
        {"Orvp://x::|0x00000005#own", 1, 5, "own"},
        {"Orvp://x::|6|0x00020000", 1, 6, ""},
        {"Orvp://x::docs/a.htm", 1, 6, ""},
        {"Orvp://x::docs/missing.htm", 1, 0, ""},
        {"Orvp://x::|0x00000099", 0, 0, ""},
        {"Orvp://x", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ClOrvDocParam param;
        base.Bind(param);
        ClOrvURL url(c.address);
        EXPECT_EQ(param.UpdateParam(&url, ClOrvParam::kAllParts), c.result);
        ClDocId id;
        if (c.art) {
            EXPECT_EQ(param.m_dwParamFlags & ClOrvDocParam::kCurObjBound, ClOrvDocParam::kCurObjBound);
            // The null argument asks for the id of the document the parameter holds; the cast
            // picks the overload that takes an object.
            ASSERT_EQ(param.GetDocID(&id, static_cast<TavCurObj*>(nullptr)), S_OK);
            EXPECT_EQ(id.GetArtId(), c.art);
        } else {
            EXPECT_EQ(param.m_pCurObj, nullptr);
            EXPECT_EQ(param.m_dwParamFlags & ClOrvDocParam::kCurObjBound, 0u);
        }
        if (c.result) {
            EXPECT_STREQ(param.m_strAnchorCopy, c.anchor);
        }
    }
}

TEST(OrvDocParamStore, ContentsAddressStreamAndIds)
{
    OpenedBase base(kDocKeys);
    ClFakeFileStorage docs;
    base.m_storage.m_files[6] = &docs;
    base.m_storage.m_anchors[5] = "";
    {
        ClOrvDocParam param;
        base.Bind(param);
        param.m_strNameSpace = "{5A1B2C3D-0000-4000-8000-00AABBCCDDEE}";
        // The second number has a low part, 7, so that the tests below can show it being dropped
        // from 0x00030007.
        param.m_strPath = "|0x00000005|0x00030007";
        ASSERT_EQ(param.UpdateParam(nullptr, ClOrvParam::kAllParts), 1);

        ClOrvURL target;
        ASSERT_EQ(param.UpdateUrl(&target, ClOrvDocParam::kCurObjBound), 1);
        // Derived from the attribute's text "Docs\My%20Doc5.HTM": the backslash becomes a slash,
        // %20 a space, and the letters lower case.
        EXPECT_STREQ(target.m_strPath, "docs/my doc5.htm");
        EXPECT_STREQ(target.m_strNameSpace, "{5A1B2C3D-0000-4000-8000-00AABBCCDDEE}");

        IStream* stream = nullptr;
        CString name;
        ASSERT_EQ(param.GetStream(&stream, &name), 1);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(ReadEightAtATime(stream), "contents of 5");
        EXPECT_STREQ(name, "fake");
        stream->Release();

        ClDocId id;
        ASSERT_EQ(param.GetDocID(&id, static_cast<TavCurObj*>(nullptr)), S_OK);
        EXPECT_EQ(id.GetFieldId(), 0x00030000u) << "sub-position cleared";
        CString address;
        ASSERT_NE(param.GetDocIdUrl(&address, nullptr), nullptr);
        EXPECT_STREQ(address, "Orvp://{5A1B2C3D-0000-4000-8000-00AABBCCDDEE}::|0x00000005|0x00030000");

        TavCurObj* current = nullptr;
        ASSERT_EQ(param.GetCurObj(&current, nullptr), S_OK);
        // GetCurObj hands out a reference of its own; kept, it would leave s_live above 0 at the
        // end of the test.
        current->Release();
        ClOrvDocParam copy(param);
        // A copied parameter shares the document object, whose Clone is not implemented, and takes
        // its own reference, so both can be destroyed in either order.
        EXPECT_EQ(copy.m_pCurObj, param.m_pCurObj);
    }
}

TEST(OrvDocParamStore, StreamFailuresGiveNothingBack)
{
    struct Case {
        const char* keys;
        DWORD art;
    };
    const Case cases[] = {
        {"StorageDocID = 7\n", 5},           // no file storage 7
        {kDocKeys, kNoContentsArtId},         // the attribute has no contents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        OpenedBase base(c.keys);
        ClFakeFileStorage docs;
        base.m_storage.m_files[6] = &docs;
        base.m_storage.m_anchors[c.art] = "";
        ClOrvDocParam param;
        base.Bind(param);
        char path[32];
        std::snprintf(path, sizeof path, "|%u", static_cast<unsigned>(c.art));
        param.m_strPath = path;
        // Binding succeeds in both cases, which pins the failure on GetStream: in the first,
        // storage 7 is missing although 6 is registered.
        ASSERT_EQ(param.UpdateParam(nullptr, ClOrvParam::kAllParts), 1);
        IStream* stream = reinterpret_cast<IStream*>(1);
        CString name;
        EXPECT_EQ(param.GetStream(&stream, &name), 0);
        EXPECT_EQ(stream, nullptr);
    }
}

TEST(OrvDocParamStore, ContentsAttributeSectionsTriedInOrder)
{
    // Only the sub-section Given names the contents attribute (the key that
    // BaseIni appends lands in it); the current section is Plain.
    const std::string keys = "[Base\\Plain]\nName = plain\n[Base\\Given]\n";
    struct Case {
        const char* given;    // the section argument; null: none
        const char* base;     // the base's section; null: none
        bool found;
    };
    // The hit comes from the section argument in the first row and from the base's section in the
    // next two. The current section, Plain, never names the attribute, so the last two rows find
    // nothing.
    const Case cases[] = {
        {"Given", "Plain", true},
        {"Plain", "Given", true},
        {nullptr, "Given", true},
        {"Plain", "Plain", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.given ? c.given : "-") + " / " + (c.base ? c.base : "-"));
        OpenedBase base(keys);
        // Ini() adds no reference, so this pointer must not be released.
        ISrvIniData* ini = base.m_storage.Ini();
        ClSrvIniSection home;
        ClSrvIniSection given;
        ClSrvIniSection plain;
        ASSERT_EQ(ini->GetCurrentSection(&home), S_OK);
        if (c.given) {
            ASSERT_EQ(ini->OpenSubSection(c.given, nullptr, &given), 1);
        }
        if (c.base) {
            ASSERT_EQ(ini->OpenSubSection(c.base, nullptr, &base.m_db.m_section), 1);
        }
        ASSERT_EQ(ini->OpenSubSection("Plain", nullptr, &plain), 1);
        // Plain is made current so that the check after the call can tell whether the lookup put
        // the current section back.
        ASSERT_EQ(ini->SetSection(&plain), S_OK);

        ClOrvDocParam param;
        base.Bind(param);
        IUnknown* document = OrvFakeCurObj::Make(ClDocId(5, 0));
        TavAttr* attr = reinterpret_cast<TavAttr*>(1);
        const HRESULT hr = param.GetDocContentsIAttr(&attr, document, nullptr, c.given ? &given : nullptr);
        if (c.found) {
            ASSERT_EQ(hr, S_OK);
            ASSERT_NE(attr, nullptr);
            EXPECT_STREQ(attr->GetValueText(';'), "Docs\\My%20Doc5.HTM");
            attr->Release();
        } else {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(attr, nullptr);
        }
        document->Release();
        ClSrvIniSection after;
        ASSERT_EQ(ini->GetCurrentSection(&after), S_OK);
        EXPECT_EQ(ini->IsSameSection(&after, &plain), 1) << "the current section is restored";
        ini->SetSection(&home);
        ini->CloseSection(&base.m_db.m_section);
    }
}

TEST(OrvDocParamStore, CurrentObjectByName)
{
    OpenedBase base(kDocKeys);
    base.m_storage.m_names["Named"] = ClDocId(8, 0);
    ClOrvDocParam param;
    base.Bind(param);
    TavCurObj* current = nullptr;
    ASSERT_EQ(param.GetCurObj(&current, "Named"), S_OK);
    ClDocId id;
    current->CopyDocId(&id);
    EXPECT_EQ(id.GetArtId(), 8u);
    current->Release();
    // Has to run before a document is bound: with nothing held there is no fallback, so the
    // unknown name fails and clears the pointer.
    EXPECT_EQ(param.GetCurObj(&current, "Unknown"), E_FAIL);
    EXPECT_EQ(current, nullptr);

    // An unknown name falls back to the held document.
    param.m_strPath = "Named";
    ASSERT_EQ(param.UpdateParam(nullptr, ClOrvDocParam::kCurObjBound), 1);
    ASSERT_EQ(param.GetCurObj(&current, "Unknown"), S_OK);
    current->CopyDocId(&id);
    EXPECT_EQ(id.GetArtId(), 8u);
    current->Release();
}

TEST(OrvDocParamStore, DocumentNeedsTheStorageOfItsBase)
{
    // A bound base whose storage is not open: its configuration answers no
    // storage interface.
    OrvParamTestIni ini("Base", BaseIni(kDocKeys));
    ClNfDataBase db;
    db.SetIni(ini.Get());
    ClOrvDocParam param;
    param.m_pDb = &db;
    // Assigned rather than added, so that the whole flag word can be compared after the failed
    // update.
    param.m_dwParamFlags = ClOrvParam::kBaseBound;
    param.m_strPath = "|5";
    EXPECT_EQ(param.UpdateParam(nullptr, ClOrvDocParam::kCurObjBound), 0);
    // The failure must not leave kCurObjBound set, or the parameter would claim a document it does
    // not hold.
    EXPECT_EQ(param.m_dwParamFlags, ClOrvParam::kBaseBound);
    // There is no OpenedBase here to detach the configuration, so the test does it while ini is
    // still alive.
    db.SetIni(nullptr);
}

}  // namespace
