/** @file cKT_Users.cpp The users: the managers played from the keyboard. */
#include "cKT_Users.h"

#include "cBPC_Error.h"
#include "kt_core.h"

// Looks up and totals the users held by the base collection, with current_user pointing at one of
// those items. The searches by club, shortlist or squad try him first and then walk the lines from
// 1 to GetHighest(), so he wins over other matches and otherwise the lowest line does. Lines
// without an item are skipped.
int32_t cKT_Users::Create(int32_t count) { return Create_Fixed(NAME, count); }

// Clearing happens here because a virtual call from the base destructor would no longer reach this
// class's Clear().
cKT_Users::~cKT_Users() { Clear(); }

void cKT_Users::Clear() {
    // Forgotten before the items go, since it points at one of them.
    current_user = nullptr;
    cKT_Collection<cKT_User>::Clear();
}

namespace {
// The first user the test accepts: the current one, then the users in line order.
template <typename Test>
cKT_User* First_User(const cKT_Users& users, Test test) {
    if (users.current_user != nullptr && test(*users.current_user)) return users.current_user;
    for (int32_t line = 1; line <= users.GetHighest(); ++line) {
        cKT_User* user = users.Item_At(line);
        if (user != nullptr && test(*user)) return user;
    }
    return nullptr;
}
}  // namespace

cKT_User* cKT_Users::Find_By_Club(cID club) const {
    return First_User(*this, [club](const cKT_User& user) { return user.Get_Club_ID(nullptr) == club; });
}

cKT_User* cKT_Users::Find_By_Shortlisted(cID player) const {
    return First_User(*this, [player](const cKT_User& user) { return user.Shortlist_Has(player); });
}

int32_t cKT_Users::FS_Search_All(cFS_Form* form) {
    int32_t matched = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_User* user = Item_At(line);
        if (user != nullptr && user->FS_Search(form) == 1) ++matched;
    }
    return matched;
}

uint32_t cKT_Users::Sum_Checksums() const {
    uint32_t sum = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line)
        if (const cKT_User* user = Item_At(line)) sum += user->Get_Checksum();
    return sum;
}

cKT_User* cKT_Users::Find_User_Owning(cID id) const {
    if (KT_Game_Core == nullptr) return nullptr;
    const cKT_Clubs& clubs = KT_Game_Core->clubs;
    // Ownership runs from the user to his club and its squad; accepting null lets the current user
    // and empty lines share the test.
    auto owns = [&clubs, id](const cKT_User* user) {
        const cKT_Club* club = user != nullptr ? clubs.Find(user->Get_Club_ID(nullptr)) : nullptr;
        return club != nullptr && club->Squad_Has(id);
    };
    if (owns(current_user)) return current_user;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_User* user = Item_At(line);
        if (owns(user)) return user;
    }
    return nullptr;
}
