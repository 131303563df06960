/** @file cKT_Users.cpp The users: the managers played from the keyboard. */
#include "cKT_Users.h"

#include "cBPC_Error.h"
#include "kt_core.h"

int32_t cKT_Users::Create(int32_t count) { return Create_Fixed(NAME, count); }

cKT_Users::~cKT_Users() { Clear(); }

void cKT_Users::Clear() {
    current_user = nullptr;
    cKT_Collection<cKT_User>::Clear();
}

cKT_User* cKT_Users::Find_User_Owning(cID id) const {
    if (KT_Game_Core == nullptr) return nullptr;
    const cKT_Clubs& clubs = KT_Game_Core->clubs;
    auto owns = [&clubs, id](const cKT_User* user) {
        const cKT_Club* club = user != nullptr ? clubs.Find(user->user_club) : nullptr;
        return club != nullptr && club->Squad_Has(id);
    };
    if (owns(current_user)) return current_user;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_User* user = Item_At(line);
        if (owns(user)) return user;
    }
    return nullptr;
}
