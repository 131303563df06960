/** @file cBPC_Logger.cpp Log lines "Log(name) LEVEL [n] --> text", each flushed at once so a crash loses nothing. */
#include "cBPC_Logger.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "cBPC_File.h"
#include "cBPC_ThreadLock.h"

namespace {
// Turns printf-style messages into numbered lines for standard output, a log file or both. The
// public message calls format into fixed buffers; LogText then escapes the text, counts the line
// and passes it to Write. Write opens the file on demand and keeps it until the path changes, the
// name stops leading to it, a write fails or Close is called. Log, LogText and Write each take the
// scoped lock while nested, so one thread must be able to take it repeatedly. All loggers share
// one folder.
cBPC_String& LogsFolder() {
    static cBPC_String folder;
    return folder;
}

// True while `path` still names the open file: one deleted or replaced (by a link, say) is opened again, with the
// checks of a first open.
bool LoggerStillNamed(FILE* stream, const char* path) {
    struct stat named {}, held {};
    // lstat does not follow a link, so a link put under the name shows its own inode and fails the
    // comparison. Inode numbers are unique only within a device, hence both fields.
    return lstat(path, &named) == 0 && fstat(fileno(stream), &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}
}  // namespace

// A tab, byte 0x09, becomes the four characters \x09. Bytes from 0x80 up pass unchanged, which
// keeps UTF-8 text whole. Null gives an empty string.
std::string BPC_EscapeControlBytes(const char* message) {
    std::string text;
    for (const char* c = message; c != nullptr && *c != '\0'; ++c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
        // without this cast.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\n' || byte == '\r') continue;
        if (byte < 0x20 || byte == 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += *c;
        }
    }
    return text;
}

cBPC_Logger& BPC_ErrorLog() {
    static cBPC_Logger log;
    return log;
}

void cBPC_Logger::SetLogsFolder(const char* folder) { LogsFolder().Set(folder); }
const cBPC_String& cBPC_Logger::GetLogsFolder() { return LogsFolder(); }

cBPC_Logger::~cBPC_Logger() {
    // No lock here: the global logs outlive the lock at exit.
    CloseStream();
    line_count = 0;
    file_name.Clear();
}

// The stream stays null in the copy: two loggers holding one FILE would close it twice.
cBPC_Logger::cBPC_Logger(const cBPC_Logger& other)
    : opened(other.opened),
      file_name(other.file_name),
      debug(other.debug),
      outputs(other.outputs),
      line_count(other.line_count) {}

cBPC_Logger& cBPC_Logger::operator=(const cBPC_Logger& other) {
    if (this == &other) return *this;
    cBPC_ScopedLock lock;
    CloseStream();
    opened = other.opened;
    file_name = other.file_name;
    debug = other.debug;
    outputs = other.outputs;
    line_count = other.line_count;
    return *this;
}

void cBPC_Logger::Close() {
    cBPC_ScopedLock lock;
    CloseStream();
}

// Takes no lock itself; apart from the destructor, its callers already hold it.
void cBPC_Logger::CloseStream() {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
    stream_path.Clear();
}

// Touches no file: Write opens it with the first line. Debug and outputs are reset, so SetDebug
// and SetOutputs must come after this call. The line count carries on.
bool cBPC_Logger::Open(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    file_name.Set(name);
    outputs = BPC_LOG_TO_STDOUT | BPC_LOG_TO_FILE;
    debug = 0;
    opened = 1;
    return true;
}

// Levels are matched as whole values, not as bits: a combination such as 6 has no label and is
// dropped.
const char* cBPC_Logger::Label(int32_t level) const {
    switch (level) {
        case BPC_LOG_DEBUGGING: return debug ? "DEBUGGING" : nullptr;
        case BPC_LOG_INFO: return debug ? "INFO" : nullptr;
        case BPC_LOG_WARNING: return "***WARNING***";
        case BPC_LOG_ERROR: return "***ERROR***";
        default: return nullptr;
    }
}

void cBPC_Logger::Log(int32_t level, const char* format, ...) {
    cBPC_ScopedLock lock;
    // Debugging lines are dropped unless asked for: the game's many debug prints cost nothing then.
    if (Label(level) == nullptr) return;
    char buffer[MESSAGE_LIMIT + 1] = {};
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
    }
    LogText(level, buffer);
}

void cBPC_Logger::LogText(int32_t level, const char* message) {
    cBPC_ScopedLock lock;
    const char* label = Label(level);
    if (label == nullptr) return;
    // Messages may carry text from files and saves.
    const std::string text = BPC_EscapeControlBytes(message);

    cBPC_String name(file_name);
    name.StripPath();
    // For "ZStatLog.txt" the dot is at index 8, so the first 8 characters, "ZStatLog", remain.
    const int32_t dot = name.ReverseFindChar('.');
    if (dot >= 0) name = name.Left(dot);

    // Counted before writing, so a line that fails to reach the file leaves a gap in its numbers.
    ++line_count;
    cBPC_String line;
    line.Format("Log(%s) %s [%d] --> %s\n", name.c_str(), label, line_count, text.c_str());
    Write(line.c_str());
}

// Formats before taking the lock, which LogText takes. Longer text is cut at MESSAGE_LIMIT
// characters; a null format logs an empty message.
void cBPC_Logger::Error(const char* format, ...) {
    char buffer[MESSAGE_LIMIT + 1] = {};
    va_list args;
    va_start(args, format);
    if (format) std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    LogText(BPC_LOG_ERROR, buffer);
}

void cBPC_Logger::Warning(const char* format, ...) {
    char buffer[MESSAGE_LIMIT + 1] = {};
    va_list args;
    va_start(args, format);
    if (format) std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    LogText(BPC_LOG_WARNING, buffer);
}

// The level is checked only in LogText, so an info line costs its formatting even when debug is
// off.
void cBPC_Logger::Info(const char* format, ...) {
    char buffer[INFO_LIMIT + 1] = {};
    va_list args;
    va_start(args, format);
    if (format) std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    LogText(BPC_LOG_INFO, buffer);
}

cBPC_String cBPC_Logger::GetPath() const {
    cBPC_String path(LogsFolder());
    path.AppendString(file_name);
    path.ToForwardSlashes();
    return path;
}

// False means the file part failed; standard output may already have the text.
bool cBPC_Logger::Write(const char* text) {
    if (text == nullptr) return true;
    cBPC_ScopedLock lock;
    if (outputs & BPC_LOG_TO_STDOUT) {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
    if (outputs & BPC_LOG_TO_FILE) {
        if (file_name.IsEmpty() || LogsFolder().IsEmpty()) return false;
        const cBPC_String path = GetPath();
        if (stream != nullptr && (stream_path != path || !LoggerStillNamed(stream, path.c_str()))) CloseStream();
        if (stream == nullptr) {
            // Never through a link planted under the log's name, nor a FIFO: only a regular file is kept.
            stream = BPC_OpenAppend(path.c_str());
            if (stream == nullptr) return false;
            stream_path = path;
        }
        // Flushing exposes a failed write at once. Closing then makes the next line start with a
        // fresh open.
        if (std::fputs(text, stream) == EOF || std::fflush(stream) != 0) {
            CloseStream();
            return false;
        }
    }
    return true;
}
