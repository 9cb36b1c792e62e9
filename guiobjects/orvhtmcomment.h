// ClOrvHtmComment: the comment pane of the pilot navigator when its
// "BrowseDoc" is set: a list item's comment shown as HTML in the viewer.
// Created by run-time class; shows nothing until its first update.
//
// "StorageDocID" of the object's section (default -1), when above 0, names
// the base's file storage whose files the comment's pictures and links
// are read from (its name becomes the name space).
//
// Updates: the pane's update record carries the comment text in lHint, as
// for every comment pane; ShowComment takes a comment with its own stream
// too. The comment is kept here, and the viewer reads a stream over the
// kept text or the comment's own stream. Once a page is complete, the
// frame holding the pane is activated again (the viewer takes the focus
// when it loads). GUI thread only.
#pragma once

#include "common/gui/orvguihtm.h"
#include "common/model/orvparamcstrim.h"

class ClOrvHtmComment : public ClOrvGuiHtm {
    DECLARE_DYNCREATE(ClOrvHtmComment)

public:
    ClOrvHtmComment();
    ~ClOrvHtmComment() override;

    // ClOrvGuiHtm's Init, then the name space of "StorageDocID".
    HRESULT Init(LPBYTE data, int length) override;
    // record->lHint: the comment text (null: empty).
    HRESULT Update(SFC_GUIUPDATE* record, UINT length) override;
    // Loads the output stream under the comment's name; E_FAIL without a
    // viewer or a stream, or when the viewer refuses it.
    HRESULT InitialUpdate(BYTE* data, LONG length) override;
    // The name of a comment with its own stream; "$$OrvComment$$.html"
    // for one shown from its text.
    LPCSTR GetLocalPath() override;
    void OnDocumentComplete() override;

    // Keeps comment's name and stream and shows them: the stream, or
    // without one a stream over the name.
    virtual HRESULT ShowComment(const ClOrvCStrimParam& comment);

    const ClOrvCStrimParam& GetComment() const { return m_comment; }

protected:
    ClOrvCStrimParam m_comment;
};
