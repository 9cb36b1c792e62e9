// ClFindError: why the last evaluation of a find object failed.
#pragma once

class ClFindError {
public:
    enum _ErrCodes {
        ERR_NONE = 0,
        // A NOT without operand, an AND, OR or SUB without both operands, or
        // an operation the evaluator does not know.
        ERR_BAD_TREE = 1,
        ERR_TERMINATED = 2,
        // A node that cannot enumerate, or whose state is final, was asked to
        // step, or the root answered what the enumeration does not expect.
        ERR_OUT_OF_ORDER = 3,
        // A search object failed: a reset failed, a check answered nothing,
        // or a stream went backwards or broke.
        ERR_OBJECT_FAILED = 4,
    };

    ClFindError(_ErrCodes code = ERR_NONE) : m_code(code) {}
    ClFindError& operator=(_ErrCodes code)
    {
        m_code = code;
        return *this;
    }
    operator _ErrCodes() const { return m_code; }

private:
    _ErrCodes m_code;
};
