/** @file NDS_Inbox_Primers.h The inbox context's primers: messages, their actions, conversations, lists, counters. */
#pragma once

#include <cstddef>
#include <cstdint>

class cNDS_System;
class cNDS_Prime;

// What the inbox fields keep between primings for the run; never saved.
struct NDS_Inbox_State {
    static constexpr size_t TICKER_SIZE = 2048;
    int32_t answer_offset = 0;   // first answer the answer list shows
    uint16_t source_filter = 0;  // sender type the filtered list shows; 0 every delivered message
    int32_t open_state = 0;      // progress of the last open from the inbox list, read by the inbox screen
    char ticker[TICKER_SIZE] = {};

    void Reset() { *this = NDS_Inbox_State(); }
};
NDS_Inbox_State& NDS_Inbox();

// Rebuilds the ticker text from the delivered news bodies; always within TICKER_SIZE - 1 characters.
void NDS_Inbox_Build_Ticker();

// The hub's inbox fields (lists, counters, the list's actions, the ticker) and the inbox's own entries (the
// parts of one message, its open and accept actions, the conversation).
void NDS_Register_Inbox_Hub_Primers(cNDS_System& nds);
void NDS_Register_Inbox_Own_Primers(cNDS_System& nds);

// The conversation's continue field; the inbox screen calls it with a null record as a submission.
int32_t NDS_Inbox_Continue(cNDS_Prime* record);
