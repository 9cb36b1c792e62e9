// What the list navigators (the pilot navigator and the document reference
// list) share: their list pane, a navigation parameter for a document of
// their list, the link to the base's marks, and the saver of their list.
#pragma once

#include "classlib/services/sfcwin.h"
#include "classlib/services/srvinidata.h"
#include "common/gui/folderlistiface.h"
#include "contracts/tavinterfaces.h"

class CCmdTarget;
class ClOrvDocParam;
struct ISfcLocalSearch;
struct ISrvGuiObj;
struct OrvIComList;
class ClOrvParam;
class ClSfcEventSink;
struct OrvISaveFolderOptions;
struct OrvISaveFolderWriter;

// The list pane of style, chosen by its "ObjID" among the "_PilotListStyle_"
// entries of section (current in ini while it is made): the GUI object
// and its list and find interfaces (one reference each; no find
// interface when it has none). E_FAIL with nothing made when it cannot be
// made or does not answer OrvIComList.
HRESULT OrvMakeListPane(ISrvIniData* ini, const ClSrvIniSection* section, LPCSTR style, ISrvGuiObj** object,
                        OrvIComList** list, ISfcLocalSearch** search);
// Releases the three.
void OrvReleaseListPane(ISrvGuiObj** object, OrvIComList** list, ISfcLocalSearch** search);

// How an address without an object id of its own is completed, and when
// the item's object stays with the parameter.
enum class EOrvDocIdRule {
    // The lists: an empty id becomes the viewer's for a document of the
    // base and the outside viewer's for any other; the object is dropped
    // when the address has an id of its own or names a base.
    list,
    // The single-control tree: an empty id always becomes the viewer's;
    // the object is dropped only when the id was empty and the address
    // names a base.
    tree,
};

// Where a list item's document parameter comes from. The navigator's
// section must be current in ini while the parameter is made.
struct SOrvListDocSource {
    ClOrvParam* m_pOwner = nullptr;        // the navigator's parameter: base, macros, what is combined in
    ISrvIniData* m_pIni = nullptr;
    ClSrvIniSection* m_pSection = nullptr; // the navigator's section
    OrvIListData* m_pListData = nullptr;
    TavDList* m_pDocList = nullptr;        // fills the item's display state; may be null
    TavMarks* m_pMarks = nullptr;          // marks a document opened anew; null: no mark is set
    EOrvDocIdRule m_rule = EOrvDocIdRule::list;
};

// A navigation parameter for the document of item, filled into fill when
// given (else a new one, bound to the owner's base); null on failure (a
// new one is deleted then). An address that opens anew by the source's
// rule goes without the object (marked as read when marks are given);
// otherwise the item's object travels with the parameter.
ClOrvDocParam* OrvMakeListDocParam(const SOrvListDocSource& source, int item, ClOrvDocParam* fill);

// The marks of the base whose configuration ini is, when its section names
// "MarkOverlayImageList": the overlay images are made (*images), the
// base's marks taken (*marks, one reference) and *sink (made when null)
// connected to their events for owner, arriving with control id sinkId.
// What cannot be had stays null.
void OrvConnectMarks(ISrvIniData* ini, CCmdTarget* owner, UINT sinkId, HIMAGELIST* images, TavMarks** marks,
                     ClSfcEventSink** sink);
// Disconnects and deletes the sink, releases the marks, frees the images.
void OrvDisconnectMarks(HIMAGELIST* images, TavMarks** marks, ClSfcEventSink** sink);

// A new saver of lists to text files over ini (*saver) and its options
// (*options); both null when it cannot be made. Any held before are
// released first.
void OrvMakeListSaver(ISrvIniData* ini, OrvISaveFolderWriter** saver, OrvISaveFolderOptions** options);
