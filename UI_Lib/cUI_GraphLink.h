/** @file cUI_GraphLink.h What the 3D graph asks of the game core: a competition's zone words and money amounts as text. */
#pragma once

#include <cstdint>
#include <string>

// The words of a competition record that the graph's zones read, as the core keeps them.
struct UI_CompetitionFacts {
    uint32_t flag_word = 0;   // bit 10: the record shows zones
    uint32_t table_word = 0;  // promotion places at bit 20, relegation places at bit 25 (5 bits each)
    bool running = false;     // a running competition exists for the record
    uint32_t size_word = 0;   // the running competition's number of teams at bit 10 (8 bits)
};

class cUI_GraphLink {
public:
    virtual ~cUI_GraphLink() = default;
    // `record` is what the type registry's league resolver answers; false when it is not a record the core can read.
    virtual bool ReadCompetition(const void* record, UI_CompetitionFacts& out) const = 0;
    // The whole amount with the language's thousands separator; the currency sign only `with_currency`.
    virtual std::string FormatMoneyText(int32_t value, bool with_currency) const = 0;
};

// Not owned; null until the core installs one. Without it no zones are shown and amounts are plain numbers.
void UI_SetGraphLink(cUI_GraphLink* link);
cUI_GraphLink* UI_GetGraphLink();
