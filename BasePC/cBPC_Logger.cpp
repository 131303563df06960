/** @file cBPC_Logger.cpp Log lines "Log(name) LEVEL [n] --> text", opened and closed per line so a crash loses nothing. */
#include "cBPC_Logger.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "cBPC_File.h"
#include "cBPC_ThreadLock.h"

namespace {
cBPC_String& LogsFolder() {
    static cBPC_String folder;
    return folder;
}
}  // namespace

cBPC_Logger& BPC_ErrorLog() {
    static cBPC_Logger log;
    return log;
}

void cBPC_Logger::SetLogsFolder(const char* folder) { LogsFolder().Set(folder); }
const cBPC_String& cBPC_Logger::GetLogsFolder() { return LogsFolder(); }

cBPC_Logger::~cBPC_Logger() {
    line_count = 0;
    file_name.Clear();
}

bool cBPC_Logger::Open(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    file_name.Set(name);
    outputs = BPC_LOG_TO_STDOUT | BPC_LOG_TO_FILE;
    debug = 0;
    opened = 1;
    return true;
}

void cBPC_Logger::Log(int32_t level, const char* format, ...) {
    cBPC_ScopedLock lock;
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
    // Messages may carry text from files and saves: line breaks go, and every other control byte is shown
    // escaped, so that no text can forge a log line or drive the terminal the log is echoed to.
    std::string text;
    for (const char* c = message; c != nullptr && *c != '\0'; ++c) {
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

    cBPC_String name(file_name);
    name.StripPath();
    const int32_t dot = name.ReverseFindChar('.');
    if (dot >= 0) name = name.Left(dot);

    const char* label = nullptr;
    switch (level) {
        case BPC_LOG_DEBUGGING: label = debug ? "DEBUGGING" : nullptr; break;
        case BPC_LOG_INFO: label = debug ? "INFO" : nullptr; break;
        case BPC_LOG_WARNING: label = "***WARNING***"; break;
        case BPC_LOG_ERROR: label = "***ERROR***"; break;
        default: break;
    }
    if (label == nullptr) return;
    ++line_count;
    cBPC_String line;
    line.Format("Log(%s) %s [%d] --> %s\n", name.c_str(), label, line_count, text.c_str());
    Write(line.c_str());
}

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

bool cBPC_Logger::Write(const char* text) {
    if (text == nullptr) return true;
    if (outputs & BPC_LOG_TO_STDOUT) {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
    if (outputs & BPC_LOG_TO_FILE) {
        if (file_name.IsEmpty() || LogsFolder().IsEmpty()) return false;
        FILE* f = BPC_OpenAppend(GetPath().c_str());
        if (f == nullptr) return false;
        std::fputs(text, f);
        std::fflush(f);
        std::fclose(f);
    }
    return true;
}
