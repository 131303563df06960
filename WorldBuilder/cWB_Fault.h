/** @file cWB_Fault.h A fault in a world description, reported as "file:line: message". */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class cWB_Fault : public std::runtime_error {
public:
    cWB_Fault(const std::string& file, int64_t line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), line_(line), message_(message) {}
    int64_t Line() const { return line_; }
    const std::string& Message() const { return message_; }

private:
    int64_t line_;
    std::string message_;
};
