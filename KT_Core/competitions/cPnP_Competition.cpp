/** @file cPnP_Competition.cpp A plugged-in competition definition: its record, names, kinds, stages and save record. */
#include "cPnP_Competition.h"

#include <algorithm>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_MSA.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cFS_Form.h"
#include "cPnP_Stage_Queries.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// Returned by Name_Text when the name table has no record for the definition's index, so a missing
// record still gives printable text.
constexpr const char* NOT_DEFINED = "Not Defined";
// Value of the two-bit kind field that makes a cup. The other three values, 0, 1 and 3, all give a
// league ID in D32_Initialise.
constexpr int32_t CUP_KIND = 2;

// Core strings of the stage names.
constexpr int32_t STRING_CUP_STAGE = 203;
constexpr int32_t STRING_LEAGUE_STAGE = 188;
constexpr int32_t STRING_PLAY_OFF_STAGE = 289;

// Flag word A bits the file sets, and those it clears; flag word B likewise.
constexpr uint32_t A_CLEARED_BY_FILE = (1u << 13) | (1u << 19) | (3u << 23) | (3u << 28);
// What Clear keeps of flag word A: bits 6-13, 20-29 and 31.
constexpr uint32_t A_KEPT_BY_CLEAR = (0xFFu << 6) | (0x3FFu << 20) | (1u << 31);
// What Clear clears of flag word B: bits 0-1, 3-7 and 11-18.
constexpr uint32_t B_CLEARED_BY_CLEAR = 0x3u | (0x1Fu << 3) | (0xFFu << 11);

// PNP_CS record layout.
constexpr int32_t SAVE_FLAGS = 0;
constexpr int32_t SAVE_START = 4;
constexpr int32_t SAVE_END = 8;
constexpr int32_t SAVE_ID = 12;
// Written as 16 bits, so it fills bytes 16 and 17. Serialise_Out leaves bytes 18 to 423 alone,
// which is why the caller has to hand over a cleared record.
constexpr int32_t SAVE_STAGES_ENDED = 16;
constexpr int32_t SAVE_CURRENT_STAGE = 424;
constexpr int32_t SAVE_LAST_STAGE = 428;
constexpr int32_t SAVE_FULL_NAME = 432;
constexpr int32_t SAVE_SHORT_NAME = 440;
// The check word takes the last four bytes: 448 + 4 = 452, which is SAVE_RECORD_SIZE. A field
// added behind it needs a larger record size too.
constexpr int32_t SAVE_CHECK_AT = 448;

// Each saved flag bit and the bit of flag word A (false) or B (true) it holds.
struct Saved_Flag {
    int32_t saved;
    bool word_b;
    int32_t bit;
};
// Serialise_Out and Serialise_In both walk this table, so one entry keeps the two directions in
// step. Saved positions and flag bits differ: saved bit 3 is bit 30 of word A, and saved bit 8 is
// bit 7 of word B. Bit 8 of word B has no entry and is not saved. Changing an existing pair
// changes the meaning of records already written.
constexpr Saved_Flag SAVED_FLAGS[] = {
    {0, false, 0}, {1, false, 1}, {2, false, 2}, {3, false, 30}, {4, true, 3},  {5, true, 4},
    {6, true, 5},  {7, true, 6},  {8, true, 7},  {9, true, 9},   {10, true, 10},
};

// The Spanish pair is stored full name first, the reverse of the other languages' pairs, so the
// second offset of a pair cannot be taken as the first plus 4.
constexpr int32_t kSpanishShort = 72, kSpanishFull = 68, kRussianShort = 60, kRussianFull = 64;

// (short name, full name) bytes of the name-table record by language; languages past the six read English.
void Name_Offsets(int32_t language, int32_t* short_offset, int32_t* full_offset) {
    switch (language) {
        case 2: *short_offset = 36, *full_offset = 40; break;  // French
        case 3: *short_offset = 44, *full_offset = 48; break;  // German
        case 4: *short_offset = 52, *full_offset = 56; break;  // Italian
        case 5: *short_offset = kSpanishShort, *full_offset = kSpanishFull; break;
        case 6: *short_offset = kRussianShort, *full_offset = kRussianFull; break;
        default: *short_offset = 28, *full_offset = 32; break;
    }
}

// These three indices split the cups that are not European tournaments into European cups and
// domestic cups. Get_Stats_Kind relies on the same split, so a new index added here moves all
// three answers together.
bool Is_Continental_Cup_Index(uint16_t index) { return index == 30 || index == 64 || index == 66; }

// Returns its own copy of the stage facts, which a range-for keeps alive for the whole loop. Each
// call asks the stage queries again, so nothing is cached between methods.
std::vector<cPnP_Stage_Facts> Stages_Of(cID definition) {
    std::vector<cPnP_Stage_Facts> stages;
    KT_PnP_Stage_Queries().Get_Stages(definition, &stages);
    return stages;
}

// Linear search before the append: the list keeps the order in which clubs were first met, at a
// cost that grows with its length.
void Add_Distinct(std::vector<cID>* out, cID club) {
    if (std::find(out->begin(), out->end(), club) == out->end()) out->push_back(club);
}

}  // namespace

// Virtual calls made in a constructor stop at this class, so an override of Clear in a derived
// class does not run here. The flag words start at 0, so a new object has B_CLEARED as its one set
// flag.
cPnP_Competition::cPnP_Competition() { Clear(); }

cPnP_Competition::~cPnP_Competition() { Clear(); }

void cPnP_Competition::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cPnP_Competition::Set_ID(cID new_id) { id = new_id; }

int32_t cPnP_Competition::FS_Search(cFS_Form* form) {
    if (form == nullptr || form->Check(id) == 0) return 0;
    // A form that asks for type 0 adds nothing, so an unset type never counts as a match. Failing
    // this test does not end the search: the stages below are still searched.
    if (form->GetResult() != nullptr && form->GetWhat() != 0 && form->GetWhat() == id.GetTypeIndex()) {
        form->GetResult()->Add(id);
    }
    cBPC_TypeID_System* types = BPC_TypeIDSystem();
    // The definition itself has passed the form by now, so the answer stays 1 even when there are
    // no stages to look through.
    if (types == nullptr || !Is_Plugged_In()) return 1;
    for (const cPnP_Stage_Facts& stage : Stages_Of(id)) {
        if (cFS_Searchable* searchable = types->GetSearchableObject(&stage.id)) searchable->FS_Search(form);
    }
    return 1;
}

int32_t cPnP_Competition::Reset_Names() {
    // Index -1 means no overlay. The string indices are left alone, and Get_Full_Name and
    // Get_Short_Name then fall through to the name table's text.
    full_name.SetOverlayIndex(-1);
    short_name.SetOverlayIndex(-1);
    return BPC_Error().GetCurrent();
}

void cPnP_Competition::Clear() {
    full_name.Reset();
    short_name.Reset();
    full_name.SetOverlayIndex(-1);
    short_name.SetOverlayIndex(-1);
    full_name.SetStringIndex(0);
    short_name.SetStringIndex(0);
    // Word A is masked by what survives and word B by what goes, so the two constants read in
    // opposite senses. Plugged-in, started, in-season, the level and the European flag all fall
    // outside the kept bits of word A.
    flags_a &= A_KEPT_BY_CLEAR;
    // B_CLEARED is bit 2, which the clearing mask leaves out and this line sets. D32_Initialise
    // later overwrites it, as it writes bits 0 to 2 from the file.
    flags_b = (flags_b & ~B_CLEARED_BY_CLEAR) | B_CLEARED;
    season_start = season_end = 0;
    id.Clear();
    first_link.Clear();
    second_link.Clear();
    current_stage = last_stage = 0;
    main_competition.Clear();
    stage_count = stages_ended = 0;
    value_1 = value_2 = value_3 = value_4 = 0;
}

int32_t cPnP_Competition::D32_Initialise(const uint8_t* record) {
    if (record == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    uint32_t w[6];
    // Six words of four bytes make up the 24 bytes of RECORD_SIZE; the caller must supply at least
    // that many, since there is no length to check.
    for (int32_t i = 0; i < 6; ++i) w[i] = BPC_GetU32(record + 4 * i);

    // Kind and index share the low nine bits of this word. With 126 in those bits, bits 0-1 hold
    // 2, a cup, and bits 2-8 hold 31, which is EUROPEAN_A.
    const uint16_t index = static_cast<uint16_t>(BPC_Bits(w[4], 2, 7));
    const bool cup = BPC_Bits(w[4], 0, 2) == CUP_KIND;
    const bool european = index == EUROPEAN_A || index == EUROPEAN_B;
    id = cID(cup ? KTCORE_TYPEID_Cup : KTCORE_TYPEID_League, index);

    flags_b = BPC_PutBits(flags_b, 11, 2, BPC_Bits(w[0], 0, 2));
    value_2 = BPC_Bits(w[1], 0, 31);
    value_1 = BPC_Bits(w[2], 0, 31);
    tag = static_cast<uint16_t>(BPC_Bits(w[3], 0, 13));
    // The file stores bare seven-bit indices for the links, so their type has to be chosen here:
    // cups for the two European tournaments, leagues for all other definitions, domestic cups
    // included.
    const uint16_t link_type = european ? KTCORE_TYPEID_Cup : KTCORE_TYPEID_League;
    second_link = cID(link_type, static_cast<uint16_t>(BPC_Bits(w[3], 13, 7)));
    first_link = cID(link_type, static_cast<uint16_t>(BPC_Bits(w[4], 9, 7)));
    country = european ? cID() : cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(BPC_Bits(w[3], 20, 7)));
    flags_b = BPC_PutBits(flags_b, 0, 3, BPC_Bits(w[3], 27, 3));

    flags_a = BPC_PutBits(flags_a, 6, 7, BPC_Bits(w[4], 16, 7));
    // Fills the low four bits of the band that Map_Value_By_Band reads as five. The fifth, bit 19,
    // is among those cleared below, so a band set up here runs from 0 to 15.
    flags_a = BPC_PutBits(flags_a, 15, 4, BPC_Bits(w[4], 23, 4));
    flags_a = BPC_PutBits(flags_a, A_LEVEL_SHIFT, 3, BPC_Bits(w[4], 27, 3));
    flags_b = BPC_PutBits(flags_b, 15, 3, BPC_Bits(w[5], 0, 3));
    flags_a = BPC_PutBits(flags_a, 20, 3, BPC_Bits(w[5], 3, 3));
    flags_a = BPC_PutBits(flags_a, 25, 3, BPC_Bits(w[5], 6, 3));
    value_3 = BPC_Bits(w[5], 9, 3);
    value_4 = BPC_Bits(w[5], 12, 3);

    // These bits have no source in the record, so they are put to 0 here and a second set-up does
    // not inherit them. Plugged-in and in-season are not among them and keep their values.
    flags_a &= ~A_CLEARED_BY_FILE;
    flags_a = european ? (flags_a | A_EUROPEAN) : (flags_a & ~A_EUROPEAN);
    // Wider than Is_League: indices 12, 15, 18, 21 and 28 are league level here but are not
    // leagues there. Code that needs both properties has to test both, as Is_Title_Race_League
    // does.
    const bool league_level = (index >= 1 && index <= 21) || index == 28;
    flags_b = league_level ? (flags_b | B_LEAGUE_LEVEL) : (flags_b & ~B_LEAGUE_LEVEL);
    return BPC_Error().GetCurrent();
}

const char* cPnP_Competition::Name_Text(int32_t offset) const {
    const cBPC_MSA_Competitions& table = BPC_MSA_Competitions();
    const cBPC_MSA_CompetitionRecord* record = table.GetRecord(Get_Index());
    if (record == nullptr) return NOT_DEFINED;
    // A world built without Russian names leaves their pair 0: the Spanish pair stands in.
    if ((offset == kRussianShort || offset == kRussianFull) && record->U32At(offset) == 0)
        offset = offset == kRussianShort ? kSpanishShort : kSpanishFull;
    // The asset name comes through here too. Its offset, 16, is not one of the Russian pair, so it
    // is read as it stands.
    return table.GetString(record->U32At(offset));
}

const char* cPnP_Competition::Get_Full_Name() const {
    if (full_name.HasOverlay()) return full_name.GetOverlayText();
    return Get_Stored_Full_Name();
}

const char* cPnP_Competition::Get_Short_Name() const {
    if (short_name.HasOverlay()) return short_name.GetOverlayText();
    return Get_Stored_Short_Name();
}

const char* cPnP_Competition::Get_Stored_Full_Name() const {
    int32_t short_offset = 0, full_offset = 0;
    Name_Offsets(BPC_System().GetLanguage(), &short_offset, &full_offset);
    return Name_Text(full_offset);
}

const char* cPnP_Competition::Get_Stored_Short_Name() const {
    int32_t short_offset = 0, full_offset = 0;
    Name_Offsets(BPC_System().GetLanguage(), &short_offset, &full_offset);
    return Name_Text(short_offset);
}

const char* cPnP_Competition::Get_Asset_Name() const { return Name_Text(NAME_ASSET_OFFSET); }

const char* cPnP_Competition::Get_Stage_Name(int32_t format) const {
    // Format 0 stands for the last stage played, and it is still 0 when no stage has been
    // recorded. A league whose last_stage is 3 gives the play-off string; a cup with the same
    // value falls through to the format's general name.
    if (format == 0) format = last_stage;
    if (format == 0) return "-";
    if (Is_Cup_Type() && format == 1) return KT_Get_Core_String(STRING_CUP_STAGE);
    if (!Is_Cup_Type() && format >= 2 && format <= 4) return KT_Get_Core_String(STRING_PLAY_OFF_STAGE);
    if (!Is_Cup_Type() && format == 1) return KT_Get_Core_String(STRING_LEAGUE_STAGE);
    return KT_PnP_Stage_Queries().Get_Format_Name(format);
}

void cPnP_Competition::Get_Position_Text(cID club, cBPC_String* text, int32_t* position) const {
    // Both outputs get their empty values before anything can return, so a club without a
    // standing, or one that has not played, leaves "-" and 0. Either pointer may be null.
    if (text != nullptr) text->Set("-");
    if (position != nullptr) *position = 0;
    // A cup has no table place: the text becomes the name of its last stage and the position stays
    // 0.
    if (Is_Cup_Type()) {
        if (text != nullptr) text->Set(Get_Stage_Name(0));
        return;
    }
    int32_t place = 0, entries = 0, played = 0;
    if (!KT_PnP_Stage_Queries().Get_League_Standing(main_competition, club, &place, &entries, &played)) return;
    if (played < 1) return;
    if (text != nullptr) text->Format("%d / %d", place, entries);
    if (position != nullptr) *position = place;
}

bool cPnP_Competition::Is_Cup_Type() const { return id.GetTypeIndex() == KTCORE_TYPEID_Cup; }

bool cPnP_Competition::Is_League() const {
    const uint16_t index = Get_Index();
    return (index >= 1 && index <= 11) || index == 13 || index == 14 || index == 16 || index == 17 || index == 19 ||
           index == 20;
}

bool cPnP_Competition::Is_European_Cup() const {
    // With Is_European_Tournament and Is_Domestic_Cup this divides the cups into three groups
    // without overlap: index 31 is a tournament, 64 a European cup and 40 a domestic cup.
    return Is_Cup_Type() && !Is_European_Tournament() && Is_Continental_Cup_Index(Get_Index());
}

bool cPnP_Competition::Is_Domestic_Cup() const {
    return Is_Cup_Type() && !Is_European_Tournament() && !Is_Continental_Cup_Index(Get_Index());
}

int32_t cPnP_Competition::Get_Stats_Kind() const {
    // League level is tested first and wins over the rest. The last line does not check for a cup,
    // so a definition that is neither league level nor European and has an ordinary index counts
    // as kind 2.
    if (Is_League_Level()) return 1;
    if (Is_European_Tournament()) {
        if (Get_Index() == EUROPEAN_A) return 4;
        return Get_Index() == EUROPEAN_B ? 5 : 0;
    }
    return Is_Continental_Cup_Index(Get_Index()) ? 3 : 2;
}

bool cPnP_Competition::Is_Title_Race_League() const {
    if (!Is_League() || !Is_League_Level()) return false;
    cPnP_Stage_Facts main;
    // The stage must still resolve and have a play amount before its table is worth asking for; an
    // empty table also means there is no race to report.
    if (!KT_PnP_Stage_Queries().Get_Stage(main_competition, &main) || main.play_amount == 0) return false;
    std::vector<cID> clubs;
    KT_PnP_Stage_Queries().Get_Table_Clubs(main_competition, &clubs);
    return !clubs.empty();
}

cKT_Comp_Base* cPnP_Competition::Get_Competition() const {
    // An item index has meaning only within its own type, so the type is checked before the index
    // is used to look into the running competitions.
    if (KT_Game_Core == nullptr || main_competition.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition) return nullptr;
    return KT_Game_Core->comp_system.Item_At(main_competition.GetItemIndex());
}

bool cPnP_Competition::Has_Table_Stage_Started() const {
    for (const cPnP_Stage_Facts& stage : Stages_Of(id)) {
        if (stage.play_amount != 0 && (stage.rules & KT_STAGE_RULE_SCHEDULED) != 0) return true;
    }
    return false;
}

int32_t cPnP_Competition::Get_Stages_By_Format(std::vector<cID>* out) const {
    if (out == nullptr) return 0;
    out->clear();
    // One slot more than the last format lets the format be its own subscript; slot 0 stays
    // unused. The range test in the loop keeps POOL_FORMAT, 17, from writing past the end.
    cID by_format[LAST_STAGE_FORMAT + 1];
    for (const cPnP_Stage_Facts& stage : Stages_Of(id)) {
        // Node order: a later stage of the same format replaces an earlier one.
        if (stage.format >= 1 && stage.format <= LAST_STAGE_FORMAT) by_format[stage.format] = stage.id;
    }
    for (int32_t format = 1; format <= LAST_STAGE_FORMAT; ++format) {
        // A value of 0 marks a format without a stage. Stages of formats 3, 1 and 3 therefore give
        // two IDs: the one of format 1, then the later one of format 3.
        if (by_format[format].GetValue() != 0) out->push_back(by_format[format]);
    }
    return static_cast<int32_t>(out->size());
}

int32_t cPnP_Competition::Get_Table_Stages(int32_t format, std::vector<cID>* out) const {
    if (out == nullptr) return 0;
    out->clear();
    for (const cPnP_Stage_Facts& stage : Stages_Of(id)) {
        // Unlike Get_Stages_By_Format this keeps all stages that share the format, but leaves out
        // those with no play amount.
        if (stage.play_amount != 0 && stage.format == format) out->push_back(stage.id);
    }
    return static_cast<int32_t>(out->size());
}

int32_t cPnP_Competition::Get_Stage_Clubs(int32_t format, std::vector<cID>* out) const {
    if (out == nullptr) return 0;
    std::vector<cID> stages;
    Get_Table_Stages(format, &stages);
    out->clear();
    for (cID stage : stages) {
        std::vector<cID> clubs;
        KT_PnP_Stage_Queries().Get_Table_Clubs(stage, &clubs);
        // Tables are joined end to end without removing repeats, so a club in two tables of the
        // format appears twice and the returned count is of entries. Get_All_Clubs is the one that
        // gives distinct clubs.
        out->insert(out->end(), clubs.begin(), clubs.end());
    }
    return static_cast<int32_t>(out->size());
}

bool cPnP_Competition::Has_Club(cID club) const {
    for (const cPnP_Stage_Facts& stage : Stages_Of(id)) {
        if (KT_PnP_Stage_Holds(stage, club)) return true;
    }
    return false;
}

int32_t cPnP_Competition::Get_All_Clubs(std::vector<cID>* out) const {
    if (out == nullptr) return 0;
    out->clear();
    for (const cPnP_Stage_Facts& stage : Stages_Of(id)) {
        std::vector<cID> clubs;
        KT_PnP_Stage_Queries().Get_Active_Table_Clubs(stage.id, &clubs);
        for (cID club : clubs) Add_Distinct(out, club);
    }
    return static_cast<int32_t>(out->size());
}

int32_t cPnP_Competition::Get_Fixtures(std::vector<cID>* out, KT_GameTime from, KT_GameTime to) const {
    if (out == nullptr) return 0;
    return KT_PnP_Stage_Queries().Get_Fixtures(id, from, to, out);
}

float cPnP_Competition::Get_Season_Progress() const {
    if (Is_Cup_Type()) {
        if (stage_count <= 0) return 0.0f;
        const float progress = static_cast<float>(stages_ended) / static_cast<float>(stage_count);
        // A ratio out of range becomes 0, not the nearer limit. Two of five stages ended give 0.4;
        // six of five would give 0.
        return progress < 0.0f || progress > 1.0f ? 0.0f : progress;
    }
    const KT_GameTime now = KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0;
    // Unsigned as the dates are: before the start the difference wraps high and counts as past the end.
    const uint32_t length = season_end - season_start;
    if (length == 0) return 0.0f;
    // Double, because 32-bit times can need more digits than a float holds. A start of 100, an end
    // of 300 and a time of 150 give 50 / 200 = 0.25; a time of 301 gives 0, not 1.
    const double progress = static_cast<double>(now - season_start) / static_cast<double>(length);
    return progress < 0.0 || progress > 1.0 ? 0.0f : static_cast<float>(progress);
}

uint32_t cPnP_Competition::Map_Value_By_Band(uint32_t value) const {
    // Signed 64-bit, so band - 3 can go below zero for bands 1 and 2 without wrapping to a huge
    // number.
    const int64_t band = BPC_Bits(flags_a, 15, 5);
    if (band == 0) return 0;
    const int64_t v = value;
    // The three values ending at the band land on 14, 15 and 16 whatever the band is; lower ones
    // just move up by 4. With band 12, value 9 gives 13, value 10 gives 14 and value 12 gives 16.
    // Band 0 means no mapping and gives 0.
    if (band - 3 < v) return static_cast<uint32_t>(v - band + 16);
    return static_cast<uint32_t>(v + 4);
}

void cPnP_Competition::Serialise_Out(uint8_t* record) const {
    uint32_t saved = 0;
    for (const Saved_Flag& flag : SAVED_FLAGS) {
        const uint32_t word = flag.word_b ? flags_b : flags_a;
        saved |= ((word >> flag.bit) & 1u) << flag.saved;
    }
    BPC_PutU32(record + SAVE_FLAGS, saved);
    BPC_PutU32(record + SAVE_START, season_start);
    BPC_PutU32(record + SAVE_END, season_end);
    BPC_PutU32(record + SAVE_ID, id.GetValue());
    BPC_PutU16(record + SAVE_STAGES_ENDED, static_cast<uint16_t>(stages_ended));
    BPC_PutU32(record + SAVE_CURRENT_STAGE, static_cast<uint32_t>(current_stage));
    BPC_PutU32(record + SAVE_LAST_STAGE, static_cast<uint32_t>(last_stage));
    full_name.Serialise_Out(record + SAVE_FULL_NAME);
    short_name.Serialise_Out(record + SAVE_SHORT_NAME);
    BPC_PutU32(record + SAVE_CHECK_AT, SAVE_CHECK);
}

bool cPnP_Competition::Accepts_Record(const uint8_t* record) const {
    if (record == nullptr || BPC_GetU32(record + SAVE_CHECK_AT) != SAVE_CHECK) return false;
    // Records carry no index of their own: one that names another definition belongs to another world.
    return cID::FromValue(BPC_GetU32(record + SAVE_ID)) == id;
}

bool cPnP_Competition::Serialise_In(const uint8_t* record) {
    // Nothing is written before this test, so a refused record leaves the definition as it was.
    if (!Accepts_Record(record)) return false;
    const uint32_t saved = BPC_GetU32(record + SAVE_FLAGS);
    for (const Saved_Flag& flag : SAVED_FLAGS) {
        // A reference, so the changed bit goes into the member itself. Bits without an entry in
        // the table, such as the level, keep what D32_Initialise gave them.
        uint32_t& word = flag.word_b ? flags_b : flags_a;
        word = BPC_PutBits(word, flag.bit, 1, (saved >> flag.saved) & 1u);
    }
    season_start = BPC_GetU32(record + SAVE_START);
    season_end = BPC_GetU32(record + SAVE_END);
    stages_ended = static_cast<int16_t>(BPC_GetU16(record + SAVE_STAGES_ENDED));
    current_stage = static_cast<int32_t>(BPC_GetU32(record + SAVE_CURRENT_STAGE));
    last_stage = static_cast<int32_t>(BPC_GetU32(record + SAVE_LAST_STAGE));
    full_name.Serialise_In(record + SAVE_FULL_NAME);
    short_name.Serialise_In(record + SAVE_SHORT_NAME);
    // Has to follow the flag loop, since it reads the plugged-in bit just restored. The European
    // tournaments have an empty country and are stopped by the type test.
    if (Is_Plugged_In() && country.GetTypeIndex() == KTCORE_TYPEID_Country && KT_Game_Core != nullptr) {
        if (cKT_Country* plugged = KT_Game_Core->countries.Get_By_ID(country)) plugged->Set_Active(true);
    }
    return true;
}
