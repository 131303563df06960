/** @file DebugCapture.h Collects the debug prints of one test (frame lines left out) and restores the hook. */
#pragma once

#include <string>
#include <vector>

#include "BPC_Debug.h"

/* Puts a collector in place of the global debug output hook for as long as an instance lives, and
   gives the earlier hook back on destruction. Collect is static and has no instance to write to,
   so the lines sit in one list that instances share, and making a new capture empties it. */
class DebugCapture {
public:
    DebugCapture() : saved(BPC_DebugOutput) {
        Lines().clear();
        BPC_DebugOutput = Collect;
    }
    ~DebugCapture() { BPC_DebugOutput = saved; }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    const std::vector<std::string>& Get() const { return Lines(); }
    void Clear() { Lines().clear(); }
    bool Has(const std::string& line) const {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Collect(const char* text) {
        const std::string line = text ? text : "";
        /* A text of nothing but dashes is dropped, and so is an empty or null one: "----" is lost,
           "-a-" is kept. */
        if (line.find_first_not_of('-') != std::string::npos) Lines().push_back(line);
    }
    BPC_OutputFunction saved;
};
