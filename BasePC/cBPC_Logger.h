/** @file cBPC_Logger.h Line-oriented log writer: one file in the user's logs folder, a running line number. */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cBPC_String.h"

enum : int32_t {
    BPC_LOG_DEBUGGING = 1,
    BPC_LOG_INFO = 2,
    BPC_LOG_WARNING = 4,
    BPC_LOG_ERROR = 8,
};

enum : int32_t {
    BPC_LOG_TO_STDOUT = 1,
    BPC_LOG_TO_FILE = 2,
};

class cBPC_Logger {
public:
    static constexpr int32_t MESSAGE_LIMIT = 4095;
    static constexpr int32_t INFO_LIMIT = 2047;

    cBPC_Logger() = default;
    virtual ~cBPC_Logger();
    // A copy takes the settings and the line count; it opens the file itself when it first writes.
    cBPC_Logger(const cBPC_Logger& other);
    cBPC_Logger& operator=(const cBPC_Logger& other);

    bool Open(const char* file_name);
    void Log(int32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Info(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Write(const char* text);
    // Closes the log file; the next line opens it again.
    void Close();

    bool IsOpened() const { return opened != 0; }
    int32_t GetLineCount() const { return line_count; }
    const cBPC_String& GetFileName() const { return file_name; }
    void SetDebug(bool on) { debug = on ? 1 : 0; }
    void SetOutputs(int32_t bits) { outputs = bits; }
    int32_t GetOutputs() const { return outputs; }
    // Full path of the log file: the logs folder followed by the file name.
    cBPC_String GetPath() const;

    // The user's logs folder (ending with a separator), set by the platform start-up once it
    // exists. Until then lines reach standard output only.
    static void SetLogsFolder(const char* folder);
    static const cBPC_String& GetLogsFolder();

private:
    void LogText(int32_t level, const char* message);
    // A level's tag in the line, or null when lines of that level are dropped.
    const char* Label(int32_t level) const;
    void CloseStream();

    int32_t opened = 0;
    cBPC_String file_name;
    int32_t debug = 0;
    int32_t outputs = 0;
    int32_t line_count = 0;
    // The open log file and the path it was opened under: kept open between lines, reopened when the path
    // changes or no longer names it.
    FILE* stream = nullptr;
    cBPC_String stream_path;
};

// `text` as the logs show it: line breaks dropped and every other control byte written as \xHH, so that no text
// from a file or a save can forge a line or drive the terminal a log is echoed to.
std::string BPC_EscapeControlBytes(const char* text);

// The error log, ZStatLog.txt once the error system is initialised.
cBPC_Logger& BPC_ErrorLog();
