/** @file KT_CompFakes.h Running competitions on fakes: definitions and club calls recorded, structure-file records written. */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "KT_PeopleWorld.h"
#include "cKT_Comp_Services.h"
#include "cKT_Competition.h"

namespace comp_test {

using people_test::Club_ID;

// Gives competition tests their surroundings: ids, a services fake answering from maps, a world
// that installs the fake, and writers for structure-file bytes. Tests fill the fake's definitions
// and names, run competitions, then compare its list of calls, where order counts. The Get_
// lookups leave no line in that list. For file input, a record function builds on Header and
// Put_Plugs, Structure_File puts the file header before the records, and Reader_Of opens the
// result for reading. The fake must be installed before a competition calls it and removed before
// the world ends.
inline cID Comp_ID(uint16_t index) { return cID(KTCORE_TYPEID_PDQCompetition, index); }
inline cID If_ID(uint16_t index) { return cID(KTCORE_TYPEID_PDQIf, index); }
inline cID League(uint16_t index) { return cID(KTCORE_TYPEID_League, index); }
inline cID Cup(uint16_t index) { return cID(KTCORE_TYPEID_Cup, index); }

// Definitions by index; every call the competitions make is logged as "verb club-or-definition".
class cFakeCompServices : public cKT_Comp_Services {
public:
    // The map is ordered by index, so its last key is the highest: definitions 3 and 90 give 90,
    // and an empty map gives 0.
    int32_t Get_Highest_Definition() override { return definitions.empty() ? 0 : definitions.rbegin()->first; }
    bool Get_Definition(cID definition, cKT_Comp_Definition_Facts* facts) override {
        const auto found = definitions.find(definition.GetItemIndex());
        // An unknown index leaves the caller's facts as they were, so the answer has to be checked
        // before they are read.
        if (found == definitions.end()) return false;
        *facts = found->second;
        return true;
    }
    bool Get_Full_Name(cID definition, std::string* name) override {
        const auto found = names.find(definition.GetItemIndex());
        if (found == names.end()) return false;
        *name = found->second;
        return true;
    }
    void On_Stage_Start(cID definition, cKT_Competition&) override { Log("start", definition.GetItemIndex()); }
    void On_Stage_End(cID definition, cKT_Competition&) override { Log("end", definition.GetItemIndex()); }
    void Set_Main_Competition(cID definition, cID competition) override {
        // The competition's index is part of the verb: competition 5 made the main one of
        // definition 90 is logged as "main5 90".
        Log("main" + std::to_string(competition.GetItemIndex()), definition.GetItemIndex());
    }
    void Count_Running_Competition(cID definition) override { Log("count", definition.GetItemIndex()); }
    void On_Competition_End(cID club, cKT_Competition&) override { Log("honour", club.GetItemIndex()); }
    void On_League_Season_End(cID club, cKT_Competition&) override { Log("season-end", club.GetItemIndex()); }
    void Set_Club_Competition(cID club, cKT_Club_Comp_Slot slot, cID definition, int32_t format,
                              uint32_t division) override {
        // The club comes last, after slot, definition, format and division: slot 1, definition 90,
        // format 1 and division 0 for club 11 read "enter1/90/1/0 11".
        Log("enter" + std::to_string(static_cast<int32_t>(slot)) + "/" + std::to_string(definition.GetItemIndex()) +
                "/" + std::to_string(format) + "/" + std::to_string(division),
            club.GetItemIndex());
    }
    std::string Get_Club_Name(cID club) override { return "Club" + std::to_string(club.GetItemIndex()); }
    void Remove_Fixtures(cID competition) override { Log("remove-fixtures", competition.GetItemIndex()); }
    int32_t Count_Calendar_Entries(BPC_PackedTime, const cKT_Competition&, uint32_t mask) override {
        // The day and the competition are ignored. The mask goes into the verb with a fixed index
        // 0, and the answer is whatever the test put in days_left.
        Log("count-days" + std::to_string(mask), 0);
        return days_left;
    }
    int32_t Split_League(cKT_Competition& competition) override {
        Log("split", competition.id.GetItemIndex());
        return 1;
    }

    void Log(const std::string& verb, int32_t index) { calls.push_back(verb + " " + std::to_string(index)); }

    std::map<uint16_t, cKT_Comp_Definition_Facts> definitions;
    std::map<uint16_t, std::string> names;
    std::vector<std::string> calls;
    int32_t days_left = 0;
};

// A running core with its clock, resolvable clubs and the competition seam on the fake.
class CompWorld : public people_test::PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        KT_Set_Comp_Services(&services);
    }
    void TearDown() override {
        // The seam holds a pointer to this fixture's own member, so it is emptied before the
        // fixture is destroyed.
        KT_Set_Comp_Services(nullptr);
        PeopleWorld::TearDown();
    }
    // A club that resolves, with the fields the table orders by.
    cKT_Club& Add_Club(uint16_t index, uint8_t rating = 50, uint32_t stature = 0, uint32_t name_ref = 0) {
        // Clubs are held by pointer because Enter and the caller keep the club's address: a
        // growing vector moves the pointers, not the clubs.
        clubs_made.emplace_back(std::make_unique<cKT_Club>());
        cKT_Club& club = *clubs_made.back();
        club.id = Club_ID(index);
        club.rating = rating;
        // Stature starts at bit 8, so 3 is stored as 0x300. The assignment replaces the whole word
        // and leaves the low eight bits zero.
        club.flags2 = stature << 8;
        club.name_ref = name_ref;
        Enter(&club, club.id);
        return club;
    }

    cFakeCompServices services;
    std::vector<std::unique_ptr<cKT_Club>> clubs_made;
};

// --- Structure-file records.
struct Plug_Def {
    uint32_t first = 0, last = 0, kind = 0, command = 0;
    uint32_t target_kind = 1;
    uint16_t target = 0;
};
inline void Put_U32(std::string& out, uint32_t value) {
    uint8_t b[4];
    BPC_PutU32(b, value);
    out.append(reinterpret_cast<const char*>(b), 4);
}
inline void Put_U16(std::string& out, uint16_t value) {
    uint8_t b[2];
    BPC_PutU16(b, value);
    out.append(reinterpret_cast<const char*>(b), 2);
}
inline void Put_Plugs(std::string& out, const std::vector<Plug_Def>& plugs) {
    for (const Plug_Def& p : plugs) {
        // Nothing is masked, so a value too wide for its bits spills into the next field. First 1,
        // last 4, kind 1 and command 2 give 0x11000401.
        Put_U32(out, p.first | (p.last << 8) | (p.kind << 24) | (p.command << 27));
        Put_U32(out, p.target | (p.target_kind << 24));
    }
}
// Writes the 40 bytes that begin a record. The plug and club counts are taken as given, not
// checked against what the caller appends after them.
inline std::string Header(uint32_t kind, uint16_t index, uint32_t rules_a, uint32_t rules_b, size_t plugs,
                          int8_t clubs) {
    std::string out;
    Put_U32(out, index | (kind << 24));
    Put_U32(out, 1);  // class code
    Put_U32(out, rules_a);
    Put_U32(out, rules_b);
    out.append(8, '\0');
    Put_U32(out, 0xA1A1A1A1u);  // node words
    Put_U32(out, 0xB2B2B2B2u);
    out.append(4, '\0');
    Put_U16(out, static_cast<uint16_t>(plugs));
    out.push_back(static_cast<char>(clubs));
    out.push_back('\0');
    return out;
}

// Rules word 0 of a competition and word 1 with its definition index.
struct Rules_Def {
    uint32_t format = 1, teams = 20, legs = 2, win = 3, draw = 1, bench = 5, max_subs = 3, extra_time = 0,
             home = 1;
    uint32_t penalties = 0, away_goals = 0, takers = 5, replay = 0, european = 0, definition = 90;
    // Packs the fields upwards from bit 0, each shift leaving room for the field below it: format
    // has 5 bits, teams 8, legs 4. The defaults give 0x352C8503.
    uint32_t Word_A() const {
        return home | (format << 1) | (teams << 6) | (legs << 14) | (win << 18) | (draw << 21) | (bench << 24) |
               (max_subs << 28) | (extra_time << 31);
    }
    uint32_t Word_B() const {
        // The definition index takes the bits from 10 up. With the defaults, takers 5 gives 0x50
        // and definition 90 gives 0x16800, together 0x16850.
        return penalties | (away_goals << 2) | (takers << 4) | (replay << 8) | (european << 9) | (definition << 10);
    }
};
struct Day_Def {
    uint32_t date = 0, index = 0, type = 0, extra = 0;
};
inline std::string Competition_Record(uint16_t index, const Rules_Def& rules, const std::vector<uint16_t>& clubs,
                                      const std::vector<Plug_Def>& plugs, const std::vector<Day_Def>& days) {
    std::string out = Header(1, index, rules.Word_A(), rules.Word_B(), plugs.size(), static_cast<int8_t>(clubs.size()));
    for (uint16_t club : clubs) Put_U16(out, club);
    // Club indices take two bytes each, so an odd number is padded to keep the plugs on a
    // four-byte boundary: three clubs take 6 bytes and the pad makes 8.
    if (clubs.size() % 2 != 0) Put_U16(out, 0xEEEE);
    Put_Plugs(out, plugs);
    Put_U32(out, static_cast<uint32_t>(days.size()));
    for (const Day_Def& d : days) {
        // A day is ten words. The fillers 11 to 15 all differ, so a reader that takes a field from
        // the wrong word gets a value that shows which one.
        const uint32_t words[10] = {0, d.date, d.index, d.type, 11, 12, 13, 14, 15, d.extra};
        for (uint32_t w : words) Put_U32(out, w);
    }
    return out;
}
inline std::string Question_Record(uint16_t index, uint32_t question, const std::vector<Plug_Def>& plugs) {
    // The club count says 3 here, but no club indices follow: the plugs come straight after the
    // header.
    std::string out = Header(4, index, 0, 0, plugs.size(), 3);
    Put_Plugs(out, plugs);
    Put_U32(out, 0);
    Put_U32(out, 0);
    Put_U32(out, question);
    return out;
}
// A competition record with its class code in place.
inline std::string Competition_Node(uint16_t index, uint32_t class_code, const Rules_Def& rules,
                             const std::vector<uint16_t>& clubs, const std::vector<Plug_Def>& plugs,
                             const std::vector<Day_Def>& days) {
    std::string out = Competition_Record(index, rules, clubs, plugs, days);
    std::string code;
    Put_U32(code, class_code);
    // Bytes 4 to 7 hold the class code that Header set to 1. Four bytes replace four, so nothing
    // after them moves.
    out.replace(4, 4, code);
    return out;
}

// The 12-byte header, then the records; `count` overrides N.
inline std::string Structure_File(const std::vector<std::string>& records, uint32_t highest, int64_t count = -1) {
    std::string out = "CMP";
    out.push_back('\x5A');  // not read
    // A negative count means the true number of records. Passing 5 with two records makes a header
    // that promises more than the file holds.
    Put_U32(out, count < 0 ? static_cast<uint32_t>(records.size()) : static_cast<uint32_t>(count));
    Put_U32(out, highest);
    for (const std::string& r : records) out += r;
    return out;
}

inline Rules_Def Rules(uint32_t format, uint32_t teams, uint32_t definition) {
    Rules_Def rules;
    rules.format = format;
    rules.teams = teams;
    rules.definition = definition;
    return rules;
}

inline cBPC_Reader Reader_Of(const std::string& bytes) {
    return cBPC_Reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace comp_test
