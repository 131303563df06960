/** @file cKT_NG_Disclosers.cpp The scouting-disclosure table: disclosers.bin, disclosing facts, their accuracy and the scout report. */
#include "cKT_NG_Disclosers.h"

#include <cstdio>
#include <cstdlib>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "KT_Asset_Files.h"
#include "KT_Positions.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"

namespace {

// Loads per-fact limits from a binary file and uses them to decide whether a fact about a player
// may be shown and how well it is known. Initialise_From has to succeed first: it registers one
// function per fact and fills the limits, and without limits Disclose refuses. Disclose checks the
// player's scout knowledge against the limit for his position group, then calls the fact's
// function. The text, percentage and squad-mean queries take their values from it, Get_Accuracy
// combines the last two, and Scout_Report averages those accuracies over the facts.
constexpr const char* DISCLOSERS_SOURCE = "cKT_NG_Disclosers";

// Not owned: it points at the table constructed last and turns null when that table is destroyed.
cKT_NG_Disclosers* g_disclosers = nullptr;

// Word 1's knowledge levels and word 2's relevance bits by position group 1-4.
constexpr int32_t LEVEL_SHIFT[5] = {0, 20, 26, 17, 23};
// Index 0 is padding so that a group number can index directly. Both tables follow the group order
// 3, 1, 4, 2 upwards through their word: level shifts 17, 20, 23, 26 and relevance bits 0, 1, 2,
// 3.
constexpr int32_t RELEVANT_BIT[5] = {0, 1, 3, 0, 2};

// Reads the three words in file order without checking them; the caller must test the record for
// failure before it uses the result.
cKT_NG_Disclosers::Fact Decode(cBPC_Reader& record) {
    const uint32_t w0 = record.U32("word 0");
    const uint32_t w1 = record.U32("word 1");
    const uint32_t w2 = record.U32("word 2");
    cKT_NG_Disclosers::Fact fact;
    fact.report_kind[1] = BPC_Bits(w0, 0, 1) != 0;
    fact.maximum = BPC_Bits(w0, 1, 23);
    fact.report_kind[3] = BPC_Bits(w0, 31, 1) != 0;
    fact.report_kind[2] = BPC_Bits(w1, 0, 1) != 0;
    for (int32_t group = 1; group <= 4; ++group) {
        // Three bits give a level of 0-7. A word 1 of 0x00300000 has bits 20 and 21 set, so group
        // 1 needs level 3 and the other groups need 0.
        fact.needed[group] = static_cast<uint8_t>(BPC_Bits(w1, LEVEL_SHIFT[group], 3));
        fact.relevant[group] = BPC_Bits(w2, RELEVANT_BIT[group], 1) != 0;
    }
    fact.active = BPC_Bits(w1, 30, 1) != 0;
    return fact;
}

cID Disclosers_Club_Of(const cKT_Player& player) {
    cID club;
    player.Get_Club_ID(&club);
    return club;
}

// A club whose facts cannot be fetched counts as not the user's, so the knowledge limits apply to
// its players.
bool Disclosers_Is_User_Club(cID club) {
    cKT_Club_Player_Facts facts;
    return KT_Club_Queries().Get_Player_Facts(club, &facts) && facts.user_club;
}

cID Disclosers_User_Club() {
    cKT_User_Facts user;
    return KT_Club_Queries().Get_Current_User(&user) ? user.club : cID();
}

}  // namespace

cKT_NG_Disclosers* KT_Disclosers() { return g_disclosers; }

cKT_NG_Disclosers::cKT_NG_Disclosers() { g_disclosers = this; }

cKT_NG_Disclosers::~cKT_NG_Disclosers() {
    // The check keeps the destruction of an older table from unsetting a newer one that has taken
    // over the pointer.
    if (g_disclosers == this) g_disclosers = nullptr;
}

void cKT_NG_Disclosers::Reset() {
    facts.clear();
    for (KT_Fact_Slot& slot : slots) slot = KT_Fact_Slot{};
}

int32_t cKT_NG_Disclosers::Initialise() { return Initialise_From(KT_Assets_File(FILE_NAME).c_str()); }

int32_t cKT_NG_Disclosers::Initialise_From(const char* path) {
    // Resetting first means that each early return below leaves the table without records, even
    // when it held some before.
    Reset();
    Register_Functions(slots);
    // Building a std::string from a null pointer is undefined, so null is replaced here.
    const std::string where = path != nullptr ? path : "";
    cBPC_AssetFile file;
    if (!file.Load(where.c_str(), RECORD_SIZE)) {
        if (file.IsMissing()) {
            BPC_ErrorPrintf("cKT_NG_Disclosers::Initialise - unable to get file %s", where.c_str());
            return BPC_Error().SetError(BPC_ERR_FILE_NOT_OPEN, DISCLOSERS_SOURCE, 170);
        }
        BPC_ErrorPrintf("cKT_NG_Disclosers::Initialise - %s refused: %s", where.c_str(), file.Why());
        return BPC_Error().SetError(BPC_ERR_FILE_LOAD, DISCLOSERS_SOURCE, 170);
    }
    // Records beyond the 91st are accepted and ignored.
    if (file.GetCount() < static_cast<uint32_t>(FACT_COUNT)) {
        BPC_ErrorPrintf("cKT_NG_Disclosers::Initialise - %s refused: %u records, %d facts needed", where.c_str(),
                        file.GetCount(), FACT_COUNT);
        return BPC_Error().SetError(BPC_ERR_FILE_LOAD, DISCLOSERS_SOURCE, 170);
    }
    // Decoded into a local list so that a bad record halfway leaves the member empty; the member
    // holds either every fact or none.
    std::vector<Fact> read;
    read.reserve(FACT_COUNT);
    for (uint32_t i = 0; i < static_cast<uint32_t>(FACT_COUNT); ++i) {
        cBPC_Reader record = file.Record(i);
        read.push_back(Decode(record));
        if (record.Failed()) {
            BPC_ErrorPrintf("cKT_NG_Disclosers::Initialise - %s refused: fact %u: %s", where.c_str(), i + 1,
                            record.Why());
            return BPC_Error().SetError(BPC_ERR_FILE_LOAD, DISCLOSERS_SOURCE, 170);
        }
    }
    facts = std::move(read);
    return BPC_Error().GetCurrent();
}

const cKT_NG_Disclosers::Fact* cKT_NG_Disclosers::Get_Fact(int32_t fact) const {
    // The list holds all facts or none, so the range test and the empty test together cover the
    // index: fact 1 is entry 0 and fact 91 is entry 90.
    if (fact < 1 || fact > FACT_COUNT || facts.empty()) return nullptr;
    return &facts[static_cast<size_t>(fact - 1)];
}

int32_t cKT_NG_Disclosers::Disclose(int32_t fact, cID player_id, int32_t argument, int32_t* value) const {
    // Zeroed before any test, so each refusal below leaves 0 behind.
    if (value != nullptr) *value = 0;
    const Fact* limits = Get_Fact(fact);
    cKT_Player* player = cKT_Player::Resolve(player_id);
    if (limits == nullptr || player == nullptr) return 0;
    // Bots and players of a user's club skip the knowledge test altogether.
    if (!player->Is_Bot() && !Disclosers_Is_User_Club(Disclosers_Club_Of(*player))) {
        const uint8_t group = Get_Position_Group(player->Get_Position());
        // A position outside groups 1-4 has no limit of its own and needs level 0.
        const int32_t needed = group >= 1 && group <= 4 ? limits->needed[group] : 0;
        // Reaching the level is enough: with 3 needed, level 3 passes and level 2 does not.
        if (player->Get_Scout_Knowledge_Level() < needed) return 0;
    }
    // Slots are indexed by the fact number itself, unlike the records, because slot 0 is spare.
    // Get_Fact has already limited the number to 1-91.
    const KT_Fact_Function function = slots[fact].function;
    if (function == nullptr) return 0;
    const int32_t result = function(player, argument);
    if (value != nullptr) *value = result;
    return 1;
}

int32_t cKT_NG_Disclosers::Disclose_Text(int32_t fact, cID player, int32_t argument, char* text, size_t size,
                                         int32_t* value) const {
    int32_t shown = 0;
    if (Disclose(fact, player, argument, &shown) != 0) {
        if (text != nullptr && size != 0) std::snprintf(text, size, "%d", shown);
    } else {
        // Replaces the 0 that Disclose leaves, so that a hidden fact differs from a disclosed
        // value of 0.
        shown = HIDDEN_VALUE;
        if (text != nullptr && size != 0) std::snprintf(text, size, "%c", HIDDEN_MARK);
    }
    if (value != nullptr) *value = shown;
    return shown;
}

int32_t cKT_NG_Disclosers::Disclose_Percent(int32_t fact, cID player, int32_t argument) const {
    const Fact* limits = Get_Fact(fact);
    if (limits == nullptr || !limits->active || limits->maximum == 0) return -1;
    int32_t value = 0;
    if (Disclose(fact, player, argument, &value) == 0) return -1;
    // Multiplied in 64 bits because value * 100 leaves the 32-bit range from 21474837 upwards. A
    // value of 45 with a maximum of 60 gives 75; a value above the maximum gives more than 100.
    return static_cast<int32_t>(static_cast<int64_t>(value) * 100 / static_cast<int64_t>(limits->maximum));
}

int32_t cKT_NG_Disclosers::Club_Reference(int32_t fact, cID club, int32_t argument) const {
    std::vector<cID> squad;
    KT_Club_Queries().Get_Squad(club, squad);
    int64_t sum = 0;
    int64_t count = 0;
    for (cID member : squad) {
        int32_t value = 0;
        // Hidden members are left out instead of counting as 0: disclosed values 60 and 70 with a
        // third hidden give 65, not 43.
        if (Disclose(fact, member, argument, &value) == 0) continue;
        sum += value;
        ++count;
    }
    return count == 0 ? 0 : static_cast<int32_t>(sum / count);
}

int32_t cKT_NG_Disclosers::Get_Accuracy(int32_t fact, cID player, int32_t argument) const {
    const Fact* limits = Get_Fact(fact);
    if (limits == nullptr) return 0;
    // An inactive fact answers 100 before the maximum, the user or the player is looked at.
    if (!limits->active) return 100;
    const uint32_t maximum = limits->maximum;
    if (maximum == 0) return 0;
    const cID club = Disclosers_User_Club();
    if (club.GetItemIndex() == 0) return 0;
    // Compared unsigned: a hidden fact's -1 counts as the maximum.
    uint32_t p = static_cast<uint32_t>(Disclose_Percent(fact, player, argument));
    uint32_t a = static_cast<uint32_t>(Club_Reference(fact, club, argument));
    // Capping both numbers keeps the gap within 0 to the maximum, and so the result within 0-100.
    if (p > maximum) p = maximum;
    if (a > maximum) a = maximum;
    // The smaller is taken from the larger because an unsigned difference would wrap below 0.
    const double gap = p > a ? p - a : a - p;
    // No gap gives 100 and a gap of the whole maximum gives 0; a gap of 20 with a maximum of 80
    // gives 75.
    return static_cast<int32_t>((1.0 - gap / static_cast<double>(maximum)) * 100.0);
}

int32_t cKT_NG_Disclosers::Scout_Report(int32_t kind, cID player_id, int32_t* accuracy, int32_t* hidden) const {
    const cKT_Player* player = cKT_Player::Resolve(player_id);
    if (player == nullptr) return 0;
    const int32_t level = player->Get_Scout_Knowledge_Level();
    const bool at_user_club = Disclosers_Is_User_Club(Disclosers_Club_Of(*player));
    if (accuracy != nullptr) *accuracy = 0;
    if (level <= 0) {
        if (hidden != nullptr) *hidden = at_user_club ? 0 : 100;
        return 0;
    }
    // Stays in place when no fact turns out to be known and the method returns 0 further down.
    if (hidden != nullptr) *hidden = 100;
    const uint8_t group = Get_Position_Group(player->Get_Position());
    const bool grouped = group >= 1 && group <= 4;
    int32_t considered = 0;
    int32_t hidden_count = 0;
    int32_t known = 0;
    double sum = 0.0;
    for (int32_t n = 1; n <= FACT_COUNT; ++n) {
        const Fact* limits = Get_Fact(n);
        if (limits == nullptr) break;
        if (!limits->active || limits->maximum == 0) continue;
        // A kind outside 1-3 filters nothing and takes in every scaled active fact.
        if (kind >= 1 && kind <= 3 && !limits->report_kind[kind]) continue;
        ++considered;
        // Level is at least 1 here, so a need of 0 passes the next test and nothing is hidden for
        // the user's own players or for those without a group.
        const int32_t needed = at_user_club || !grouped ? 0 : limits->needed[group];
        // The report counts a fact only from the level after the one that discloses it.
        if (level - 1 < needed) {
            ++hidden_count;
            continue;
        }
        // Relevance is tested after the hidden count, so an irrelevant fact still adds to the
        // considered and hidden numbers but not to the accuracy.
        if (grouped && !limits->relevant[group]) continue;
        ++known;
        sum += Get_Accuracy(n, player_id, 0) / 100.0;
    }
    if (known == 0) return 0;
    // The mean of the known facts: accuracies of 50 and 100 sum to 1.5, and over 2 facts that
    // gives 75.
    if (accuracy != nullptr) *accuracy = static_cast<int32_t>(sum / known * 100.0);
    // Measured against the considered facts, not the known ones: 3 hidden of 12 considered give
    // 25.
    if (hidden != nullptr)
        *hidden = hidden_count != 0 ? static_cast<int32_t>(static_cast<double>(hidden_count) / considered * 100.0) : 0;
    return 1;
}
