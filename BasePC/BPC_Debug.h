/** @file BPC_Debug.h Debug prints and the replaceable output hooks every subsystem reports through. */
#pragma once

#include <cstdint>

using BPC_OutputFunction = void (*)(const char* text);

// Every debug print; by default logged at INFO level in the error log (so unseen unless debugging).
extern BPC_OutputFunction BPC_DebugOutput;
// The lines of the locked-system banner; by default nothing.
extern BPC_OutputFunction BPC_ErrorOutput;
// Start-up progress texts ("Initialising Countries"); by default nothing.
extern BPC_OutputFunction BPC_ProgressOutput;

// The defaults, so a replaced hook can be put back.
void BPC_DefaultDebugOutput(const char* text);
void BPC_NullOutput(const char* text);

constexpr int32_t BPC_PRINT_LIMIT = 1023;

int32_t BPC_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t BPC_ErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t BPC_WarningPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void BPC_CollectionSlotError(const char* collection_name, int32_t slot);
// Sends a progress text to BPC_ProgressOutput (null is ignored).
void BPC_Progress(const char* text);
