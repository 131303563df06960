/** @file cKT_UserList.h Adding the user when the player takes a club. */
#pragma once

#include "cID.h"
#include "cKT_User.h"

class cKT_Club;
class cKT_Person;
class cKT_Users;

// What the front end knows of a new user.
struct cKT_New_User {
    char first_name[cKT_User::NAME_SIZE] = {};
    char surname[cKT_User::NAME_SIZE] = {};
    cID club;         // none: a user without a club
    cID nationality;  // a Country
};

class cKT_UserList {
public:
    // Creates the user at the lowest free line, makes him the current user and, with a club, its manager in
    // place of the one it had. The new user's ID; none when the club already has a user as its manager or
    // no line is free.
    static cID Add_User(cKT_Users& users, const cKT_New_User& details);
    // The user arrives at the club through his club change (which staffs it for him), then takes the post.
    static void Arrive_As_Manager(cKT_Club& club, cKT_Person& user, cID id);
    // The club's manager makes way and the user takes his post as the club's user; the user's own club id is
    // the caller's to set.
    static void Take_Manager_Post(cKT_Club& club, cID user);
};
