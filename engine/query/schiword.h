// ClSchIWord: the search object of one query word. It streams, in
// ascending order, the documents of the word's search connection (one
// word-index item: a form or a synonym of the typed word) to the search
// evaluation, which takes every document of the stream as matching: the
// object cannot check a single document.
//
// Made by run-time class ("ClSchIWord") with SfcNewInstance; its
// initialisation data is the address of the ClFndWordObj to step (length
// 0), which binds the word's connection. The word is not owned: the query
// text that owns it outlives the iterator. The iterator moves the word's
// own connection, so the proximity check of the same query sees the
// position it left. The object holds the module lock while it lives.
//
// Interface map: ISrvInitInstance, then ISchObject and ISchIterator, both
// answered by one part, then ISchWordSteps (the same steps, for an
// evaluator that knows the object cannot check, and the leapfrog of two
// words).
#pragma once

#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"
#include "contracts/schinterfaces.h"
#include "contracts/schwordsteps.h"

class ClFndWordObj;

class ClSchIWord : public CCmdTarget {
    DECLARE_DYNCREATE(ClSchIWord)

public:
    ClSchIWord();
    ~ClSchIWord() override;

    ClFndWordObj* GetWord() const { return m_pWord; }

protected:
    // Binds word's connection to its store, id and filter field.
    HRESULT Init(ClFndWordObj* word);
    // Steps the connection with mode 9 or 8 and answers its position, or
    // (0, 0) at the end. Put whole into each step, with its mode known.
    [[gnu::always_inline]] inline HRESULT Step(ClDocId* pos, uint16_t mode);
    // The leapfrog of this word (0) and other (1) (ClSchLeapfrog), put
    // whole into the interface's call.
    [[gnu::always_inline]] inline void Leapfrog(ClSchIWord& other, ClSchLeapfrog& frog);

    ClFndWordObj* m_pWord = nullptr;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(SchIterator, ISchIterator)
        STDMETHOD(Dump)(LPSTR buffer, int size) override;
        STDMETHOD(GetFind)(ClFind** find) override;
        STDMETHOD(GetNext)(ClDocId* pos) override;
        STDMETHOD(GetNextOrEqual)(ClDocId* pos) override;
        STDMETHOD(Check)(ClDocId* pos, int* answer) override;
        STDMETHOD(Reset)() override;
    END_INTERFACE_PART(SchIterator)

    BEGIN_INTERFACE_PART(WordSteps, ISchWordSteps)
        STDMETHOD(Step)(ClDocId* pos, BOOL orEqual) override;
        STDMETHOD(Pairs)(ISchWordSteps* other) override;
        STDMETHOD(Leapfrog)(ISchWordSteps* other, ClSchLeapfrog* frog) override;
        // The word that holds this part.
        ClSchIWord* Word();
    END_INTERFACE_PART(WordSteps)

    DECLARE_INTERFACE_MAP()
};
