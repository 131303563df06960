/** @file BPC_Debug.cpp Debug prints framed by rows of dashes, cut at their limit, and the output hooks. */
#include "BPC_Debug.h"

#include <cstdarg>
#include <cstdio>

#include "cBPC_Logger.h"

// Formats printf-style messages into a bounded buffer and hands the text to function pointers that
// callers can replace at run time. The error and warning prints go through the debug hook too,
// differing from the plain print only by their frame of dashes. Progress text has a hook of its
// own. The hook is read at each piece of text, so a replacement takes effect from the next one.
void BPC_DefaultDebugOutput(const char* text) {
    // The text is already formatted, so it goes in through "%s": a percent sign in it must not
    // start a new conversion.
    if (text) BPC_ErrorLog().Log(BPC_LOG_INFO, "%s", text);
}

void BPC_NullOutput(const char*) {}

BPC_OutputFunction BPC_DebugOutput = BPC_DefaultDebugOutput;
BPC_OutputFunction BPC_ErrorOutput = BPC_NullOutput;
BPC_OutputFunction BPC_ProgressOutput = BPC_NullOutput;

namespace {
constexpr const char* kDashes = "-------------------------------------------------------";  // 55

// A null hook mutes its output.
void Emit(BPC_OutputFunction hook, const char* text) {
    if (hook) hook(text);
}

__attribute__((format(printf, 2, 0))) int32_t FormatFramed(bool framed, const char* format, va_list args) {
    if (format == nullptr) return 0;
    char buffer[BPC_PRINT_LIMIT + 1];
    // n is the full formatted length, not the length sent: a 1500-character message returns 1500
    // while the hook gets 1023.
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (framed) Emit(BPC_DebugOutput, kDashes);
    Emit(BPC_DebugOutput, buffer);
    if (framed) Emit(BPC_DebugOutput, kDashes);
    return n;
}
}  // namespace

int32_t BPC_Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = FormatFramed(false, format, args);
    va_end(args);
    return n;
}

int32_t BPC_ErrorPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = FormatFramed(true, format, args);
    va_end(args);
    return n;
}

int32_t BPC_WarningPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = FormatFramed(true, format, args);
    va_end(args);
    return n;
}

void BPC_CollectionSlotError(const char* collection_name, int32_t slot) {
    const char* name = collection_name ? collection_name : "";
    char comment[512];
    std::snprintf(comment, sizeof comment, "COLLECTION ERROR: [%s] - Cant Add Item in slot [%d] - As one already exists",
                  name, slot);
    char text[BPC_PRINT_LIMIT + 1];
    std::snprintf(text, sizeof text, "ZE ERROR:\nFile: %s\nLine: %d\nComment: %s", name, slot, comment);
    Emit(BPC_DebugOutput, text);
}

void BPC_Progress(const char* text) {
    if (text) Emit(BPC_ProgressOutput, text);
}
