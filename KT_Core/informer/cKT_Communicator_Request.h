/** @file cKT_Communicator_Request.h What the conversation screen shows of a conversation and the answer it hands back. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct cKT_Communicator_Request {
    static constexpr int32_t LINES = 5;
    static constexpr size_t LINE_SIZE = 256;
    static constexpr int32_t NO_ANSWER = -1;

    // Line 0 is what the other person says; lines 1-4 are the answers the user may give.
    char Lines[LINES][LINE_SIZE] = {};
    int32_t Chosen_Answer = NO_ANSWER;  // 0-3, set by the screen before it continues
    int32_t Event_Result = 0;
    int32_t Line_Count = 0;             // answer lines filled
    int32_t Pending_Event = 0;          // the event the conversation waits for; 0 none

    void Clear() {
        std::memset(Lines, 0, sizeof Lines);
        Line_Count = 0;
        Event_Result = 0;
        Pending_Event = 0;
        Chosen_Answer = NO_ANSWER;
    }
    // Script texts may be longer than a line: cut to the line, always terminated. Null leaves the line empty.
    void Set_Line(int32_t line, const char* text) {
        if (line < 0 || line >= LINES) return;
        char* out = Lines[line];
        size_t n = 0;
        if (text != nullptr)
            while (n + 1 < LINE_SIZE && text[n] != '\0') ++n;
        if (n > 0) std::memcpy(out, text, n);
        out[n] = '\0';
    }
};
