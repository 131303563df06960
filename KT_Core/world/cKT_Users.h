/** @file cKT_Users.h The users: the managers played from the keyboard. */
#pragma once

#include <cstdint>

#include "cKT_User.h"
#include "cKT_Collection.h"

class cKT_Users : public cKT_Collection<cKT_User> {
public:
    static constexpr const char* NAME = "Users";
    static constexpr int32_t START_COUNT = 1;
    static constexpr int32_t SAVE_COUNT = 10;

    int32_t Create(int32_t count);
    // Also forgets the current user.
    void Clear() override;
    ~cKT_Users() override;

    // The one user of a game; not owned separately (it is one of the items).
    cKT_User* current_user = nullptr;
};
