/** @file cKT_NG_Staff.cpp The squad and staff record of a club: its posts, squad, save image, comings and goings. */
#include "cKT_NG_Staff.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Person_Lookup.h"
#include "KT_Core_Helpers.h"
#include "KT_Positions.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {

// Image offsets.
constexpr int32_t OFF_VACANCY_SINCE = 0;
constexpr int32_t OFF_MANAGER_SINCE = 4;
constexpr int32_t OFF_USER_DEPARTED = 8;
constexpr int32_t STAFF_OFF_RESERVED = 12;
constexpr int32_t OFF_FORMER = 52;
// Leaves 160 bytes, or 40 four-byte IDs, up to the manager at 228. The offsets are the saved
// format: moving one makes existing saves read wrongly.
constexpr int32_t OFF_SQUAD = 68;
constexpr int32_t OFF_MANAGER = 228;
constexpr int32_t OFF_PHYSIO = 232;
constexpr int32_t OFF_COACH = 236;
constexpr int32_t OFF_SCOUT = 240;
constexpr int32_t OFF_BUSINESS = 244;

// Used as the divisor of a remainder that is added to the floor, this gives 125,000 to 999,999.
constexpr uint32_t EXPERIENCE_RANGE = 875000;
constexpr uint32_t EXPERIENCE_FLOOR = 125000;

cKT_Player* Staff_Find_Player(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}

// The lowest number from `first` up that is free and not skipped; 0 when there is none.
uint8_t Lowest_Free(const bool* taken, int32_t first, int32_t last, std::initializer_list<int32_t> skipped = {}) {
    // `taken` has to reach index `last`. Starting from 12 with 13 skipped and 12 taken, the result
    // is 14 if that is free.
    for (int32_t n = first; n <= last; ++n) {
        bool skip = false;
        for (int32_t s : skipped) skip = skip || s == n;
        if (!skip && !taken[n]) return static_cast<uint8_t>(n);
    }
    return 0;
}

}  // namespace

// Empties the posts, the squad and the history, as Serialise_In needs before it reads an image. Of
// the flags it drops just FLAG_NUMBER_JOINERS, and it unties the staff from its club, so the owner
// has to be set again afterwards.
void cKT_NG_Staff::Clear() {
    scout = physio = business_manager = coach = manager = cID();
    user_departed = 0;
    squad.clear();
    squad.reserve(SQUAD_CAPACITY);
    vacancy_since = manager_since = 0;
    std::fill(std::begin(former_managers), std::end(former_managers), cID());
    std::fill(std::begin(reserved), std::end(reserved), cID());
    flags &= ~FLAG_NUMBER_JOINERS;
    club = nullptr;
}

// Writes the fixed-size image that Serialise_In reads, with the owner's ID and the check word by
// which it is recognised. The result is the current error state, except for a null image, which
// sets an error itself.
int32_t cKT_NG_Staff::Serialise_Out(uint8_t* image) const {
    if (image == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    std::memset(image, 0, IMAGE_SIZE);
    BPC_PutU32(image + OFF_VACANCY_SINCE, vacancy_since);
    BPC_PutU32(image + OFF_MANAGER_SINCE, manager_since);
    BPC_PutU32(image + OFF_USER_DEPARTED, user_departed);
    for (int32_t i = 0; i < RESERVED_IDS; ++i) BPC_PutU32(image + STAFF_OFF_RESERVED + 4 * i, reserved[i].GetValue());
    for (int32_t i = 0; i < FORMER_MANAGERS; ++i) BPC_PutU32(image + OFF_FORMER + 4 * i, former_managers[i].GetValue());
    for (size_t i = 0; i < squad.size() && i < static_cast<size_t>(SAVED_SQUAD); ++i)
        BPC_PutU32(image + OFF_SQUAD + 4 * static_cast<int32_t>(i), squad[i].GetValue());
    // A post holding an ID of another kind is saved empty.
    const auto put = [image](int32_t offset, cID id, bool right_kind) {
        BPC_PutU32(image + offset, right_kind ? id.GetValue() : 0u);
    };
    put(OFF_MANAGER, manager,
        manager.GetTypeIndex() == KTCORE_TYPEID_Manager || manager.GetTypeIndex() == KTCORE_TYPEID_User);
    put(OFF_PHYSIO, physio, physio.GetTypeIndex() == KTCORE_TYPEID_Physio);
    put(OFF_COACH, coach, coach.GetTypeIndex() == KTCORE_TYPEID_Coach);
    put(OFF_SCOUT, scout, scout.GetTypeIndex() == KTCORE_TYPEID_Scout);
    put(OFF_BUSINESS, business_manager, business_manager.GetTypeIndex() == KTCORE_TYPEID_ComManager);
    cID owner;
    if (club != nullptr) club->Get_ID(&owner);
    BPC_PutU32(image + CLUB_OFFSET, owner.GetValue());
    BPC_PutU32(image + CHECK_OFFSET, CHECK_WORD);
    return BPC_Error().GetCurrent();
}

// Clears before the check word is tested, so a rejected image leaves an empty staff without a club
// and not the old one.
int32_t cKT_NG_Staff::Serialise_In(const uint8_t* image) {
    if (image == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    Clear();
    if (BPC_GetU32(image + CHECK_OFFSET) != CHECK_WORD) return BPC_SETERROR(BPC_ERR_SS_BAD_SECTION);
    vacancy_since = BPC_GetU32(image + OFF_VACANCY_SINCE);
    manager_since = BPC_GetU32(image + OFF_MANAGER_SINCE);
    user_departed = BPC_GetU32(image + OFF_USER_DEPARTED);
    for (int32_t i = 0; i < RESERVED_IDS; ++i) reserved[i] = cID::FromValue(BPC_GetU32(image + STAFF_OFF_RESERVED + 4 * i));
    for (int32_t i = 0; i < FORMER_MANAGERS; ++i)
        former_managers[i] = cID::FromValue(BPC_GetU32(image + OFF_FORMER + 4 * i));
    // Only the kinds each post takes: a damaged save cannot put anything else into it.
    const uint32_t boss = BPC_GetU32(image + OFF_MANAGER);
    manager = Saved_ID_Of_Type(boss, KTCORE_TYPEID_Manager);
    if (manager.GetItemIndex() == 0) manager = Saved_ID_Of_Type(boss, KTCORE_TYPEID_User);
    physio = Saved_ID_Of_Type(BPC_GetU32(image + OFF_PHYSIO), KTCORE_TYPEID_Physio);
    coach = Saved_ID_Of_Type(BPC_GetU32(image + OFF_COACH), KTCORE_TYPEID_Coach);
    scout = Saved_ID_Of_Type(BPC_GetU32(image + OFF_SCOUT), KTCORE_TYPEID_Scout);
    business_manager = Saved_ID_Of_Type(BPC_GetU32(image + OFF_BUSINESS), KTCORE_TYPEID_ComManager);
    // The saved lines keep their order; the players block completes the squad and drops strangers.
    for (int32_t i = 0; i < SAVED_SQUAD; ++i) Squad_Add(Saved_ID_Of_Type(BPC_GetU32(image + OFF_SQUAD + 4 * i), KTCORE_TYPEID_Player));
    const cID owner = Saved_ID_Of_Type(BPC_GetU32(image + CLUB_OFFSET), KTCORE_TYPEID_Club);
    // The club is found again through its saved ID, because a pointer means nothing in a later
    // run; it stays null without a game.
    club = KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(owner) : nullptr;
    return BPC_Error().GetCurrent();
}

// Returns a pointer into this object, so a caller can both read the post and write it. Other types
// give null, and Add_Person then goes on to see whether the person is a player.
cID* cKT_NG_Staff::Post_Of(uint16_t type) {
    if (type == KTCORE_TYPEID_Scout) return &scout;
    if (type == KTCORE_TYPEID_Physio) return &physio;
    if (type == KTCORE_TYPEID_ComManager) return &business_manager;
    if (type == KTCORE_TYPEID_Coach) return &coach;
    if (type == KTCORE_TYPEID_Manager) return &manager;
    return nullptr;
}

// Refuses an empty ID, a player already there and a full squad. Serialise_In leans on this: it
// passes in the unused lines too and lets them be turned away here.
bool cKT_NG_Staff::Squad_Add(cID player) {
    if (player.GetItemIndex() == 0 || Squad_Has(player) || static_cast<int32_t>(squad.size()) >= SQUAD_CAPACITY)
        return false;
    squad.push_back(player);
    return true;
}

bool cKT_NG_Staff::Squad_Remove(cID player) {
    auto it = std::find(squad.begin(), squad.end(), player);
    if (it == squad.end()) return false;
    // Erasing shifts the later players down instead of swapping one in, which keeps the order in
    // which the squad is saved.
    squad.erase(it);
    return true;
}

bool cKT_NG_Staff::Squad_Has(cID player) const { return std::find(squad.begin(), squad.end(), player) != squad.end(); }

// Puts a person into his post or the squad, then sees to CV, contract and club, and leaves the
// shirt number to the end, when the squad already has him. Returns 0 just for a null person; the
// contract is optional.
int32_t cKT_NG_Staff::Add_Person(cKT_Person* person, const cKT_Staff_Contract* contract) {
    if (person == nullptr) return 0;
    cID id;
    person->Get_ID(&id);
    const bool user_club = club != nullptr && club->Is_User_Club();
    // During a load or save the unity and contract steps are left out, so restoring a person does
    // not add his contract a second time.
    const bool serialising = SS_System().IsLoading() != 0 || SS_System().IsSaving() != 0;
    cID* post = Post_Of(id.GetTypeIndex());
    cKT_Player* player = id.GetTypeIndex() == KTCORE_TYPEID_Player ? dynamic_cast<cKT_Player*>(person) : nullptr;
    if (post != nullptr) {
        // The holder goes first; the same person taken on again keeps his post and identity.
        if (*post != id && Is_ID_Of_Type(*post, id.GetTypeIndex())) Remove_Person(*post, 0);
        *post = id;
    } else if (player != nullptr) {
        Squad_Add(id);
        if (user_club && !serialising) player->Get_Unity();
    }
    if (user_club) person->Assign_CV();
    if (contract != nullptr && !serialising) KT_Club_Services().Add_Contract(*contract);
    if (club != nullptr) person->Set_Club(club->id);
    if (player != nullptr && club != nullptr) {
        KT_Club_Services().Count_Available_By_Group(*club);
        if ((flags & FLAG_NUMBER_JOINERS) != 0) Assign_Shirt_Number(id, *club);
    }
    return 1;
}

// Runs a change of manager: the present holder goes first, then the newcomer leaves his old club
// and loses his old contracts, and after that he is added here, dated and announced. Returns 0
// without a club, for an empty ID or if he holds the post already.
int32_t cKT_NG_Staff::Move_Person_In(cKT_Person* person) {
    if (person == nullptr || club == nullptr) return 0;
    cID id;
    person->Get_ID(&id);
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return 0;
    // The post's holder taking it again changes nothing: no second contract, no new start.
    if (manager == id) return 0;
    if (Is_Manager_Or_User_ID(manager)) Remove_Person(manager, 0);
    const cID old_club = person->Get_Club_ID(nullptr);
    // The old club gives him up with `keep` at 1, so this removal does not release his CV or take
    // him out of the game.
    if (cKT_Club* from = KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(old_club) : nullptr)
        from->staff.Remove_Person(id, 1);
    // Comes before Add_Person, since removing the contracts afterwards would take the new one with
    // them.
    KT_Person_Services().Remove_Person_Contracts(id);
    cKT_Club_Services& services = KT_Club_Services();
    const int32_t salary = services.Calc_Manager_Salary(*club, id);
    const KT_GameTime now = KT_Now();
    if (id.GetTypeIndex() == KTCORE_TYPEID_User) {
        cKT_Staff_Contract contract;
        contract.club = club->id;
        contract.person = id;
        contract.salary = salary;
        contract.start = now;
        contract.end = now + USER_CONTRACT_MINUTES;
        contract.bonuses[0] = 5000;
        contract.bonuses[1] = 5000;
        contract.bonuses[2] = 1000;
        Add_Person(person, &contract);
    } else {
        Add_Person(person, nullptr);
    }
    person->Set_Joined(now);
    if (KT_Game_Core != nullptr) {
        cKT_Users& users = KT_Game_Core->users;
        for (int32_t line = 1; line <= users.GetHighest(); ++line)
            if (cKT_User* user = users.Item_At(line)) user->Club_List_Remove(club->id);
    }
    const cID args[] = {id, club->id};
    KT_Informer_Queries().Add_Message(cID(KTCORE_TYPEID_News, 0), MESSAGE_APPOINTED, args, 2);
    club->Sync_Manager_Tactic();
    return 1;
}

void cKT_NG_Staff::Push_Former_Manager(cID id) {
    // Copies from the back because source and target overlap. With A, B, C, D in a list of four,
    // adding E gives E, A, B, C and the oldest drops out.
    std::copy_backward(std::begin(former_managers), std::end(former_managers) - 1, std::end(former_managers));
    former_managers[0] = id;
}

// Takes a person out of his post or the squad. With `keep` at 0 he is also released altogether:
// CV, contracts, club and place in the game. An ID that is no person's gives 0; otherwise the
// result is 1, even if he held nothing here.
int32_t cKT_NG_Staff::Remove_Person(cID id, int32_t keep) {
    if (!Is_Person_ID(id)) return 0;
    const uint16_t type = id.GetTypeIndex();
    if (type == KTCORE_TYPEID_Player) {
        Remove_Player(id);
        // Done for a player whatever `keep` is, and after Remove_Player, which still has to work
        // on him as this club's player.
        if (cKT_Player* player = Staff_Find_Player(id)) player->Set_Club_ID(cID());
    } else if (type == KTCORE_TYPEID_Manager) {
        // A manager who does not hold this post is left alone: the return comes before the release
        // below, whatever `keep` says.
        if (manager != id) return 1;
        manager = cID();
        Push_Former_Manager(id);
        manager_since = 0;
        vacancy_since = KT_Now();
    } else if (type == KTCORE_TYPEID_User) {
        if (manager != id) return 1;
        // The post is empty before the club is handed on, so a computer manager can take it.
        manager = cID();
        if (club != nullptr) {
            // The flag goes before Release_User_Staff is called, so that call gets a club no
            // longer marked as a user's.
            club->flags &= ~cKT_Club::FLAG_USER_CLUB;
            KT_Club_Services().Release_User_Staff(*club);
        }
        Push_Former_Manager(id);
        manager_since = 0;
        if (KT_Find_Person(id) != nullptr) user_departed = 1;
        if (club != nullptr) club->clear_request = 1;
    } else if (cID* post = Post_Of(type); post != nullptr && *post == id) {
        *post = cID();
    }
    cKT_Person* person = KT_Find_Person(id);
    if (keep == 0 && person != nullptr) {
        person->Release_CV();
        KT_Person_Services().Remove_Person_Contracts(id);
        person->Set_Club_ID(cID());
        // A released staff member comes back to the market as somebody new.
        if (!person->Is_Player() && !person->Is_Manager_Or_User()) person->Randomise_Identity();
        person->Remove_From_Game();
    }
    return 1;
}

// Scout and physio are told first, while the player is still in the squad; Drop_Player then does
// the removal.
void cKT_NG_Staff::Remove_Player(cID player) {
    for (cID staff : {scout, physio}) {
        if (cKT_Person* person = KT_Find_Person(staff)) person->On_Person_Removed(player);
    }
    Drop_Player(player);
}

// Unties a player from squad, selection, tactics, offers and loans. These steps go by his ID, so
// they run even if the player himself cannot be found. His club ID is not cleared here;
// Remove_Person does that.
int32_t cKT_NG_Staff::Drop_Player(cID id) {
    if (!Is_ID_Of_Type(id, KTCORE_TYPEID_Player)) return 0;
    Squad_Remove(id);
    cKT_Club_Services& services = KT_Club_Services();
    cKT_Player* player = Staff_Find_Player(id);
    if (club != nullptr) {
        services.Remove_From_Selection(*club, id);
        if (club->Is_User_Club() && KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr) {
            // A player on loan keeps his CV and unity here, and the leaving event is not raised
            // for him.
            const bool on_loan = player != nullptr && player->Is_On_Loan();
            if (player != nullptr && !on_loan) player->Event_Force("PLAYER_LEAVES_USER_CLUB", cID());
            services.Remove_From_User_Tactics(id);
            if (player != nullptr && !on_loan) {
                player->Release_Unity();
                player->Release_CV();
            }
        }
    }
    services.Remove_Player_Offers(id);
    services.End_Player_Loans(id);
    // Asked afresh after End_Player_Loans, which may have changed the answer; `on_loan` above is
    // known just for user clubs.
    if (player != nullptr && !player->Is_On_Loan()) player->Set_Transfer_Status(cKT_Player::TS_NOT_LISTED);
    return 1;
}

bool cKT_NG_Staff::Is_Employee(cID id) const {
    if (!Is_Person_ID(id)) return false;
    return id == scout || id == physio || id == coach || id == manager || Squad_Has(id);
}

// Takes down the expiry messages of a physio, scout or coach, then swaps the contract. The
// messages go even when the contract turns out to be live already, in which case it is kept and
// not added twice.
int32_t cKT_NG_Staff::Renew_Employee_Contract(cID person, const cKT_Staff_Contract& contract) {
    if (!Is_Employee(person)) return 0;
    cKT_Informer_Queries& informer = KT_Informer_Queries();
    const uint16_t type = person.GetTypeIndex();
    if (type == KTCORE_TYPEID_Physio) informer.Remove_Messages_Of_Type(MESSAGE_PHYSIO_EXPIRY);
    if (type == KTCORE_TYPEID_Scout) informer.Remove_Messages_Of_Type(MESSAGE_SCOUT_EXPIRY);
    if (type == KTCORE_TYPEID_Coach) informer.Remove_Messages_Of_Type(MESSAGE_COACH_EXPIRY);
    cKT_Club_Services& services = KT_Club_Services();
    if (services.Is_Live_Contract(contract)) return 1;
    KT_Person_Services().Remove_Person_Contracts(person);
    services.Add_Contract(contract);
    return 1;
}

// Fills a roll record and lets the person roll his character from it. An experience of 0 is
// replaced by a drawn one just when there is no club; with a club the 0 is passed on. The draw
// depends on the seed alone, so the same seed gives the same experience.
cKT_Person* cKT_NG_Staff::Roll_Person_For_Club(uint32_t experience, cKT_Person* person, uint32_t seed, cID club_id) {
    if (person == nullptr) return nullptr;
    if (experience == 0 && !Is_ID_Of_Type(club_id, KTCORE_TYPEID_Club)) {
        int32_t state = static_cast<int32_t>(seed & 0x7FFFFFFFu);
        if (state == 0) state = 1;
        // A draw of 1,000,000 leaves 125,000 after the remainder and so gives 250,000.
        experience = static_cast<uint32_t>(Random_Next_Seed(&state)) % EXPERIENCE_RANGE + EXPERIENCE_FLOOR;
    }
    cID own;
    person->Get_ID(&own);
    sKT_Roll_Record record;
    // Adding the type gives people of different kinds different seeds even when the caller passes
    // the same one.
    record.seed = seed + own.GetTypeIndex();
    record.type = own.GetTypeIndex();
    record.index = own.GetItemIndex();
    record.club = club_id;
    record.experience = experience;
    record.keep_identity = 0;
    person->Roll_Character(record);
    return person;
}

// A staff kind counts as 1 whether or not the post is filled. Other types give the squad size,
// plus the active loans if they are asked for and the club is known.
int32_t cKT_NG_Staff::Count_Of_Kind(uint16_t type, bool include_loans) const {
    for (uint16_t staff_type : {KTCORE_TYPEID_Manager, KTCORE_TYPEID_User, KTCORE_TYPEID_Coach, KTCORE_TYPEID_Physio,
                                KTCORE_TYPEID_ComManager, KTCORE_TYPEID_Scout})
        if (type == staff_type) return 1;
    int32_t count = static_cast<int32_t>(squad.size());
    if (include_loans && club != nullptr) count += KT_Club_Services().Count_Active_Loans(club->id, true, false);
    return count;
}

int32_t cKT_NG_Staff::Search_People(cFS_Form* form) const {
    for (cID player : squad)
        if (cKT_Person* person = KT_Find_Person(player)) person->FS_Search(form);
    // The business manager is not one of the people searched.
    for (cID post : {manager, coach, physio, scout}) {
        // With a game present the coach comes straight from the coaches list. The cast gives both
        // branches a common type, which the conditional operator needs.
        cESYS_Base* person = post.GetTypeIndex() == KTCORE_TYPEID_Coach && KT_Game_Core != nullptr
                                 ? static_cast<cESYS_Base*>(KT_Game_Core->coaches.Item_At(post.GetItemIndex()))
                                 : KT_Find_Person(post);
        if (person != nullptr) person->FS_Search(form);
    }
    return 1;
}

// Works when the clock marks a new day and otherwise just returns the current error. Scout, physio
// and coach come before the manager, and a fatal error among them ends the update before his turn.
int32_t cKT_NG_Staff::Update() {
    if (KT_Game_Core == nullptr || (KT_Game_Core->clock.flags & KT_CLOCK_NEW_DAY) == 0) return BPC_Error().GetCurrent();
    last_update = KT_Game_Core->clock.now;
    // The business manager has his own day stage. Only an update can make the error fatal: empty posts ask once.
    bool fatal = BPC_ISFATAL();
    for (cID staff : {scout, physio, coach}) {
        if (cKT_Person* person = staff.GetItemIndex() != 0 ? KT_Find_Person(staff) : nullptr) {
            person->Update();
            fatal = BPC_ISFATAL();
        }
        if (fatal) return BPC_Error().GetCurrent();
    }
    if (Is_Manager_Or_User_ID(manager))
        if (cKT_Person* boss = KT_Find_Person(manager)) boss->Update();
    return BPC_Error().GetCurrent();
}

// Picks a number from the range of the player's group, or 0 if none is free or the group is
// unknown. 13 is kept for goalkeepers: the other groups skip it.
uint8_t cKT_NG_Staff::Choose_Shirt_Number(uint8_t position, const bool taken[SHIRT_NUMBERS]) {
    constexpr int32_t LAST = SHIRT_NUMBERS - 1;
    switch (Get_Position_Group(position)) {
        case KT_POSITION_GROUP_GOALKEEPER:
            return !taken[1] ? 1 : Lowest_Free(taken, 13, LAST);
        case KT_POSITION_GROUP_DEFENCE: {
            const uint8_t back = Lowest_Free(taken, 2, 6);
            return back != 0 ? back : Lowest_Free(taken, 12, LAST, {13});
        }
        case KT_POSITION_GROUP_MIDFIELD:
            // Leaves 9 and 10 to the attackers: with 6, 7 and 8 taken a midfielder gets 11 if it
            // is free.
            return Lowest_Free(taken, 6, LAST, {9, 10, 13});
        case KT_POSITION_GROUP_ATTACK:
            return Lowest_Free(taken, 8, LAST, {13});
        default:
            return 0;
    }
}

// Keeps the player's number if nobody else in the squad wears it, and otherwise has
// Choose_Shirt_Number pick one. If that finds none, he stays with the number he has.
void cKT_NG_Staff::Assign_Shirt_Number(cID player_id, const cKT_Club& club) {
    cKT_Player* player = Staff_Find_Player(player_id);
    if (player == nullptr) return;
    bool taken[SHIRT_NUMBERS] = {};
    // Marking 0 as taken makes a player whose number is 0 fail the test below and be given a real
    // one.
    taken[0] = true;
    for (cID other_id : club.staff.squad) {
        // He is left out himself, or his own number would look taken and be changed without need.
        if (other_id == player_id) continue;
        const cKT_Player* other = Staff_Find_Player(other_id);
        if (other == nullptr) continue;
        const int32_t number = other->Get_Shirt_Number();
        if (number >= SHIRT_NUMBERS) {
            BPC_Printf("Shirt Number is greater than 99");
            continue;
        }
        taken[number] = true;
    }
    // A number beyond the table is no number: he gets one of his group's.
    const int32_t own = player->Get_Shirt_Number();
    if (own < SHIRT_NUMBERS && !taken[own]) return;
    const uint8_t number = Choose_Shirt_Number(player->Get_Position(), taken);
    if (number == 0) return;
    cKT_Player_Attributes& attributes = player->Get_Attributes();
    attributes.shirt = number;
    if (player->Is_On_Loan()) attributes.loan_shirt = number;
}
