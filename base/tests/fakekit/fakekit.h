// A fake word-form kit for the kit loader's tests. It exports the kit's
// eight functions and answers from a script the test sets through the
// exported FakeKit* functions below, which a test binds by name from the
// same module file the loader loads (one loaded copy, one script).
//
// Built as bin/fakekit/{Zezo_wf,InWF32ML,InWF32ML_16}.so, and in
// bin/fakekit_partial as InWF32ML.so without WFCloseUdr and InWF32ML_16.so
// without WFAllForms.
#pragma once

#include "platform/wordforms/wfkit.h"

// One entry of a scripted answer.
struct FakeKitEntry {
    const char* text;
    int pos;
    unsigned id;
};

// Forgets the script and the call log; every call succeeds, every word is
// unknown (WF_NO_LEXEME), every lemma has no forms.
typedef void (*PFN_FakeKitReset)();
// The results of WFInit, WFOpenMdt and WFOpenUdr (WFInit still makes a
// handle when it fails, as a kit may).
typedef void (*PFN_FakeKitSetOpenResults)(int init, int openMdt, int openUdr);
// WFLexForm of word answers result with the entries (each entry's idHigh is
// its index + 100, so a test sees it move along with the entry).
typedef void (*PFN_FakeKitAnswer)(const char* word, int result, const FakeKitEntry* entries, int count);
// WFAllForms of (lemma, pos) writes forms: strings one after another, each
// with its NUL, the list ended by an empty string.
typedef void (*PFN_FakeKitForms)(const char* lemma, int pos, const char* forms);
// The calls made since the reset, each "Name(argument)" and a ';'.
typedef const char* (*PFN_FakeKitCalls)();
