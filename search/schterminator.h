// ClSchTerminator: stops a find object's evaluation. The stopped-on-request
// flag is only set when an evaluation step sees a pending request, which on
// one thread never happens: Terminate then always records error 2 at once.
#pragma once

class ClSchContext;

class ClSchTerminator {
public:
    explicit ClSchTerminator(ClSchContext* context) : m_pContext(context) {}
    virtual ~ClSchTerminator() = default;

    // True when the evaluation is now stopped with error 2; false when a
    // step has already stopped on the request (the request stays pending).
    virtual bool Terminate();

private:
    ClSchContext* m_pContext;  // not owned
};
