/** @file cKT_Users.h The users: the managers played from the keyboard, the current one, the USER block and their day. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_User.h"

class cFS_Form;

class cKT_Users : public cKT_Collection<cKT_User> {
public:
    static constexpr const char* NAME = "Users";
    static constexpr const char* SAVE_TAG = "USER";
    static constexpr int32_t START_COUNT = 1;
    static constexpr int32_t SAVE_COUNT = 10;

    int32_t Create(int32_t count);
    // Also forgets the current user.
    void Clear() override;
    ~cKT_Users() override;

    // The empty collection (start-up part 1); returns the current error.
    int32_t Create_Collection();
    // The user whose club's squad holds the ID (the current user first), else null.
    cKT_User* Find_User_Owning(cID id) const;
    // The user whose club is the club (the current user first, then the users in line order), else null.
    cKT_User* Find_By_Club(cID club) const;
    // The user whose shortlist holds the player (the current user first), else null.
    cKT_User* Find_By_Shortlisted(cID player) const;
    // How many users the search form accepts.
    int32_t FS_Search_All(cFS_Form* form);
    // The wrapping sum of every user's checksum.
    uint32_t Sum_Checksums() const;
    // The current user's record; without one the block holds no record.
    int32_t Save_Block();
    // Rebuilds the collection with the saved user as the current one; a block without a record leaves no
    // user and warns BPC_ERR_SS_NO_DATA. The clubs' manager posts are then matched with the user (read after
    // the clubs). Returns the current error.
    int32_t Load_Block();
    // Day stage 10: on a new day each user's day, and on 1 July each user's reputation update.
    int32_t Process_Day(int32_t argument, uint32_t clock_flags, BPC_PackedTime today);
    // The inbox's callback: the club leaves the user's noted clubs. Returns the current error.
    static int32_t Remove_Noted_Club_Callback(cKT_User* user, const cID* club_id);

    // The one user of a game; not owned separately (it is one of the items).
    cKT_User* current_user = nullptr;
    // Bits the staff raise for the user's screens: a scout, physio or coach reached a new level.
    uint32_t notice_flags = 0;
    uint32_t spare_words[2] = {};

private:
    // After a load: a club keeps a user as its manager only when he is the current user and it is his club;
    // the current user keeps his club only when it names him as its manager.
    void Match_Club_Managers();
};
