/** @file cKT_Competition_Load.cpp A competition's record of the competition structure file. */
#include "cKT_Competition.h"

#include <algorithm>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"

namespace {
constexpr size_t CLUB_INDEX_SIZE = 2;

// The definition a record names: none for index 90 (and for a pool's index 0); League-type for a pool and
// for league formats, Cup-type otherwise; the two European tournaments are always cups.
cID Definition_ID(uint32_t index, uint32_t format) {
    // Index 90 wins over any format. Otherwise index 5 gives a League id at format 2 and a Cup id
    // at format 10, while index 31 gives a Cup id even at format 1.
    if (index == cKT_Competition::NO_DEFINITION_INDEX) return cID();
    uint16_t type = KTCORE_TYPEID_Cup;
    if (format == cKT_Competition::FORMAT_POOL) {
        if (index == 0) return cID();
        type = KTCORE_TYPEID_League;
    } else if (format >= cKT_Competition::FORMAT_LEAGUE && format <= cKT_Competition::FORMAT_STAGE_LAST) {
        type = KTCORE_TYPEID_League;
    }
    if (index == 31 || index == 32) type = KTCORE_TYPEID_Cup;
    return cID(type, static_cast<uint16_t>(index));
}
}  // namespace

// Works in two phases: the record is first read and checked into local variables, then copied into
// the competition. A refusal at any point of the first phase therefore leaves the competition as
// it was.
int32_t cKT_Competition::Load_Binary(cBPC_Reader& reader) {
    cBPC_Reader header = reader.Sub("node header", HEADER_SIZE);
    const uint32_t id_word = header.U32("id word");
    // The top byte of the id word holds the node kind; the word is later turned into the
    // competition's own id.
    if (header.IsOK() && (id_word >> 24) != KIND_COMPETITION) header.Fail("id word", "not a competition node");
    header.Skip("class code", 4);
    const uint32_t rules_a = header.U32("rules word 0");
    const uint32_t rules_b = header.U32("rules word 1");
    header.Skip("unread rules", 8);
    const uint32_t word_a = header.U32("first node word");
    const uint32_t word_b = header.U32("second node word");
    header.Skip("unread word", 4);
    // Read as signed, so 0xFFFF becomes -1 and is refused below. The club count works the same way
    // in 8 bits: a byte of 200 becomes -56.
    const int32_t plug_count = static_cast<int16_t>(header.U16("out-plug count"));
    const int32_t club_count = static_cast<int8_t>(header.U8("first-year club count"));
    if (header.IsOK() && plug_count < 0) header.Fail("out-plug count", "negative");
    if (header.IsOK() && (club_count < 0 || club_count > MAX_TEAMS)) {
        header.Fail("first-year club count", "outside 0-99");
    }
    // The field is 8 bits wide and could say up to 255, so it is checked against the 99 teams a
    // table record can hold.
    const uint32_t team_amount = BPC_Bits(rules_a, 6, 8);
    if (header.IsOK() && team_amount > static_cast<uint32_t>(MAX_TEAMS)) header.Fail("rules word 0", "team amount above 99");
    if (header.Failed()) {
        Refuse_Record(header);
        // The header has a reader of its own, so the failure is also set on the outer reader.
        reader.Fail("node header", "refused");
        return 0;
    }

    std::vector<cID> clubs;
    if (reader.Holds("first-year clubs", static_cast<uint64_t>(club_count), CLUB_INDEX_SIZE)) {
        for (int32_t i = 0; i < club_count && reader.IsOK(); ++i) {
            const uint16_t club = reader.U16("first-year club");
            const cID club_id(KTCORE_TYPEID_Club, club);
            // A table entry keeps 11 bits of the index and no club twice: what it cannot hold, no table takes.
            // Index 0 is an empty place and is skipped.
            if (club > cKT_Comp_Table_Entry::MAX_CLUB_INDEX) {
                reader.Fail("first-year club", "index above 2047");
            } else if (club != 0 && std::find(clubs.begin(), clubs.end(), club_id) != clubs.end()) {
                reader.Fail("first-year club", "given twice");
            }
            clubs.push_back(club_id);
        }
    }
    // Keeps the data after the club list on a 4-byte step: 3 clubs take 6 bytes and the padding
    // makes 8.
    if (club_count % 2 != 0) reader.Skip("first-year club padding", CLUB_INDEX_SIZE);
    std::vector<cKT_Comp_Plug> read;
    if (reader.IsOK()) Read_Out_Plugs(reader, plug_count, &read);
    const cID own = Node_ID_From_Word(id_word);
    const uint32_t day_count = reader.CountOf("calendar day count", cKT_Comp_Day_Entry::FILE_SIZE);
    std::vector<cKT_Comp_Day_Entry> days;
    for (uint32_t i = 0; i < day_count && reader.IsOK(); ++i) {
        cKT_Comp_Day_Entry day;
        reader.Skip("calendar day word 0", 4);
        day.date = reader.U32("calendar day date");
        day.day_index = reader.I32In("calendar day index", 0, cKT_Comp_Day_Entry::LAST_CELL);
        day.day_type = reader.U32("calendar day type");
        day.g_amount = reader.I32("calendar g_amount");
        day.tv_amount = reader.I32("calendar tv_amount");
        reader.Skip("calendar day word 6", 4);
        day.tv1_time = reader.I32("calendar tv1_time");
        day.tv2_time = reader.I32("calendar tv2_time");
        day.extra = reader.I32("calendar day extra");
        // Each day carries the id taken from this record, because the competition's own id is not
        // set until the whole record has passed.
        day.competition = own;
        days.push_back(day);
    }
    if (reader.Failed()) return Refuse_Record(reader);

    // The whole record is read: only now does the competition change.
    Set_ID(own);
    // The file packs the rules differently from memory, so each field is moved singly. The team
    // amount, for example, sits at bits 6 to 13 in the file and at bits 10 to 17 in the rule word;
    // the points take 3 bits in the file and 4 in memory.
    Set_Rule(CAN_PLAY_AT_HOME, BPC_Bits(rules_a, 0, 1));
    Set_Rule(ROUND_TYPE, BPC_Bits(rules_a, 1, 5));
    Set_Rule(TEAM_AMOUNT, team_amount);
    Set_Rule(PLAY_AMOUNT, BPC_Bits(rules_a, 14, 3));
    Set_Rule(POINTS_WIN, BPC_Bits(rules_a, 18, 3));
    Set_Rule(POINTS_DRAW, BPC_Bits(rules_a, 21, 3));
    Set_Rule(BENCH_SUBS, BPC_Bits(rules_a, 24, 3));
    Set_Rule(MAX_SUBS, BPC_Bits(rules_a, 28, 2));
    Set_Rule(EXTRA_TIME, BPC_Bits(rules_a, 31, 1));
    Set_Rule(PENALTIES, BPC_Bits(rules_b, 0, 2));
    Set_Rule(AWAY_GOALS, BPC_Bits(rules_b, 2, 2));
    Set_Rule(NUM_PEN_TAKERS, BPC_Bits(rules_b, 4, 4));
    Set_Rule(REPLAY_ALLOWED, BPC_Bits(rules_b, 8, 1));
    // Bit 30 is the EUROPEAN state bit, which has no cKT_Comp_Rule and is therefore put into the
    // rule word directly.
    flags = BPC_PutBits(flags, 30, 1, BPC_Bits(rules_b, 9, 1));
    node_words[0] = word_a;
    node_words[1] = word_b;
    att_mod = 1.0f;
    // Must come after ROUND_TYPE is set, because Get_Format reads the format from there and it
    // decides between a League and a Cup id.
    definition = Definition_ID(BPC_Bits(rules_b, 10, 16), Get_Format());

    this_year.Set_Competition(this);
    last_year.Set_Competition(this);
    if (club_count > 0) {
        this_year.Create_First_Year_List(club_count);
        for (const cID& club : clubs) this_year.Add_First_Year_Club(club);
    }
    // Last year's table starts as a copy of this year's. When it holds clubs, Draw sees a last
    // season and keeps the first-year clubs instead of drawing, unless the format is 16 or the
    // season has ended.
    last_year.Assign(this_year);

    plugs = std::move(read);
    calendar = std::move(days);
    if (!calendar.empty()) flags |= HAS_CALENDAR;

    cKT_Comp_Definition_Facts facts;
    // Only format 1 can register as the definition's main competition; the further stages 2 to 4
    // share its League type but are left out. Bit 14 of flags_a also rules it out. Needs the id
    // and definition set above.
    if (Get_Format() == FORMAT_LEAGUE && Get_Definition(&facts) && (facts.flags_a & (1u << 14)) == 0) {
        KT_Comp_Services().Set_Main_Competition(definition, id);
    }
    return 1;
}
