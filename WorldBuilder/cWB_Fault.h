/** @file cWB_Fault.h A fault in a world description, reported as "file:line: message". */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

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

// Ascending numbers as runs, "1, 4-7, 9", for the messages that list them.
inline std::string WB_Runs(const std::vector<int32_t>& numbers) {
    std::string list;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!list.empty()) list += ", ";
        list += std::to_string(numbers[i]);
        if (j > i) list += "-" + std::to_string(numbers[j]);
        i = j + 1;
    }
    return list;
}
