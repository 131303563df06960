/** @file cLuaProcess.h A Lua coroutine that runs step by step for an entity and survives saved games. */
#pragma once

#include <cstdarg>
#include <cstdint>

#include "cID.h"
#include "cLuaVM.h"

class cLuaProcess {
public:
    enum : int32_t {
        STATUS_NONE = 0,
        STATUS_CREATED = 1,  // function and arguments pushed, never resumed
        STATUS_YIELDED = 2,
        STATUS_FINISHED = 3,
        STATUS_FAILED = 4,
    };

    // The record that precedes each process in the "LUAPRO" block.
    struct Header {
        static constexpr int32_t SIZE = 24;
        int32_t pending_args = 0;
        int32_t status = 0;
        int32_t size = 0;  // bytes of the coroutine's image that follow; 0 when it was not saved
        cID id;
        cID owner;
        cID extra_id;

        void Encode(uint8_t out[SIZE]) const;
        static Header Decode(const uint8_t in[SIZE]);
    };

    // Largest coroutine image saved or loaded.
    static constexpr int32_t MAX_IMAGE_SIZE = 1048576;

    cLuaProcess() = default;
    virtual ~cLuaProcess();
    cLuaProcess(const cLuaProcess&) = delete;
    cLuaProcess& operator=(const cLuaProcess&) = delete;

    // Opens a thread of `parent`'s state and pushes the function named by a dotted path and its arguments
    // (signature letters "i", "d", "s", "p" before any ">"); nothing runs until the first resume. A failure
    // leaves the process without a thread.
    static int32_t Create(cLuaVM* parent, cLuaProcess* process, const char* name, const char* signature,
                          va_list args);
    static int32_t Create_V(cLuaProcess* process, cLuaVM* parent, const char* name, const char* signature, ...);
    // Runs the coroutine to its next yield or its end; returns Lua's resume code.
    static int32_t Resume(cLuaProcess* process);
    // Passes further arguments (to the first run, or as the results of the pending yield) and resumes.
    static int32_t ResumeWithArgs(cLuaProcess* process, const char* signature, ...);
    // Drops the thread; the process keeps its IDs and status.
    static void Release(cLuaProcess* process);

    // Writes the process's header and coroutine image to the serialiser.
    static int32_t Serialise_Out(cLuaProcess* process);
    // Reads the coroutine image that follows `header` and takes the header's fields. An image that does not
    // restore raises BPC_ERR_SS_CORRUPT_LOAD; given `bad_image`, it is flagged there instead, for the caller to
    // drop the process and go on with the section.
    static int32_t Serialise_In(cLuaProcess* process, const Header& header, bool* bad_image = nullptr);

    cID Get_ID() const { return id; }
    void Set_ID(cID value) { id = value; }
    cID GetOwner() const { return owner; }
    cID GetExtraID() const { return extra_id; }
    void SetOwner(cID value) { owner = value; }
    void SetExtraID(cID value) { extra_id = value; }
    int32_t GetStatus() const { return status; }
    int32_t GetLastError() const { return last_error; }
    int32_t GetPendingArgs() const { return pending_args; }
    // The first value the last resume handed back (yielded or returned), when it was a number.
    bool GetLastResult(double* out) const {
        if (has_result && out != nullptr) *out = last_result;
        return has_result;
    }
    void SetLastResult(bool has, double value) {
        has_result = has;
        last_result = has ? value : 0.0;
    }
    int32_t GetRef() const { return ref; }
    cLuaVM* GetParent() const { return parent; }
    void SetParent(cLuaVM* vm) { parent = vm; }
    // The process's own VM, bound to its thread while it has one.
    cLuaVM& GetVM() { return vm; }
    lua_State* GetThread() const { return vm.IsOpen() ? vm.GetState() : nullptr; }
    // Parent open, thread open and referenced: the coroutine can be resumed or saved.
    bool IsRunnable() const;

    // The token that tells the main state `M` from every other state the program opened, 0 when it has none;
    // `assign` gives it one.
    static uint32_t StateToken(lua_State* M, bool assign);

private:
    // Takes a registry reference of the thread at the top of the parent's stack (popping it).
    bool Reference();

    cLuaVM* parent = nullptr;
    cLuaVM vm;
    int32_t ref = 0;
    int32_t status = STATUS_NONE;
    int32_t last_error = 0;
    int32_t pending_args = 0;
    bool has_result = false;
    double last_result = 0.0;
    cID extra_id;
    cID id;
    cID owner;
    // The token of the main state that holds `ref` (see StateToken): a new state may take the address of a
    // closed one, so a process knows its state by this, and never touches or unreferences into another.
    uint32_t ref_token = 0;
};
