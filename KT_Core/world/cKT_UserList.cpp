/** @file cKT_UserList.cpp Adding the user when the player takes a club. */
#include "cKT_UserList.h"

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club_Services.h"
#include "cKT_Users.h"
#include "kt_core.h"

namespace {
constexpr uint32_t USERLIST_YOUNGEST = 30, USERLIST_AGES = 16;

// A new manager's birth date: 30 to 45 years before today, drawn from his name and the day he starts.
KT_GameTime UserList_Birth_Date(const char* first, const char* last) {
    uint32_t hash = 2166136261u;
    for (const char* name : {first, last})
        for (const char* c = name; *c != '\0'; ++c) hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    const KT_GameTime now = KT_Now();
    int32_t seed = static_cast<int32_t>((hash ^ now) & 0x7FFFFFFFu);
    if (seed == 0) seed = 1;
    const uint32_t years = USERLIST_YOUNGEST + static_cast<uint32_t>(Random_Next_Seed(&seed)) % USERLIST_AGES;
    const uint32_t days = static_cast<uint32_t>(Random_Next_Seed(&seed)) % 365;
    const KT_GameTime back = years * KT_MINUTES_PER_YEAR + days * KT_MINUTES_PER_DAY;
    // 0 is no birth date at all: a calendar that starts later than that gives its first minute.
    return now > back ? now - back : 1;
}
}  // namespace

cID cKT_UserList::Add_User(cKT_Users& users, const cKT_New_User& details) {
    cKT_Club* club = KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(details.club) : nullptr;
    if (club != nullptr && club->staff.manager.GetTypeIndex() == KTCORE_TYPEID_User) {
        BPC_WarningPrintf("cKT_UserList::Add_User: club already has user manager\n");
        return cID();
    }
    const int32_t line = users.Create_Item_At();
    cKT_User* user = line > 0 ? users.Item_At(line) : nullptr;
    if (user == nullptr) {
        BPC_ErrorPrintf("cKT_Users::Cant create a new User - Run out of space or no space to do it");
        return cID();
    }
    char first[cKT_User::NAME_SIZE] = {};
    char last[cKT_User::NAME_SIZE] = {};
    std::copy(details.first_name, details.first_name + cKT_User::NAME_SIZE - 1, first);
    std::copy(details.surname, details.surname + cKT_User::NAME_SIZE - 1, last);
    user->Set_Name(first, last);
    user->Set_DOB(UserList_Birth_Date(first, last));
    user->Set_Active(1);
    const cID id(KTCORE_TYPEID_User, static_cast<uint16_t>(line));
    user->Set_User_ID(id);
    // Without a country he keeps none (the person's setter would draw one).
    if (details.nationality.GetItemIndex() != 0) user->Set_Nationality_ID(details.nationality);
    users.current_user = user;

    if (club != nullptr) Arrive_As_Manager(*club, *user, id);
    return id;
}

void cKT_UserList::Arrive_As_Manager(cKT_Club& club, cKT_Person& user, cID id) {
    // His club change staffs the club for him and gives him the manager's post, which the computer manager
    // leaves; taking the post first would make the arrival see him there already and staff nothing.
    const cID previous = club.staff.manager;
    user.Set_Club(club.id);
    if (previous.GetTypeIndex() == KTCORE_TYPEID_Manager && club.staff.manager != previous)
        KT_Club_Services().Set_Manager_Club(previous, cID());
    Take_Manager_Post(club, id);
}

void cKT_UserList::Take_Manager_Post(cKT_Club& club, cID user) {
    const cID previous = club.staff.manager;
    if (previous.GetItemIndex() != 0 && previous != user) {
        KT_Game_Core->clubs.Remove_Person(club, previous);
        if (previous.GetTypeIndex() == KTCORE_TYPEID_Manager) KT_Club_Services().Set_Manager_Club(previous, cID());
    }
    club.staff.manager = user;
    club.flags |= cKT_Club::FLAG_USER_CLUB;
}
