// ClSchDateFolderBase: the documents filed under the folders of a date
// reference book whose names (the dates' sortable texts, yyyymmdd) lie in
// the range of the condition, all at once as an array sorted by id (made
// by the date folder control ClTavDateFolder). A document filed under two
// dates of the range is listed twice: the evaluator walks the array in
// order and a repeat costs it nothing.
//
// Name ranges: inside: [from or "", to or "G"] ("G" sorts above every date
// text); outside: [ "", from - 1 day ] when from is set, and [to + 1 day,
// "G"] when to is set. Both ends open gives the empty array in either mode.
//
// Init takes a TAV_DATE_SCH_INIT (schdatebase.h) whose store is the
// reference book's folder store, held with one reference. The array is
// made on the first GetArray and kept until the object dies; an
// enumeration that fails gives null and is tried again next time.
//
// Interface map: ISchObject and ISchDateFind (one part), ISrvInitInstance,
// ISchPersist. Holds the server lock. GUI thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "common/model/docid.h"
#include "platform/framework/cmdtarget.h"
#include "contracts/schinterfaces.h"
#include "storage/search/schdatebase.h"

class ACCESS_FOLDER;

// The name ranges of a condition, each [low, high].
std::vector<std::pair<std::string, std::string>> TavDateNameRanges(const TAV_DATE_RANGE& range);

class ClSchDateFolderBase : public CCmdTarget {
    DECLARE_DYNCREATE(ClSchDateFolderBase)

public:
    ClSchDateFolderBase();
    ~ClSchDateFolderBase() override;

    HRESULT Init(const TAV_DATE_SCH_INIT* record);
    ClDocIdArr* GetArray();
    void Dump(LPSTR buffer, int size) const;

private:
    ACCESS_FOLDER* m_pStore = nullptr;  // one reference
    int32_t m_nTypeId = 0;
    TAV_DATE_RANGE m_range;
    ClDocIdArr m_result;
    int m_nComputed = 0;

    BEGIN_INTERFACE_PART(DateFind, ISchDateFind)
        STDMETHOD(Dump)(LPSTR buffer, int size) override;
        STDMETHOD(GetFind)(ClFind** find) override;
        STDMETHOD_(ClDocIdArr*, GetArray)() override;
        STDMETHOD(CheckAt)(LONG* index, int* answer) override;
        STDMETHOD(Reset)() override;
    END_INTERFACE_PART(DateFind)

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Persist, ISchPersist)
        STDMETHOD(GetName)(const char** out) override;
        STDMETHOD(Serialize)(CArchive* archive) override;
    END_INTERFACE_PART(Persist)

    DECLARE_INTERFACE_MAP()
};
