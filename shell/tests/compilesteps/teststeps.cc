// The test step server file OrvTestCompileSteps.so: serves
// {5C0D2E41-7A55-4E3B-9B0C-3A1F2E6D7C80}, a compile step whose section
// says what it does:
//   Name      its name
//   Unticked  1: listed unticked
//   Result    what Run answers (decimal, or 0x... hexadecimal; default 0)
//   Calls     calls on the sink, separated by "|": "range L H", "pos P",
//             "offset D", "step S", "stepit", "text FLAG TEXT",
//             "log LEVEL TEXT"; "thread" runs the rest from a thread of
//             the step's own (joined before Run returns)
//   WaitFor   a file Run waits for after the calls (ten seconds at most),
//             so that a test decides when the step ends
//   SleepMs   how long Run sleeps after the calls
//   Refuse    1: Init fails, so that no step is made
// Run answers the sink's SetText and Close results by logging them as
// "text=N" and "close=N" at level 0 (for "text" and "close" calls).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "classlib/services/srvinidata.h"
#include "platform/com/serverkit.h"
#include "contracts/orvcompileiface.h"

namespace {

// {5C0D2E41-7A55-4E3B-9B0C-3A1F2E6D7C80}
constexpr CLSID kClsidTestStep = {0x5C0D2E41, 0x7A55, 0x4E3B, {0x9B, 0x0C, 0x3A, 0x1F, 0x2E, 0x6D, 0x7C, 0x80}};

ClServerCounts g_counts;

std::string KeyOf(ISrvIniData* ini, LPCSTR key)
{
    LPCSTR value = nullptr;
    return SUCCEEDED(ini->GetKeyValue(key, &value, "")) && value != nullptr ? value : "";
}

// Plays calls (split at "|") on sink; "thread" moves the rest to a thread.
void Play(const std::string& calls, OrvICompileSink* sink)
{
    std::istringstream list(calls);
    std::string call;
    while (std::getline(list, call, '|')) {
        std::istringstream words(call);
        std::string verb;
        words >> verb;
        int a = 0;
        int b = 0;
        std::string text;
        if (verb == "thread") {
            std::string rest;
            std::getline(list, rest, '\0');
            std::thread other(Play, rest, sink);
            other.join();
            return;
        }
        if (verb == "range" && words >> a >> b)
            sink->SetRange(a, b);
        else if (verb == "pos" && words >> a)
            sink->SetPos(a);
        else if (verb == "offset" && words >> a)
            sink->OffsetPos(a);
        else if (verb == "step" && words >> a)
            sink->SetStep(a);
        else if (verb == "stepit")
            sink->StepIt();
        else if ((verb == "text" || verb == "log") && words >> a) {
            words.get();
            std::getline(words, text);
            if (verb == "log") {
                sink->Log(text.c_str(), 0x1234, a);
                continue;
            }
            const HRESULT hr = sink->SetText(text.c_str(), a);
            sink->Log(("text=" + std::to_string(hr)).c_str(), 0, 0);
        } else if (verb == "close")
            sink->Log(("close=" + std::to_string(sink->Close(0))).c_str(), 0, 0);
    }
}

class ClTestStep final : public ClServerObject<ClTestStep, OrvICompileStep, ISrvInitInstance> {
public:
    using ClServerObject::ClServerObject;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_OrvICompileStep))
            *object = static_cast<OrvICompileStep*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    STDMETHODIMP Init(LPBYTE data, int length) override
    {
        if (!data || length != 0)
            return E_INVALIDARG;
        auto* ini = reinterpret_cast<ISrvIniData*>(data);
        m_name = KeyOf(ini, "Name");
        m_unticked = KeyOf(ini, "Unticked") == "1";
        if (KeyOf(ini, "Refuse") == "1")
            return E_FAIL;
        m_result = static_cast<HRESULT>(std::strtoul(KeyOf(ini, "Result").c_str(), nullptr, 0));
        m_calls = KeyOf(ini, "Calls");
        m_waitFor = KeyOf(ini, "WaitFor");
        m_sleepMs = std::atoi(KeyOf(ini, "SleepMs").c_str());
        return S_OK;
    }

    STDMETHODIMP GetName(LPCSTR* name) override
    {
        *name = m_name.c_str();
        return S_OK;
    }
    STDMETHODIMP_(BOOL) StartsUnticked() override { return m_unticked ? TRUE : FALSE; }
    STDMETHODIMP Run(OrvICompileSink* sink) override
    {
        Play(m_calls, sink);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_waitFor.empty() && !std::filesystem::exists(m_waitFor) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(m_sleepMs));
        return m_result;
    }

private:
    std::string m_name;
    std::string m_calls;
    std::string m_waitFor;
    bool m_unticked = false;
    HRESULT m_result = S_OK;
    int m_sleepMs = 0;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return ServerGetClassObject<ClTestStep>(g_counts, clsid, kClsidTestStep, iid, object);
}

STDAPI DllCanUnloadNow() { return g_counts.CanUnloadNow(); }
