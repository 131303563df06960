/** @file cKT_Players.cpp The players of the world: players.bin, settling data loans, bots and the day stage. */
#include "cKT_Players.h"

#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Asset_Files.h"
#include "KT_Positions.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cKT_Clock.h"
#include "cKT_Club_Queries.h"
#include "kt_core.h"

namespace {

constexpr const char* PLAYERS_SOURCE = "kt_playerlist";
// Create_Bot divides real_players by this to give a new bot his starting scouting progress.
constexpr float SCOUT_REFERENCE_DIVISOR = 1095.0f;
// How many players ahead the day's pass asks for: a player's day takes about as long as fetching the next one.
constexpr int32_t PLAYERS_DAY_AHEAD = 2;

KT_Disclosers_Hook g_disclosers_initialise = nullptr;

cID Club_ID(uint16_t index) { return cID(KTCORE_TYPEID_Club, index); }

bool Players_Is_Club_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// Index 0 is refused before the lookup because it stands for no club. Without a running game no
// club exists, so records that depend on one are dropped.
bool Players_Club_Exists(uint32_t index) {
    return KT_Game_Core != nullptr && index != 0 && KT_Game_Core->clubs.Item_At(static_cast<int32_t>(index)) != nullptr;
}

// Answers an empty ID when there is no current user; callers test it with Players_Is_Club_ID
// before changing that club.
cID Players_User_Club() {
    cKT_User_Facts user;
    return KT_Club_Queries().Get_Current_User(&user) ? user.club : cID();
}

}  // namespace

void KT_Set_Disclosers_Initialise(KT_Disclosers_Hook hook) { g_disclosers_initialise = hook; }

int32_t cKT_Players::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

// Also run by the constructor and the destructor, where Clear resolves to this class's own
// override. Emptying injury_states is enough to forget them, as the next question about a line
// sizes the list again.
void cKT_Players::Reset() {
    Clear();
    injury_states.clear();
    Forget_Clubless();
    bot_count = 0;
    for (int32_t& count : group_counts) count = 0;
    real_players = 0;
}

int32_t cKT_Players::PnP_Pre_Initialise() {
    Create();
    // Create's own answer is not used; a failure is seen through the shared error state.
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("PnP Player: Cant Pre - initialise the Collection");
        return BPC_Error().SetError(BPC_ERR_GENERIC, PLAYERS_SOURCE, 311);
    }
    if (g_disclosers_initialise != nullptr) return g_disclosers_initialise();
    return disclosers.Initialise();
}

void cKT_Players::Count_Group(const cKT_Player& player) {
    const uint8_t group = Get_Position_Group(player.Get_Position());
    Count_Group_Of(group);
}

// The goalkeepers' group number is last but their count comes first: group 4 raises
// group_counts[0], while group 2 raises group_counts[2].
void cKT_Players::Count_Group_Of(uint8_t group) {
    // Groups 1-3 are defence, midfield and attack; 4 the goalkeepers.
    if (group == 4) ++group_counts[0];
    else if (group >= 1 && group <= 3) ++group_counts[group];
}

// The kept injury states, bot marks and clubless lines describe the players before the load, so
// they are forgotten first. The players themselves stay, which lets several folders be read one
// after another. A null folder returns before anything is forgotten.
int32_t cKT_Players::PnP_Initialise(const char* folder) {
    if (folder == nullptr) return 0;
    Forget_Injury_States();
    Forget_Bots();
    Forget_Clubless();
    return Load_Records(KT_Data_Path(folder, "players.bin").c_str());
}

// The answer is 0, 1 or 3: the absent bit is set only together with the injured bit.
uint8_t cKT_Players::Injury_State_Of(const cKT_Player* player) {
    if (player == nullptr || !player->Is_Injured()) return 0;
    const bool absent = cKT_Injury::Get_Kind(player->Get_Injury().kind).grade == 'E';
    return absent ? INJURY_STATE_INJURED | INJURY_STATE_ABSENT : INJURY_STATE_INJURED;
}

// Called by Injury_State when a line's byte is missing or unknown. A line outside the collection
// gets an answer but nothing is stored for it.
uint8_t cKT_Players::Work_Out_Injury_State(int32_t line) {
    const uint8_t state = Injury_State_Of(Item_At(line));
    if (line < 1 || line >= GetCapacity()) return state;
    // The list is sized on first use or after the capacity has changed. Every line then starts as
    // unknown, so older states are worked out again and not carried over.
    if (injury_states.size() != static_cast<size_t>(GetCapacity()))
        injury_states.assign(static_cast<size_t>(GetCapacity()), INJURY_STATE_UNKNOWN);
    injury_states[static_cast<size_t>(line)] = state;
    return state;
}

void cKT_Player::Note_Injury_Change() const {
    // Only the game's own players have states kept; an ID that is not a player's line changes none.
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player) return;
    // Only marks the state unknown; it is worked out when someone next asks, so several changes in
    // a row cost one calculation.
    KT_Game_Core->players.Note_Injury_Change(id.GetItemIndex());
}

// Needs the collection created and the clubs already loaded, since records are tested against
// both. Bad lines and missing clubs skip a record, but a record that can't be read ends the whole
// load with an error.
int32_t cKT_Players::Load_Records(const char* path) {
    cBPC_AssetFile file;
    char missing[512];
    std::snprintf(missing, sizeof missing, "cKT_Players::PnP_Initialise - unable to get file [%s]", path);
    const int32_t refused =
        KT_Read_Asset_File(file, path, cKT_Player::DATA_RECORD_SIZE, "cKT_Players::PnP_Initialise", missing,
                           BPC_ERR_FILE_NOT_OPEN);
    if (refused != BPC_ERR_OK) return BPC_Error().SetError(refused, PLAYERS_SOURCE, 199);
    if (GetCapacity() <= 0) return BPC_Error().SetError(BPC_ERR_GENERIC, PLAYERS_SOURCE, 199);
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        uint8_t record[cKT_Player::DATA_RECORD_SIZE];
        cBPC_Reader reader = file.Record(i);
        reader.CopyBytes("record", record, sizeof record);
        // The line is the top 15 bits of the word at byte 8: 0x000A0000 gives 5. A file can
        // therefore name lines up to 32,767 only.
        const int32_t index = static_cast<int32_t>(BPC_Bits(BPC_GetU32(record + 8), 17, 15));
        // A taken line is left alone, so the first record to name it wins, within one file or
        // across several.
        if (index == 0 || !Is_Line(index) || Item_At(index) != nullptr) continue;
        const bool free_agent = (BPC_GetU32(record + 8) & 1u) != 0;
        // The club is the low 11 bits of the word at byte 16. A free agent, marked by bit 0 of the
        // word at byte 8, is kept without an existing club.
        if (!Players_Club_Exists(BPC_Bits(BPC_GetU32(record + 16), 0, 11)) && !free_agent) continue;
        // Create_Item must come first: the record is read into the object that it puts on the
        // line.
        if (Create_Item(index) == NO_LINE || cKT_Player::Read_Data_Record(record, Item_At(index)) == 0) {
            BPC_ErrorPrintf("PNP PLAYERS ERROR: Problem D32 Initialising Player [%d]\n", index);
            return BPC_Error().SetError(BPC_ERR_GENERIC, PLAYERS_SOURCE, 250);
        }
        // Counted after reading, because the group comes from the position in the record.
        Count_Group(*Item_At(index));
    }
    return BPC_Error().GetCurrent();
}

// Both club IDs must be proper ones or an error is set, but only the loan club is checked for
// existence. A null player or one not on loan changes nothing.
int32_t cKT_Players::Settle_Data_Loan(cKT_Player* player) {
    if (player == nullptr || !player->Is_On_Loan()) return BPC_Error().GetCurrent();
    const cID contract_club = player->Get_Contract_Club_ID(nullptr);
    if (!Players_Is_Club_ID(contract_club)) return BPC_Error().SetError(BPC_ERR_GENERIC, PLAYERS_SOURCE, 514);
    const cID loan_club = player->Get_Loan_Club_ID(nullptr);
    if (!Players_Is_Club_ID(loan_club)) return BPC_Error().SetError(BPC_ERR_GENERIC, PLAYERS_SOURCE, 515);
    const cID id = player->Get_Person_ID();
    cKT_Club_Queries& clubs = KT_Club_Queries();
    if (Players_Club_Exists(loan_club.GetItemIndex())) {
        // He leaves the contract club's squad before joining the other, so he is not listed in
        // both.
        clubs.Remove_From_Squad(contract_club, id);
        clubs.Add_To_Squad(loan_club, id);
        // The qualified call runs the setter of cKT_Person, whatever cKT_Player defines under that
        // name.
        player->cKT_Person::Set_Club_ID(loan_club);
        clubs.Note_Loan_Player(loan_club, id);
    } else {
        // The loan can't start, so it is wiped on both the clubs' side and the player's, and he
        // goes into the squad of his contract club.
        clubs.Clear_Loan(id, loan_club);
        player->Set_Loan_Club(0);
        clubs.Add_To_Squad(contract_club, id);
    }
    return BPC_Error().GetCurrent();
}

void cKT_Players::Release_Clubless_Player(cKT_Player* player) {
    if (player == nullptr) return;
    // Item 0 is the empty club, so he ends up with a club ID that Players_Is_Club_ID rejects.
    if (player->Get_Club() == nullptr) player->Set_Club(Club_ID(0));
    else if (player->Is_On_Loan()) player->Set_Transfer_Status_Word(cKT_Player::TS_ON_LOAN);
}

// All loans are settled before the second pass, which marks players by whether they are still on
// loan; a loan dropped in the first pass must not be marked. A fatal error in the first pass
// leaves the second undone.
int32_t cKT_Players::Settle_Data_Players() {
    for (int32_t line = 1; line < GetCapacity(); ++line) {
        Settle_Data_Loan(Item_At(line));
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    for (int32_t line = 1; line < GetCapacity(); ++line) Release_Clubless_Player(Item_At(line));
    return BPC_Error().GetCurrent();
}

// The club only decides whether the bot gets a CV; no squad is changed here. Every failure answers
// an empty ID and leaves bot_count as it was.
cID cKT_Players::Create_Bot(cID club) {
    if (bot_count >= BOT_LIMIT) {
        BPC_ErrorPrintf("PLAYER COLLECTION ERROR: Too Many Bots Created - Max is [ %d ]", BOT_LIMIT);
        return cID();
    }
    // The bot copies one of the players already here; with none there is nothing to copy.
    const int32_t line = GetCount() == 0 ? 0 : Alloc_Line();
    if (line <= 0 || Create_Item(line) == NO_LINE) {
        BPC_ErrorPrintf("PLAYER COLLECTION ERROR: Cant Create Bot");
        return cID();
    }
    cKT_Player* bot = Item_At(line);
    // He is a bot before he has his ID: his line is marked without forgetting the others'.
    bot_in_making = bot;
    bot_in_making_line = line;
    bot->Set_Bot(true);
    if (cKT_Player::Create_Bot(bot, cID(), this) == 0) {
        // Cleared before the line is removed, so that no pointer to a deleted player stays behind.
        bot_in_making = nullptr;
        Remove_Item(line);
        BPC_ErrorPrintf("PLAYER COLLECTION ERROR: Cant Create Bot");
        return cID();
    }
    const cID id(KTCORE_TYPEID_Player, static_cast<uint16_t>(line));
    // From here on his own ID leads Note_Bot_Of to the line, and bot_in_making is no longer
    // needed.
    bot->Set_ID(id);
    bot_in_making = nullptr;
    // A bot starts at the full-knowledge mark: with 21,900 real players at the last count he gets
    // 20.0.
    bot->Set_Scouting_Progress(static_cast<float>(real_players) / SCOUT_REFERENCE_DIVISOR);
    bot->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A, true);
    bot->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_B, true);
    // Needs the finished bot, as it takes both his copied rating and his new ID.
    bot->Roll_Traits(bot->Get_Rating(), id.GetValue());
    const cID user_club = Players_User_Club();
    if (Players_Is_Club_ID(club) && club == user_club) bot->Assign_CV();
    ++bot_count;
    return id;
}

// The squads are cleared before the line, because the player's club must be read while he still
// exists.
int32_t cKT_Players::Remove_From_Club_Squad(cID id) {
    if (id.GetTypeIndex() != KTCORE_TYPEID_Player || id.GetItemIndex() == 0) return 0;
    const int32_t line = id.GetItemIndex();
    const cID user_club = Players_User_Club();
    cKT_Club_Queries& clubs = KT_Club_Queries();
    if (const cKT_Player* player = Item_At(line)) {
        const cID club = player->Get_Club_ID(nullptr);
        // The user's club is left out here since the call below covers it; otherwise its squad
        // would be asked twice.
        if (Players_Is_Club_ID(club) && club != user_club) clubs.Remove_From_Squad(club, id);
    }
    if (Players_Is_Club_ID(user_club)) clubs.Remove_From_Squad(user_club, id);
    Remove_Item(line);
    if (BPC_ISFATAL()) return 0;
    --bot_count;
    return 1;
}

// Walks by line number and not by a kept position, so removing the player on a line does not upset
// the walk.
void cKT_Players::Delete_All_Bots() {
    for (int32_t line = 1; line < GetCapacity(); ++line) {
        const cKT_Player* player = Item_At(line);
        if (player != nullptr && player->Is_Bot()) Remove_From_Club_Squad(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(line)));
    }
}

void cKT_Players::Clear() {
    cKT_Collection<cKT_Player>::Clear();
    // The marks speak of players who are now gone, so the next count must walk them all.
    Forget_Bots();
}

void cKT_Player::Note_Bot() const {
    if (KT_Game_Core != nullptr) KT_Game_Core->players.Note_Bot_Of(this, id);
}

// A valid ID decides first; the pointer is compared only for a bot that has no ID yet. Falling
// through to Forget_Bots is correct but costs a full walk at the next count.
void cKT_Players::Note_Bot_Of(const cKT_Player* player, cID id) {
    if (id.GetTypeIndex() == KTCORE_TYPEID_Player && id.GetItemIndex() != 0) Note_Bot_Line(id.GetItemIndex());
    else if (player != nullptr && player == bot_in_making) Note_Bot_Line(bot_in_making_line);
    // Any other bot without a line's ID (a reset player) may be anywhere: every line is asked at the next count.
    else Forget_Bots();
}

// Besides returning the count, it sets the number that the scouting reference and new bots'
// progress are based on.
int32_t cKT_Players::Count_Real_Players() {
    // Only the game's own players hear of new bots.
    const bool kept = KT_Game_Core != nullptr && this == &KT_Game_Core->players && GetCapacity() > 0;
    const size_t capacity = static_cast<size_t>(kept ? GetCapacity() : 0);
    int32_t count = 0;
    // The full walk also rebuilds the marks when their size no longer fits the capacity. For any
    // other collection the size is 0, so nothing is marked and bots_known stays false.
    if (!kept || !bots_known || bot_marks.size() != capacity) {
        bot_marks.assign(capacity, 0);
        for (int32_t line = 1; line <= GetHighest(); ++line) {
            const cKT_Player* player = Item_At(line);
            if (player == nullptr) continue;
            if (!player->Is_Bot()) ++count;
            else if (kept) bot_marks[static_cast<size_t>(line)] = 1;
        }
        bots_known = kept;
    } else {
        // Only the marked lines' players are read; a mark whose line holds no bot now is cleared.
        uint8_t* const marks = bot_marks.data();
        for (int32_t line = 1; line <= GetHighest(); ++line) {
            const cKT_Player* player = Walk_At(line);
            if (player == nullptr) {
                marks[line] = 0;
                continue;
            }
            if (marks[line] != 0) {
                if (player->Is_Bot()) continue;
                marks[line] = 0;
            }
            ++count;
        }
    }
    real_players = count;
    return count;
}

// Dividing by the minutes in a day drops the time of day: at 1,440 a day, minutes 14,500 and
// 14,400 are both day 10. A date of 0 is not set and matches no day.
bool cKT_Players::Window_Opens_Today() {
    if (KT_Game_Core == nullptr) return false;
    const cKT_Clock& clock = KT_Game_Core->clock;
    const KT_GameTime today = clock.now / KT_MINUTES_PER_DAY;
    return (clock.june_first != 0 && today == clock.june_first / KT_MINUTES_PER_DAY) ||
           (clock.january_start != 0 && today == clock.january_start / KT_MINUTES_PER_DAY);
}

void cKT_Players::Clear_Arrivals() {
    for (int32_t line = 1; line <= GetHighest(); ++line)
        if (cKT_Player* player = Item_At(line)) player->Clear_Arrival();
}

// Does nothing unless the clock has just begun a new day. With argument 1 it also needs an
// allocated collection.
int32_t cKT_Players::Process_Day(int32_t argument, uint32_t clock_flags) {
    if ((clock_flags & KT_CLOCK_NEW_DAY) == 0) return BPC_Error().GetCurrent();
    if (argument == 1 && (GetFlags() & COLLECTION_ALLOCATED) == 0) return BPC_Error().GetCurrent();
    // A transfer window opens: last window's newcomers are part of the squad now.
    if (Window_Opens_Today()) Clear_Arrivals();
    // Counted before anyone is processed, so that readers of real_players get today's number
    // during the pass.
    Count_Real_Players();
    day_pass.Begin(KT_Game_Core != nullptr ? static_cast<size_t>(KT_Game_Core->clubs.GetHighest()) + 1 : 0,
                   cKT_Player::Day_Facts_Now());
    // The bound is read again each turn: a player made today (a regen) is processed today too.
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        // Only asks for the data early and changes no player; near the end, or over an empty line,
        // there is nothing to ask for.
        if (const cKT_Player* ahead = Item_At(line + PLAYERS_DAY_AHEAD)) ahead->Prefetch_Whole();
        cKT_Player* player = Walk_At(line);
        if (player == nullptr) continue;
        player->Process_Full_Day(&day_pass);
    }
    // Checked once after the pass, so an error on one player does not keep the rest from having
    // their day.
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("PLAYERS ERROR: Error Processing Players");
        return BPC_Error().SetError(BPC_ERR_GENERIC, PLAYERS_SOURCE, 430);
    }
    return BPC_Error().GetCurrent();
}

int32_t Is_Player_Of_Nationality(cID nationality, const cKT_Player* player) {
    return player != nullptr && !player->Is_Bot() && player->Get_Nationality_ID() == nationality ? 1 : 0;
}

int32_t cKT_Players::FS_Count(cFS_Form* form) {
    int32_t count = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_Player* player = Item_At(line);
        // Only an answer of exactly 1 counts as a match.
        if (player != nullptr && player->FS_Search(form) == 1) ++count;
    }
    return count;
}
