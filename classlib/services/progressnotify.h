// The two progress interfaces of the class library.
//
// ISrvProgressNotify is implemented by the window kit's progress bars and
// dialogs; a long-running object reports to it. A reporter calls SetRange
// first, then SetPos, OffsetPos or StepIt as it advances, and Close when it
// ends; the range and positions follow the progress bar control's 32-bit
// messages. Reporters ignore the results.
//
// ISrvSetProgressNotify hands a long-running object the ISrvProgressNotify
// that receives its progress (null detaches). The object holds a reference
// to it until it is given another one or released.
#pragma once

#include "platform/com/unknwn.h"

extern const IID IID_ISrvProgressNotify;
extern const IID IID_ISrvSetProgressNotify;

struct ISrvProgressNotify : public IUnknown {
    STDMETHOD(SetRange)(int lower, int upper) = 0;    // 3
    STDMETHOD(GetRange)(int* lower, int* upper) = 0;  // 4
    STDMETHOD_(int, GetPos)() = 0;                    // 5: the current position
    STDMETHOD(SetPos)(int position) = 0;              // 6
    STDMETHOD(OffsetPos)(int increment) = 0;          // 7
    STDMETHOD(SetStep)(int step) = 0;                 // 8
    STDMETHOD(StepIt)() = 0;                          // 9
    STDMETHOD(SetText)(LPCSTR text, int flag) = 0;    // 10
    STDMETHOD(Close)(int status) = 0;                 // 11: the reporter's final status, 0 on success
};

struct ISrvSetProgressNotify : public IUnknown {
    STDMETHOD(SetProgressNotify)(ISrvProgressNotify* notify) = 0;  // 3
    // 4: stops the object's work where it supports that (a search does).
    STDMETHOD(Terminate)() = 0;
    // 5 and 6: no arguments, no defined meaning; implementations answer E_NOTIMPL.
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(Reserved6)() = 0;
};
