// ClSchSysBase ("Z9-Kq.SchSysBase.1"): the technical checks of a base's
// documents, at once their search control (TavSchSource, priority 0),
// their search object (a filter), their highlighter (IPrepLight) and the
// highlighted stream itself (IStream, over the HTML parser's output).
//
// Check flags (the condition record and the first 12 bytes of the
// highlight data): damaged contents, links to documents that lost force,
// broken links, each a signed 32-bit value, non-zero for on. With damaged
// contents on no link is checked.
//
// Links are the "A" tags of a document's HTML, read by the parser in
// tags-only mode:
// - lost force: an "orvp" address with a base id, no ORVREL="notactual",
//   naming a document (a path "|number" or a file name) of a base linked
//   by a "Law" key ("Law...=<base id>,<sub-section>,<value>": the
//   sub-section defines an attribute object of the linked base) whose
//   attribute holds the key's value;
// - broken: no ORVREL="broken", an object id (if any) that is this base's
//   viewer ("<ViewerId>" expanded), and an address that is relative or
//   "orvp" and that, resolved against this base's address, names a
//   stream of the system's name spaces that does not open. Addresses of
//   any other scheme ("file:", "http:", network shares...) are never
//   opened: the base's content must not make the program touch paths or
//   hosts outside its own storages.
// While checking, the first faulty link ends the read; while highlighting,
// every faulty link is wrapped whole in the view's two marks.
//
// Init takes the base's configuration on the object's section, which also
// answers TavStorage, and needs the storage master's entry of that base.
// CreateSearchObject always hands out the object's own ISchPersist (the
// caller releases it, even on E_FAIL). GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "common/model/orvdocparam.h"
#include "contracts/schinterfaces.h"
#include "contracts/tavinterfaces.h"
#include "storage/search/tavlightstream.h"

// The check flags as the condition and the highlight data carry them.
struct TAV_SYS_CHECKS {
    int32_t m_nDamaged = 0;
    int32_t m_nLaw = 0;
    int32_t m_nBroken = 0;
};
static_assert(sizeof(TAV_SYS_CHECKS) == 12, "the check condition is 12 bytes");

class ClSchSysBase : public ClTavHTMLLightStream {
    DECLARE_DYNCREATE(ClSchSysBase)

public:
    ClSchSysBase();
    ~ClSchSysBase() override;

    HRESULT Init(ISrvIniData* ini);
    HRESULT Check(ClDocId* pos, int* answer);
    HRESULT CreateSearchObject(const void* condition, int size, IUnknown** out);
    HRESULT Prepare(TavCurObj* current, const ClHilightData* data);
    HRESULT CreateLightStream(IStream* source, const char* marks[2], IStream** out);

    // The filter over source: the parser in tags-only mode with the link
    // callback; the object's own stream then reads its output.
    HRESULT Filter(IStream* source);

    const TAV_SYS_CHECKS& GetChecks() const { return m_checks; }
    void SetChecks(const TAV_SYS_CHECKS& checks) { m_checks = checks; }
    bool IsFound() const { return m_bFound != 0; }
    // Reading the filter as the check does: 1 when a faulty link was met.
    HRESULT ScanForFaults(IStream* contents, bool* found);

protected:
    // One "Law" key's linked base: its id, the value, its storage and the
    // attribute object made in it (one reference each).
    struct LAW_ENTRY {
        GUID m_base{};
        uint32_t m_nValue = 0;
        TavStorage* m_pStorage = nullptr;
        TavAttr* m_pAttr = nullptr;
    };

    // Whether the link of the tag is faulty by the checks that are on.
    bool IsFaultyLink(const CMapStringToString& attributes);
    bool LostForce(const ClOrvURL& link);
    bool Broken(const ClOrvURL& link);
    // Opens the stream that target addresses; false when none opens. The
    // seam through which the broken-link check reaches the storages.
    virtual bool OpensStream(ClOrvDocParam& target);
    // The document object of id from storage into the parameter: S_OK,
    // or E_FAIL with none.
    HRESULT BindDocument(const ClDocId& id);
    // The parameter without its document object.
    void ReleaseDocument();
    void EmptyLaw();
    void DropFilter();

    static LONG OnLink(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR value);
    static LONG OnLinkEnd(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR value);

    ISrvIniData* m_pIni = nullptr;      // one reference
    TavStorage* m_pStorage = nullptr;   // one reference
    TAV_SYS_CHECKS m_checks;
    ClOrvDocParam m_param;
    uint8_t m_bMode = 0;   // 1 checking, 0 highlighting
    uint8_t m_bFound = 0;
    CString m_strPrefix;
    CString m_strSuffix;
    std::vector<LAW_ENTRY> m_law;

    BEGIN_INTERFACE_PART(SchFilter, ISchFilter)
        STDMETHOD(Dump)(LPSTR buffer, int size) override;
        STDMETHOD(GetFind)(ClFind** find) override;
        STDMETHOD(Check)(ClDocId* pos, int* answer) override;
        STDMETHOD(Reset)() override;
    END_INTERFACE_PART(SchFilter)

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Persist, ISchPersist)
        STDMETHOD(GetName)(const char** out) override;
        STDMETHOD(Serialize)(CArchive* archive) override;
    END_INTERFACE_PART(Persist)

    BEGIN_INTERFACE_PART(SchSource, TavSchSource)
        STDMETHOD_(LONG, GetTypeId)() override;
        STDMETHOD(CreateSearchObject)(const void* condition, int size, IUnknown** out) override;
        STDMETHOD_(int, GetPriority)() override;
    END_INTERFACE_PART(SchSource)

    BEGIN_INTERFACE_PART(PrepLight, IPrepLight)
        STDMETHOD(CreateLightStream)(IStream* source, const char* marks[2], IStream** out) override;
        STDMETHOD(Prepare)(TavCurObj* current, const ClHilightData* data) override;
    END_INTERFACE_PART(PrepLight)

    DECLARE_INTERFACE_MAP()
};
