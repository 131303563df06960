/** @file cKT_NG_Disclosers.h The scouting-disclosure table: which facts about a player the user's knowledge of him shows. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cID.h"

class cKT_Player;

// A fact's value from the player; only fact 89 reads the argument (a competition ID).
using KT_Fact_Function = int32_t (*)(cKT_Player* player, int32_t argument);

struct KT_Fact_Slot {
    uint32_t reserved = 0;
    KT_Fact_Function function = nullptr;
};

class cKT_NG_Disclosers {
public:
    static constexpr int32_t FACT_COUNT = 91;
    static constexpr int32_t SLOT_COUNT = FACT_COUNT + 1;  // slot 0 is never used
    static constexpr size_t RECORD_SIZE = 12;
    static constexpr char HIDDEN_MARK = static_cast<char>(0xB6);
    static constexpr int32_t HIDDEN_VALUE = 31268;
    static constexpr const char* FILE_NAME = "disclosers.bin";

    // The limits of one fact, decoded from its record.
    struct Fact {
        bool report_kind[4] = {};  // kinds 1-3 (0 unused)
        uint32_t maximum = 0;      // 0: no scale
        uint8_t needed[5] = {};    // knowledge level by position group 1-4 (0: no group)
        bool relevant[5] = {};     // by position group 1-4
        bool active = false;
    };

    // Zeroed and made the global table.
    cKT_NG_Disclosers();
    ~cKT_NG_Disclosers();
    cKT_NG_Disclosers(const cKT_NG_Disclosers&) = delete;
    cKT_NG_Disclosers& operator=(const cKT_NG_Disclosers&) = delete;

    // No records and no functions.
    void Reset();
    // Resets, registers the fact functions and reads the [ASSETS] folder's disclosers.bin; answers the current
    // error.
    int32_t Initialise();
    // The same from a path. A missing file raises BPC_ERR_FILE_NOT_OPEN; a file whose count does not fit its
    // size or that holds fewer than 91 records raises BPC_ERR_FILE_LOAD. Either way the table keeps no records,
    // so no fact is disclosed.
    int32_t Initialise_From(const char* path);
    // Stores the 91 fact functions in slots 1-91 of the table; nothing else changes.
    static KT_Fact_Slot* Register_Functions(KT_Fact_Slot* table);

    // 1 with the fact's value when the user's knowledge of the player shows it, else 0 (value 0). Players of a
    // user's club and bots show every fact.
    int32_t Disclose(int32_t fact, cID player, int32_t argument, int32_t* value) const;
    // The value as "%d", or the hidden-fact mark with the value HIDDEN_VALUE; answers the value.
    int32_t Disclose_Text(int32_t fact, cID player, int32_t argument, char* text, size_t size, int32_t* value) const;
    // The disclosed value as a percentage of the fact's maximum; -1 when not disclosed or without a scale.
    int32_t Disclose_Percent(int32_t fact, cID player, int32_t argument) const;
    // 0-100: how close the known fact is to the user's club's own mean of it.
    int32_t Get_Accuracy(int32_t fact, cID player, int32_t argument) const;
    // The share of the player's facts known (mean accuracy) and hidden, both 0-100; one knowledge level
    // stricter than Disclose. 1 with both set, else 0.
    int32_t Scout_Report(int32_t kind, cID player, int32_t* accuracy, int32_t* hidden) const;

    bool Has_Records() const { return !facts.empty(); }
    const Fact* Get_Fact(int32_t fact) const;
    // A club's mean disclosed value of the fact over its squad (truncated), 0 when none of its players
    // discloses it.
    int32_t Club_Reference(int32_t fact, cID club, int32_t argument) const;

private:

    std::vector<Fact> facts;  // fact n is facts[n - 1]; empty or FACT_COUNT entries
    KT_Fact_Slot slots[SLOT_COUNT];
};

// The game's table; null when there is none.
cKT_NG_Disclosers* KT_Disclosers();
