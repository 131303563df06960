/** @file KT_PnPFakes.h competitions.bin records made by field, and running stages on a fake behind the definitions' seam. */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_AssetWriters.h"
#include "cPnP_Stage_Queries.h"

namespace pnp_test {

// One competitions.bin record by its fields; `noise` sets every bit the loader must not read.
struct DefinitionRecord {
    uint32_t kind = 0;   // 2 = cup
    uint32_t index = 0;  // 7 bits
    uint32_t country = 0;
    uint32_t level = 0;
    uint32_t first_link = 0, second_link = 0;
    uint32_t tag = 0, value_1 = 0, value_2 = 0, value_3 = 0, value_4 = 0;
    // The three parts are stored apart, b_mid in word 0, b_low in word 3 and b_high in word 5, so
    // the loader has to put flag word B together again.
    uint32_t b_low = 0, b_mid = 0, b_high = 0;  // flag word B bits 0-2, 11-12, 15-17
    uint32_t a_6 = 0, a_15 = 0, a_20 = 0, a_25 = 0;  // flag word A bits 6-12, 15-18, 20-22, 25-27
    bool noise = false;

    // Packs the fields into six words, each Bits giving the word, the lowest bit and the width. A
    // value has to fit its width: index, country and both links have 7 bits, so they end at 127,
    // and level has 3, so it ends at 7.
    std::string Bytes() const {
        using kt_assets::Bits;
        kt_assets::Record r(6);
        if (noise) {
            // The noise takes just the bits that no field below uses, such as bits 15 to 31 of
            // word 5. A record therefore has to load the same with noise as without.
            r.Set(Bits{0, 2, 30}, ~0u).Set(Bits{1, 31, 1}, 1).Set(Bits{2, 31, 1}, 1).Set(Bits{3, 30, 2}, 3);
            r.Set(Bits{4, 30, 2}, 3).Set(Bits{5, 15, 17}, ~0u);
        }
        // Mind the order: value_2 lies in word 1 and value_1 in word 2.
        r.Set(Bits{0, 0, 2}, b_mid).Set(Bits{1, 0, 31}, value_2).Set(Bits{2, 0, 31}, value_1);
        r.Set(Bits{3, 0, 13}, tag).Set(Bits{3, 13, 7}, second_link).Set(Bits{3, 20, 7}, country);
        r.Set(Bits{3, 27, 3}, b_low);
        r.Set(Bits{4, 0, 2}, kind).Set(Bits{4, 2, 7}, index).Set(Bits{4, 9, 7}, first_link);
        r.Set(Bits{4, 16, 7}, a_6).Set(Bits{4, 23, 4}, a_15).Set(Bits{4, 27, 3}, level);
        r.Set(Bits{5, 0, 3}, b_high).Set(Bits{5, 3, 3}, a_20).Set(Bits{5, 6, 3}, a_25);
        r.Set(Bits{5, 9, 3}, value_3).Set(Bits{5, 12, 3}, value_4);
        return r.Bytes();
    }
};

// Kind keeps its default of 0, which is what sets a league apart from a cup here.
inline DefinitionRecord League(uint32_t index, uint32_t country, uint32_t level = 1) {
    DefinitionRecord d;
    d.index = index;
    d.country = country;
    d.level = level;
    return d;
}
inline DefinitionRecord Cup(uint32_t index, uint32_t country) {
    DefinitionRecord d;
    d.kind = 2;
    d.index = index;
    d.country = country;
    return d;
}

// Running stages by definition, their tables and first seasons' clubs, as the competition system would hold them.
class cFakeStages : public cPnP_Stage_Queries {
public:
    // An empty definition id asks for all stages. They come in the order they were added, and
    // earlier contents of the list are dropped.
    int32_t Get_Stages(cID definition, std::vector<cPnP_Stage_Facts>* out) override {
        out->clear();
        for (const cPnP_Stage_Facts& stage : stages)
            if (definition.GetValue() == 0 || stage.definition == definition) out->push_back(stage);
        return static_cast<int32_t>(out->size());
    }
    bool Get_Stage(cID stage, cPnP_Stage_Facts* facts) override {
        // The facts are left untouched when no stage has the id.
        for (const cPnP_Stage_Facts& s : stages)
            if (s.id == stage) return *facts = s, true;
        return false;
    }
    // Looking up an unknown stage adds an empty table to the map, so the caller gets an empty list
    // and no failure.
    void Get_Table_Clubs(cID stage, std::vector<cID>* out) override { *out = tables[stage.GetValue()]; }
    void Get_First_Year_Clubs(cID stage, std::vector<cID>* out) override { *out = first_year[stage.GetValue()]; }
    // Gives the same clubs as Get_Table_Clubs and does not look at the stage's active flag.
    void Get_Active_Table_Clubs(cID stage, std::vector<cID>* out) override { *out = tables[stage.GetValue()]; }
    bool Get_League_Standing(cID stage, cID club, int32_t* position, int32_t* entries, int32_t* played) override {
        const std::vector<cID>& table = tables[stage.GetValue()];
        const auto at = std::find(table.begin(), table.end(), club);
        if (at == table.end()) return false;
        // Callers may leave out what they do not read, as the game's answer allows.
        if (position != nullptr) *position = static_cast<int32_t>(at - table.begin()) + 1;
        if (entries != nullptr) *entries = static_cast<int32_t>(table.size());
        // Games are kept by club alone, so a club shows the same number in each stage, and 0 if
        // the test set none.
        if (played != nullptr) *played = games[club.GetValue()];
        return true;
    }
    void Clear_Table(cID stage) override {
        // Calls are noted in order, repeats included, so a test can check which tables were
        // cleared. The first-year clubs stay.
        cleared.push_back(stage);
        tables[stage.GetValue()].clear();
    }
    const char* Get_Format_Name(int32_t format) override {
        // The map owns the text, so the returned pointer outlives the call and naming other
        // formats does not move it.
        names[format] = "Format " + std::to_string(format);
        return names[format].c_str();
    }

    // A stage of the definition with its table.
    cID Add(cID definition, uint16_t node, int32_t format, uint32_t play_amount = 1, uint32_t rules = 0,
            std::vector<cID> table = {}, bool active = true) {
        cPnP_Stage_Facts s;
        s.id = cID(KTCORE_TYPEID_PDQCompetition, node);
        s.definition = definition;
        s.format = format;
        s.play_amount = play_amount;
        s.rules = rules;
        s.active = active;
        stages.push_back(s);
        // Reusing a node replaces the table but adds a second stage, and Get_Stage then finds the
        // first.
        tables[s.id.GetValue()] = std::move(table);
        return s.id;
    }

    std::vector<cPnP_Stage_Facts> stages;
    std::map<uint32_t, std::vector<cID>> tables;
    // Add does not fill this; a test sets it directly, by the stage id's value.
    std::map<uint32_t, std::vector<cID>> first_year;
    std::map<uint32_t, int32_t> games;
    std::vector<cID> cleared;
    std::map<int32_t, std::string> names;
};

}  // namespace pnp_test
