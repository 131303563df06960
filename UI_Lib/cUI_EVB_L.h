/** @file cUI_EVB_L.h The Lua block: an event block that runs a named Lua function as a coroutine, one resume a step. */
#pragma once

#include <memory>
#include <string>

#include "cUI_EVB.h"

class cLuaProcess;

class cUI_EVB_L : public cUI_EVB {
public:
    static constexpr uint32_t NAME_SIZE = 128;

    cUI_EVB_L();
    ~cUI_EVB_L() override;

    // Name, clock and previous clock; never the coroutine.
    void CopyFrom(const cUI_EVB& other) override;
    cUI_EVB* Clone() const override;
    void Reset() override;
    bool IsLua() const override { return true; }
    int32_t Run(float time, float step) override;
    // The 128-byte function name.
    bool Read(cBPC_Reader& file) override;

    // Starts the function with (owner element, time, data); returns the current error.
    int32_t Start(float time, float data);
    // The coroutine ended: the block starts afresh when it next runs.
    void EndProcess();

    const std::string& GetFunction() const { return function; }
    void SetFunction(const std::string& name) { function = name; }
    float GetClock() const { return clock; }
    float GetPreviousClock() const { return previous_clock; }
    void SetClocks(float now, float previous) {
        clock = now;
        previous_clock = previous;
    }
    cLuaProcess* GetProcess() const { return process.get(); }

private:
    std::string function;
    float clock = 0;
    float previous_clock = 0;
    std::unique_ptr<cLuaProcess> process;
};
