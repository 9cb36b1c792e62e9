// OrvParamHeld: one reference to a COM interface, released when the holder
// goes out of scope. The parameters take many interfaces on the way to a
// stream or an object and give every one back on each path out.
#pragma once

template <class T>
class OrvParamHeld {
public:
    OrvParamHeld() = default;
    ~OrvParamHeld() { Reset(nullptr); }
    OrvParamHeld(const OrvParamHeld&) = delete;
    OrvParamHeld& operator=(const OrvParamHeld&) = delete;

    // Releases the held one and takes over other's reference.
    void Reset(T* other)
    {
        if (m_p)
            m_p->Release();
        m_p = other;
    }
    // Hands the reference to the caller.
    T* Detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    // The out slot for a call that fills it (the holder must be empty).
    T** Out() { return &m_p; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_p); }

    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};
