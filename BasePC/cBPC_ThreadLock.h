/** @file cBPC_ThreadLock.h The process-wide re-entrant lock around every entry into Lua and every log line. */
#pragma once

#include <cstdint>

// Owner thread and count; the owning thread may take it again. cLuaVM::Lock and
// cLuaVM::Unlock forward here, so the logger can use it before any Lua exists.
class cBPC_ThreadLock {
public:
    static void Lock();
    static void Unlock();
    // For tests and diagnostics.
    static int32_t GetCount();
    static bool IsHeldByCaller();
};

// Takes the lock for a scope; released on every exit path.
class cBPC_ScopedLock {
public:
    cBPC_ScopedLock() { cBPC_ThreadLock::Lock(); }
    ~cBPC_ScopedLock() { cBPC_ThreadLock::Unlock(); }
    cBPC_ScopedLock(const cBPC_ScopedLock&) = delete;
    cBPC_ScopedLock& operator=(const cBPC_ScopedLock&) = delete;
};
