/** @file cKT_Clubs.cpp The clubs of the world: ranking, recent transfers and the start-up and season steps. */
#include "cKT_Clubs.h"

#include <algorithm>
#include <vector>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club_Services.h"
#include "cKT_Comp_Queries.h"
#include "kt_core.h"

namespace {
constexpr int32_t SPECIAL_ROLES = 8;
// Squad planning is spread over the clubs by index modulo this number: club 45 gets slot 5, club
// 60 slot 0.
constexpr int32_t SQUAD_PLANNING_DAYS = 20;

// Resolves an ID to the game's player, or null when there is no core or the ID is of another type.
// An empty line can give null too, so callers check the result or pass it through Plays_For, which
// takes null as "no".
cKT_Player* Player_Of(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player) return nullptr;
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}

// Whether the player plays for the club (his loan club while he is on loan).
bool Plays_For(const cKT_Player* player, const cKT_Club& club) {
    return player != nullptr && player->Get_Club_ID(nullptr) == club.id;
}
}  // namespace

int32_t cKT_Clubs::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }

cKT_Clubs::~cKT_Clubs() { Clear(); }

// The rank count goes to 0 together with the clubs it counted; the destructor comes through here
// as well.
void cKT_Clubs::Clear() {
    ranked_count = 0;
    cKT_Collection<cKT_Club>::Clear();
}

cKT_Club* cKT_Clubs::Find(cID club_id) const {
    if (club_id.GetTypeIndex() != KTCORE_TYPEID_Club) return nullptr;
    return Item_At(club_id.GetItemIndex());
}

// Takes a person out of whichever slots he holds: manager, squad line or both. Item index 0 means
// nobody and returns at once, so an empty manager slot is never matched. A departing user also
// takes the club's user flag with him, while a Manager leaves the flags alone.
void cKT_Clubs::Remove_Person(cKT_Club& club, cID person) {
    if (person.GetItemIndex() == 0) return;
    if (club.staff.manager == person) {
        club.staff.manager = cID();
        if (person.GetTypeIndex() == KTCORE_TYPEID_User) club.flags &= ~cKT_Club::FLAG_USER_CLUB;
    }
    if (club.Squad_Remove(person)) {
        // A line naming a player of another club goes without touching him.
        cKT_Player* player = Player_Of(person);
        if (Plays_For(player, club)) player->Set_Club_ID(cID());
    }
}

// Only the club's lines are erased; the players themselves are not touched. An ID that no longer
// resolves counts as a stranger, and without a core that is true of the entire squad.
void cKT_Clubs::Drop_Strangers(cKT_Club& club) {
    std::erase_if(club.staff.squad, [&club](cID id) { return !Plays_For(Player_Of(id), club); });
}

// Drops the pointers without deleting what they point to, and marks each selection as changed.
// Lines run from 1 to GetHighest() inclusive and may be empty, hence the null test here and in the
// other loops.
void cKT_Clubs::Release_Tactics() {
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        if (cKT_Club* club = Item_At(line)) {
            club->selection.tactic = nullptr;
            club->selection.changed = 1;
        }
    }
}

// Makes the squads agree with the club each player names. Strangers are dropped from all clubs
// first, so the second pass adds to squads that hold only their own players.
void cKT_Clubs::Rebuild_Squads() {
    if (KT_Game_Core == nullptr) return;
    for (int32_t line = 1; line <= GetHighest(); ++line)
        if (cKT_Club* club = Item_At(line)) Drop_Strangers(*club);
    // The saved lines keep their order; the players the record had no room for follow in line order.
    const cKT_Players& players = KT_Game_Core->players;
    for (int32_t line = 1; line <= players.GetHighest(); ++line) {
        const cKT_Player* player = players.Item_At(line);
        // A player released to the free list names the club that let him go, out of its squad.
        if (player == nullptr || (player->Get_Transfer_Status() & cKT_Player::TS_FREE_LIST) != 0) continue;
        if (cKT_Club* club = Find(player->Get_Club_ID(nullptr))) {
            cID id;
            player->Get_ID(&id);
            club->Squad_Add(id);
        }
    }
}

// Cuts the links that lead back to this club, then its own. The ground and the manager are reached
// through the club's IDs, so these are emptied last. A ground that already names another club
// keeps it, and a user in the manager slot is not reported to the services.
void cKT_Clubs::Unlink(cKT_Club& club) {
    if (KT_Game_Core != nullptr) {
        cKT_Stadium* ground = KT_Game_Core->stadiums.Get(club.stadium.GetItemIndex());
        if (ground != nullptr && club.stadium.GetTypeIndex() == KTCORE_TYPEID_Stadium && ground->club == club.id)
            ground->club = cID();
    }
    if (club.staff.manager.GetTypeIndex() == KTCORE_TYPEID_Manager) KT_Club_Services().Set_Manager_Club(club.staff.manager, cID());
    club.stadium = club.staff.manager = cID();
}

int32_t cKT_Clubs::FS_Search_All(cFS_Form* form) {
    int32_t answered = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_Club* club = Item_At(line);
        if (club != nullptr && club->FS_Search(form) == 1) ++answered;
    }
    return answered;
}

// `id` must point to a cID. An empty ID is a wildcard that matches every club, which
// Is_Club_In_City does not offer.
int32_t cKT_Clubs::Is_In_Competition(void* id, cKT_Club* club) {
    if (id == nullptr || club == nullptr) return 0;
    const cID wanted = *static_cast<const cID*>(id);
    return wanted == cID() || wanted == club->competition ? 1 : 0;
}

int32_t cKT_Clubs::Is_Club_In_City(void* id, cKT_Club* club) {
    if (id == nullptr || club == nullptr) return 0;
    return *static_cast<const cID*>(id) == club->Get_City_ID() ? 1 : 0;
}

// Ranks the league clubs from 1 by falling rating and marks the top ones. The top flag is cleared
// on every club first, so one that has left its league loses it; the rank of a club outside a
// league is not written.
int32_t cKT_Clubs::Rank_League_Clubs() {
    std::vector<cKT_Club*> ranked;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_Club* club = Item_At(line);
        if (club == nullptr) continue;
        club->flags2 &= ~cKT_Club::FLAG2_TOP_CLUB;
        const cID competition = club->competition;
        if (competition.GetTypeIndex() != 0 && competition.GetItemIndex() != 0 &&
            KT_Comp_Queries().Is_League(competition))
            ranked.push_back(club);
    }
    // Equal ratings keep line order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const cKT_Club* a, const cKT_Club* b) { return a->rating > b->rating; });
    ranked_count = static_cast<int32_t>(ranked.size());

    // Counts the different ratings met so far; a tie does not raise it. Ratings 90, 90, 85 give
    // ranks 1, 2, 3 and counts 1, 1, 2. Once the limit is reached no later club is marked, even on
    // an equal rating, but ranks are still given to the end.
    int32_t distinct = 0;
    for (size_t position = 0; position < ranked.size(); ++position) {
        cKT_Club* club = ranked[position];
        club->rank = static_cast<uint32_t>(position) + 1;
        if (distinct >= TOP_DISTINCT_RATINGS) continue;
        if (position == 0 || club->rating != ranked[position - 1]->rating) ++distinct;
        if (position < static_cast<size_t>(TOP_POSITIONS)) club->flags2 |= cKT_Club::FLAG2_TOP_CLUB;
    }
    return ranked_count;
}

// Ranks all clubs anew on each call, so it costs a sort and rewrites ranks and top flags. Of 20
// ranked clubs the first gets 1 - 1/20 = 0.95 and the last 0. With no ranked club it returns
// before the division.
float cKT_Clubs::Get_Rank_Fraction(cID club_id) {
    const cKT_Club* club = Find(club_id);
    if (club == nullptr) return 0.0f;
    if (Rank_League_Clubs() == 0) return 0.0f;
    float e = static_cast<float>(club->rank) / static_cast<float>(static_cast<uint32_t>(ranked_count));
    e = std::clamp(e, 0.0f, 1.0f);
    return 1.0f - e;
}

// Rebuilds the tallies from the log instead of adding to them; they are zeroed before the log is
// asked for, so without a log they stay 0.
void cKT_Clubs::Count_Recent_Transfers() {
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        if (cKT_Club* club = Item_At(line)) {
            club->first_club_count = club->second_club_count = 0;
            club->first_club_fees = club->second_club_fees = 0;
        }
    }
    int32_t count = 0;
    const cKT_Transfer_Log_Entry* log = KT_Club_Services().Get_Transfer_Log(&count);
    if (log == nullptr || KT_Game_Core == nullptr) return;
    count = std::min(count, cKT_Club_Services::TRANSFER_LOG_SIZE);
    const KT_GameTime now = KT_Game_Core->clock.now;
    for (int32_t i = 0; i < count; ++i) {
        const cKT_Transfer_Log_Entry& entry = log[i];
        if (entry.player.GetTypeIndex() != KTCORE_TYPEID_Player || entry.player.GetItemIndex() == 0) continue;
        // The difference is unsigned: an entry stamped 5 minutes ahead of the clock wraps to
        // 4294967291 and is passed over as too old.
        if (static_cast<uint32_t>(now - entry.time) > RECENT_MINUTES) continue;
        if (cKT_Club* second = Find(entry.second_club)) {
            ++second->second_club_count;
            second->second_club_fees += entry.fee;
        }
        if (cKT_Club* first = Find(entry.first_club)) {
            ++first->first_club_count;
            first->first_club_fees += entry.fee;
        }
    }
}

void cKT_Clubs::Reset_Counters() {
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        if (cKT_Club* club = Item_At(line)) {
            club->cup_index = club->cup_format = club->euro_index = club->euro_format = 0;
            club->other_comp_index = 0;
            club->other_comp_format = 0;
        }
    }
}

// Keeps the SQUAD_KEEP best-rated players and releases the rest. Only the first TRIM_LIST lines
// are rated; lines beyond them stay as they are. An ID that does not resolve rates -1 and so sorts
// to the end, among the first to go.
void cKT_Clubs::Trim_Squad(cKT_Club& club) {
    struct Rated {
        cID id;
        int32_t rating;
    };
    std::vector<Rated> listed;
    for (cID id : club.staff.squad) {
        if (static_cast<int32_t>(listed.size()) >= TRIM_LIST) break;
        const cKT_Player* player = Player_Of(id);
        listed.push_back({id, player != nullptr ? player->Calc_Current_Rating() : -1});
    }
    if (static_cast<int32_t>(listed.size()) <= SQUAD_KEEP) return;
    std::stable_sort(listed.begin(), listed.end(), [](const Rated& a, const Rated& b) { return a.rating > b.rating; });
    for (size_t i = SQUAD_KEEP; i < listed.size(); ++i) {
        cKT_Player* player = Player_Of(listed[i].id);
        // Asked before the removal, because Remove_Person clears the player's club and the answer
        // would then be no. A yes also proves that `player` is not null.
        const bool his = Plays_For(player, club);
        Remove_Person(club, listed[i].id);
        if (his) player->Set_Active(0);
    }
}

// Readies a club for play. The squad is cleaned and trimmed before the services rate it and build
// its line-up, and the rating is stored before it is handed on to the manager.
int32_t cKT_Clubs::Prepare_Club(cKT_Club* club) {
    if (club == nullptr || KT_Game_Core == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    cKT_Club_Services& services = KT_Club_Services();
    const uint16_t index = club->id.GetItemIndex();
    Drop_Strangers(*club);
    Trim_Squad(*club);
    services.Schedule_Squad_Planning(*club, index % SQUAD_PLANNING_DAYS);
    // Staggers the managers' starting dates over one to four windows back: index 6 gives (6 & 3) +
    // 1 = 3 windows before now. It is set back to 0 below when the slot resolves to nobody.
    club->staff.manager_since = KT_Game_Core->clock.now - ((index & 3u) + 1u) * RECENT_MINUTES;
    club->rating = services.Get_Rating(*club);
    services.Rebuild_Lineup(*club);

    // Filled only to learn whether the manager exists; its contents are not read.
    cKT_Manager_Facts boss;
    const bool has_manager =
        (club->staff.manager.GetTypeIndex() == KTCORE_TYPEID_Manager &&
         services.Find_Manager(club->staff.manager.GetItemIndex(), &boss)) ||
        (club->staff.manager.GetTypeIndex() == KTCORE_TYPEID_User && KT_Game_Core->users.Item_At(club->staff.manager.GetItemIndex()));
    if (has_manager)
        services.Set_Manager_Club_Rating(club->staff.manager, std::clamp(static_cast<int32_t>(club->rating), 1, 100));
    else
        club->staff.manager_since = 0;

    // Walks a copy, so the loop holds even if the service changes the squad.
    for (cID player : std::vector<cID>(club->staff.squad)) services.Assign_Shirt_Number(*club, player);
    std::fill(std::begin(club->counters_a), std::end(club->counters_a), 0u);
    std::fill(std::begin(club->counters_b), std::end(club->counters_b), 0u);
    for (int32_t role = 0; role < SPECIAL_ROLES; ++role) services.Choose_Special_Role_Player(*club, role);
    return BPC_Error().GetCurrent();
}

// Removes bots that are neither loan-listed nor under a transfer offer. A user's club stops at
// USER_SQUAD_FLOOR players, tested again before each removal; other clubs have no floor and may
// lose their whole squad.
int32_t cKT_Clubs::Release_Bots() {
    if (KT_Game_Core == nullptr) return BPC_Error().GetCurrent();
    cKT_Club_Services& services = KT_Club_Services();
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_Club* club = Item_At(line);
        if (club == nullptr || club->staff.squad.empty()) continue;
        const bool user_club = club->Is_User_Club();
        if (user_club && static_cast<int32_t>(club->staff.squad.size()) <= USER_SQUAD_FLOOR) continue;
        // A copy again, since Remove_Person shrinks the squad during the loop.
        for (cID id : std::vector<cID>(club->staff.squad)) {
            if (user_club && static_cast<int32_t>(club->staff.squad.size()) <= USER_SQUAD_FLOOR) break;
            const cKT_Player* player = Player_Of(id);
            // Only the club's own bots go: one of another club is not this club's to delete.
            if (!Plays_For(player, *club) || !player->Is_Bot() || services.Is_Loan_Listed(id) ||
                services.Has_Transfer_Offer(id))
                continue;
            Remove_Person(*club, id);
            KT_Game_Core->players.Remove_From_Club_Squad(id);
            // A fatal error ends the pass at once; bots already released stay released.
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        }
    }
    return BPC_Error().GetCurrent();
}

// Lets one computer-run club react to a listing. Null arguments or an empty player set an error,
// but a core not yet initialised, a user's club or a lack of interest just returns the current
// one.
int32_t cKT_Clubs::Consider_Listed_Player(cKT_Club* club, cID player) {
    if (KT_Game_Core == nullptr || club == nullptr || player.GetItemIndex() == 0) return BPC_SETERROR(BPC_ERR_GENERIC);
    if (KT_Game_Core->initialised == 0) return BPC_Error().GetCurrent();
    cKT_Club_Services& services = KT_Club_Services();
    if (club->Is_User_Club() || !services.Wants_Listed_Player(*club, player)) return BPC_Error().GetCurrent();
    // Drawn only once the club wants the player, so uninterested clubs do not advance the game's
    // random seed. A draw of 1, 2 or 3 is passed on as 2, 4 or 6, in bits 1 and 2.
    const int32_t drawn = Random_Range(1, &Game_Random_Seed, 3);
    services.Offer_For_Player(*club, player, static_cast<uint8_t>((drawn << 1) & 0x6));
    return BPC_Error().GetCurrent();
}
